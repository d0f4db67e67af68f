// The posting journal: undoing takes out exactly the bytes a run appended, and only from the
// program's own data files.

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "docprint/giornale_contabilizzazione.h"
#include "docstore/estratti_conto.h"
#include "docstore/modifica_record.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/scadenzari.h"
#include "docstore/stato_documenti.h"
#include "platform/append_file.h"
#include "platform/append_watch.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

class GiornaleContabilizzazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dati.isValid());
        ASSERT_TRUE(fuori.isValid());
        platform::resetAllState();
        base::cartelle() = {};
        base::cartelle().CartellaBase = dati.path() + u"/"_s;
        giornale = dati.filePath(u"FT.pna"_s);
        for (const char* sub : {"Mag", "Scadenze", "PrimaNota", "srv", "sys"})
            QDir().mkpath(dati.filePath(QString::fromLatin1(sub)));
        base::cartelle().CartellaMagazzino = dati.filePath(u"Mag/"_s);
        base::cartelle().CartellaScadenze = dati.filePath(u"Scadenze/"_s);
        base::cartelle().CartellaPrimaNota = dati.filePath(u"PrimaNota/"_s);
        base::cartelle().CartellaDatiSys = dati.filePath(u"sys/"_s);
        base::setPresenter(&m_rec);
    }
    void TearDown() override
    {
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// The bytes of movement numero of article codice, or of an empty movement.
    static QByteArray movimentoGiornale(int numero, const QString& codice = {})
    {
        docstore::REC_PNOT2v r;
        r.NumPN = numero;
        r.CodArt3 = codice;
        if (!codice.isEmpty()) {
            r.QTA = 1;
            r.PNA = 2024;
        }
        bool lungo = false;
        return docstore::ScriviRecMovMag(r, lungo);
    }

    /// Multi-user on, this process station 1 of a fresh slot table.
    void multiutenteGiornale()
    {
        base::cartelle().CartellaServer = dati.filePath(u"srv/"_s);
        base::impostazioni().MultiutenteOk = true;
        base::impostazioni().NumPostazione = 1;
        base::impostazioni().NomePostazione = u"Cassa"_s;
        base::statoMultiutente().MaxTentativiRete = 1;
        base::statoMultiutente().wait = [](double) {};
        ASSERT_TRUE(base::CreaRecMultiUt(true));
    }

    base::RecordingPresenter m_rec;

    QTemporaryDir dati;
    QTemporaryDir fuori;
    QString giornale;
};

TEST_F(GiornaleContabilizzazione, UndoTakesOutTheRunsBytesAndKeepsWhatOthersAppendedSince)
{
    const QString mese = dati.filePath(u"PN_0324.txt"_s);
    ASSERT_TRUE(platform::writeWholeFile(mese, "riga di prima\r\n").ok);
    ASSERT_TRUE(docprint::AccodaVoceGiornale(giornale, {docprint::VoceGiornale::Tipo::Accodato,
                                                        mese, 15, "riga della corsa\r\n"})
                    .ok);
    ASSERT_TRUE(platform::writeWholeFile(
                    mese, "riga di prima\r\nriga della corsa\r\nriga di un altro utente\r\n")
                    .ok);

    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(mese), "riga di prima\r\nriga di un altro utente\r\n");
    EXPECT_FALSE(QFile::exists(giornale));
}

TEST_F(GiornaleContabilizzazione, Issue69_AnEntryNamingAFileOutsideTheDataFoldersLeavesItAlone)
{
    const QString estraneo = fuori.filePath(u"altro.txt"_s);
    const QByteArray contenuto = "dati che nessuna corsa ha scritto\r\n";
    ASSERT_TRUE(platform::writeWholeFile(estraneo, contenuto).ok);
    for (const QString& percorso :
         {estraneo, dati.path() + u"/../"_s + fuori.path().section(u'/', -1) + u"/altro.txt"_s}) {
        SCOPED_TRACE(percorso.toStdString());
        EXPECT_FALSE(base::InCartellaDati(percorso));
        ASSERT_TRUE(docprint::AccodaVoceGiornale(
                        giornale, {docprint::VoceGiornale::Tipo::Accodato, percorso, 0, "nessuna"})
                        .ok);
    }
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(estraneo), contenuto);
    EXPECT_TRUE(base::InCartellaDati(dati.filePath(u"PN_0324.txt"_s)));
}

