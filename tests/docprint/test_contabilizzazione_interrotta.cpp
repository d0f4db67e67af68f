// A posting run killed at any file call, with the stock and the customers' statements among
// its steps: the next run settles it, and every document is then either posted with its bits
// set and its rows present once, or not posted with its bits clear and no rows.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/registrazioni.h"
#include "cashbook/saldi.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"
#include "docstore/estratti_conto.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/scadenzari.h"
#include "docstore/stato_documenti.h"
#include "documenti_fixture.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/sync_batch.h"
#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

constexpr int Documenti = 2;

/// Runs body(0) and body(1) in two children let go at the same moment; their exit codes,
/// 128 + the signal for one that was killed. A child still running after two minutes is
/// ended by its alarm, so the test never hangs.
std::vector<int> dueProcessiInsieme(const std::function<int(int)>& body)
{
    int via[2];
    if (::pipe(via) != 0)
        return {};
    std::vector<pid_t> figli;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(via[1]);
            ::alarm(120);
            char c;
            while (::read(via[0], &c, 1) < 0 && errno == EINTR) {
            }
            int codice = 122;
            try {
                codice = body(i);
            } catch (...) {
            }
            ::_exit(codice);
        }
        figli.push_back(pid);
    }
    ::close(via[0]);
    ::close(via[1]);  // both reads end together
    std::vector<int> esiti;
    for (const pid_t pid : figli) {
        int stato = 0;
        if (pid < 0) {
            esiti.push_back(-1);
            continue;
        }
        while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        esiti.push_back(WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato));
    }
    return esiti;
}

