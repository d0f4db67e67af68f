/*
 * Tests the per-customer price lists kept in two files: a key file whose entry for each customer
 * code gives the first record of that customer's chain in a detail file of fixed-length records,
 * where record 0 heads a chain of free records. The fixture points the parameters folder to a
 * fresh temporary folder, answers creation questions yes and sets a working date; helpers read the
 * files back byte by byte or through CaricaListino. The tests cover file naming and the detail
 * record encoding. They also cover how the two update settings behave, the questions asked before
 * anything is written, and the logging of a key file that cannot be read. Further tests cover
 * merging document rows into a list, the refusal of codes below one and the reuse of freed
 * records. The last ones check chain walks that loop, and that a failure, kill or power cut during
 * a save leaves each list old or new.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "docstore/listini_personali.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/state_reset.h"
#include "support/child_process.h"
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace docstore;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare the same in the checks below.
QByteArray leggiListino(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes exactly, dropping any older content; as this is a void helper, a failed ASSERT
// here returns only from this function and the calling test goes on.
void scriviListino(const QString& p, const QByteArray& b)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}

// Builds a document row whose last field, the amount, equals the price, so the row is never
// skipped as a zero-amount row; the fifth field stays zero.
RigaDocListino doc(const QString& codice, double prezzo, double sc1 = 0, int sc2 = 0)
{
    return {codice, prezzo, sc1, sc2, 0, prezzo};
}

// A list row with a fixed date, so rows saved and loaded back compare equal whatever day the test
// runs.
RigaListino rigaLP(const QString& codice, double prezzo = 1)
{
    RigaListino r;
    r.CodArt = codice;
    r.PRZ = prezzo;
    r.Giorno = 1;
    r.Mese = 1;
    r.Anno = 2024;
    return r;
}

// Each test starts with global state reset, its files in a fresh temporary folder and creation
// questions answered yes automatically.
class ListiniPersonali : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so folders, answers and dates left by an earlier test cannot leak
        // into this one.
        platform::resetAllState();
        ASSERT_TRUE(m_dir.isValid());
        base::cartelle().CartellaParametri = m_dir.path();
        // With automatic yes, creating the key and detail files needs no presenter; tests that
        // check the questions turn this off.
        base::statoMessaggi().RispostaAutomaticaOk = true;
        base::StatoDate& d = base::statoDate();
        // The working date: the head record of a new detail file takes its day, 2, not the
        // document's day.
        d.GiornoLavoro = 2;
        d.MeseLavoro = 5;
        d.AnnoLavoro = 2024;
    }
    // Injecting fault 0 clears any pending fault, so a test that stops early cannot break the file
    // calls of the next one.
    void TearDown() override { platform::injectFileFault(0); }
    // Paths of the detail and key files of list 1, under the parameters folder set in SetUp.
    QString dtt() const { return NomeFileListino(1, u"DTT"_s); }
    QString key() const { return NomeFileListino(1, u"KEY"_s); }
    // Slices record n out of the detail file at n times the fixed record length and decodes it; a
    // failed decode is flagged, and the record is returned all the same.
    DettaglioListino dettaglio(std::int32_t n) const
    {
        DettaglioListino d;
        EXPECT_TRUE(
            LeggiDettaglioLP(
                leggiListino(dtt()).sliced(n * LunghezzaDettaglioLP, LunghezzaDettaglioLP), d)
                .ok);
        return d;
    }
    // Codes of the customer's list in the order CaricaListino returns them, which is the order its
    // chain is walked.
    std::vector<QString> codici(std::int32_t cliente) const
    {
        std::vector<QString> out;
        for (const RigaListino& r : CaricaListino(1, cliente, false))
            out.push_back(r.CodArt);
        return out;
    }

    // Removed with its contents when the fixture is destroyed, so no file outlives a test.
    QTemporaryDir m_dir;
};

TEST_F(ListiniPersonali, Issue67_TheFilesAreUnderTheDataFolderWhenTheSettingIsRelativeToIt)
{
    // A parameters folder starting with "." is taken under the data folder with the dot dropped:
    // ".Archivi/" under ".../Dati/" gives ".../Dati/Archivi/ARTCL_1.KEY".
    base::cartelle().CartellaDati = m_dir.path() + u"/Dati/"_s;
    base::cartelle().CartellaParametri = u".Archivi/"_s;
    EXPECT_EQ(NomeFileListino(1, u"KEY"_s).toStdString(),
              (m_dir.path() + u"/Dati/Archivi/ARTCL_1.KEY"_s).toStdString());
}

TEST_F(ListiniPersonali, DetailRecordRoundTripsByteForByte)
{
    // Fields in order: next record, owner, state and the row itself.
    DettaglioListino d{7, 3, 'N', rigaLP(u"ABC-1"_s, 12.5)};
    d.riga.SC1 = 5.5;
    d.riga.SC2 = 200;
    d.riga.SC_3 = 3;
    const QByteArray b = ScriviDettaglioLP(d);
    // Every detail record has the same fixed length, which is what lets records be addressed by
    // index.
    ASSERT_EQ(b.size(), LunghezzaDettaglioLP);
    // Byte 8 carries the state character.
    EXPECT_EQ(b.at(8), 'N');
    EXPECT_EQ(b.at(33), char(5));
    DettaglioListino l;
    ASSERT_TRUE(LeggiDettaglioLP(b, l).ok);
    // Decoding and then encoding again must give the same bytes, so no field is lost or altered on
    // the way.
    EXPECT_EQ(l, d);
    EXPECT_EQ(ScriviDettaglioLP(l), b);
    QByteArray rotto = b;
    // A different value at byte 33 must be refused, so the reader checks that byte rather than
    // accepting any value there.
    rotto[33] = char(46);
    EXPECT_FALSE(LeggiDettaglioLP(rotto, l).ok);
    // A record shorter than the fixed length is refused too.
    EXPECT_FALSE(LeggiDettaglioLP(b.first(100), l).ok);
}

TEST_F(ListiniPersonali, SettingTwoCreatesTheListAndSettingOneNeedsOne)
{
    const std::vector<RigaDocListino> righe = {doc(u"a1"_s, 10), doc(u"B2"_s, 20)};
    // Setting 1 with no list yet still succeeds but writes nothing, as the empty load shows.
    ASSERT_TRUE(AggiornaListinoPersonale(1, 4, 1, righe, 10, 3, 2024).ok);
    EXPECT_TRUE(codici(4).empty());
    ASSERT_TRUE(AggiornaListinoPersonale(1, 4, 2, righe, 10, 3, 2024).ok);
    // Codes are stored upper case: "a1" comes back as "A1".
    EXPECT_EQ(codici(4), (std::vector<QString>{u"A1"_s, u"B2"_s}));
    // Key file: records 0..4, the customer's at 4; the head record 0 starts the detail file.
    EXPECT_EQ(LeggiFileChiaviLP(leggiListino(key())),
              (std::vector<std::int32_t>{99999999, 99999999, 99999999, 99999999, 1}));
    const DettaglioListino testa = dettaglio(0);
    // The head record belongs to no customer and has state 'V', the state freed records also take.
    EXPECT_EQ(testa.Proprietario, NessunRecordLP);
    EXPECT_EQ(testa.Stato, 'V');
    EXPECT_EQ(testa.riga.Giorno, 2);
    // With a list, setting 1 updates it.
    ASSERT_TRUE(AggiornaListinoPersonale(1, 4, 1, {doc(u"C3"_s, 5)}, 11, 3, 2024).ok);
    EXPECT_EQ(codici(4).size(), 3u);
}

// Each case fixes which files exist and which answers are given. The details question comes first
// and the key question follows only a yes, and nothing is written unless every question asked got
// a yes.
TEST_F(ListiniPersonali, Issue91_BothFileQuestionsComeBeforeAnyByteIsWritten)
{
    // Answers now come from the recording presenter below instead of being taken as yes.
    base::statoMessaggi().RispostaAutomaticaOk = false;
    const QString domandaDtt = u"Archivio Dettagli Listino Personalizzato vuoto, lo creo?"_s;
    const QString domandaKey = u"Archivio Key Listino Personalizzato vuoto, lo creo?"_s;
    struct Caso {
        const char* nome;
        bool dettagliEsistono;
        std::vector<int> risposte;
        QStringList domande;
        bool scritto;
    };
    // Answer 1 counts as yes and 2 as no, as the case names show.
    const std::vector<Caso> casi = {
        {"no to the details", false, {2}, {domandaDtt}, false},
        {"yes to the details, no to the key", false, {1, 2}, {domandaDtt, domandaKey}, false},
        {"yes to both", false, {1, 1}, {domandaDtt, domandaKey}, true},
        {"details there, no to the key", true, {2}, {domandaKey}, false},
    };
    // A lone head record makes a valid existing detail file, which must stay byte-identical when
    // the key is refused.
    const QByteArray testa =
        ScriviDettaglioLP({NessunRecordLP, NessunRecordLP, 'V', rigaLP({}, 0)});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Both files are removed so each case starts only from what its own flags set up.
        QFile::remove(key());
        QFile::remove(dtt());
        if (c.dettagliEsistono)
            scriviListino(dtt(), testa);
        base::RecordingPresenter p;
        p.answers = c.risposte;
        // The guard installs the recording presenter for this iteration only.
        const base::ScopedPresenter guard(&p);
        EXPECT_EQ(AggiornaListinoPersonale(1, 3, 2, {doc(u"A1"_s, 10)}, 10, 3, 2024).ok, c.scritto);
        EXPECT_EQ(p.texts(), c.domande);
        EXPECT_EQ(QFile::exists(key()), c.scritto);
        // The detail file exists afterwards only if the save wrote it or the case had created it.
        EXPECT_EQ(QFile::exists(dtt()), c.scritto || c.dettagliEsistono);
        if (c.dettagliEsistono) {
            EXPECT_EQ(leggiListino(dtt()), testa);
        }
        EXPECT_EQ(codici(3), c.scritto ? std::vector<QString>{u"A1"_s} : std::vector<QString>{});
    }
}

TEST_F(ListiniPersonali, Issue91_AKeyFileThatCannotBeOpenedIsLogged)
{
    const QString sys = m_dir.path() + u"/Sys/"_s;
    QDir().mkpath(sys);
    base::cartelle().CartellaDatiSys = sys;
    base::statoLogIO().diagnosticMode = true;
    base::statoLogIO().StartLogOk = false;
    // No key file exists yet, so the lookup finds no record. In diagnostic mode it writes a read
    // line with IO error 2 to ErrDebug.dat in the system data folder.
    EXPECT_EQ(LeggiChiaveListino(1, 3, true), NessunRecordLP);
    const QString log = QString::fromLatin1(leggiListino(sys + u"ErrDebug.dat"_s));
    EXPECT_TRUE(
        log.contains(u" - @ read LOAD_KEY_ELEMENTI >>> "_s + key() + u" Errore IO  = 2\r\n"_s))
        << log.toStdString();
    // A readable key file logs nothing.
    ASSERT_TRUE(AggiornaListinoPersonale(1, 3, 2, {doc(u"A1"_s, 10)}, 10, 3, 2024).ok);
    // The log is removed first, so its absence afterwards proves the successful read wrote
    // nothing.
    QFile::remove(sys + u"ErrDebug.dat"_s);
    // The list just created has its first row at detail record 1.
    EXPECT_EQ(LeggiChiaveListino(1, 3, true), 1);
    EXPECT_FALSE(QFile::exists(sys + u"ErrDebug.dat"_s))
        << leggiListino(sys + u"ErrDebug.dat"_s).toStdString();
}

// A variant where an answer of 0 also counts as a refusal: both files are created only when both
// answers are 1.
TEST_F(ListiniPersonali, Issue91_BothFilesOfANewListAreAskedForBeforeAnythingIsWritten)
{
    base::RecordingPresenter domande;
    const base::ScopedPresenter guardia(&domande);
    base::statoMessaggi().RispostaAutomaticaOk = false;
    const std::vector<RigaDocListino> righe = {doc(u"A1"_s, 10)};
    struct Caso {
        std::vector<int> risposte;
        bool scritto;
    };
    // The last case answers yes twice, so the list it writes is what the final check reads.
    for (const Caso& c : {Caso{{1, 0}, false}, Caso{{0}, false}, Caso{{1, 1}, true}}) {
        SCOPED_TRACE(c.risposte.size());
        QFile::remove(dtt());
        QFile::remove(key());
        // Clears the texts recorded in the previous case, so indexes 0 and 1 refer to this save's
        // questions.
        domande.clear();
        domande.answers = c.risposte;
        (void)AggiornaListinoPersonale(1, 4, 2, righe, 10, 3, 2024);
        const QStringList chieste = domande.texts();
        ASSERT_GE(chieste.size(), 1);
        EXPECT_TRUE(chieste[0].contains(u"Archivio Dettagli Listino Personalizzato"_s));
        // The key question only follows a yes to the details.
        if (c.risposte.front() == 1) {
            ASSERT_EQ(chieste.size(), 2);
            EXPECT_TRUE(chieste[1].contains(u"Archivio Key Listino Personalizzato"_s));
        }
        EXPECT_EQ(QFile::exists(dtt()), c.scritto);
        EXPECT_EQ(QFile::exists(key()), c.scritto);
    }
    EXPECT_EQ(codici(4), std::vector<QString>{u"A1"_s});
}

TEST_F(ListiniPersonali, Issue91_AKeyFileThatDoesNotOpenIsLoggedAsARead)
{
    base::statoLogIO().diagnosticMode = true;
    // The log goes to the system data folder, here the temporary folder itself.
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    // A folder in the key file's place: its open fails.
    ASSERT_TRUE(QDir().mkdir(key()));
    // A failed open makes the lookup answer "no record" instead of failing its caller.
    EXPECT_EQ(LeggiChiaveListino(1, 4, false), NessunRecordLP);
    QFile log(m_dir.path() + u"/ErrDebug.dat"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll())
                    .contains(u"@ read LOAD_KEY_ELEMENTI >>> "_s + key() + u" Errore IO"_s));
}

// ApplicaRigheListino returns whether the list changed. A document row replaces the stored row of
// the same code only when its price and amount are non-zero and its date is not earlier than the
// stored one.
TEST_F(ListiniPersonali, RowsFollowTheDocumentDateCaseAndStoredLength)
{
    std::vector<RigaListino> l;
    // Starting row: ART at price 10, dated day 15.
    EXPECT_TRUE(ApplicaRigheListino(l, {doc(u"art"_s, 10)}, 15, 3, 2024));
    struct Caso {
        const char* nome;
        RigaDocListino riga;
        int giorno;
        bool cambia;
        double prezzo;
    };
    // Traced from day 15 at price 10. Day 10 changes nothing, while day 15 in lower case updates
    // the price to 8, since an equal date is not earlier. The zero price and the zero amount are
    // skipped, and day 16 updates the price to 9.
    const std::vector<Caso> casi = {
        {"earlier document", doc(u"ART"_s, 7), 10, false, 10},
        {"lower case, same date", doc(u"art"_s, 8), 15, true, 8},
        {"zero price", doc(u"art"_s, 0), 20, false, 8},
        {"zero amount", {u"ART"_s, 9, 0, 0, 0, 0}, 20, false, 8},
        {"later document", doc(u"Art"_s, 9), 16, true, 9},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ApplicaRigheListino(l, {c.riga}, c.giorno, 3, 2024), c.cambia);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].PRZ, c.prezzo);
        EXPECT_EQ(l[0].CodArt, u"ART"_s);
    }
    // A 50-character code is cut to 45 characters and upper-cased.
    const QString lungo = QString(50, u'k');
    EXPECT_TRUE(ApplicaRigheListino(l, {doc(lungo, 1)}, 1, 4, 2024));
    EXPECT_EQ(l.size(), 2u);
    // The same row on the same date at the same price changes nothing, so the call returns false.
    EXPECT_FALSE(ApplicaRigheListino(l, {doc(lungo, 1)}, 1, 4, 2024));
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].CodArt, QString(45, u'K'));
    // Two rows of one document with one code: the later wins.
    EXPECT_TRUE(ApplicaRigheListino(l, {doc(u"x"_s, 1), doc(u"X"_s, 2)}, 1, 4, 2024));
    EXPECT_EQ(l.size(), 3u);
    // The two rows make a single entry, which keeps the later row's price of 2.
    EXPECT_EQ(l[2].PRZ, 2);
}

TEST_F(ListiniPersonali, CodesOfZeroOrLessAreRefused)
{
    // A valid list for customer 1, whose key bytes must survive the refused calls untouched.
    ASSERT_TRUE(SalvaListino(1, 1, {rigaLP(u"A"_s)}).ok);
    const QByteArray k = leggiListino(key());
    // Customer codes must be positive: 0 and a negative code are refused by both save and update,
    // and they load as empty.
    for (const int codice : {0, -3}) {
        SCOPED_TRACE(codice);
        EXPECT_FALSE(SalvaListino(1, codice, {rigaLP(u"Z"_s)}).ok);
        EXPECT_FALSE(AggiornaListinoPersonale(1, codice, 2, {doc(u"Z"_s, 1)}, 1, 1, 2024).ok);
        EXPECT_TRUE(CaricaListino(1, codice, false).empty());
    }
    EXPECT_EQ(leggiListino(key()), k);
    EXPECT_EQ(codici(1), std::vector<QString>{u"A"_s});
}

TEST_F(ListiniPersonali, ShrinkingFreesRecordsAndGrowingTakesThemFirst)
{
    // Detail records after these saves: 0 is the head, 1 to 3 hold customer 1 (A, B, C) and 4
    // holds customer 2 (D).
    ASSERT_TRUE(SalvaListino(1, 1, {rigaLP(u"A"_s), rigaLP(u"B"_s), rigaLP(u"C"_s)}).ok);
    ASSERT_TRUE(SalvaListino(1, 2, {rigaLP(u"D"_s)}).ok);
    ASSERT_EQ(leggiListino(dtt()).size(), 5 * LunghezzaDettaglioLP);
    // Shrinking to one row keeps record 1 and frees 2 and 3: the head now points to 2, record 2
    // points to 3, and record 1 ends its chain.
    ASSERT_TRUE(SalvaListino(1, 1, {rigaLP(u"A"_s)}).ok);
    EXPECT_EQ(dettaglio(0).Successivo, 2);
    EXPECT_EQ(dettaglio(2).Stato, 'V');
    EXPECT_EQ(dettaglio(2).Successivo, 3);
    EXPECT_EQ(dettaglio(3).Proprietario, NessunRecordLP);
    EXPECT_EQ(dettaglio(1).Successivo, NessunRecordLP);
    // Growing customer 2 to four rows takes the freed records 2 and 3 first and appends only
    // record 5. The file grows to six records and the free chain is left empty.
    ASSERT_TRUE(
        SalvaListino(1, 2, {rigaLP(u"D"_s), rigaLP(u"E"_s), rigaLP(u"F"_s), rigaLP(u"G"_s)}).ok);
    EXPECT_EQ(leggiListino(dtt()).size(), 6 * LunghezzaDettaglioLP);
    EXPECT_EQ(codici(2), (std::vector<QString>{u"D"_s, u"E"_s, u"F"_s, u"G"_s}));
    EXPECT_EQ(dettaglio(4).Successivo, 2);
    EXPECT_EQ(dettaglio(2).Successivo, 3);
    EXPECT_EQ(dettaglio(3).Successivo, 5);
    EXPECT_EQ(dettaglio(0).Successivo, NessunRecordLP);
    EXPECT_EQ(codici(1), std::vector<QString>{u"A"_s});
    // An emptied list frees every record and clears the key.
    ASSERT_TRUE(SalvaListino(1, 1, {}).ok);
    EXPECT_TRUE(codici(1).empty());
    // Freeing record 1 puts it at the head of the free chain.
    EXPECT_EQ(dettaglio(0).Successivo, 1);
}

TEST_F(ListiniPersonali, ChainWalksEndOnCyclesAndForeignRecords)
{
    // A hand-built detail file: the head, then A in record 1 pointing to B in record 2, B pointing
    // back to A, and Z in record 3 owned by customer 2.
    QByteArray b = ScriviDettaglioLP({NessunRecordLP, NessunRecordLP, 'V', rigaLP(QString())});
    b += ScriviDettaglioLP({2, 1, 'N', rigaLP(u"A"_s)});
    b += ScriviDettaglioLP({1, 1, 'N', rigaLP(u"B"_s)});
    b += ScriviDettaglioLP({NessunRecordLP, 2, 'N', rigaLP(u"Z"_s)});
    scriviListino(dtt(), b);
    QByteArray k;
    // Key values are raw host-order 32-bit integers: index 1 gives record 1 for customer 1 and
    // index 2 gives record 3 for customer 2.
    for (const std::int32_t v : {99999999, 1, 3})
        k += QByteArray(reinterpret_cast<const char*>(&v), 4);
    scriviListino(key(), k);
    // The walk stops when B leads back to A, so each code appears once.
    EXPECT_EQ(codici(1), (std::vector<QString>{u"A"_s, u"B"_s}));
    // Saving over the looping chain must give a clean list and leave customer 2's record alone.
    ASSERT_TRUE(SalvaListino(1, 1, {rigaLP(u"A"_s), rigaLP(u"B"_s), rigaLP(u"C"_s)}).ok);
    EXPECT_EQ(codici(1), (std::vector<QString>{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_EQ(codici(2), std::vector<QString>{u"Z"_s});
}

// Retries the save with a fault at file call 1, 2, 3 and so on, first failing that call in
// process, then killing a child process at it. After each step the list must read as either the
// old two rows or the new three.
TEST_F(ListiniPersonali, FailureOrKillAtEveryFileCallLeavesOldOrNew)
{
    ASSERT_TRUE(SalvaListino(1, 3, {rigaLP(u"A"_s), rigaLP(u"B"_s)}).ok);
    const QByteArray k0 = leggiListino(key());
    const QByteArray d0 = leggiListino(dtt());
    const std::vector<RigaListino> nuova = {rigaLP(u"C"_s), rigaLP(u"D"_s), rigaLP(u"E"_s)};
    for (const platform::FileFault tipo : {platform::FileFault::Fail, platform::FileFault::Kill}) {
        for (int passo = 1;; ++passo) {
            SCOPED_TRACE(passo);
            // Bounds the loop in case the save never runs out of file calls.
            ASSERT_LT(passo, 40);
            scriviListino(key(), k0);
            scriviListino(dtt(), d0);
            // The RIP file of list 1 is removed too, so nothing left by a previous step is picked
            // up.
            QFile::remove(NomeFileListino(1, u"RIP"_s));
            bool finito = false;
            bool ok = false;
            if (tipo == platform::FileFault::Fail) {
                platform::injectFileFault(passo, tipo);
                ok = SalvaListino(1, 3, nuova).ok;
                // When the injected fault never fired, the save made fewer file calls than this
                // step's number and ran to the end.
                finito = !platform::fileFaultHappened();
                platform::injectFileFault(0);
            } else {
                const testsupport::ChildOutcome o = testsupport::runInChild([&](QByteArray&) {
                    platform::injectFileFault(passo, tipo);
                    return SalvaListino(1, 3, nuova).ok ? 0 : 1;
                });
                // A child that exits on its own was never killed, which again means the save ran
                // to the end.
                finito = o.exited;
                ok = o.exited && o.exitCode == 0;
            }
            // Reading the list after a kill is also what settles a save that was cut short.
            const std::vector<QString> c = codici(3);
            if (c.size() == 2) {
                EXPECT_FALSE(ok);
                // Only the key's leading bytes are compared, so the key file may have grown as
                // long as its old entries hold.
                EXPECT_EQ(leggiListino(key()).first(k0.size()), k0);
                EXPECT_EQ(leggiListino(dtt()), d0);
            } else {
                EXPECT_EQ(c, (std::vector<QString>{u"C"_s, u"D"_s, u"E"_s}));
            }
            // The first step past the last file call must be a full, successful save; it ends the
            // loop for this fault type.
            if (finito) {
                EXPECT_TRUE(ok);
                break;
            }
        }
    }
}

// Issue 79: a power cut at any moment of a save, with what the disk kept of the writes not
// yet synced, leaves each customer's list old or new once the next reader has settled it.
TEST_F(ListiniPersonali, Issue79_APowerCutAnywhereInASaveLeavesEachListOldOrNew)
{
    ASSERT_TRUE(SalvaListino(1, 3, {rigaLP(u"A"_s), rigaLP(u"B"_s)}).ok);
    ASSERT_TRUE(SalvaListino(1, 4, {rigaLP(u"Z"_s)}).ok);
    const std::vector<QString> vecchia = {u"A"_s, u"B"_s};
    const std::vector<QString> nuova = {u"C"_s, u"D"_s, u"E"_s, u"F"_s};
    // Records writes under the temporary folder from here until stop, so only the save of customer
    // 3 is covered.
    platform::PowerLoss corrente({m_dir.path()});
    ASSERT_TRUE(
        SalvaListino(1, 3, {rigaLP(u"C"_s), rigaLP(u"D"_s), rigaLP(u"E"_s), rigaLP(u"F"_s)}).ok);
    corrente.stop();
    // Runs the check on every disk state a cut during the recorded writes could leave and returns
    // how many states there were. An empty string passes, and any other text describes the bad
    // state.
    const int dischi = testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut&) {
        const std::vector<QString> c = codici(3);
        if (c != vecchia && c != nuova)
            return u"list of customer 3: "_s + QStringList(c.begin(), c.end()).join(u' ');
        if (codici(4) != std::vector<QString>{u"Z"_s})
            return u"list of customer 4 changed"_s;
        // What the reader left is what the next save starts from.
        if (!SalvaListino(1, 4, {rigaLP(u"Y"_s)}).ok || codici(3) != c)
            return u"a later save does not keep the list"_s;
        return QString();
    });
    RecordProperty("dischi", dischi);
    // More than 12 disk states shows the cuts were spread across the whole save.
    EXPECT_GT(dischi, 12);
}

}  // namespace
