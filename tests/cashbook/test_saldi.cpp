/*
 * Tests for the yearly totals file of an account. It holds twelve monthly incomes and then twelve
 * monthly expenses, one per line. The tests cover the byte round trip, zeros for missing data, and
 * totals read only in part never being written back. They also cover sums of the first months and
 * recomputation from the month movement files, and the .lck lock and the .ric mark that makes the
 * next read rebuild the totals. The value forms that leave the globals alone, month changes that
 * update one month, and totals deferred across a posting run are tested too.
 */
#include "cashbook/importo_file.h"
#include "cassa_fixture.h"
#include "platform/file_lock.h"
#include "support/child_process.h"

#include <csignal>
#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

class SaldiTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        writeConti({u"CS001"_s, u"Cassa"_s});
        ImpostaContoAttivo(u"CS001"_s, u"Cassa"_s);
    }

    static QByteArray totalsBytes()
    {
        QByteArray b;
        for (int i = 1; i <= 24; ++i)
            b += formatFileAmount(i * 10.5) + "\r\n";
        return b;
    }
};

}  // namespace

TEST_F(SaldiTest, TotalsFileRoundTripsByteForByte)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    EXPECT_EQ(path, pn(u"SLD00001.24"_s));
    writeBytes(path, totalsBytes());
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_DOUBLE_EQ(statoSaldi().SaldiEntrate[1], 10.5);
    EXPECT_DOUBLE_EQ(statoSaldi().SaldiEntrate[12], 126);
    EXPECT_DOUBLE_EQ(statoSaldi().SaldiUscite[1], 136.5);
    EXPECT_DOUBLE_EQ(statoSaldi().SaldiUscite[12], 252);
    QFile::remove(path);
    ASSERT_TRUE(ScriviSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(readBytes(path), totalsBytes());
}

TEST_F(SaldiTest, MissingOrShortFilesReadAsZeros)
{
    // Filled with 5 first, so the check shows a missing file resets the totals rather than keeping
    // the old values.
    statoSaldi().SaldiEntrate.fill(5);
    EXPECT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(statoSaldi().SaldiEntrate[std::size_t(m)], 0);

    // A leading space is accepted and lines that are absent read as zero. Here that gives 1.5, 2,
    // then zeros, with no message.
    writeBytes(NomeFileSaldi(u"01"_s, 2024), "\r\n 1.5\r\n2\r\n");
    EXPECT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiEntrate[1], 1.5);
    EXPECT_EQ(statoSaldi().SaldiEntrate[2], 2);
    EXPECT_EQ(statoSaldi().SaldiEntrate[3], 0);
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(SaldiTest, HalfReadTotalsAreReportedAndNeverWrittenBack)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    const QByteArray bad = "1\r\n2\r\nxx\r\n4\r\n";
    writeBytes(path, bad);
    const platform::Result r = LeggiSaldi(u"01"_s, 2024);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.location.contains(u"riga 3"_s));
    EXPECT_EQ(statoSaldi().SaldiEntrate[2], 2);
    EXPECT_EQ(statoSaldi().SaldiEntrate[3], 0);
    EXPECT_TRUE(statoSaldi().saldiParziali);
    m_rec.clear();
    // Totals marked as partial are refused on write. The file keeps its bad bytes and the save
    // error is shown.
    EXPECT_FALSE(ScriviSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(readBytes(path), bad);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio saldi"_s});
}