class ContabilizzazioneInterrotta : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        const QString radice = m_dir.path() + u"/"_s;
        for (const char* sub : {"Arc", "Mag", "EC"})
            QDir().mkpath(radice + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaArchivi = radice + u"Arc/"_s;
        c.CartellaMagazzino = radice + u"Mag/"_s;
        c.CartellaEstrattiConto = radice + u"EC/"_s;
        base::statoMultiutente().wait = [](double) {};
        // The first movement and statement files are created without asking.
        base::statoMessaggi().RispostaAutomaticaOk = true;
        parametriCorrenti() = ParametriDocumento{};

        // Articles A1, A2 with a stock of 10: the code and the stock side by side.
        archive::statoArchivi().ArchArticoli =
            archive::CreaDescrittoreArchivio(archive::AArticoli78, u"ARTICOLI"_s);
        m_articoli = archive::statoArchivi().ArchArticoli.get();
        m_articoli->NUMARCH = 3;
        m_articoli->TP_ARC = 101;
        archive::AzzeraTabellaCampi(m_articoli->DatiCampi);
        const int campi[][4] = {{1, 10, 0, 0}, {22, 12, 1, 14}};
        int inizio = 1;
        int pos = 0;
        for (const auto& k : campi) {
            archive::INF_CAMPI& f = m_articoli->DatiCampi[std::size_t(++pos)];
            f.NomeCampo = u"Campo "_s + QString::number(k[0]);
            f.InizioCampo = inizio;
            f.LunghCampo = k[1];
            f.NUMOK = k[2];
            f.ARRNM = k[3];
            m_articoli->DAT.CorrCampiDef3[std::size_t(k[0])] = pos;
            inizio += k[1];
        }
        m_articoli->Arita = pos;
        archive::ELEM* ultimo = nullptr;
        std::vector<archive::ArchiveRecord> record;
        // A3 is sold by no invoice: another user changes it while runs are killed.
        for (int n = 1; n <= Documenti + 1; ++n) {
            archive::ELEM* e = archive::newElement(*m_articoli);
            e->STR_ELEM.s = QByteArray(inizio - 1, ' ');
            archive::ScriviCampoNum(e->STR_ELEM, u"A"_s + QString::number(n), m_articoli, 1);
            archive::ScriviCampoNum(e->STR_ELEM, u"10"_s, m_articoli, 22);
            e->NUM_REC = n - 1;
            e->CodiceInt = 10 + n;
            archive::linkAfter(*m_articoli, ultimo, e);
            ultimo = e;
            record.push_back({e->CodiceInt, 'R', e->STR_ELEM.s});
        }
        m_fileArticoli = archive::formatRecordFile(101, record);

        // The customers of the invoices, 101 and 102, whose statements the run extends.
        archive::statoArchivi().ArchClienti =
            archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_clienti = archive::statoArchivi().ArchClienti.get();
        m_clienti->NUMARCH = 1;
        m_clienti->DAT.CreatoEC_Ok = true;
        ultimo = nullptr;
        for (int n = 1; n <= Documenti; ++n) {
            archive::ELEM* e = archive::newElement(*m_clienti);
            e->CodiceInt = 100 + n;
            archive::linkAfter(*m_clienti, ultimo, e);
            ultimo = e;
            m_elementi.push_back(e);
        }
        // A customer outside the run, whose statement only another user extends.
        archive::ELEM* altro = archive::newElement(*m_clienti);
        altro->CodiceInt = 100 + Documenti + 1;
        archive::linkAfter(*m_clienti, ultimo, altro);
        // The customers archive's number is part of the documents' file names.
        m_a = docstore::ArchivioCorrente();
        ripristina();
    }
    void TearDown() override
    {
        platform::injectFileFault(0);
        DocumentiTest::TearDown();
    }

    /// Invoice n of customer 100 + n (or cliente) selling one A<n> (or A<articolo>).
    void fattura(int n, std::int32_t cliente = 0, int articolo = 0)
    {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = cliente > 0 ? cliente : 100 + n;
        t.DGG = std::uint16_t(n);
        t.DMM = 4;
        t.DAA = 2024;
        t.DestFattNom1 = u"Cliente"_s + QString::number(n);
        t.NomeDoc = u"Fattura"_s;
        t.TOT_FATTURA = 122;
        t.TOT_IMPOSTA = 22;
        t.sScadDoc = u"1|30/06/2024|122|"_s;
        docstore::RecKeyDoc key = docstore::AzzeraRecKey();
        key.NOMECLIFATT = t.NOMECLIFATT;
        docstore::RigheDoc righe(1);
        righe.front().REC.CodArt = u"A"_s + QString::number(articolo > 0 ? articolo : n);
        righe.front().REC.QTA1 = 1;
        righe.front().REC.PRZ = 100;
        docstore::ImpostazioniArchivio imp;
        imp.attesaBloccoMs = 200;
        ASSERT_TRUE(docstore::SalvaDocumento(m_a, n, testata, key, righe, docstore::ParteDoc::Tutto,
                                             true, imp)
                        .esito.ok);
    }

    /// Every file back as before the first run.
    void ripristina()
    {
        const base::Cartelle& c = base::cartelle();
        for (const QString& cartella : {c.CartellaMagazzino, c.CartellaEstrattiConto,
                                        c.CartellaPrimaNota, c.CartellaScadenze}) {
            QDir d(cartella);
            for (const QString& f : d.entryList(QDir::Files))
                QFile::remove(d.filePath(f));
        }
        QFile::remove(MarcaAnnullaContabilizzazione(m_a));
        QFile::remove(MarcaConfermaContabilizzazione(m_a));
        QFile::remove(GiornaleContabilizzazione(m_a));
        writeBytes(archive::PercorsoArchivio(u"ARTICOLI"_s), m_fileArticoli);
        for (int n = 1; n <= Documenti; ++n)
            fattura(n);
    }

    OpzioniLavoroStampa corsa(bool tutti) const
    {
        OpzioniLavoroStampa o = opzioni(1, Documenti);
        o.agg.magazzino = true;
        o.agg.estratto = true;
        o.agg.primaNota = tutti;
        o.agg.scadenzario = tutti;
        o.agg.senzaConferma = true;
        return o;
    }

    /// What the files hold of document n.
    struct Righe {
        int movimenti = 0;
        int estratto = 0;
        int primaNota = 0;
        int scadenze = 0;
        QByteArray articolo;
        bool operator==(const Righe&) const = default;
    };
    Righe righe(int n)
    {
        Righe r;
        const QString codice = u"A"_s + QString::number(n);
        for (const bool quantita : {true, false}) {
            const docstore::FileMovMag f =
                docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, quantita)));
            EXPECT_TRUE(f.esito.ok) << f.esito.message.toStdString();
            for (const docstore::REC_PNOT2v& m : f.record)
                r.movimenti += m.CodArt3.trimmed() == codice ? 1 : 0;
        }
        // Only the run's movements: another user's stay whatever the run's fate.
        for (const docstore::RigaEstrattoConto& m : estrattoCliente(100 + n))
            r.estratto += m.Descrizione.contains(u"Altro utente"_s) ? 0 : 1;
        const QByteArray nome = "Cliente" + QByteArray::number(n);
        for (const char* conto : {"04", "05", "06"})
            r.primaNota += int(mese(QString::fromLatin1(conto), 4).count(nome));
        r.scadenze = int(scadenze().count(nome));
        const std::optional<archive::RecordLayout> l = archive::recordLayout(101);
        r.articolo = readBytes(archive::PercorsoArchivio(u"ARTICOLI"_s))
                         .mid(qsizetype(n - 1) * l->size, l->size);
        return r;
    }

    /// The statement of customer codice as a reader loads it.
    static std::vector<docstore::RigaEstrattoConto> estrattoCliente(std::int32_t codice)
    {
        archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
        docstore::CaricaChiaviEstrattiConto(*clienti, false, false);
        const archive::ELEM* e = archive::CercaElementoCodice(clienti->PE, codice);
        EXPECT_NE(e, nullptr);
        return e ? docstore::CaricaEstratto(*clienti, *e, false).ListaEstratto
                 : std::vector<docstore::RigaEstrattoConto>{};
    }

    archive::RecArchivio* m_articoli = nullptr;
    archive::RecArchivio* m_clienti = nullptr;
    std::vector<archive::ELEM*> m_elementi;
    QByteArray m_fileArticoli;

    /// Two runs over the whole range at once, again and again: each document is posted by
    /// one of them, whole; the other skips it.
    void dueCorseInsieme(bool multiutente);

    /// How another user writes while runs are killed and settled.
    enum class AltroUtente {
        Nessuno,
        /// Before the run and again after the kill, before the run is settled.
        PrimaEDopo,
        /// As another station (multi-user on) while the settling runs, over files the killed
        /// run created.
        DuranteIlRipristino,
    };

    /// A child killed at every file call of the run, one call further each time, and the run
    /// then settled as the next start of a station does.
    void uccidiAdOgniChiamata(bool tutti, AltroUtente altro = AltroUtente::Nessuno);

    /// Another user's cash-book row on account 04, instalment, stock movements (quantity
    /// and full) and a movement in the statements of customer 101 (one the run posts to)
    /// and of a customer outside the run, all named "Altro utente k".
    static bool altroUtenteScrive(int k)
    {
        const QString nome = u"Altro utente "_s + QString::number(k);
        QString suffisso;
        // The other station's user answers "riprovare" while the settling holds a file: on a
        // loaded machine the settling can outlast one wait for its lock.
        const auto riprovando = [](const auto& scrivi) {
            for (int i = 0; i < 600; ++i) {
                if (scrivi())
                    return true;
                QThread::msleep(100);
            }
            return false;
        };
        const bool riga = riprovando([&] {
            return cashbook::RegistraMovimento(9, 4, 2024, 4, u"EIF01"_s, nome, u"04  Conto 4"_s,
                                               10.0 * k, false, false, true, false, false, 1,
                                               suffisso);
        });
        const bool rata = riprovando([&] {
            return docstore::AggiungiScadenzeDocumento(
                u"1|30/09/2024|"_s + QString::number(k) + u"|"_s, nome, u"9"_s, 0, 1, false, true,
                9, 4, 2024, 1.0, QString(), QString(), QString());
        });
        docstore::REC_PNOT2v m;
        m.CodArt3 = u"ALTRO"_s;
        m.ForCli = nome;
        m.TpMovPN = 9;
        m.PNG = 9;
        m.PNM = 4;
        m.PNA = 2024;
        m.QTA = k;
        const bool movimenti = riprovando([&] { return docstore::AccodaMovMag(m, true).ok; }) &&
                               riprovando([&] { return docstore::AccodaMovMag(m, false).ok; });
        // The stock of A3 set to 1000 + k in the articles archive.
        archive::RecArchivio* articoli = archive::statoArchivi().ArchArticoli.get();
        archive::ELEM* a3 = archive::CercaElementoCodice(articoli->PE, 10 + Documenti + 1);
        bool articolo = a3 != nullptr;
        if (a3) {
            archive::REC_254 testo = a3->STR_ELEM;
            archive::ScriviCampoNum(testo, QString::number(1000 + k), articoli, 22);
            articolo =
                riprovando([&] { return archive::RiscriviElemento(*articoli, a3, testo).ok; });
        }
        archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
        bool estratti = true;
        for (const std::int32_t codice : {101, 100 + Documenti + 1}) {
            archive::ELEM* c = archive::CercaElementoCodice(clienti->PE, codice);
            estratti = estratti && c && riprovando([&] {
                           return docstore::AggiornaEstrattoConto(
                                      *clienti, c, docstore::ContestoDocumento{}, 9 + k, 4, 2024,
                                      2024, nome, u"AU"_s + QString::number(k), 5.0 * k, 0, 0, 0, 0)
                               .ok;
                       });
        }
        return riga && rata && movimenti && articolo && estratti;
    }
    /// The record of A3 in the articles archive.
    static QByteArray articoloAltroUtente()
    {
        const std::optional<archive::RecordLayout> l = archive::recordLayout(101);
        return readBytes(archive::PercorsoArchivio(u"ARTICOLI"_s))
            .mid(qsizetype(Documenti) * l->size, l->size);
    }
    /// The same from another process.
    static void scriviAltroUtente(int k)
    {
        const testsupport::ChildOutcome e =
            testsupport::runInChild([k](QByteArray&) { return altroUtenteScrive(k) ? 0 : 1; });
        ASSERT_TRUE(e.exited);
        ASSERT_EQ(e.exitCode, 0);
    }

    /// Whatever other users wrote is there once, each movement file numbered by place, the
    /// register valid and the totals agree with the month files.
    void altriUtentiIntatti()
    {
        // The last change of the other user to an article the run did not sell.
        EXPECT_TRUE(articoloAltroUtente().contains("1002")) << articoloAltroUtente().constData();
        // Both statement movements, in a statement the run posted to and in one outside it.
        for (const std::int32_t codice : {101, 100 + Documenti + 1}) {
            SCOPED_TRACE(codice);
            QStringList altri;
            for (const docstore::RigaEstrattoConto& m : estrattoCliente(codice))
                if (m.Descrizione.contains(u"Altro utente"_s))
                    altri << m.Descrizione;
            EXPECT_EQ(altri, (QStringList{u"Altro utente 1"_s, u"Altro utente 2"_s}));
        }
        for (const QByteArray nome : {"Altro utente 1", "Altro utente 2"}) {
            EXPECT_EQ(mese(u"04"_s, 4).count(nome), 1) << nome.constData();
            EXPECT_EQ(scadenze().count(nome), 1) << nome.constData();
        }
        for (const bool quantita : {true, false}) {
            SCOPED_TRACE(quantita);
            const docstore::FileMovMag f =
                docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, quantita)));
            ASSERT_TRUE(f.esito.ok) << f.esito.message.toStdString();
            int altri = 0;
            for (std::size_t i = 0; i < f.record.size(); ++i) {
                EXPECT_EQ(f.record[i].NumPN, std::int32_t(i));
                altri += f.record[i].CodArt3 == u"ALTRO"_s ? 1 : 0;
            }
            EXPECT_EQ(altri, 2);
            EXPECT_FALSE(f.record.empty() || f.record.front().CodArt3 == u"ALTRO"_s);
        }
        EXPECT_TRUE(scadenze().startsWith("311\r\n"));
        const docstore::LetturaScadenze l = docstore::LeggiScadenze(scadenze(), 2024);
        EXPECT_FALSE(l.datiErrati);
        int rate = 0;
        for (const docstore::RecGSCA& v : l.lista)
            rate += v.Annotz.contains(u"Altro utente"_s) ? 1 : 0;
        EXPECT_EQ(rate, 2);
        const cashbook::Conto c =
            cashbook::contoDaCodice(cashbook::CodiceContoN(4), cashbook::DescrizioneContoN(4));
        const QByteArray saldi = readBytes(cashbook::percorsoSaldi(c, 2024));
        ASSERT_TRUE(cashbook::ricalcolaSaldi(c, 2024).esito.ok);
        EXPECT_EQ(saldi, readBytes(cashbook::percorsoSaldi(c, 2024)));
    }
};

}  // namespace

