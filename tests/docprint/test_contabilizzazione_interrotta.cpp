// A posting run killed at any file call, with the stock and the customers' statements among
// its steps: the next run settles it, and every document is then either posted with its bits
// set and its rows present once, or not posted with its bits clear and no rows.

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "docprint/parametri_documento.h"
#include "docprint/stampa_documenti.h"
#include "docstore/estratti_conto.h"
#include "docstore/movimenti_magazzino.h"
#include "documenti_fixture.h"
#include "platform/file_faults.h"
#include "support/child_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using namespace Qt::StringLiterals;
using namespace docprint;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

constexpr int Documenti = 2;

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
        for (int n = 1; n <= Documenti; ++n) {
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
        // The customers archive's number is part of the documents' file names.
        m_a = docstore::ArchivioCorrente();
        ripristina();
    }
    void TearDown() override
    {
        platform::injectFileFault(0);
        DocumentiTest::TearDown();
    }

    /// Invoice n of customer 100 + n selling one A<n>.
    void fattura(int n)
    {
        docstore::FileRec_TestFatt2v testata;
        docstore::Rec_TestFatt2v& t = testata.REC;
        t.NUM_FATT = n;
        t.ALFN_FATT2 = QString::number(n);
        t.NOMECLIFATT = 100 + n;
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
        righe.front().REC.CodArt = u"A"_s + QString::number(n);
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
        docstore::CaricaChiaviEstrattiConto(*m_clienti, false, false);
        r.estratto =
            int(docstore::CaricaEstratto(*m_clienti, *m_elementi[std::size_t(n - 1)], false)
                    .ListaEstratto.size());
        const QByteArray nome = "Cliente" + QByteArray::number(n);
        for (const char* conto : {"04", "05", "06"})
            r.primaNota += int(mese(QString::fromLatin1(conto), 4).count(nome));
        r.scadenze = int(scadenze().count(nome));
        const std::optional<archive::RecordLayout> l = archive::recordLayout(101);
        r.articolo = readBytes(archive::PercorsoArchivio(u"ARTICOLI"_s))
                         .mid(qsizetype(n - 1) * l->size, l->size);
        return r;
    }

    archive::RecArchivio* m_articoli = nullptr;
    archive::RecArchivio* m_clienti = nullptr;
    std::vector<archive::ELEM*> m_elementi;
    QByteArray m_fileArticoli;

    /// A child killed at every file call of the run, one call further each time.
    void uccidiAdOgniChiamata(bool tutti);
};

}  // namespace

void ContabilizzazioneInterrotta::uccidiAdOgniChiamata(bool tutti)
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

    int uccisi = 0;
    int postati = 0;
    for (int chiamata = 1;; ++chiamata) {
        SCOPED_TRACE(chiamata);
        ripristina();
        const testsupport::ChildOutcome esito = testsupport::runInChild([&](QByteArray&) {
            platform::injectFileFault(chiamata, platform::FileFault::Kill);
            (void)StampaAggiornaDocumenti(corsa(tutti));
            platform::injectFileFault(0);
            return 0;
        });
        // The next run settles what the killed one left before it reads anything.
        ASSERT_TRUE(RecuperaContabilizzazione(m_a).ok);
        EXPECT_FALSE(QFile::exists(MarcaAnnullaContabilizzazione(m_a)));
        EXPECT_FALSE(QFile::exists(MarcaConfermaContabilizzazione(m_a)));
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

TEST_F(ContabilizzazioneInterrotta, StockAndStatementArePostedWholeOrNotAtAll)
{
    uccidiAdOgniChiamata(false);
}

TEST_F(ContabilizzazioneInterrotta, AllFourStepsArePostedWholeOrNotAtAll)
{
    uccidiAdOgniChiamata(true);
}