// Issue 69: undoing a run cut the movement files back to their old size: other users'
// movements appended since were lost, and theirs are numbered by their place.
TEST_F(GiornaleContabilizzazione, Issue69_UndoEmptiesTheRunsMovementsAndKeepsTheOthersAndNumbers)
{
    const QString file = docstore::NomeFileMovMag(2024, false);
    struct Caso {
        bool esisteva;  // the file was there before the run
        bool altro;     // another user appended after the run
    };
    for (const Caso c :
         {Caso{true, false}, Caso{true, true}, Caso{false, false}, Caso{false, true}}) {
        SCOPED_TRACE(testing::Message() << c.esisteva << c.altro);
        QFile::remove(file);
        QFile::remove(giornale);
        QByteArray prima;
        if (c.esisteva) {
            prima = movimentoGiornale(0) + movimentoGiornale(1, u"PRIMA"_s);
            ASSERT_TRUE(platform::writeWholeFile(file, prima).ok);
        }
        // The run's movements, the record 0 of a file it creates among them.
        const int primo = c.esisteva ? 2 : 1;
        QByteArray corsa = c.esisteva ? QByteArray() : movimentoGiornale(0);
        corsa += movimentoGiornale(primo, u"CORSA"_s) + movimentoGiornale(primo + 1, u"CORSA"_s);
        const docprint::VoceGiornale voce{docprint::VoceGiornale::Tipo::Movimenti, file,
                                          c.esisteva ? prima.size() : -1, corsa};
        ASSERT_TRUE(docprint::AccodaVoceGiornale(giornale, voce).ok);
        ASSERT_TRUE(platform::writePatches(file, {{prima.size(), corsa}}).ok);
        if (c.altro) {
            ASSERT_TRUE(platform::appendBytes(file, movimentoGiornale(primo + 2, u"ALTRO"_s)).ok);
        }

        ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
        EXPECT_FALSE(QFile::exists(giornale));
        QByteArray atteso = prima;
        if (c.altro) {
            for (int n = c.esisteva ? 2 : 0; n < primo + 2; ++n)
                atteso += movimentoGiornale(n);
            atteso += movimentoGiornale(primo + 2, u"ALTRO"_s);
        }
        EXPECT_EQ(QFile::exists(file), c.esisteva || c.altro);
        EXPECT_EQ(testsupport::readBytes(file), atteso);

        // A try again, after one cut short, changes nothing more.
        ASSERT_TRUE(docprint::AccodaVoceGiornale(giornale, voce).ok);
        ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
        EXPECT_EQ(testsupport::readBytes(file), atteso);
    }

    // A run killed after creating the file and before its first byte: an empty file would
    // take the next movement as its record 0.
    QFile::remove(file);
    ASSERT_TRUE(docprint::AccodaVoceGiornale(
                    giornale, {docprint::VoceGiornale::Tipo::Movimenti, file, -1,
                               movimentoGiornale(0) + movimentoGiornale(1, u"CORSA"_s)})
                    .ok);
    ASSERT_TRUE(platform::writeWholeFile(file, {}).ok);
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_FALSE(QFile::exists(file));
}