void ContabilizzazioneInterrotta::uccidiAdOgniChiamata(bool tutti, AltroUtente altro)
{
    const int bitPieni = tutti ? 15 : 3;
    ripristina();
    // A run that is never cut short gives each document's rows.
    std::vector<Righe> prima;
    for (int n = 1; n <= Documenti; ++n)
        prima.push_back(righe(n));
    const testsupport::ChildOutcome intera = testsupport::runInChild([&](QByteArray& report) {
        const EsitoStampaDocumenti e = StampaAggiornaDocumenti(corsa(tutti));
        report = m_rec.texts().join(u'\n').toUtf8();
        return e.contabilizzati == Documenti && e.conErrori == 0 ? 0 : 1;
    });
    ASSERT_TRUE(intera.exited);
    ASSERT_EQ(intera.exitCode, 0) << intera.report.toStdString();
    std::vector<Righe> dopo;
    for (int n = 1; n <= Documenti; ++n) {
        ASSERT_EQ(testata(n).ScaricatoMag, bitPieni);
        dopo.push_back(righe(n));
        EXPECT_EQ(dopo.back().movimenti, 2);  // quantity and amount
        EXPECT_EQ(dopo.back().estratto, 1);
        EXPECT_NE(dopo.back().articolo, prima[std::size_t(n - 1)].articolo);
    }

    if (altro == AltroUtente::DuranteIlRipristino) {
        QDir().mkpath(m_dir.path() + u"/srv"_s);
        base::cartelle().CartellaServer = m_dir.path() + u"/srv/"_s;
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 1;
        ASSERT_TRUE(base::CreaRecMultiUt(true));
    }
    int uccisi = 0;
    int postati = 0;
    for (int chiamata = 1;; ++chiamata) {
        SCOPED_TRACE(chiamata);
        ripristina();
        if (altro == AltroUtente::PrimaEDopo)
            scriviAltroUtente(1);
        const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(chiamata, platform::FileFault::Kill);
            (void)StampaAggiornaDocumenti(corsa(tutti));
            platform::injectFileFault(0);
            return 0;
        });
        // The next run settles what the killed one left before it reads anything; with
        // another user about, the next start of any station does.
        if (altro == AltroUtente::PrimaEDopo) {
            scriviAltroUtente(2);
            EXPECT_LE(SaldaContabilizzazioniInterrotte(m_a.cartella), 1);
        } else if (altro == AltroUtente::DuranteIlRipristino) {
            // The main station's start clears the slots and names first, as the program's
            // does: one killed between a slot's record and its lock file keeps it taken.
            ASSERT_TRUE(base::CreaRecMultiUt(true));
            base::AzzeraBlocchiNominati();
            const std::vector<int> esiti = dueProcessiInsieme([&](int i) {
                base::impostazioni().NumPostazione = i + 1;
                if (i == 0)
                    return SaldaContabilizzazioniInterrotte(m_a.cartella) <= 1 ? 0 : 1;
                return altroUtenteScrive(1) && altroUtenteScrive(2) ? 0 : 1;
            });
            EXPECT_EQ(esiti, (std::vector<int>{0, 0}));
        } else if (const platform::Result r = RecuperaContabilizzazione(m_a); !r.ok) {
            FAIL() << (r.message + u' ' + r.location).toStdString();
        }
        EXPECT_FALSE(QFile::exists(MarcaAnnullaContabilizzazione(m_a)));
        EXPECT_FALSE(QFile::exists(MarcaConfermaContabilizzazione(m_a)));
        EXPECT_FALSE(QFile::exists(GiornaleContabilizzazione(m_a)));
        if (altro != AltroUtente::Nessuno)
            altriUtentiIntatti();
        // No mark of a step may outlive the settling: it would be applied later again.
        EXPECT_FALSE(QFile::exists(docstore::NomeMarcaScaricoMag(2024)));
        EXPECT_FALSE(QFile::exists(docstore::NomeFileEstrattoConto(1, u"RIP"_s)));
        for (int n = 1; n <= Documenti; ++n) {
            SCOPED_TRACE(n);
            const int bit = testata(n).ScaricatoMag;
            EXPECT_TRUE(bit == 0 || bit == bitPieni) << bit;
            const Righe r = righe(n);
            const Righe& attese = bit == 0 ? prima[std::size_t(n - 1)] : dopo[std::size_t(n - 1)];
            EXPECT_EQ(r.movimenti, attese.movimenti);
            EXPECT_EQ(r.estratto, attese.estratto);
            EXPECT_EQ(r.primaNota, attese.primaNota);
            EXPECT_EQ(r.scadenze, attese.scadenze);
            EXPECT_EQ(r.articolo, attese.articolo);
            postati += bit != 0 ? 1 : 0;
        }
        if (esito.signal != SIGKILL) {
            EXPECT_TRUE(esito.exited);
            break;
        }
        ++uccisi;
        ASSERT_LT(chiamata, 3000);
    }
    EXPECT_GT(uccisi, 20);
    EXPECT_GT(postati, Documenti);
}

