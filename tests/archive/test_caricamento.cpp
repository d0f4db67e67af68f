/*
 * Exercises how archives are loaded, compacted and saved. It covers start-up loading of four
 * archives and their defaults, which missing files are reported, and when a load rewrites a record
 * file without its deleted records. It also covers failures that must keep the old file: a record
 * file removed or changed since loading, a full disk, and a process killed mid-rewrite. The
 * multi-user tests check that a compaction or another station's append triggers a reload. The
 * sparse-file tests run loading in child processes under an address-space limit, so that reading
 * gigabyte files with holes stays bounded. The Caricamento fixture writes a one-field customers
 * archive, counts the CLIENTI.Sr* backups a compaction leaves, and walks the loaded element list.
 */
#include "archive/caricamento.h"
#include "archive/installa.h"
#include "archive/opzioni.h"
#include "archive/ricerca.h"
#include "archivi_scritti.h"
#include "archivio_fixture.h"
#include "base/avvio.h"
#include "report/tabella.h"
#include "shell/accessi.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace archive;
using archiviotest::ArchivioTest;

namespace {

/// A station of a multi-user installation on the fixture's server folder.
void multiutente(int postazione)
{
    // Only station 1 is the main station; the compaction cases rely on that to decide which
    // station is asked before rewriting.
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = postazione;
    base::impostazioni().PostazionePrincipaleOk = postazione == 1;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
}

class Caricamento : public ArchivioTest {
protected:
    /// A customers archive of kind 0 with the records given.
    void clienti(const std::vector<ArchiveRecord>& rec)
    {
        // One text field of 20 characters, records of kind 0; every compaction and reload test
        // below builds on this archive.
        archiviotest::scriviStruttura(u"CLIENTI"_s,
                                      archiviotest::struttura({{"Ragione Sociale", 20}}));
        archiviotest::scriviRecord(u"CLIENTI"_s, 0, rec);
    }

    QStringList copie() const
    {
        // A compaction leaves its backup as a CLIENTI.Sr* file, so an empty result means the
        // record file was never rewritten.
        return QDir(base::cartelle().CartellaArchivi).entryList({u"CLIENTI.Sr*"_s}, QDir::Files);
    }

    static std::vector<ELEM*> lista(const RecArchivio& arc)
    {
        std::vector<ELEM*> v;
        // Follows Psucc from the head PE, giving the elements in the order the load linked them.
        for (ELEM* e = arc.PE; e; e = e->Psucc)
            v.push_back(e);
        return v;
    }
};

}  // namespace