TEST_F(SaldiTest, WriteFailureShowsTheError)
{
    // A folder that does not exist makes the write fail.
    base::cartelle().CartellaPrimaNota = base::cartelle().CartellaBase + u"manca/"_s;
    EXPECT_FALSE(ScriviSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio saldi"_s});
}

TEST_F(SaldiTest, SumsOfTheFirstMonths)
{
    for (int m = 1; m <= 12; ++m) {
        statoSaldi().SaldiEntrate[std::size_t(m)] = m;
        statoSaldi().SaldiUscite[std::size_t(m)] = 2 * m;
    }
    struct Case {
        int n;
        double in;
        double out;
    };
    // Months hold m as income and 2m as expense, so n = 3 sums 1 + 2 + 3 = 6 and 12. n of 0 or
    // less gives 0, and n above 12 stops at 12: 78 and 156.
    for (const Case& c : std::vector<Case>{
             {0, 0, 0}, {-1, 0, 0}, {1, 1, 2}, {3, 6, 12}, {12, 78, 156}, {15, 78, 156}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SommaEntrateMesi(c.n), c.in);
        EXPECT_EQ(SommaUsciteMesi(c.n), c.out);
    }
}

TEST_F(SaldiTest, RecomputeCountsEveryCodeNotStartingWithEAsExpense)
{
    // Income is 100 + 7 = 107, since the lower-case e counts too. X, U and an empty code give 10 +
    // 5 + 1 = 16 as expense. The negative December amount is kept as -3.
    writeBytes(pn(u"M0100001.24"_s), formatMovement(1012041, 100, u"a"_s, u"E0001"_s, 1) +
                                         formatMovement(1012041, 10, u"b"_s, u"X0001"_s, 2) +
                                         formatMovement(1012041, 5, u"c"_s, u"U0003"_s, 3) +
                                         formatMovement(1012041, 1, u"d"_s, QString(), 4) +
                                         formatMovement(1012041, 7, u"e"_s, u"e0002"_s, 5));
    writeBytes(pn(u"M1200001.24"_s), formatMovement(1012426, -3, u"f"_s, u"U0001"_s, 6));
    statoContoAttivo().NumContoAttivo = u"09"_s;
    ASSERT_TRUE(RicalcolaSaldi(u"01"_s, 2024).ok);
    // RicalcolaSaldi makes the recomputed account active and leaves the loaded movement list
    // empty.
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_TRUE(statoMovimenti().ListaMovimenti.empty());

    SaldiMesi in{};
    SaldiMesi out{};
    ASSERT_TRUE(parseTotalsBytes(readBytes(NomeFileSaldi(u"01"_s, 2024)), in, out).ok);
    EXPECT_EQ(in[1], 107);
    EXPECT_EQ(out[1], 16);
    EXPECT_EQ(out[12], -3);
    EXPECT_EQ(in[2], 0);
}

// The parameterised recomputation leaves the active account alone; only the old entry
// point makes the recomputed account the active one.
TEST_F(SaldiTest, Issue17_RecomputeTotalsKeepsTheActiveAccount)
{
    writeBytes(pn(u"M0400003.24"_s), formatMovement(1012146, 40, u"a"_s, u"E0001"_s, 1) +
                                         formatMovement(1012147, 15, u"b"_s, u"U0001"_s, 2));
    statoContoAttivo().NumContoAttivo = u"09"_s;
    // With false the recomputation writes account 03's totals, while 09 stays active and gets no
    // totals file.
    ASSERT_TRUE(recomputeTotals(u"03"_s, false, 2024).ok);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"09"_s);
    SaldiMesi in{};
    SaldiMesi out{};
    ASSERT_TRUE(parseTotalsBytes(readBytes(NomeFileSaldi(u"03"_s, 2024)), in, out).ok);
    EXPECT_EQ(in[4], 40);
    EXPECT_EQ(out[4], 15);
    EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"09"_s, 2024)));
}

TEST_F(SaldiTest, RecomputeWritesNothingForSingleSheetsOrHalfReadMonths)
{
    // A single sheet account has no totals: recomputation succeeds without writing a file.
    ImpostaTipoConto(u'S');
    ASSERT_TRUE(RicalcolaSaldi(u"01"_s, 2024).ok);
    EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"01"_s, 2024)));

    ImpostaTipoConto(u'C');
    writeBytes(NomeFileSaldi(u"01"_s, 2024), totalsBytes());
    // A month file whose movement cannot be read makes recomputation fail without touching the
    // totals.
    writeBytes(pn(u"M0500001.24"_s), "1012181\r\nmolti\r\nx\r\nE1|1\r\n");
    EXPECT_FALSE(RicalcolaSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"01"_s, 2024)), totalsBytes());
}