void ContabilizzazioneInterrotta::dueCorseInsieme(bool multiutente)
{
    ripristina();
    // In a child, as the runs below: the articles in memory stay as they were.
    const testsupport::ChildOutcome intera = testsupport::runInChild([&](QByteArray&) {
        return StampaAggiornaDocumenti(corsa(true)).contabilizzati == Documenti ? 0 : 1;
    });
    ASSERT_TRUE(intera.exited);
    ASSERT_EQ(intera.exitCode, 0);
    std::vector<Righe> dopo;
    for (int n = 1; n <= Documenti; ++n)
        dopo.push_back(righe(n));
    if (multiutente) {
        QDir().mkpath(m_dir.path() + u"/srv"_s);
        base::cartelle().CartellaServer = m_dir.path() + u"/srv/"_s;
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 1;
        ASSERT_TRUE(base::CreaRecMultiUt(true));
    }
    for (int prova = 0; prova < 6; ++prova) {
        SCOPED_TRACE(prova);
        ripristina();
        const std::vector<int> esiti = dueProcessiInsieme([&](int i) {
            base::impostazioni().NumPostazione = i + 1;
            base::impostazioni().NomePostazione = u"Postazione "_s + QString::number(i + 1);
            OpzioniLavoroStampa o = corsa(true);
            o.agg.senzaConferma = false;
            // "già contabilizzato. Confermi nuova contabilizzazione": no.
            o.passi.conferma = [](const QString&) { return false; };
            const EsitoStampaDocumenti e = StampaAggiornaDocumenti(o);
            return e.conErrori == 0 ? e.contabilizzati : 100;
        });
        ASSERT_EQ(esiti.size(), 2u);
        EXPECT_EQ(esiti[0] + esiti[1], Documenti) << esiti[0] << ' ' << esiti[1];
        for (int n = 1; n <= Documenti; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(testata(n).ScaricatoMag, 15);
            const Righe r = righe(n);
            const Righe& attese = dopo[std::size_t(n - 1)];
            EXPECT_EQ(r.movimenti, attese.movimenti);
            EXPECT_EQ(r.estratto, attese.estratto);
            EXPECT_EQ(r.primaNota, attese.primaNota);
            EXPECT_EQ(r.scadenze, attese.scadenze);
            EXPECT_EQ(r.articolo, attese.articolo);
        }
    }
}

