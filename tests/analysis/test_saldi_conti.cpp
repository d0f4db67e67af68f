/*
 * Tests the monthly and total balances of accounts. SetUp writes month files for two accounts and
 * a single sheet for a third. Each test computes balances with CalcolaSaldiMensili,
 * CalcolaSaldiTotali or saldiTotali, then checks the text grid they fill, the totals files they
 * write and the messages the recorder holds. A monthly grid needs a SaldiAnno computed first. The
 * totals grid needs ElencaContiSaldiTotali to list the accounts before CalcolaSaldiTotali fills
 * their rows. Several tests move a file's modification time back to tell a rewritten totals file
 * from an untouched one.
 */
#include "analisi_fixture.h"
#include "analysis/saldi_conti.h"
#include "base/ultima.h"
#include "cashbook/conto.h"
#include "cashbook/importo_file.h"
#include "cashbook/lista_conti.h"
#include "cashbook/saldi.h"
#include "platform/file_lock.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

/// The monthly balances of the account the window's combo names.
SaldiAnno CalcolaSaldiMensili(const QString& descrizione, int anno)
{
    // Resolves the description to an account first, so a test passing "Cassa" reaches the account
    // whose month files SetUp writes under "01", as the totals-file checks below confirm.
    return analysis::CalcolaSaldiMensili(cashbook::contoDaDescrizione(descrizione), anno);
}

class SaldiContiTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Account 01 gets inflows of 100, 50.25 and 10 and outflows of 30, 20 and 7 between months
        // 1 and 7, summed below to 160.25 in and 57 out. The month 7 file is written before month
        // 4's, so the grid's order cannot come from the order the files were written in.
        mese(u"01"_s, 1, 2024, {{5, 1, 2024, 100, u"E0011"}, {6, 1, 2024, 30, u"U0001"}});
        mese(u"01"_s, 2, 2024, {{1, 2, 2024, 50.25, u"E0012"}});
        mese(u"01"_s, 3, 2024, {{31, 3, 2024, 20, u"X0001"}});
        mese(u"01"_s, 7, 2024, {{1, 7, 2024, 10, u"E0011"}});
        mese(u"01"_s, 4, 2024, {{2, 4, 2024, 7, u"U0002"}});
        // Account 02 has 1000 in month 1 and 400 out in month 5. Totals up to month 3 therefore
        // show no outflow for it, while totals to month 12 show 400.
        mese(u"02"_s, 1, 2024, {{2, 1, 2024, 1000, u"E0011"}});
        mese(u"02"_s, 5, 2024, {{2, 5, 2024, 400, u"U0009"}});
        // The single sheet holds one movement in the year before and one in the year after. Only
        // the two inside the year reach the monthly balances; the earlier 5 shows up in the totals
        // only when they are not limited to the year.
        schedaUnica(3, {{10, 12, 2023, 5, u"E0011"},
                        {15, 3, 2024, 8, u"U0001"},
                        {1, 4, 2024, 70, u"E0011"},
                        {2, 1, 2025, 90, u"E0011"}});
    }

    // Cells are trimmed because amounts are padded to a fixed width, which is why the raw January
    // inflow cell is 14 characters long.
    static QString t(const report::Griglia& g, int c, int r) { return g.cell(c, r).trimmed(); }
};