TEST_F(Caricamento, TheStartUpLoadsTheFourArchivesInOrderWithTheirOptionDefaults)
{
    struct Scritto {
        QString nome;
        int tipo;
        int record;
        std::vector<int> cancellati;
    };
    // Deleted records still count towards the highest code: ARTICOLI with 4 records and 1 and 4
    // deleted lists codes {2, 3} but keeps a maximum of 4.
    const std::vector<Scritto> scritti{{u"CLIENTI"_s, 0, 3, {2}},
                                       {u"FORNITOR"_s, 1, 2, {}},
                                       {u"ARTICOLI"_s, 101, 4, {1, 4}},
                                       {u"AMICI"_s, 3, 1, {}}};
    for (const Scritto& s : scritti) {
        archiviotest::scriviStruttura(
            s.nome, archiviotest::struttura({{"Codice", 10}, {"Descrizione", 30}}, s.tipo));
        archiviotest::scriviRecord(s.nome, s.tipo, archiviotest::records(s.record, s.cancellati));
    }
    // Only a T_2.tab file exists, and after checkFieldTables field 2 has a table while field 1 has
    // none in every archive checked below.
    writeBytes(archivi(u"T_2.tab"_s), "x\r\n");
    archive::installa();
    base::ServiziAvvio& avvio = base::serviziAvvio();
    avvio.createArchiveDescriptors(u"AMICI"_s);
    QStringList ordine;
    // The hook runs once for each archive loaded, so the recorded names give the load order.
    serviziCaricamento().ApplicaRestrizioneCosti = [&ordine](RecArchivio& arc) {
        ordine.append(arc.NOME_ARCH7);
    };
    avvio.loadArchives(true);
    avvio.checkFieldTables();
    EXPECT_EQ(ordine, (QStringList{u"CLIENTI"_s, u"FORNITOR"_s, u"ARTICOLI"_s, u"AMICI"_s}));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();

    struct Atteso {
        RecArchivio* arc;
        std::vector<int> codici;
        int massimo;
        QString nome, singolare;
        bool articoli;
    };
    StatoArchivi& s = statoArchivi();
    const std::vector<Atteso> attesi{
        {s.ArchClienti.get(), {1, 3}, 3, u"Clienti"_s, u"Cliente"_s, false},
        {s.ArchFornitori.get(), {1, 2}, 2, u"Fornitori"_s, u"Fornitore"_s, false},
        {s.ArchArticoli.get(), {2, 3}, 4, u"Articoli"_s, u"Articolo"_s, true},
        {s.ArchPersonale.get(), {1}, 1, u"Amici"_s, u"Amici"_s, false},
    };
    for (const Atteso& a : attesi) {
        ASSERT_TRUE(a.arc);
        SCOPED_TRACE(a.arc->NOME_ARCH7.toStdString());
        EXPECT_EQ(a.arc->Arita, 2);
        EXPECT_EQ(a.arc->NUM_APRI, 0);
        EXPECT_EQ(a.arc->NUM_EL_ARCH, int(a.codici.size()));
        EXPECT_EQ(a.arc->MAX_NUMCOD_EL, a.massimo);
        std::vector<int> codici;
        for (const ELEM* e : lista(*a.arc)) {
            codici.push_back(e->CodiceInt);
            EXPECT_EQ(e->STR_ELEM.s, "R" + QByteArray::number(e->CodiceInt));
            // Records are written with code n at position n-1, so deleted records keep their
            // slots: CLIENTI's code 3 sits at position 2.
            EXPECT_EQ(e->NUM_REC, e->CodiceInt - 1);
            EXPECT_DOUBLE_EQ(e->NumCodAuto, -1);
        }
        EXPECT_EQ(codici, a.codici);
        EXPECT_EQ(a.arc->DAT.NomeFArchivio7, a.nome);
        EXPECT_EQ(a.arc->DAT.NomeElemento1s, a.singolare);
        EXPECT_EQ(a.arc->DAT.TipoArchArticoliOk, a.articoli);
        EXPECT_EQ(a.arc->DAT.NumElemRicerca, 3000);
        // Articles archives default to 1 and the others to 8.
        EXPECT_EQ(a.arc->DAT.NUMC_CODICE_AUT, a.articoli ? 1 : 8);
        EXPECT_FALSE(a.arc->DatiCampi[1].EsisteTabOk);
        EXPECT_TRUE(a.arc->DatiCampi[2].EsisteTabOk);
    }
    // The names the access rights show come from the archives.
    s.ArchClienti->DAT.NomeElementi2p = u"Soci"_s;
    EXPECT_EQ(shell::NomeModuloAccesso(1), u"Anagrafica Soci"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(10), u"E/C Soci"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(2), u"Anagrafica Fornitori"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(9), u"Fatture Fornitori"_s);
    EXPECT_EQ(shell::NomeModuloAccesso(13), u"Prima Nota"_s);

    avvio.freeArchives();
    EXPECT_FALSE(statoArchivi().ArchClienti);
    EXPECT_EQ(shell::NomeModuloAccesso(1), u"Anagrafica Clienti"_s);
}