// Issue 67: each posted document cost two dozen syncs (its undo mark, each journal entry, its
// steps' flush, its commit mark, its header); a run now syncs once per group of documents.
TEST_F(ContabilizzazioneInterrotta, Issue67_ARunSyncsPerGroupNotPerDocument)
{
    constexpr int Molti = 12;
    const auto sincronizzazioni = [&](int ultimo) {
        ripristina();
        // Invoices past the second copy the first two: same customers, same articles.
        for (int n = Documenti + 1; n <= ultimo; ++n) {
            const int modello = 1 + (n - 1) % Documenti;
            docstore::LetturaDocumento l =
                docstore::LeggiDocumento(m_a, modello, docstore::ImpostazioniArchivio{});
            l.doc.testata.REC.NUM_FATT = n;
            l.doc.testata.REC.ALFN_FATT2 = QString::number(n);
            EXPECT_TRUE(docstore::SalvaDocumento(m_a, n, l.doc.testata, l.doc.key, l.doc.righe,
                                                 docstore::ParteDoc::Tutto, true,
                                                 docstore::ImpostazioniArchivio{})
                            .esito.ok);
        }
        const testsupport::ChildOutcome e = testsupport::runInChild([&](QByteArray& report) {
            OpzioniLavoroStampa o = corsa(true);
            o.filtri.a = o.filtri.ultimoEsistente = ultimo;
            const int prima = platform::fileSyncsMade();
            const EsitoStampaDocumenti r = StampaAggiornaDocumenti(o);
            report = QByteArray::number(platform::fileSyncsMade() - prima);
            return r.contabilizzati == ultimo && r.conErrori == 0 ? 0 : 1;
        });
        EXPECT_TRUE(e.exited);
        EXPECT_EQ(e.exitCode, 0);
        for (int n = 1; n <= ultimo; ++n)
            EXPECT_EQ(testata(n).ScaricatoMag, 15) << n;
        return e.report.toInt();
    };
    const int pochi = sincronizzazioni(Documenti);
    const int tanti = sincronizzazioni(Molti);
    EXPECT_GT(pochi, 0);
    // Ten documents more, one group still: less than a sync for each.
    EXPECT_LT(tanti - pochi, Molti - Documenti) << pochi << ' ' << tanti;
}