// Issue 69: the settling rewrote a cash-book month or a due-date register while another
// station could be appending to it, so that station's row could be lost.
TEST_F(GiornaleContabilizzazione, Issue69_UndoWaitsForTheLockAnotherStationHoldsOnTheFile)
{
    multiutenteGiornale();
    struct Caso {
        QString file;
        docprint::VoceGiornale::Tipo tipo;
        QByteArray vecchi;
        QByteArray corsa;
        /// How the file's appenders take its lock, run by the other station.
        std::function<bool()> prendi;
    };
    const QString mese = base::cartelle().CartellaPrimaNota + u"M04000CS004.24"_s;
    const std::vector<Caso> casi = {
        {mese, docprint::VoceGiornale::Tipo::Accodato, "riga di prima\r\n", "riga della corsa\r\n",
         [mese] { return base::BloccaArchivio(mese); }},
        {docstore::ImpostaScadenzario(1), docprint::VoceGiornale::Tipo::Accodato, "311\r\n",
         "rata della corsa\r\n",
         [] {
             docstore::ImpostaScadenzario(1);
             return base::BloccaArchivio(docstore::NomeBloccoFileScadenze());
         }},
        {docstore::NomeFileMovMag(2024, true), docprint::VoceGiornale::Tipo::Movimenti,
         movimentoGiornale(0), movimentoGiornale(1, u"CORSA"_s),
         [] { return base::BloccaSlotMultiUt(docstore::SlotMovMag(2024), false) == 0; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(platform::writeWholeFile(c.file, c.vecchi + c.corsa).ok);
        ASSERT_TRUE(
            docprint::AccodaVoceGiornale(giornale, {c.tipo, c.file, c.vecchi.size(), c.corsa}).ok);

        // The other station holds the lock until told to let go.
        int pronto[2];
        int libera[2];
        ASSERT_EQ(::pipe(pronto), 0);
        ASSERT_EQ(::pipe(libera), 0);
        const pid_t figlio = ::fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            ::alarm(60);
            base::impostazioni().NumPostazione = 2;
            const char esito = c.prendi() ? 'p' : 'n';
            (void)!::write(pronto[1], &esito, 1);
            char x;
            (void)!::read(libera[0], &x, 1);
            ::_exit(0);
        }
        char esito = 0;
        ASSERT_EQ(::read(pronto[0], &esito, 1), 1);
        ASSERT_EQ(esito, 'p');

        // "Riprovare": no. Nothing is changed and the journal stays for the next try.
        m_rec.clear();
        m_rec.answers = {base::RispostaNo};
        EXPECT_FALSE(docprint::AnnullaGiornale(giornale).ok);
        EXPECT_EQ(m_rec.entries.size(), 1u);
        EXPECT_EQ(testsupport::readBytes(c.file), c.vecchi + c.corsa);
        EXPECT_TRUE(QFile::exists(giornale));

        (void)!::write(libera[1], "x", 1);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        for (int fd : {pronto[0], pronto[1], libera[0], libera[1]})
            ::close(fd);
        ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
        EXPECT_EQ(testsupport::readBytes(c.file), c.vecchi);
        EXPECT_FALSE(QFile::exists(giornale));
    }
}

}  // namespace

// Issue 69: undoing a posting put the whole articles archive back, so another user's change to
// any article between a kill and the settling was lost. The run's records now go back one by
// one, and only where they still hold what the run wrote.
TEST_F(GiornaleContabilizzazione, Issue69_ARecordGoesBackOnlyWhereItStillHoldsTheRunsBytes)
{
    const QString articoli = dati.filePath(u"Mag/ARTICOLI.A1R"_s);
    ASSERT_TRUE(platform::writeWholeFile(articoli, "AAAABBBBCCCC").ok);
    // Watched as a run watches its writes: each old record reaches the journal first.
    {
        const platform::AppendWatch osserva(
            platform::AppendWatch::Observer{},
            [&](const QString& percorso, qint64 offset, QByteArrayView byte) {
                docprint::VoceGiornale v;
                v.tipo = docprint::VoceGiornale::Tipo::Record;
                v.percorso = percorso;
                v.prima = offset;
                v.byte = byte.toByteArray();
                v.vecchio = docstore::LeggiBytesFile(percorso, offset, byte.size());
                return docprint::AccodaVoceGiornale(giornale, v);
            });
        ASSERT_TRUE(platform::writePatches(articoli, {{0, "aaaa"}, {4, "bbbb"}}).ok);
    }
    const std::vector<docprint::VoceGiornale> voci =
        docprint::LeggiGiornale(testsupport::readBytes(giornale));
    ASSERT_EQ(voci.size(), 2u);
    EXPECT_EQ(voci[1].vecchio, "BBBB");
    EXPECT_EQ(voci[1].byte, "bbbb");
    EXPECT_EQ(docprint::LeggiGiornale(docprint::ScriviVoceGiornale(voci[1])).front().prima, 4);

    // Another user rewrites the run's second record and one the run never touched.
    ASSERT_TRUE(platform::writePatches(articoli, {{4, "XXXX"}, {8, "YYYY"}}).ok);
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(articoli), "AAAAXXXXYYYY");
    EXPECT_FALSE(QFile::exists(giornale));
}