TEST_F(SaldiContiTest, MonthlyRowsRunningBalanceAndTotal)
{
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2024);
    // Five columns by 14 rows: a heading row, twelve months and a total row.
    report::GrigliaTesti g(5, 14, 1, 1);
    // false asks for months; passing true switches the same grid to quarters.
    RiempiSaldiMensili(g, s, false);
    ASSERT_EQ(g.rowCount(), 14);
    EXPECT_EQ(g.cell(0, 0), u"Mese"_s);
    EXPECT_EQ(g.cell(4, 0), u"   Progressivo"_s);
    struct Riga {
        int r;
        QString mese, entrate, uscite, saldo, progressivo;
    };
    // Traces the running balance: 70, then 70 + 50.25 = 120.25, minus 20 gives 100.25, minus 7
    // gives 93.25. May has no movements, so only its running balance shows; July adds 10 for
    // 103.25. The total row has no running balance.
    const std::vector<Riga> attese = {
        {1, u"Gennaio"_s, u"100,00"_s, u"30,00"_s, u"70,00"_s, u"70,00"_s},
        {2, u"Febbraio"_s, u"50,25"_s, QString(), u"50,25"_s, u"120,25"_s},
        {3, u"Marzo"_s, QString(), u"20,00"_s, u"-20,00"_s, u"100,25"_s},
        {4, u"Aprile"_s, QString(), u"7,00"_s, u"-7,00"_s, u"93,25"_s},
        {5, u"Maggio"_s, QString(), QString(), QString(), u"93,25"_s},
        {7, u"Luglio"_s, u"10,00"_s, QString(), u"10,00"_s, u"103,25"_s},
        {13, u"Totale"_s, u"160,25"_s, u"57,00"_s, u"103,25"_s, QString()},
    };
    for (const Riga& a : attese) {
        SCOPED_TRACE(a.r);
        EXPECT_EQ(g.cell(0, a.r), a.mese);
        EXPECT_EQ(t(g, 1, a.r), a.entrate);
        EXPECT_EQ(t(g, 2, a.r), a.uscite);
        EXPECT_EQ(t(g, 3, a.r), a.saldo);
        EXPECT_EQ(t(g, 4, a.r), a.progressivo);
    }
    // The amount is padded to 14 characters, the column's width.
    EXPECT_EQ(g.cell(1, 1).size(), 14);
    // The grid's current row is left on the total row.
    EXPECT_EQ(g.row(), 13);
    // "&Calcola" leaves the totals file in step with the month files.
    ASSERT_TRUE(cashbook::LeggiSaldi(u"01"_s, 2024).ok);
    // The totals file read back holds the same yearly inflow as the grid's total, 160.25.
    EXPECT_EQ(cashbook::SommaEntrateMesi(12), 160.25);
}

TEST_F(SaldiContiTest, QuarterRowsSumThreeMonths)
{
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2024);
    report::GrigliaTesti g(5, 14, 1, 1);
    RiempiSaldiMensili(g, s, true);
    // Quarter mode shrinks the grid to six rows: heading, four quarters and the total.
    ASSERT_EQ(g.rowCount(), 6);
    EXPECT_EQ(g.cell(0, 0), u"Trimestre"_s);
    EXPECT_EQ(g.cell(0, 1), u"1°"_s);
    // The first quarter sums months 1 to 3: 100 + 50.25 in, 30 + 20 out, running balance 100.25.
    EXPECT_EQ(t(g, 1, 1), u"150,25"_s);
    EXPECT_EQ(t(g, 2, 1), u"50,00"_s);
    EXPECT_EQ(t(g, 4, 1), u"100,25"_s);
    EXPECT_EQ(t(g, 2, 2), u"7,00"_s);
    EXPECT_EQ(t(g, 4, 3), u"103,25"_s);
    EXPECT_EQ(g.cell(0, 5), u"Totale"_s);
    EXPECT_EQ(t(g, 3, 5), u"103,25"_s);
}

TEST_F(SaldiContiTest, SingleSheetCountsOnlyTheChosenYearAndWritesNoTotals)
{
    const SaldiAnno s = CalcolaSaldiMensili(u"Unica"_s, 2024);
    // Only the month 3 outflow and the month 4 inflow of the single sheet fall in the year. The
    // movements of the year before and the year after leave months 12 and 1 at zero.
    EXPECT_EQ(s.uscite[3], 8);
    EXPECT_EQ(s.entrate[4], 70);
    EXPECT_EQ(s.entrate[12], 0);
    EXPECT_EQ(s.entrate[1], 0);
    // Computing another account's balances leaves the active account as it was, and a single sheet
    // gets no totals file.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    EXPECT_FALSE(QFileInfo::exists(cashbook::NomeFileSaldi(u"03"_s, 2024)));
}

TEST_F(SaldiContiTest, AYearWithoutMovementsShowsEmptyCells)
{
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2019);
    report::GrigliaTesti g(5, 14, 1, 1);
    RiempiSaldiMensili(g, s, false);
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 4; ++c)
            EXPECT_TRUE(t(g, c, r).isEmpty()) << r << ' ' << c;
    EXPECT_EQ(g.cell(0, 13), u"Totale"_s);
}