TEST_F(ContabilizzazioneInterrotta, TheArchiveIsKnownAgainFromItsKeyFileName)
{
    const std::optional<docstore::ArchivioDoc> a = ArchivioDaFileKey(
        m_a.cartella, QFileInfo(docstore::NomeFileArchivioDoc(m_a, u"KEY"_s, false)).fileName());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(docstore::NomeFileArchivioDoc(*a, u"KEY"_s, false),
              docstore::NomeFileArchivioDoc(m_a, u"KEY"_s, false));
    EXPECT_FALSE(ArchivioDaFileKey(m_a.cartella, u"Conti.Dat"_s).has_value());
}

TEST_F(ContabilizzazioneInterrotta, StockAndStatementArePostedWholeOrNotAtAll)
{
    uccidiAdOgniChiamata(false);
}

TEST_F(ContabilizzazioneInterrotta, AllFourStepsArePostedWholeOrNotAtAll)
{
    uccidiAdOgniChiamata(true);
}

// Issue 69: settling a killed run cut the month, the register and the stock movements back
// to their old size, and put the whole articles archive and statement files back (another
// user's article or statement change between the kill and the settling was lost).
TEST_F(ContabilizzazioneInterrotta, Issue69OtherUsersRowAndInstalmentSurviveTheSettling)
{
    uccidiAdOgniChiamata(true, AltroUtente::PrimaEDopo);
}

// Issue 69: the settling rewrote the month and the register without their locks while another
// station appended, and a register the run created lost its version line.
TEST_F(ContabilizzazioneInterrotta, Issue69AnotherStationWritingWhileTheSettlingRunsLosesNothing)
{
    uccidiAdOgniChiamata(true, AltroUtente::DuranteIlRipristino);
}

// Issue 69: two runs over one range posted documents twice, or half with every bit set.
TEST_F(ContabilizzazioneInterrotta, Issue69TwoRunsAtOncePostEachDocumentOnceAndWhole)
{
    dueCorseInsieme(false);
}

TEST_F(ContabilizzazioneInterrotta, Issue69TwoStationsAtOncePostEachDocumentOnceAndWhole)
{
    dueCorseInsieme(true);
}