// Issue 69: undoing a posting put the statement files back whole, so another user's statement
// movement between a kill and the settling was lost. The run's movement is now taken out of its
// customer's chain wherever the chain holds it, and every other movement stays.
TEST_F(GiornaleContabilizzazione, Issue69_UndoTakesTheRunsStatementMovementOutOfItsChainAlone)
{
    QDir().mkpath(dati.filePath(u"EC"_s));
    base::cartelle().CartellaEstrattiConto = dati.filePath(u"EC/"_s);
    base::statoMessaggi().RispostaAutomaticaOk = true;
    const std::unique_ptr<archive::RecArchivio> clienti =
        archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    clienti->NUMARCH = 1;
    clienti->DAT.CreatoEC_Ok = true;
    archive::ELEM* c = archive::newElement(*clienti);
    c->CodiceInt = 101;
    archive::linkAfter(*clienti, nullptr, c);
    const auto aggiungi = [&](int giorno, const QString& descrizione) {
        return docstore::AggiornaEstrattoConto(*clienti, c, docstore::ContestoDocumento{}, giorno,
                                               4, 2024, 2024, descrizione,
                                               u"R"_s + QString::number(giorno), 10, 0, 0, 0, 0)
            .ok;
    };
    const auto descrizioni = [&]() {
        QStringList out;
        docstore::CaricaChiaviEstrattiConto(*clienti, false, false);
        for (const docstore::RigaEstrattoConto& r :
             docstore::CaricaEstratto(*clienti, *c, false).ListaEstratto)
            out << r.Descrizione;
        return out;
    };
    ASSERT_TRUE(aggiungi(5, u"Prima"_s));
    // The run's movement reaches the journal before its bytes.
    docstore::serviziEstratti().MovimentoAggiunto =
        [&](const archive::RecArchivio& arc, std::int32_t codice, const QByteArray& movimento) {
            EXPECT_EQ(descrizioni(), QStringList{u"Prima"_s});
            docprint::VoceGiornale v;
            v.tipo = docprint::VoceGiornale::Tipo::Estratto;
            v.percorso = docstore::NomeFileEstrattoConto(arc.NUMARCH, u"ARC"_s);
            v.tipoArchivio = int(arc.TipoArc7);
            v.numeroArchivio = arc.NUMARCH;
            v.codice = codice;
            v.byte = movimento;
            return docprint::AccodaVoceGiornale(giornale, v);
        };
    ASSERT_TRUE(aggiungi(10, u"Del giro"_s));
    docstore::serviziEstratti().MovimentoAggiunto = nullptr;
    const std::vector<docprint::VoceGiornale> voci =
        docprint::LeggiGiornale(testsupport::readBytes(giornale));
    ASSERT_EQ(voci.size(), 1u);
    EXPECT_EQ(docprint::ScriviVoceGiornale(voci[0]), testsupport::readBytes(giornale));

    // Another user's movements sort before and after it: the chain is rewritten around it.
    ASSERT_TRUE(aggiungi(1, u"Altro 1"_s));
    ASSERT_TRUE(aggiungi(20, u"Altro 2"_s));
    ASSERT_EQ(descrizioni(), (QStringList{u"Altro 1"_s, u"Prima"_s, u"Del giro"_s, u"Altro 2"_s}));
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(descrizioni(), (QStringList{u"Altro 1"_s, u"Prima"_s, u"Altro 2"_s}));
    EXPECT_FALSE(QFile::exists(giornale));
    EXPECT_FALSE(QFile::exists(docstore::NomeFileEstrattoConto(1, u"RIP"_s)));
}