TEST_F(SaldiTest, TotalsLockIsReleased)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    {
        // The lock exists as a .lck file beside the totals while the object lives, and it is
        // removed when the object goes out of scope.
        SaldiLock lock(path);
        EXPECT_TRUE(lock.locked());
        EXPECT_TRUE(QFile::exists(path + u".lck"_s));
    }
    EXPECT_FALSE(QFile::exists(path + u".lck"_s));
}

// A totals file that is there but cannot be read gives zeros, like a missing one, but the
// zeros must never replace it.
TEST_F(SaldiTest, UnreadableTotalsFileIsNeverOverwritten)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    // A folder where the totals file should be makes the read fail. The totals read as zero and
    // are marked partial so no save can replace it, and no message is shown.
    ASSERT_TRUE(QDir().mkpath(path + u"/dentro"_s));
    EXPECT_FALSE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(SommaEntrateMesi(12), 0);
    EXPECT_TRUE(statoSaldi().saldiParziali);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(SaldiTest, Issue18_FullDiskTotalsSaveFailsIsShownAndKeepsTheFile)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    writeBytes(path, totalsBytes());
    // The child may write at most 100 bytes to a file, so rewriting the totals fails. Exit code 0
    // means the save reported failure, and the old file keeps its bytes.
    const testsupport::ChildOutcome out = testsupport::runInChild(
        [&](QByteArray& report) {
            if (!LeggiSaldi(u"01"_s, 2024).ok)
                return 2;
            statoSaldi().SaldiEntrate[3] += 100;
            const bool ok = ScriviSaldi(u"01"_s, 2024).ok;
            report = m_rec.texts().join(u'\n').toUtf8();
            return ok ? 1 : 0;
        },
        100);
    ASSERT_TRUE(out.exited);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.report, QByteArray("Errore: Nel salvataggio saldi"));
    EXPECT_EQ(readBytes(path), totalsBytes());
}

TEST_F(SaldiTest, Issue18_MarkedTotalsAreRebuiltFromTheMonthFilesWhenRead)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    writeBytes(path, totalsBytes());
    writeBytes(pn(u"M0200001.24"_s), formatMovement(1012072, 30, u"a"_s, u"E0001"_s, 1) +
                                         formatMovement(1012073, 4, u"b"_s, u"U0001"_s, 2));
    // The empty .ric file marks totals to be rebuilt. The read recomputes them from the February
    // file, 30 in and 4 out, writes them and removes the mark.
    writeBytes(path + u".ric"_s, {});
    // What the sheet has loaded stays as it is.
    statoMovimenti().ListaMovimenti.resize(3);

    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(SommaEntrateMesi(12), 30);
    EXPECT_EQ(SommaUsciteMesi(12), 4);
    EXPECT_FALSE(QFile::exists(path + u".ric"_s));
    // Index 0 is unused, so position 2 is February.
    EXPECT_EQ(readBytes(path), formatTotalsFile({0, 0, 30}, {0, 0, 4}));
    EXPECT_EQ(statoMovimenti().ListaMovimenti.size(), 3u);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(SaldiTest, Issue18_MarkStaysWhileAMonthFileCannotBeRead)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    writeBytes(path, totalsBytes());
    // While the May file cannot be read, the read keeps the old totals, leaves the file as it is
    // and keeps the mark for a later attempt.
    writeBytes(pn(u"M0500001.24"_s), "1012181\r\nmolti\r\nx\r\nE1|1\r\n");
    writeBytes(path + u".ric"_s, {});
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(statoSaldi().SaldiEntrate[1], 10.5);
    EXPECT_EQ(readBytes(path), totalsBytes());
    EXPECT_TRUE(QFile::exists(path + u".ric"_s));

    // Mended by hand, the month file lets the next read rebuild the totals.
    writeBytes(pn(u"M0500001.24"_s), formatMovement(1012181, 9, u"x"_s, u"E0001"_s, 1));
    ASSERT_TRUE(LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(SommaEntrateMesi(12), 9);
    EXPECT_FALSE(QFile::exists(path + u".ric"_s));
}