TEST_F(Caricamento, MissingFilesLeaveTheArchiveUnloadedAndOnlyTheMainOnesAreReported)
{
    archive::installa();
    base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
    archiviotest::scriviStruttura(u"CLIENTI"_s, archiviotest::struttura({{"Nome", 10}}));
    archiviotest::scriviStruttura(u"AMICI"_s, archiviotest::struttura({{"Nome", 10}}));
    // Without a structure the suppliers and articles are not opened and are not reported; only the
    // customers' missing record file yields a message.
    base::serviziAvvio().loadArchives(true);
    // No structure, no open: the suppliers and articles are not reported; the customers'
    // record file is missing and reported; the personal archive's is not.
    EXPECT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().first().contains(u"Nell'apertura dell'archivio CLIENTI"_s));

    m_rec.clear();
    // The kind needs the articles, customers and suppliers archives, so the check fails and names
    // the articles.
    EXPECT_FALSE(ArchivioDisponibile(AArtCliFor7));
    EXPECT_TRUE(m_rec.texts().last().contains(u"Archivio Articoli non trovato"_s))
        << m_rec.texts().join(u'|').toStdString();
    EXPECT_EQ(NomeArchivioTipo(AClienti7), u"Clienti"_s);
    EXPECT_EQ(NomeArchivioTipo(AArtCli7), u"Personale"_s);

    // Once the files exist the kind's three archives load.
    archiviotest::scriviRecord(u"CLIENTI"_s, 0, archiviotest::records(2));
    for (const QString& nome : {u"FORNITOR"_s, u"ARTICOLI"_s}) {
        archiviotest::scriviStruttura(nome, archiviotest::struttura({{"Nome", 10}}));
        archiviotest::scriviRecord(nome, 0, archiviotest::records(1));
    }
    // With every file in place the same check loads all three. The personal archive, which has no
    // record file, ends up with no elements.
    EXPECT_TRUE(ArchivioDisponibile(AArtCliFor7));
    EXPECT_EQ(statoArchivi().ArchClienti->NUM_EL_ARCH, 2);
    EXPECT_EQ(statoArchivi().ArchArticoli->NUM_EL_ARCH, 1);
    EXPECT_EQ(statoArchivi().ArchPersonale->NUM_EL_ARCH, 0);
}

namespace {

struct CasoCompattazione {
    const char* nome;
    int record;
    int cancellati;
    bool permessa;
    // Station 2 in these cases is never the main station, because multiutente sets only station 1
    // as main.
    int postazione;  // 0 single-user
    std::vector<int> risposte;
    bool compattato;
    int domande;
};

class Compattazione : public Caricamento,
                      public ::testing::WithParamInterface<CasoCompattazione> {};

// 91 deleted of 500 compacts but 90 of 500 does not, and 91 of 1000 does not either, so the count
// alone does not decide. Station 2 never compacts, while station 1 is asked at 901 deleted of 2000
// but not at 900.
const CasoCompattazione kCasiCompattazione[] = {
    {"91 of 1000", 1000, 91, true, 0, {}, false, 0},
    {"91 of 500", 500, 91, true, 0, {}, true, 0},
    {"90 of 500", 500, 90, true, 0, {}, false, 0},
    {"91 of 500 not allowed", 500, 91, false, 0, {}, false, 0},
    {"station 2", 2000, 1000, true, 2, {}, false, 0},
    {"station 1 yes", 2000, 901, true, 1, {1}, true, 1},
    {"station 1 no", 2000, 901, true, 1, {0}, false, 1},
    {"station 1 900", 2000, 900, true, 1, {}, false, 0},
};

}  // namespace

TEST_P(Compattazione, FollowsItsThresholdsAndStations)
{
    const CasoCompattazione& c = GetParam();
    if (c.postazione > 0) {
        multiutente(c.postazione);
        ASSERT_TRUE(base::CreaRecMultiUt(true));
    }
    std::vector<int> cancellati;
    for (int i = 0; i < c.cancellati; ++i)
        cancellati.push_back(2 + i * (c.record - 2) / c.cancellati);
    clienti(archiviotest::records(c.record, cancellati));
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    // Queued answers to the presenter's questions: 1 accepts the rewrite and 0 refuses it.
    m_rec.answers = c.risposte;
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, c.permessa, true));
    const int validi = c.record - c.cancellati;
    EXPECT_EQ(arc->NUM_EL_ARCH, validi);
    int domande = 0;
    // Only questions are counted, and each must be the rewrite question, so an unexpected prompt
    // shows up as a wrong count.
    for (const auto& e : m_rec.entries) {
        if (e.kind != base::RecordingPresenter::Kind::Question)
            continue;
        ++domande;
        EXPECT_TRUE(e.text.startsWith(u"Riscrivo l’archivio Clienti eliminando i cancellati."_s))
            << e.text.toStdString();
    }
    EXPECT_EQ(domande, c.domande);
    const QByteArray dopo = readBytes(archivi(u"CLIENTI.A1R"_s));
    if (!c.compattato) {
        // Without a compaction the record file is byte for byte the same and no backup exists.
        EXPECT_EQ(dopo, prima);
        EXPECT_TRUE(copie().isEmpty());
        return;
    }
    const RecordFile letto = parseRecordFile(0, dopo);
    ASSERT_EQ(int(letto.records.size()), validi);
    ASSERT_EQ(copie().size(), 1);
    EXPECT_EQ(readBytes(archivi(copie().first())), prima);
    const std::vector<ELEM*> elementi = lista(*arc);
    // The rewritten file holds only the listed records in list order: positions are renumbered 0,
    // 1, 2… while codes and texts are kept.
    for (std::size_t i = 0; i < elementi.size(); ++i) {
        EXPECT_EQ(elementi[i]->NUM_REC, int(i));
        EXPECT_EQ(letto.records[i].number, elementi[i]->CodiceInt);
        EXPECT_EQ(letto.records[i].text, elementi[i]->STR_ELEM.s);
    }
    // The completion message is shown only at the main station.
    EXPECT_EQ(m_rec.texts().contains(u"Riscrittura terminata"_s), c.postazione == 1);
}