// Issue 69: the settling's statement change waits for the customer's lock and the statements'
// slot another station holds, as the statement's writers do; given up, nothing changes and the
// journal stays for the next try.
TEST_F(GiornaleContabilizzazione, Issue69_StatementUndoWaitsForTheLocksItsWritersHold)
{
    multiutenteGiornale();
    QDir().mkpath(dati.filePath(u"EC"_s));
    base::cartelle().CartellaEstrattiConto = dati.filePath(u"EC/"_s);
    base::statoMessaggi().RispostaAutomaticaOk = true;
    const std::unique_ptr<archive::RecArchivio> clienti =
        archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    clienti->NUMARCH = 1;
    clienti->DAT.CreatoEC_Ok = true;
    archive::ELEM* c = archive::newElement(*clienti);
    c->CodiceInt = 101;
    archive::linkAfter(*clienti, nullptr, c);
    docstore::serviziEstratti().MovimentoAggiunto =
        [&](const archive::RecArchivio& arc, std::int32_t codice, const QByteArray& movimento) {
            docprint::VoceGiornale v;
            v.tipo = docprint::VoceGiornale::Tipo::Estratto;
            v.percorso = docstore::NomeFileEstrattoConto(arc.NUMARCH, u"ARC"_s);
            v.tipoArchivio = int(arc.TipoArc7);
            v.numeroArchivio = arc.NUMARCH;
            v.codice = codice;
            v.byte = movimento;
            return docprint::AccodaVoceGiornale(giornale, v);
        };
    ASSERT_TRUE(docstore::AggiornaEstrattoConto(*clienti, c, docstore::ContestoDocumento{}, 10, 4,
                                                2024, 2024, u"Del giro"_s, u"R1"_s, 10, 0, 0, 0, 0)
                    .ok);
    docstore::serviziEstratti().MovimentoAggiunto = nullptr;
    base::statoMessaggi().RispostaAutomaticaOk = false;
    const QString arc = docstore::NomeFileEstrattoConto(1, u"ARC"_s);
    const QByteArray prima = testsupport::readBytes(arc);
    const QByteArray voci = testsupport::readBytes(giornale);

    const std::vector<std::function<bool()>> blocchi = {
        [] {
            return base::BloccaArchivio(
                archive::NomeRisorsaArchivio(u"RecEsC"_s, archive::AClienti7, 101));
        },
        [] { return base::BloccaSlotMultiUt(105, false) == 0; },
    };
    for (std::size_t i = 0; i < blocchi.size(); ++i) {
        SCOPED_TRACE(i);
        int pronto[2];
        int libera[2];
        ASSERT_EQ(::pipe(pronto), 0);
        ASSERT_EQ(::pipe(libera), 0);
        const pid_t figlio = ::fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            ::alarm(60);
            base::impostazioni().NumPostazione = 2;
            const char esito = blocchi[i]() ? 'p' : 'n';
            (void)!::write(pronto[1], &esito, 1);
            char x;
            (void)!::read(libera[0], &x, 1);
            ::_exit(0);
        }
        char esito = 0;
        ASSERT_EQ(::read(pronto[0], &esito, 1), 1);
        ASSERT_EQ(esito, 'p');
        m_rec.clear();
        m_rec.answers = {base::RispostaNo, base::RispostaNo, base::RispostaNo};
        EXPECT_FALSE(docprint::AnnullaGiornale(giornale).ok);
        EXPECT_EQ(testsupport::readBytes(arc), prima);
        EXPECT_EQ(testsupport::readBytes(giornale), voci);
        (void)!::write(libera[1], "x", 1);
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        for (int fd : {pronto[0], pronto[1], libera[0], libera[1]})
            ::close(fd);
    }
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_FALSE(QFile::exists(giornale));
    docstore::CaricaChiaviEstrattiConto(*clienti, false, false);
    EXPECT_TRUE(docstore::CaricaEstratto(*clienti, *c, false).ListaEstratto.empty());
}