TEST_F(SaldiTest, Issue18_RecomputeNeedsTheLockAndClearsTheMark)
{
    const QString path = NomeFileSaldi(u"01"_s, 2024);
    writeBytes(path, totalsBytes());
    // A wait of 0 makes the busy lock fail at once instead of waiting.
    statoSaldi().lockWaitMs = 0;
    {
        platform::FileLock other(path + u".lck"_s);
        // Another holder takes the lock for station "4". Answer 2 to the busy prompt gives up, so
        // recomputation fails, the totals stay and the message names that station.
        ASSERT_EQ(other.tryLock(0, "4"), platform::FileLock::Outcome::Taken);
        m_rec.answers = {2};
        EXPECT_FALSE(RicalcolaSaldi(u"01"_s, 2024).ok);
        EXPECT_EQ(readBytes(path), totalsBytes());
        EXPECT_EQ(
            m_rec.texts().value(0),
            u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° 4. Riprovare"_s);
    }
    writeBytes(path + u".ric"_s, {});
    // With the lock free and no month files, recomputation writes all zeros and clears the mark.
    ASSERT_TRUE(RicalcolaSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(readBytes(path), formatTotalsFile({}, {}));
    EXPECT_FALSE(QFile::exists(path + u".ric"_s));
}

// The value forms read and write the totals of the account they are given and return them;
// neither the global totals nor the active account change.
TEST_F(SaldiTest, ValueFormsWorkOnTheGivenAccountOnly)
{
    writeConti({u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s});
    const Conto banca = contoDaDescrizione(u"Banca"_s);
    ASSERT_EQ(banca.numero, u"02"_s);
    writeBytes(NomeFileSaldi(u"02"_s, 2024), totalsBytes());
    statoSaldi().SaldiEntrate.fill(7);

    // leggiSaldi returns the totals of the account it is given. The global totals, still 7, and
    // the active account 01 stay as they were.
    const LetturaSaldi letti = leggiSaldi(banca, 2024);
    ASSERT_TRUE(letti.esito.ok);
    EXPECT_FALSE(letti.saldi.parziali);
    EXPECT_EQ(letti.saldi.entrate[1], 10.5);
    EXPECT_EQ(letti.saldi.uscite[12], 252);
    // Sums of the first two months: 10.5 + 21. A negative count gives 0.
    EXPECT_EQ(letti.saldi.entratePrimiMesi(2), 10.5 + 21);
    EXPECT_EQ(letti.saldi.uscitePrimiMesi(-1), 0);
    EXPECT_EQ(statoSaldi().SaldiEntrate[1], 7);
    EXPECT_EQ(statoContoAttivo().NumContoAttivo, u"01"_s);

    // Written back unchanged, the file keeps its bytes; the global form writes the same.
    ASSERT_TRUE(scriviSaldi(banca, 2024, letti.saldi).ok);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"02"_s, 2024)), totalsBytes());
    ASSERT_TRUE(LeggiSaldi(u"02"_s, 2024).ok);
    ASSERT_TRUE(ScriviSaldi(u"02"_s, 2024).ok);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"02"_s, 2024)), totalsBytes());
    EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"01"_s, 2024)));

    // Totals read only in part are never written.
    SaldiAnno parziali = letti.saldi;
    parziali.parziali = true;
    parziali.entrate[1] = 99;
    EXPECT_FALSE(scriviSaldi(banca, 2024, parziali).ok);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"02"_s, 2024)), totalsBytes());
    EXPECT_EQ(m_rec.texts().value(0), u"Errore: Nel salvataggio saldi"_s);
}