// Issue 79: a group's journal entries reached the disk with its data at the group's flush, in
// no set order, and the due-date register's appends never did: a power cut inside a group
// could leave rows, instalments, stock and statement movements of documents whose headers
// say unposted, with no journal entry to take them out; one after the run could lose
// instalments of documents marked posted. Now the journal is on disk before any byte it
// names: a cut at any moment, with what the disk kept of what was not synced, leaves each
// document of a group of three posted whole or not at all once a station starts, and posted
// once the run has returned; another user's writes made between the documents stay.
TEST_F(ContabilizzazioneInterrotta,
       Issue79_APowerCutAnywhereInAGroupLeavesEachDocumentWholeOrNotAtAll)
{
    ripristina();
    // A third invoice of the first customer and article, in the same group.
    fattura(3, 101, 1);
    const std::optional<archive::RecordLayout> l = archive::recordLayout(101);
    ASSERT_TRUE(l.has_value());
    struct Conteggio {
        int movimenti = 0;
        int estratto = 0;
        int primaNota = 0;
        int scadenze = 0;
        bool operator==(const Conteggio&) const = default;
    };
    const auto movimenti = [](bool quantita) {
        return docstore::LeggiFileMovMag(readBytes(docstore::NomeFileMovMag(2024, quantita)));
    };
    // What the files hold of document n, by its customer's name and its number.
    const auto conta = [&](int n) {
        Conteggio c;
        const QString nome = u"Cliente"_s + QString::number(n);
        for (const bool quantita : {true, false})
            for (const docstore::REC_PNOT2v& m : movimenti(quantita).record)
                c.movimenti += m.ForCli.trimmed() == nome ? 1 : 0;
        for (const docstore::RigaEstrattoConto& m : estrattoCliente(n == 2 ? 102 : 101))
            c.estratto += m.NumDoc == n && !m.Descrizione.contains(u"Altro utente"_s) ? 1 : 0;
        for (const char* conto : {"04", "05", "06"})
            c.primaNota += int(mese(QString::fromLatin1(conto), 4).count(nome.toLatin1()));
        c.scadenze = int(scadenze().count(nome.toLatin1()));
        return c;
    };
    const auto giacenza = [&](int articolo) {
        const QByteArray b = readBytes(archive::PercorsoArchivio(u"ARTICOLI"_s))
                                 .mid(qsizetype(articolo - 1) * l->size, l->size);
        archive::ArchiveRecord r;
        if (!archive::decodeRecord(*l, b, articolo - 1, r).ok)
            return -1.0;
        return archive::TestoCampoNumTrim(r.text, m_articoli, 22).toDouble();
    };
    const std::array<Conteggio, 3> vuoti = {conta(1), conta(2), conta(3)};

    platform::PowerLoss corrente({m_dir.path()});
    OpzioniLavoroStampa o = corsa(true);
    o.filtri.a = o.filtri.ultimoEsistente = 3;
    bool altroRiuscito = true;
    o.passi.apri = [&](int n) {
        // Another user, past the run's batch: another thread, as another program would be.
        if (n > 1) {
            std::thread t([&] { altroRiuscito = altroRiuscito && altroUtenteScrive(n - 1); });
            t.join();
            corrente.note(u"altro utente "_s + QString::number(n - 1));
        }
        return ApriDocumentoStampa(n, true);
    };
    const EsitoStampaDocumenti esito = StampaAggiornaDocumenti(o);
    corrente.note(u"fine"_s);
    corrente.stop();
    ASSERT_TRUE(altroRiuscito);
    ASSERT_EQ(esito.contabilizzati, 3) << m_rec.texts().join(u'\n').toStdString();
    ASSERT_EQ(esito.conErrori, 0);
    const std::array<Conteggio, 3> pieni = {conta(1), conta(2), conta(3)};
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(testata(n).ScaricatoMag, 15);
        EXPECT_EQ(pieni[std::size_t(n - 1)], (Conteggio{2, 1, 3, 1})) << n;
    }

    const int dischi = testsupport::everyPowerCut(
        corrente,
        [&](const testsupport::DiskAfterCut& d) {
            // A station starts.
            (void)SaldaContabilizzazioniInterrotte(m_a.cartella);
            for (const QString& marca :
                 {MarcaAnnullaContabilizzazione(m_a), MarcaConfermaContabilizzazione(m_a),
                  GiornaleContabilizzazione(m_a)})
                if (QFile::exists(marca))
                    return u"left: "_s + marca;
            std::array<bool, 3> postato{};
            for (int n = 1; n <= 3; ++n) {
                const int bit = testata(n).ScaricatoMag;
                postato[std::size_t(n - 1)] = bit != 0;
                if (bit != 0 && bit != 15)
                    return u"document "_s + QString::number(n) + u" has bits "_s +
                           QString::number(bit);
                if (bit == 0 && d.notes.contains(u"fine"_s))
                    return u"document "_s + QString::number(n) + u" unposted after the run"_s;
                const Conteggio c = conta(n);
                const Conteggio& atteso =
                    bit != 0 ? pieni[std::size_t(n - 1)] : vuoti[std::size_t(n - 1)];
                if (!(c == atteso))
                    return u"document "_s + QString::number(n) + u" (bits "_s +
                           QString::number(bit) + u") has "_s + QString::number(c.movimenti) +
                           u" movements, "_s + QString::number(c.estratto) +
                           u" statement movements, "_s + QString::number(c.primaNota) +
                           u" cash-book rows, "_s + QString::number(c.scadenze) + u" instalments"_s;
            }
            if (giacenza(1) != 10 - postato[0] - postato[2] || giacenza(2) != 10 - postato[1])
                return u"stock "_s + QString::number(giacenza(1)) + u' ' +
                       QString::number(giacenza(2));
            // Every file reads whole: the month, the register, the movements numbered by place.
            for (const char* conto : {"04", "05", "06"}) {
                const QString m = base::cartelle().CartellaPrimaNota + u"M0400000"_s +
                                  QString::fromLatin1(conto) + u".24"_s;
                if (QFile::exists(m) && cashbook::LeggiFileMese(m, true).partial())
                    return u"month file damaged: "_s + m;
                // The totals as the account's next reader finds them agree with the month files.
                const cashbook::Conto c = cashbook::contoDaCodice(
                    cashbook::CodiceContoN(QString::fromLatin1(conto).toInt()), QString());
                const cashbook::SaldiAnno letti = cashbook::leggiSaldi(c, 2024).saldi;
                const cashbook::LetturaSaldi ricalcolati = cashbook::ricalcolaSaldi(c, 2024);
                if (!ricalcolati.esito.ok || letti.entrate != ricalcolati.saldi.entrate ||
                    letti.uscite != ricalcolati.saldi.uscite)
                    return u"totals of "_s + QString::fromLatin1(conto) + u" disagree"_s;
            }
            // The register opened as its editor opens it.
            docstore::ImpostaScadenzario(1);
            docstore::CaricaScadenze();
            if (docstore::LeggiScadenze(scadenze(), 2024).datiErrati)
                return u"register damaged"_s;
            // As the next writer of the year's movements finds them.
            if (!docstore::RecuperaAccodoMovMag(2024).ok)
                return u"movements not settled"_s;
            for (const bool quantita : {true, false}) {
                const docstore::FileMovMag f = movimenti(quantita);
                if (!f.esito.ok)
                    return u"movements damaged"_s;
                for (std::size_t i = 0; i < f.record.size(); ++i)
                    if (f.record[i].NumPN != std::int32_t(i))
                        return u"movement "_s + QString::number(i) + u" out of place"_s;
            }
            // The other user's writes: each there once when it had returned before the cut.
            for (int k = 1; k <= 2; ++k) {
                const QString nome = u"Altro utente "_s + QString::number(k);
                const bool finito = d.notes.contains(nome.toLower());
                QList<int> visti;
                visti << int(mese(u"04"_s, 4).count(nome.toLatin1()));
                visti << int(scadenze().count(nome.toLatin1()));
                for (const bool quantita : {true, false}) {
                    int n = 0;
                    for (const docstore::REC_PNOT2v& m : movimenti(quantita).record)
                        n += m.ForCli == nome ? 1 : 0;
                    visti << n;
                }
                for (const std::int32_t codice : {101, 103}) {
                    int n = 0;
                    for (const docstore::RigaEstrattoConto& m : estrattoCliente(codice))
                        n += m.Descrizione == nome ? 1 : 0;
                    visti << n;
                }
                for (const int v : visti)
                    if (v > 1 || (finito && v != 1))
                        return nome + u": "_s + QString::number(v) + u" times"_s;
            }
            if (d.notes.contains(u"altro utente 2"_s) && giacenza(3) != 1002)
                return u"the other user's article: "_s + QString::number(giacenza(3));
            return QString();
        },
        testsupport::CheckIn::ThisProcess, 24, 3, 6);
    RecordProperty("dischi", dischi);
    EXPECT_GT(dischi, 500);
}