// Issue 79: a power cut can leave what the run appended cut at a block of the disk, or with
// blocks the disk never wrote (zeros), and a record half old and half new: undoing found
// neither the run's bytes nor the old ones and left the damage in place.
TEST_F(GiornaleContabilizzazione, Issue79_WhatAPowerCutLeftOfTheRunsWritesIsTakenOut)
{
    using docprint::VoceGiornale;
    // Lines appended twice: the first append's blocks never written, the second whole.
    const QString mese = dati.filePath(u"PrimaNota/M0300001.24"_s);
    const QByteArray vecchio(300, 'v');
    const QByteArray primo(600, 'p');
    const QByteArray secondo(100, 's');
    QByteArray torn = vecchio + QByteArray(primo.size(), '\0') + secondo;
    // The first 212 bytes of the first append landed, in the block holding the old end.
    std::copy_n(primo.constData(), 212, torn.data() + vecchio.size());
    ASSERT_TRUE(platform::writeWholeFile(mese, torn).ok);
    // The register: its append cut after the block it started in.
    const QString registro = dati.filePath(u"Scadenze/GSCA0001.DAT"_s);
    const QByteArray righe = QByteArray(700, 'r');
    ASSERT_TRUE(platform::writeWholeFile(registro, "311\r\n" + righe.left(507)).ok);
    // The movements: the run's two records after record 0, the second cut short.
    const QString movimenti = dati.filePath(u"Mag/PnotaMag_24.q"_s);
    const QByteArray nostri =
        movimentoGiornale(0) + movimentoGiornale(1, u"A1"_s) + movimentoGiornale(2, u"A2"_s);
    ASSERT_TRUE(
        platform::writeWholeFile(movimenti, nostri.left(2 * docstore::LunghezzaRecMovMag + 100))
            .ok);
    // An article's record across a block boundary, its first block new and its second old.
    const QString articoli = dati.filePath(u"Mag/ARTICOLI.A1R"_s);
    const QByteArray vecchi(1024, 'o');
    QByteArray misto = vecchi;
    const QByteArray recordNuovo(400, 'n');
    std::copy_n(recordNuovo.constData(), 112, misto.data() + 400);
    ASSERT_TRUE(platform::writeWholeFile(articoli, misto).ok);

    std::vector<VoceGiornale> voci;
    const auto voce = [&](VoceGiornale::Tipo tipo, const QString& percorso, qint64 prima,
                          const QByteArray& byte, const QByteArray& vecchioRecord = {}) {
        VoceGiornale v;
        v.tipo = tipo;
        v.percorso = percorso;
        v.prima = prima;
        v.byte = byte;
        v.vecchio = vecchioRecord;
        voci.push_back(v);
    };
    voce(VoceGiornale::Tipo::Accodato, mese, vecchio.size(), primo);
    voce(VoceGiornale::Tipo::Accodato, mese, vecchio.size() + primo.size(), secondo);
    voce(VoceGiornale::Tipo::Accodato, registro, 5, righe);
    voce(VoceGiornale::Tipo::Movimenti, movimenti, -1, nostri);
    voce(VoceGiornale::Tipo::Record, articoli, 400, recordNuovo, vecchi.mid(400, 400));
    ASSERT_TRUE(docprint::ScriviGiornale(giornale, voci).ok);
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(mese), vecchio);
    EXPECT_EQ(testsupport::readBytes(registro), "311\r\n");
    EXPECT_FALSE(QFile::exists(movimenti));
    EXPECT_EQ(testsupport::readBytes(articoli), vecchi);
    EXPECT_FALSE(QFile::exists(giornale));
}