TEST_F(SaldiContiTest, Issue27_TheTotalBalancesRewriteATotalsFileOnlyWhenAValueChanged)
{
    const QString path = cashbook::NomeFileSaldi(u"01"_s, 2024);
    report::GrigliaTesti g(6, 100, 1, 1);
    bool unica = false;
    // n is the number of account rows ElencaContiSaldiTotali filled, which CalcolaSaldiTotali then
    // needs to know how many rows to compute.
    const int n = ElencaContiSaldiTotali(g, unica);
    CalcolaSaldiTotali(g, n, 12, 2024, false, 1);
    const QByteArray scritto = readBytes(path);
    ASSERT_FALSE(scritto.isEmpty());
    // An old modification time lets the test tell a rewrite from an untouched file.
    const QDateTime vecchia(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(vecchia, QFileDevice::FileModificationTime));
    }
    // Same values: the file is not touched, so a window without the modifying right
    // changes nothing.
    CalcolaSaldiTotali(g, n, 12, 2024, false, 1);
    EXPECT_EQ(QFileInfo(path).lastModified(), vecchia);
    // A year without movements and without a totals file gets none.
    CalcolaSaldiTotali(g, n, 12, 2019, false, 1);
    EXPECT_FALSE(QFileInfo::exists(cashbook::NomeFileSaldi(u"01"_s, 2019)));
    // A changed month file is a changed value.
    mese(u"01"_s, 2, 2024, {{1, 2, 2024, 60, u"E0012"}});
    CalcolaSaldiTotali(g, n, 12, 2024, false, 1);
    EXPECT_NE(QFileInfo(path).lastModified(), vecchia);
    ASSERT_TRUE(cashbook::LeggiSaldi(u"01"_s, 2024).ok);
    EXPECT_EQ(cashbook::statoSaldi().SaldiEntrate[2], 60);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(SaldiContiTest, Issue89_CalcolaAlwaysRewritesTheTotalsFileAndAYearWithoutMovementsGetsZeros)
{
    const QString path = cashbook::NomeFileSaldi(u"01"_s, 2024);
    (void)CalcolaSaldiMensili(u"Cassa"_s, 2024);
    const QByteArray scritto = readBytes(path);
    ASSERT_FALSE(scritto.isEmpty());
    // A totals file that disagrees with nothing is written again all the same.
    const QDateTime vecchia(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(vecchia, QFileDevice::FileModificationTime));
    }
    (void)CalcolaSaldiMensili(u"Cassa"_s, 2024);
    EXPECT_NE(QFileInfo(path).lastModified(), vecchia);
    EXPECT_EQ(readBytes(path), scritto);
    // A year without movements: a file of twelve months of zeros.
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2019);
    EXPECT_EQ(s.entrate[6], 0);
    cashbook::SaldiMesi zeri{};
    EXPECT_EQ(readBytes(cashbook::NomeFileSaldi(u"01"_s, 2019)),
              cashbook::formatTotalsFile(zeri, zeri));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(SaldiContiTest, Issue27_TotalsWaitForTheMonthLockAndAreLeftAloneWhenRefused)
{
    const QString path = cashbook::NomeFileSaldi(u"01"_s, 2024);
    cashbook::SaldiMesi e{};
    cashbook::SaldiMesi u{};
    e[1] = 1;
    // A totals file holding 1 in the month 1 inflows shows whether the computation wrote over it.
    const QByteArray vecchio = cashbook::formatTotalsFile(e, u);
    writeBytes(path, vecchio);
    // No waiting on the lock, so the held lock is met at once.
    cashbook::statoSaldi().lockWaitMs = 0;
    platform::FileLock altra(path + u".lck"_s);
    // Another holder takes the lock file beside the totals file, identifying itself as 7, and the
    // message below repeats that number.
    ASSERT_EQ(altra.tryLock(0, "7"), platform::FileLock::Outcome::Taken);
    // The recorder's answer to the question asked when the lock is refused; with this answer the
    // totals file is left unwritten, as the next check shows.
    m_rec.answers = {2};
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2024);
    EXPECT_EQ(readBytes(path), vecchio);
    // What the file holds is shown.
    EXPECT_EQ(s.entrate[1], 1);
    EXPECT_EQ(
        m_rec.texts().value(0),
        u"L'Archivio Prima Nota Contabile risulta occupato dalla postazione N° 7. Riprovare"_s);
    altra.unlock();
    (void)CalcolaSaldiMensili(u"Cassa"_s, 2024);
    // Once the lock is released, the next computation writes the file again.
    EXPECT_NE(readBytes(path), vecchio);
}

TEST_F(SaldiContiTest, Issue27_AHalfReadMonthFileNeverReachesTheTotals)
{
    const QString path = cashbook::NomeFileSaldi(u"01"_s, 2024);
    (void)CalcolaSaldiMensili(u"Cassa"_s, 2024);
    const QByteArray prima = readBytes(path);
    // A month file cut short. The totals file keeps its bytes and month 2 keeps its earlier 50.25,
    // with a single message reporting the partial read.
    writeBytes(pn(u"M0200001.24"_s), "1012036\r\nxx\r\n");
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2024);
    EXPECT_EQ(readBytes(path), prima);
    EXPECT_EQ(s.entrate[2], 50.25);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"letto solo in parte"_s));
}