TEST_F(SaldiTest, MonthChangeReplacesOrAddsToItsMonthsTotals)
{
    const Conto cassa = contoDaDescrizione(u"Cassa"_s);
    struct Caso {
        const char* nome;
        TotaliMese totali;
        double entrate3;
        double uscite3;
    };
    // Month 3 starts at 3 * 10.5 = 31.5 in and 15 * 10.5 = 157.5 out. Replacing gives 5 and 6, and
    // adding gives 36.5 and 163.5. Month 4 stays at 42 either way.
    const std::vector<Caso> casi = {
        {"replaced", {3, 5, 6, false}, 5, 6},
        {"added", {3, 5, 6, true}, 31.5 + 5, 157.5 + 6},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        writeBytes(NomeFileSaldi(u"01"_s, 2024), totalsBytes());
        int cambi = 0;
        const EsitoMeseConSaldi e = updateMonthWithTotals(
            cassa, 2024,
            [&] {
                ++cambi;
                // The change runs while the .ric mark exists, so a crash inside it leaves the
                // totals to be rebuilt.
                EXPECT_TRUE(QFile::exists(NomeFileSaldi(u"01"_s, 2024) + u".ric"_s));
                return platform::Result::success();
            },
            c.totali);
        ASSERT_TRUE(e.esito.ok);
        EXPECT_TRUE(e.meseCambiato);
        EXPECT_EQ(cambi, 1);
        EXPECT_EQ(e.saldi.entrate[3], c.entrate3);
        EXPECT_EQ(e.saldi.uscite[3], c.uscite3);
        EXPECT_EQ(e.saldi.entrate[4], 42);
        // The file written matches the returned totals, and the mark is removed afterwards.
        EXPECT_EQ(readBytes(NomeFileSaldi(u"01"_s, 2024)),
                  formatTotalsFile(e.saldi.entrate, e.saldi.uscite));
        EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"01"_s, 2024) + u".ric"_s));
    }

    // A failed change writes no totals and leaves no mark behind.
    writeBytes(NomeFileSaldi(u"01"_s, 2024), totalsBytes());
    // When the change fails, no totals are written, no mark remains and meseCambiato is false.
    const EsitoMeseConSaldi fallito = updateMonthWithTotals(
        cassa, 2024, [] { return platform::Result::failure(u"pieno"_s, QString()); },
        {3, 1, 1, false});
    EXPECT_FALSE(fallito.esito.ok);
    EXPECT_FALSE(fallito.meseCambiato);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"01"_s, 2024)), totalsBytes());
    EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"01"_s, 2024) + u".ric"_s));

    // A single sheet has no totals: only the change runs.
    Conto unica = cassa;
    unica.schedaUnica = true;
    QFile::remove(NomeFileSaldi(u"01"_s, 2024));
    bool cambiato = false;
    // For a single sheet only the change runs: no totals file is created.
    const EsitoMeseConSaldi u = updateMonthWithTotals(unica, 2024,
                                                      [&] {
                                                          cambiato = true;
                                                          return platform::Result::success();
                                                      },
                                                      {3, 1, 1, false});
    EXPECT_TRUE(u.meseCambiato);
    EXPECT_TRUE(cambiato);
    EXPECT_FALSE(QFile::exists(NomeFileSaldi(u"01"_s, 2024)));
}