INSTANTIATE_TEST_SUITE_P(Caricamento, Compattazione, ::testing::ValuesIn(kCasiCompattazione),
                         [](const ::testing::TestParamInfo<CasoCompattazione>& info) {
                             // Case names become test names, with every non-alphanumeric character
                             // turned into '_' as test names require.
                             std::string n = info.param.nome;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(Caricamento, Issue109_AKindOfSeveralArchivesNamesTheOneThatIsMissing)
{
    archive::installa();
    base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
    struct Caso {
        Tarchivio tipo;
        QString mancante;
        QString nome;
    };
    const std::vector<Caso> casi{
        {AArtCli7, u"ARTICOLI"_s, u"Articoli"_s},     {AArtCli7, u"CLIENTI"_s, u"Clienti"_s},
        {AArtCliFor7, u"ARTICOLI"_s, u"Articoli"_s},  {AArtCliFor7, u"CLIENTI"_s, u"Clienti"_s},
        {AArtCliFor7, u"FORNITOR"_s, u"Fornitori"_s}, {AArtFor7, u"ARTICOLI"_s, u"Articoli"_s},
        {AArtFor7, u"FORNITOR"_s, u"Fornitori"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.mancante.toStdString() + " " + std::to_string(int(c.tipo)));
        for (const QString& nome : {u"ARTICOLI"_s, u"CLIENTI"_s, u"FORNITOR"_s, u"AMICI"_s}) {
            archiviotest::scriviStruttura(nome, archiviotest::struttura({{"Nome", 10}}));
            archiviotest::scriviRecord(nome, 0, archiviotest::records(1));
        }
        // Removing one archive's .A1K file leaves it without a structure, so it is the one the
        // check must name.
        ASSERT_TRUE(QFile::remove(archivi(c.mancante + u".A1K"_s)));
        // Freeing the archives makes each case load again from the files rather than reuse the
        // previous case's lists.
        LiberaArchivi();
        m_rec.clear();
        EXPECT_FALSE(ArchivioDisponibile(c.tipo));
        EXPECT_EQ(m_rec.texts().join(u'|').toStdString(),
                  (u"Errore: Archivio "_s + c.nome + u" non trovato"_s).toStdString());
    }
}

TEST_F(Caricamento, AnArchiveWithoutElementsIsRewrittenOnlyAfterAsking)
{
    clienti(archiviotest::records(2, {1, 2}));
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    // Both records are deleted, so the loaded archive has no elements.
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    // With no queued answer the question is refused, and the save fails leaving the file
    // untouched; once it is confirmed the file is emptied and the backup keeps the old bytes.
    EXPECT_FALSE(SalvaArchivio(*arc));
    EXPECT_EQ(m_rec.texts(), QStringList{u"L'archivio non ha elementi; confermi aggiornamento"_s});
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
    m_rec.answers = {1};
    EXPECT_TRUE(SalvaArchivio(*arc));
    EXPECT_TRUE(readBytes(archivi(u"CLIENTI.A1R"_s)).isEmpty());
    ASSERT_EQ(copie().size(), 1);
    EXPECT_EQ(readBytes(archivi(copie().first())), prima);
}

TEST_F(Caricamento, Issue32_ACompactionWithoutItsRecordFileFailsAndCreatesNothing)
{
    clienti(archiviotest::records(3, {2}));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    // The file is removed after loading, so the save finds nothing to back up.
    ASSERT_TRUE(QFile::remove(archivi(u"CLIENTI.A1R"_s)));
    EXPECT_FALSE(SalvaArchivio(*arc));
    EXPECT_TRUE(m_rec.texts().last().contains(u"Copia SVR non presente su disco"_s));
    EXPECT_FALSE(QFile::exists(archivi(u"CLIENTI.A1R"_s)));
    EXPECT_TRUE(copie().isEmpty());
    // The element with code 3 keeps position 2, so a failed compaction leaves the list's positions
    // as loaded.
    EXPECT_EQ(lista(*arc)[1]->NUM_REC, 2);
}

TEST_F(Caricamento, Issue32_ACompactionOfAFileChangedSinceLoadingKeepsItAndAsksForAReload)
{
    clienti(archiviotest::records(3, {2}));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    // Another station deleted record 3 meanwhile.
    clienti(archiviotest::records(3, {2, 3}));
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));
    EXPECT_FALSE(SalvaArchivio(*arc));
    // The save refuses, keeps the changed file and marks the archive so that the next load reads
    // it again.
    EXPECT_TRUE(arc->reloadNeeded);
    EXPECT_TRUE(m_rec.texts().last().contains(u"Impossibile salvare l'archivio CLIENTI"_s));
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);
}