TEST_F(SaldiContiTest, TotalBalancesListEveryAccountUpToTheMonth)
{
    // Group letters for the first two account rows. Rows beyond the string get a blank, as row 3
    // shows.
    base::ultima().GruppiSaldiTotali = u"AB"_s;
    report::GrigliaTesti g(6, 100, 1, 1);
    bool unica = false;
    const int n = ElencaContiSaldiTotali(g, unica);
    ASSERT_EQ(n, 4);
    // The flag reports that a single-sheet account is among those listed.
    EXPECT_TRUE(unica);
    EXPECT_EQ(g.rowTexts(0),
              (QStringList{u"N."_s, u"Conto"_s, u"Entrate"_s, u"Uscite"_s, u"Saldo"_s, u"tot."_s}));
    EXPECT_EQ(g.cell(1, 3), u"Unica   [unico]"_s);
    EXPECT_EQ(g.cell(1, 4), QString());  // hidden: its row and number stay
    EXPECT_EQ(g.cell(0, 4), u"04"_s);
    EXPECT_EQ(g.cell(0, 99), u"99"_s);
    EXPECT_EQ(g.cell(5, 2), u"B"_s);
    EXPECT_EQ(g.cell(5, 3), u" "_s);

    // Up to month 3, both with and without limiting the single sheet to the year. Only the single
    // sheet's 5 from the year before depends on the choice.
    for (bool soloAnno : {false, true}) {
        SCOPED_TRACE(soloAnno);
        CalcolaSaldiTotali(g, n, 3, 2024, soloAnno, 1);
        EXPECT_EQ(g.cell(2, 1), u"150,25"_s);
        EXPECT_EQ(g.cell(3, 1), u"50,00"_s);
        EXPECT_EQ(g.cell(4, 1), u"100,25"_s);
        EXPECT_EQ(g.cell(2, 2), u"1 000,00"_s);
        EXPECT_EQ(g.cell(3, 2), QString());
        EXPECT_EQ(g.cell(2, 3), soloAnno ? QString() : u"5,00"_s);
        EXPECT_EQ(g.cell(3, 3), u"8,00"_s);
        EXPECT_EQ(g.cell(2, 4), QString());
    }
    // Four threads give the same grid.
    report::GrigliaTesti g4 = report::GrigliaTesti::copiaDi(g);
    CalcolaSaldiTotali(g4, n, 12, 2024, false, 4);
    CalcolaSaldiTotali(g, n, 12, 2024, false, 1);
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(g4.rowTexts(r), g.rowTexts(r)) << r;
    EXPECT_EQ(g.cell(3, 2), u"400,00"_s);
}

TEST_F(SaldiContiTest, TotalsOfAccountsAsValuesLeaveTheLoadedTotalsAlone)
{
    // Values planted in the loaded totals, to show that saldiTotali neither uses nor overwrites
    // them.
    cashbook::statoSaldi().SaldiEntrate[1] = 42;
    cashbook::statoSaldi().saldiParziali = true;
    const std::vector<cashbook::Conto> conti{cashbook::contoDaDescrizione(u"Banca"_s),
                                             cashbook::contoDaDescrizione(u"Unica"_s),
                                             cashbook::contoDaDescrizione(u"Cassa"_s)};
    // Results come back in the order of the accounts passed: the account with 1000 first, the
    // single sheet second, then the one with 150.25.
    const std::vector<SaldoConto> s = saldiTotali(conti, 3, 2024, true, 1);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].entrate, 1000);
    EXPECT_EQ(s[0].uscite, 0);
    EXPECT_EQ(s[1].entrate, 0);
    EXPECT_EQ(s[1].uscite, 8);
    EXPECT_EQ(s[2].entrate, 150.25);
    EXPECT_EQ(s[2].uscite, 50);
    EXPECT_EQ(saldiTotali(conti, 3, 2024, false, 1)[1].entrate, 5);
    EXPECT_EQ(cashbook::statoSaldi().SaldiEntrate[1], 42);
    EXPECT_TRUE(cashbook::statoSaldi().saldiParziali);
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    // The totals files were still brought up to date.
    ASSERT_TRUE(cashbook::LeggiSaldi(u"02"_s, 2024).ok);
    EXPECT_EQ(cashbook::statoSaldi().SaldiUscite[5], 400);
}