// Issue 109: a posting run whose stock movement file did not take its records said so but left
// no line in the diagnostic log; a failure at any other file still leaves none.
TEST_F(ContabilizzazioneInterrotta, Issue109_AMovementFileThatFailsInARunIsLoggedUnderTheCloseTag)
{
    base::statoLogIO().diagnosticMode = true;
    const QString log = base::PercorsoSys(u"ErrDebug.dat"_s);
    const QString movimenti[] = {docstore::NomeFileMovMag(2024, true),
                                 docstore::NomeFileMovMag(2024, false)};
    int suiMovimenti = 0;
    int altrove = 0;
    for (int chiamata = 1; chiamata < 400; ++chiamata) {
        SCOPED_TRACE(chiamata);
        ripristina();
        QFile::remove(log);
        const testsupport::ChildOutcome e = testsupport::runInChild([&](QByteArray& report) {
            platform::injectFileFault(chiamata);
            (void)StampaAggiornaDocumenti(corsa(false));
            report = (platform::fileFaultHappened() ? "guasto\n" : "completo\n") +
                     m_rec.texts().join(u'\n').toUtf8();
            return 0;
        });
        ASSERT_TRUE(e.exited);
        if (e.report.startsWith("completo"))
            break;
        const QString detto = QString::fromUtf8(e.report);
        if (!detto.contains(u"Nella contabilizzazione del documento: "_s))
            continue;
        const bool mov = detto.contains(u'(' + movimenti[0] + u')') ||
                         detto.contains(u'(' + movimenti[1] + u')');
        (mov ? suiMovimenti : altrove) += 1;
        const QString righe = QString::fromLatin1(readBytes(log));
        EXPECT_EQ(righe.contains(u"@ write ChiudiPnot Errore IO  = 31"_s), mov)
            << detto.toStdString() << '\n'
            << righe.toStdString();
    }
    EXPECT_GT(suiMovimenti, 0);
    EXPECT_GT(altrove, 0);
}