// Issue 79: the statement files the run's saves patched go back together when a power cut left
// them torn or whole and nobody wrote them since; once another user wrote them, they stay, and
// the run's movement is taken out of its chain instead.
TEST_F(GiornaleContabilizzazione, Issue79_StatementFilesGoBackTogetherOnlyWhenTheyHoldNothingElse)
{
    using docprint::VoceGiornale;
    base::cartelle().CartellaEstrattiConto = dati.filePath(u"EC/"_s);
    QDir().mkpath(base::cartelle().CartellaEstrattiConto);
    const QString key = docstore::NomeFileEstrattoConto(1, u"KEY"_s);
    const QString arc = docstore::NomeFileEstrattoConto(1, u"ARC"_s);
    const QByteArray keyVecchia(18, 'k');
    const QByteArray arcVecchio(800, 'a');
    const QByteArray arcNuovo = QByteArray(400, 'a') + QByteArray(800, 'N');
    const auto prepara = [&](const QByteArray& keyOra, const QByteArray& arcOra) {
        ASSERT_TRUE(platform::writeWholeFile(key, keyOra).ok);
        ASSERT_TRUE(platform::writeWholeFile(arc, arcOra).ok);
        std::vector<VoceGiornale> voci(2);
        voci[0].tipo = voci[1].tipo = VoceGiornale::Tipo::Pezzi;
        voci[0].tipoArchivio = voci[1].tipoArchivio = archive::AClienti7;
        voci[0].numeroArchivio = voci[1].numeroArchivio = 1;
        voci[0].percorso = key;
        voci[0].prima = 18;
        voci[0].pezzi = {{9, keyVecchia.mid(9, 9), QByteArray(9, 'K')}};
        voci[1].percorso = arc;
        voci[1].prima = 800;
        voci[1].pezzi = {{400, arcVecchio.mid(400), QByteArray(800, 'N')}};
        ASSERT_TRUE(docprint::ScriviGiornale(giornale, voci).ok);
        // The entries read back as written.
        const std::vector<VoceGiornale> letti =
            docprint::LeggiGiornale(testsupport::readBytes(giornale));
        ASSERT_EQ(letti.size(), 2u);
        EXPECT_EQ(letti[1].pezzi, voci[1].pezzi);
        EXPECT_EQ(letti[1].prima, 800);
    };
    // Torn: the key written, the movements' first block new, the rest never written.
    QByteArray arcStrappato = arcVecchio;
    arcStrappato.replace(400, 112, QByteArray(112, 'N'));
    arcStrappato += QByteArray(300, '\0');
    prepara(keyVecchia.left(9) + QByteArray(9, 'K'), arcStrappato);
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(key), keyVecchia);
    EXPECT_EQ(testsupport::readBytes(arc), arcVecchio);
    // Whole, then another user rewrote a record of the movements: both files stay.
    QByteArray arcAltro = arcNuovo;
    arcAltro.replace(900, 10, QByteArray(10, 'X'));
    prepara(keyVecchia.left(9) + QByteArray(9, 'K'), arcAltro);
    ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
    EXPECT_EQ(testsupport::readBytes(key), keyVecchia.left(9) + QByteArray(9, 'K'));
    EXPECT_EQ(testsupport::readBytes(arc), arcAltro);
    EXPECT_FALSE(QFile::exists(giornale));
}

// A fuzzed journal: a statement piece whose old bytes lie past the file's old size, or an old
// size past the file's end, was never written by a save, so nothing is put back, and the file
// never grows out to the piece's offset.
TEST_F(GiornaleContabilizzazione,
       Issue79_AStatementPieceWhoseOldBytesLayPastTheOldSizePutsNothingBack)
{
    using docprint::VoceGiornale;
    base::cartelle().CartellaEstrattiConto = dati.filePath(u"EC/"_s);
    QDir().mkpath(base::cartelle().CartellaEstrattiConto);
    const QString key = docstore::NomeFileEstrattoConto(1, u"KEY"_s);
    const QByteArray keyOra = QByteArray(9, 'k') + QByteArray(9, 'K');
    const struct {
        const char* caso;
        qint64 prima;
        qint64 offset;
    } casi[] = {{"just past the old size", 18, 18},
                {"eight gigabytes on", 18, qint64(1) << 33},
                {"an old size past the file's end", qint64(1) << 40, qint64(1) << 33}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(platform::writeWholeFile(key, keyOra).ok);
        VoceGiornale v;
        v.tipo = VoceGiornale::Tipo::Pezzi;
        v.tipoArchivio = archive::AClienti7;
        v.numeroArchivio = 1;
        v.percorso = key;
        v.prima = c.prima;
        v.pezzi = {{c.offset, QByteArray(9, 'k'), QByteArray(9, 'K')}};
        ASSERT_TRUE(docprint::ScriviGiornale(giornale, {v}).ok);
        ASSERT_TRUE(docprint::AnnullaGiornale(giornale).ok);
        ASSERT_EQ(QFileInfo(key).size(), 18);
        EXPECT_EQ(testsupport::readBytes(key), keyOra);
        EXPECT_FALSE(QFile::exists(giornale));
    }
}