// A field renamed in the category editor came back with its old name at the next start.
TEST_F(Caricamento, AStructureSaveOnAFullDiskIsShownAndKeepsTheOldFile)
{
    clienti(archiviotest::records(2, {}));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    const QString file = archivi(u"CLIENTI.A1K"_s);
    const QByteArray prima = readBytes(file);
    // A 400-character name makes the structure file larger than the old one by more than the 50
    // bytes allowed to the child below.
    arc->DatiCampi[1].NomeCampo = QString(400, u'N');
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            SalvaStrutturaArchivio(*arc, false, false);
            report = m_rec.texts().join(u'\n').toUtf8();
            return 0;
        },
        rlim_t(prima.size() + 50));
    ASSERT_TRUE(out.exited);
    EXPECT_TRUE(out.report.contains("Impossibile salvare l'archivio CLIENTI")) << out.report.data();
    // The failed save is reported and the old structure file is intact, not truncated.
    EXPECT_EQ(readBytes(file), prima);

    // Without the limit the same save succeeds silently and changes the file.
    SalvaStrutturaArchivio(*arc, false, false);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_NE(readBytes(file), prima);
}

TEST_F(Caricamento, Issue109_AStructureThatCannotBeSavedIsReportedOnce)
{
    clienti(archiviotest::records(2, {}));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1K"_s));
    arc->DatiCampi[1].NomeCampo = QString(400, u'N');
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            SalvaStrutturaArchivio(*arc, false, false);
            report = m_rec.texts().join(u'|').toUtf8();
            return 0;
        },
        rlim_t(prima.size() + 50));
    ASSERT_TRUE(out.exited);
    // The failure yields exactly one message, not one per step that failed.
    EXPECT_EQ(out.report.toStdString(), "Errore: Impossibile salvare l'archivio CLIENTI");
}

TEST_F(Caricamento, Issue32_ACrashDuringCompactionLeavesTheOriginalIntact)
{
    std::vector<int> cancellati;
    // 100 deleted records at 2, 5, … 299 out of 400, so a compaction leaves 300.
    for (int i = 0; i < 100; ++i)
        cancellati.push_back(2 + 3 * i);
    clienti(archiviotest::records(400, cancellati));
    const QByteArray prima = readBytes(archivi(u"CLIENTI.A1R"_s));

    // Killed after the backup copy, before the record file is replaced.
    const testsupport::ChildOutcome ucciso = testsupport::runInChild([](QByteArray&) {
        // The hook runs after the backup copy and before the record file is replaced; killing the
        // child there must leave the original intact.
        serviziCaricamento().primaDellaSostituzione = [] { std::raise(SIGKILL); };
        auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        (void)CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, true, true);
        return 0;
    });
    EXPECT_EQ(ucciso.signal, SIGKILL);
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);

    // A disk too full for the new file: reported, the original kept.
    const testsupport::ChildOutcome pieno = testsupport::runInChild(
        [](QByteArray&) {
            auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
            if (!CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true))
                return 2;
            // Exit 0 means the save reported failure under a limit of half the file's size, and
            // the original is then checked to be unchanged.
            return SalvaArchivio(*arc) ? 1 : 0;
        },
        rlim_t(prima.size() / 2));
    ASSERT_TRUE(pieno.exited);
    EXPECT_EQ(pieno.exitCode, 0);
    EXPECT_EQ(readBytes(archivi(u"CLIENTI.A1R"_s)), prima);

    // The same compaction without a fault.
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, true, true));
    EXPECT_EQ(parseRecordFile(0, readBytes(archivi(u"CLIENTI.A1R"_s))).records.size(), 300u);
}