TEST_F(SaldiContiTest, MoreThan99AccountsShowTheFirst99)
{
    QStringList righe;
    // 105 accounts, coded CS001 to CS105.
    for (int i = 1; i <= 105; ++i)
        righe << u"CS%1"_s.arg(i, 3, 10, QChar(u'0')) << u"Conto %1"_s.arg(i);
    writeConti(righe);
    report::GrigliaTesti g(6, 100, 1, 1);
    // Starts true to show that the call sets it false when no single sheet is among the first 99.
    bool unica = true;
    EXPECT_EQ(ElencaContiSaldiTotali(g, unica), 99);
    EXPECT_FALSE(unica);
    EXPECT_EQ(g.cell(1, 99), u"Conto 99"_s);
}

TEST_F(SaldiContiTest, GroupTotalsFollowTheLettersTyped)
{
    report::GrigliaTesti g(6, 100, 1, 1);
    struct Caso {
        QString saldo, lettera, dopo;
    };
    // Each case gives a balance, the letter typed and the letter expected afterwards. An empty
    // letter becomes A, lower case stays as typed but counts with its upper case, and spaces are
    // trimmed. The dot and Z count in no total.
    const std::vector<Caso> casi = {
        {u"10,00"_s, QString(), u"A"_s}, {u"5,00"_s, u"b"_s, u"b"_s},   {u"2,50"_s, u"B"_s, u"B"_s},
        {u"-1,00"_s, u" G "_s, u"G"_s},  {u"100,00"_s, u"."_s, u"."_s}, {u"7,00"_s, u"Z"_s, u"Z"_s},
        {QString(), u"C"_s, u"C"_s},
    };
    for (int i = 0; i < int(casi.size()); ++i) {
        g.setCell(4, i + 1, casi[std::size_t(i)].saldo);
        g.setCell(5, i + 1, casi[std::size_t(i)].lettera);
    }
    // Seven totals, one per letter from A to G: B gets 5 + 2.5 = 7.5, C's empty balance counts as
    // 0, and G gets -1.
    const std::array<double, 7> tot = TotaliGruppiConti(g, int(casi.size()));
    for (int i = 0; i < int(casi.size()); ++i)
        EXPECT_EQ(g.cell(5, i + 1), casi[std::size_t(i)].dopo) << i;
    EXPECT_EQ(tot[0], 10);
    EXPECT_EQ(tot[1], 7.5);
    EXPECT_EQ(tot[2], 0);
    EXPECT_EQ(tot[6], -1);
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // Two bad amounts give one error message, not one per row.
    g.setCell(4, 1, u"dieci"_s);
    g.setCell(4, 2, u"otto"_s);
    (void)TotaliGruppiConti(g, int(casi.size()));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Importo errato"_s});

    // Stored over all 100 rows. The lower-case b is stored as B, and the row after the seven
    // filled ones is stored as a dot.
    SalvaGruppiConti(g, cashbook::MaxConti);
    const QString salvati = base::ultima().GruppiSaldiTotali;
    ASSERT_EQ(salvati.size(), 100);
    EXPECT_EQ(salvati.left(8), u"ABBG.ZC."_s);

    // The notes list only groups with a nonzero total, so C's 0 is left out.
    const QStringList note = NoteTotaliGruppi(tot, 80);
    EXPECT_EQ(note, (QStringList{QString(), u"Totali: "_s, u"A       10,00"_s, u"B        7,50"_s,
                                 u"G       -1,00"_s}));
}

TEST_F(SaldiContiTest, PrintsCarryTheTitlesAndTheGroupNotes)
{
    const SaldiAnno s = CalcolaSaldiMensili(u"Cassa"_s, 2024);
    report::GrigliaTesti g(5, 14, 1, 1);
    RiempiSaldiMensili(g, s, false);
    StampaSaldiMensili(g, 2024, u"Cassa"_s);
    const QString testo = report::statoAnteprima().righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Saldi relativi al 2024  del conto: Cassa"_s))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Gennaio"_s));
    // Each print sets its own report number: 13 for the monthly balances here, 14 for the totals
    // below.
    EXPECT_EQ(report::statoAnteprima().numeroReport, 13);

    report::GrigliaTesti t(6, 100, 1, 1);
    bool unica = false;
    const int n = ElencaContiSaldiTotali(t, unica);
    CalcolaSaldiTotali(t, n, 3, 2024, false, 1);
    const std::array<double, 7> tot = TotaliGruppiConti(t, n);
    StampaSaldiTotali(t, n, tot, 3, 2024);
    const QString totali = report::statoAnteprima().righe.join(u'\n');
    EXPECT_TRUE(totali.contains(u"Saldi relativi al mese di Marzo del 2024"_s))
        << totali.toStdString();
    EXPECT_TRUE(totali.contains(u"Totali: "_s)) << totali.toStdString();
    EXPECT_EQ(report::statoAnteprima().numeroReport, 14);
}

}  // namespace