// A month file that is there but cannot be read is not an empty month: the recomputed
// totals would lose its movements, so nothing is written.
TEST_F(SaldiTest, RecomputeRefusesAMonthFileThatCannotBeRead)
{
    writeBytes(NomeFileSaldi(u"01"_s, 2024), totalsBytes());
    writeBytes(pn(u"M0100001.24"_s), formatMovement(1012041, 100, u"a"_s, u"E0001"_s, 1));
    // A folder in place of the February file makes that month unreadable.
    ASSERT_TRUE(QDir().mkpath(pn(u"M0200001.24/dentro"_s)));
    const LetturaSaldi r = ricalcolaSaldi(contoDaDescrizione(u"Cassa"_s), 2024);
    EXPECT_FALSE(r.esito.ok);
    EXPECT_TRUE(r.saldi.parziali);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"01"_s, 2024)), totalsBytes());

    QDir(pn(u"M0200001.24"_s)).removeRecursively();
    // Without the unreadable month the recomputation succeeds with 100 in January and writes zero
    // expenses.
    const LetturaSaldi ok = ricalcolaSaldi(contoDaDescrizione(u"Cassa"_s), 2024);
    ASSERT_TRUE(ok.esito.ok);
    EXPECT_EQ(ok.saldi.entrate[1], 100);
    EXPECT_EQ(readBytes(NomeFileSaldi(u"01"_s, 2024)), formatTotalsFile(ok.saldi.entrate, {}));
}

// Issue 67: a posting run rewrote a totals file, with a mark made and removed around it, for
// every row. Deferred, the mark stays from the first row on and the totals are rebuilt once,
// from the month files, the rows another station appended meanwhile included.
TEST_F(SaldiTest, Issue67_DeferredTotalsAreRebuiltOnceFromTheMonthFiles)
{
    const Conto cassa = contoDaDescrizione(u"Cassa"_s);
    const QString saldi = NomeFileSaldi(u"01"_s, 2024);
    const QString mese = pn(u"M0300001.24"_s);
    writeBytes(saldi, formatTotalsFile({}, {}));
    int progressivo = 0;
    // Each call appends one income movement to the March file, numbered by the shared counter.
    // riga(5) stands for a row added outside the deferral.
    const auto riga = [&](double importo) {
        return [&, importo] {
            writeBytes(mese, readBytes(mese) + formatMovement(1012093, importo, u"r"_s, u"E0001"_s,
                                                              ++progressivo));
            return platform::Result::success();
        };
    };
    {
        // While SaldiDifferiti lives, each change leaves the mark in place and does not touch the
        // totals file.
        SaldiDifferiti differiti;
        for (const double importo : {10.0, 20.0}) {
            const EsitoMeseConSaldi e =
                updateMonthWithTotals(cassa, 2024, riga(importo), {3, importo, 0, true});
            ASSERT_TRUE(e.esito.ok);
            EXPECT_TRUE(QFile::exists(saldi + u".ric"_s));
            // The totals file waits for the end of the deferral.
            EXPECT_EQ(readBytes(saldi), formatTotalsFile({}, {}));
        }
        // Another station's row, with the totals it wrote from what it read.
        ASSERT_TRUE(riga(5)().ok);
        // fine() rebuilds the totals once from the month file, 10 + 20 + 5 = 35, and removes the
        // mark.
        ASSERT_TRUE(differiti.fine().ok);
        EXPECT_FALSE(QFile::exists(saldi + u".ric"_s));
    }
    const LetturaSaldi l = leggiSaldi(cassa, 2024);
    EXPECT_EQ(l.saldi.entrate[3], 35);

    // Killed inside a deferral: the mark stays and the next read rebuilds the totals.
    writeBytes(saldi, formatTotalsFile({}, {}));
    // The child dies with the deferral still open, so fine() never runs and the mark stays.
    const testsupport::ChildOutcome ucciso = testsupport::runInChild([&](QByteArray&) {
        SaldiDifferiti differiti;
        (void)updateMonthWithTotals(cassa, 2024, riga(100), {3, 100, 0, true});
        ::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(ucciso.signal, SIGKILL);
    EXPECT_TRUE(QFile::exists(saldi + u".ric"_s));
    // The next read rebuilds from the file, 35 + 100 = 135, and clears the mark.
    EXPECT_EQ(leggiSaldi(cassa, 2024).saldi.entrate[3], 135);
    EXPECT_FALSE(QFile::exists(saldi + u".ric"_s));
}