TEST_F(Caricamento, Issue32_ACompactionTellsTheOtherStationsToReload)
{
    multiutente(1);
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    clienti(archiviotest::records(3, {2}));
    auto arc = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(CaricaArchivioInMemoria(*arc, u"CLIENTI"_s, false, true));
    // The station number is switched in-process so that the notice for the archive's lock slot is
    // read as station 2 would read it: 0 before the compaction and 1 after it.
    base::impostazioni().NumPostazione = 2;
    EXPECT_EQ(base::AvvisoModificaMultiUt(SlotBloccoArchivio(*arc)), 0);
    base::impostazioni().NumPostazione = 1;
    ASSERT_TRUE(SalvaArchivio(*arc));
    base::impostazioni().NumPostazione = 2;
    EXPECT_EQ(base::AvvisoModificaMultiUt(SlotBloccoArchivio(*arc)), 1);
}

TEST_F(Caricamento, Issue32_AChangeByAnotherStationTriggersAReload)
{
    multiutente(1);
    ASSERT_TRUE(base::CreaRecMultiUt(true));
    clienti(archiviotest::records(2));
    archive::installa();
    base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
    RecArchivio& arc = *statoArchivi().ArchClienti;
    // CaricaArchivi returns false on success here, as every call in these tests expects.
    ASSERT_FALSE(CaricaArchivi(AClienti7, false));
    ASSERT_EQ(arc.NUM_EL_ARCH, 2);
    int caricamenti = 0;
    // The hook runs only on a real load from disk, so the counter tells a reload from reuse of the
    // list in memory.
    serviziCaricamento().ApplicaRestrizioneCosti = [&caricamenti](RecArchivio&) { ++caricamenti; };
    // Nothing changed: the list in memory is used.
    EXPECT_FALSE(CaricaArchivi(AClienti7, false));
    EXPECT_EQ(caricamenti, 0);

    // Station 2, another process on the same folder, adds a customer.
    const testsupport::ChildOutcome altra = testsupport::runInChild([](QByteArray&) {
        base::impostazioni().NumPostazione = 2;
        auto suo = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
        if (!CaricaArchivioInMemoria(*suo, u"CLIENTI"_s, false, true))
            return 2;
        std::int32_t numero = 3;
        // The child exits 0 only when the append returns the value the test expects.
        return AccodaRecordArchivio(*suo, REC_254{"R3"}, numero) == 2 ? 0 : 1;
    });
    ASSERT_TRUE(altra.exited);
    ASSERT_EQ(altra.exitCode, 0);
    EXPECT_FALSE(CaricaArchivi(AClienti7, false));
    EXPECT_EQ(caricamenti, 1);
    ASSERT_EQ(arc.NUM_EL_ARCH, 3);
    EXPECT_EQ(lista(arc).back()->STR_ELEM.s, "R3");

    // A record found not to match marks the archive, which is then loaded again.
    arc.reloadNeeded = true;
    EXPECT_FALSE(CaricaArchivi(AClienti7, false));
    EXPECT_EQ(caricamenti, 2);
    EXPECT_FALSE(arc.reloadNeeded);
}

TEST_F(Caricamento, ReloadingTheArticlesForgetsTheLastVatLookup)
{
    for (const int tipo : {101, 0}) {
        SCOPED_TRACE(tipo);
        const QString nome = tipo == 101 ? u"ARTICOLI"_s : u"CLIENTI"_s;
        archiviotest::scriviStruttura(nome,
                                      archiviotest::struttura({{"Codice", 10}, {"IVA", 6}}, tipo));
        archiviotest::scriviRecord(nome, tipo, archiviotest::records(2, {}));
        auto arc = CreaDescrittoreArchivio(tipo == 101 ? AArticoli78 : AClienti7, nome);
        // Seeds the VAT cache, which an articles load must clear and a customers load must leave
        // as it was.
        report::cacheIva() = {22, u"N4"_s, u"Vecchia tabella"_s};
        ASSERT_TRUE(CaricaArchivioInMemoria(*arc, nome, false, true));
        // The VAT field may now name another table: the cached answer would be stale.
        EXPECT_EQ(report::cacheIva().descrizione.isEmpty(), tipo == 101);
        EXPECT_EQ(report::cacheIva().aliquota, tipo == 101 ? 0.0 : 22.0);
    }
}

namespace {

/// Bytes of the address space a hostile record file may add to a reader.
constexpr rlim_t caricamentoMemoriaConcessa = rlim_t(200) << 20;

rlim_t caricamentoMemoriaVirtuale()
{
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The first field of /proc/self/statm is the process's total size in pages, so multiplying it
    // by the page size gives bytes; 0 if the file cannot be read.
    return rlim_t(f.readLine().split(' ').value(0).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

/// Runs body in a child whose address space may grow by at most 200 MB, ended by a
/// generous alarm should it walk a file for minutes.
testsupport::ChildOutcome caricamentoEntroIlLimite(const std::function<int(QByteArray&)>& body)
{
    return testsupport::runInChild([&body](QByteArray& report) {
        ::alarm(120);
        const rlim_t limite = caricamentoMemoriaVirtuale() + caricamentoMemoriaConcessa;
        const rlimit r{limite, limite};
        // The limit is the current size plus the allowance; if it cannot be set the child exits
        // with 120.
        if (::setrlimit(RLIMIT_AS, &r) != 0)
            return 120;
        return body(report);
    });
}

/// Writes bytes at offset of a file without reading it (a sparse file stays sparse).
bool caricamentoScriviA(const QString& percorso, qint64 offset, QByteArrayView byte)
{
    QFile f(percorso);
    // ReadWrite opens without truncating; seeking past the end and writing leaves a hole instead
    // of filling the gap.
    return f.open(QIODevice::ReadWrite) && f.seek(offset) &&
           f.write(byte.data(), byte.size()) == byte.size();
}

}  // namespace

// Issue 69: a sparse record file of a gigabyte became millions of empty elements (every
// position of a hole read one by one and listed), and a compaction read the whole file into
// memory. Records are now read through a window with the holes stepped over, a record of
// zero bytes only is no record, and a compaction reads only its elements' records. Each case
// opens, lists and searches the customers in a child allowed 200 MB.
TEST_F(Caricamento, Issue69_HugeSparseRecordFilesAreReadWithinBoundedMemory)
{
    constexpr qint64 gigabyte = qint64(1) << 30;
    constexpr int dim = 33;
    // Record slots in a gigabyte of 33-byte records; the sparse cases put record 4 in the last of
    // them.
    const qint64 posizioni = gigabyte / dim;
    const QByteArray quarto = formatRecordFile(0, {{4, 'R', "R4 in fondo"}});
    struct Caso {
        const char* nome;
        std::function<bool(const QString& file)> guasta;
        /// The codes listed and the position of the last one.
        std::vector<int> codici;
        qint64 ultimaPosizione;
        /// The message shown, if any.
        std::string detto;
        /// A compaction rewrites the file with the elements only.
        bool compatta = false;
    };
    const std::vector<Caso> casi{
        {"rado di un gigabyte con un cliente in fondo",
         [&](const QString& f) {
             // The file is stretched to a gigabyte of holes, and record 4 is written in the last
             // slot.
             return QFile::resize(f, posizioni * dim) &&
                    caricamentoScriviA(f, (posizioni - 1) * dim, quarto);
         },
         {1, 2, 3, 4},
         posizioni - 1,
         {}},
        {"rado di un gigabyte tagliato a meta di un record",
         [&](const QString& f) { return QFile::resize(f, posizioni * dim + 20); },
         {1, 2, 3},
         2,
         "Errore: Archivio danneggiato, l'ultimo record è incompleto: CLIENTI"},
        {"rado oltre le posizioni che un elemento puo avere",
         [&](const QString& f) { return caricamentoScriviA(f, (qint64(1) << 31) * dim, quarto); },
         {1, 2, 3},
         2,
         "Errore: Record danneggiato nell'archivio CLIENTI"},
        {"record di soli zeri scritti tra i clienti",
         [&](const QString& f) {
             // A thousand records of zero bytes only are skipped, so record 4 at slot 1003 follows
             // code 3.
             return caricamentoScriviA(f, 3 * dim, QByteArray(1000 * dim, '\0')) &&
                    caricamentoScriviA(f, 1003 * dim, quarto);
         },
         {1, 2, 3, 4},
         1003,
         {}},
        {"compattazione di un file rado",
         [&](const QString& f) {
             return QFile::resize(f, posizioni * dim) &&
                    caricamentoScriviA(f, (posizioni - 1) * dim, quarto);
         },
         {1, 2, 3, 4},
         3,
         {},
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        clienti(archiviotest::records(3));
        const QString file = archivi(u"CLIENTI.A1R"_s);
        ASSERT_TRUE(c.guasta(file));
        // The child loads the customers, compacts if asked, checks the list and its last position,
        // and then searches for the last record's text, which must find exactly one element.
        const testsupport::ChildOutcome figlio = caricamentoEntroIlLimite([&](QByteArray& report) {
            archive::installa();
            base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
            if (CaricaArchivi(AClienti7, false))
                return 2;
            RecArchivio& arc = *statoArchivi().ArchClienti;
            if (c.compatta && !SalvaArchivio(arc))
                return 3;
            std::vector<int> codici;
            for (const ELEM* e : lista(arc))
                codici.push_back(e->CodiceInt);
            if (codici != c.codici || arc.NUM_EL_ARCH != int(c.codici.size()) ||
                lista(arc).back()->NUM_REC != c.ultimaPosizione)
                return 4;
            // The search window's engine over the list.
            statoRicerca().ArchivioRicerca = &arc;
            PreparaRicerca(true, true);
            ParametriRicerca& p = statoRicerca().parametri;
            p.condizione1 = 0;
            p.campo1 = u"Ragione Sociale"_s;
            p.valore1 = c.codici.size() == 4 ? u"R4"_s : u"R3"_s;
            EseguiRicercaArchivio(true, true, false, false);
            if (statoRicerca().TrovatiRicerca != 1 || statoRicerca().tabella.size() != 1)
                return 5;
            report = m_rec.texts().join(u'|').toUtf8();
            return 0;
        });
        ASSERT_TRUE(figlio.exited) << "segnale " << figlio.signal;
        EXPECT_EQ(figlio.exitCode, 0) << figlio.report.toStdString();
        EXPECT_EQ(figlio.report.toStdString(), c.detto);
        if (c.compatta) {
            // The compacted file holds the four records only, 4 × 33 bytes, while the backup keeps
            // the sparse file's full size.
            EXPECT_EQ(QFileInfo(file).size(), 4 * dim);
            // The backup is the old file, its holes kept.
            const QStringList copia = copie();
            ASSERT_EQ(copia.size(), 1);
            EXPECT_EQ(QFileInfo(archivi(copia.front())).size(), posizioni * dim);
        }
    }
}

// Issue 69: past the elements a list walks (and the records the engine ever writes) the
// load stops and says so; a list cut short is never written back over the file.
TEST_F(Caricamento, Issue69_ARecordFileLongerThanAListIsListedUpToItsBoundAndKeptWhole)
{
    std::vector<ArchiveRecord> molti;
    molti.reserve(std::size_t(MaxPassiLista + 1010));
    for (std::int64_t i = 1; i <= MaxPassiLista + 1010; ++i)
        molti.push_back({std::int32_t(i), i <= 1000 ? 'A' : 'R', "R"});
    clienti(molti);
    // Frees the records' memory before loading so that the test holds only one copy of the data.
    molti.clear();
    molti.shrink_to_fit();
    const QString file = archivi(u"CLIENTI.A1R"_s);
    const qint64 prima = QFileInfo(file).size();
    archive::installa();
    base::serviziAvvio().createArchiveDescriptors(u"AMICI"_s);
    ASSERT_FALSE(CaricaArchivi(AClienti7, false));
    RecArchivio& arc = *statoArchivi().ArchClienti;
    EXPECT_EQ(arc.NUM_EL_ARCH, MaxPassiLista);
    EXPECT_EQ(lista(arc).back()->NUM_REC, MaxPassiLista + 999);
    EXPECT_TRUE(arc.listCut);
    EXPECT_EQ(m_rec.texts().join(u'|').toStdString(),
              "Errore: Archivio CLIENTI troppo grande: sono elencati solo i primi 2000007 record");
    // Compacting the list would drop the records past it.
    EXPECT_FALSE(SalvaArchivio(arc));
    EXPECT_EQ(QFileInfo(file).size(), prima);
    EXPECT_TRUE(QDir(base::cartelle().CartellaArchivi)
                    .entryList({u"CLIENTI.Sr*"_s}, QDir::Files)
                    .isEmpty());
}
