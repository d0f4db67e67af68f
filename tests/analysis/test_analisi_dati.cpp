/*
 * Checks the analysis run end to end: movements written into the fixture's month and single-sheet
 * files are summed into statoAnalisi's slots by period, weekday, code or account, and the run
 * fills a GrigliaTesti with label, value, percentage, chart mark and slot number. The local
 * EseguiAnalisi picks the accounts from the parameters and the active account before each run.
 * Runs with sommaPrecedenti add to the table the previous run left, so within a test the order of
 * runs matters. Messages, and preset answers to questions, go through m_rec.
 */
#include "analisi_fixture.h"
#include "analysis/analisi_dati.h"
#include "analysis/configurazione_analisi.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "report/griglia.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

/// A run as the window starts it: on the active account, or on the list's accounts.
bool EseguiAnalisi(const ParametriAnalisi& p, report::Griglia& g)
{
    // Accounts are picked first (the active one, or the list's according to modoConti), then the
    // library overload runs on that explicit list.
    return analysis::EseguiAnalisi(p, contiAnalisi(p, cashbook::contoAttivo()), g);
}

// Account 01 holds seven movements around the period 20/03/2023 to 10/02/2024; 19/03/2023 and
// 11/02/2024 fall just outside it and the 25/03/2023 amount is zero, so a run sees 100 and 50 on
// E0001 and expenses of 30 on U0001 and 20 on U0002: a balance of 100.
class AnalisiDatiTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        mese(
            u"01"_s, 3, 2023,
            {{19, 3, 2023, 7, u"E0001"}, {20, 3, 2023, 100, u"E0001"}, {25, 3, 2023, 0, u"E0002"}});
        mese(u"01"_s, 4, 2023, {{5, 4, 2023, 30, u"U0001"}, {16, 4, 2023, 20, u"U0002"}});
        mese(u"01"_s, 2, 2024, {{10, 2, 2024, 50, u"E0001"}, {11, 2, 2024, 999, u"E0001"}});
        p.d1 = 20;
        p.m1 = 3;
        p.y1 = 2023;
        p.d2 = 10;
        p.m2 = 2;
        p.y2 = 2024;
        p.usaCodici = true;
    }

    /// The labelled or valued slots as "slot:label:value", and the last used slot.
    static QStringList posti(int& n)
    {
        // Slots past n are never read; empty slots before it are skipped so a test lists only the
        // ones carrying data.
        n = UltimoSlotAnalisi();
        QStringList r;
        for (int i = 1; i <= n; ++i) {
            const SlotAnalisi& s = statoAnalisi().tabella[std::size_t(i - 1)];
            if (!s.etichetta.isEmpty() || s.valore != 0)
                r << QString::number(i) + u':' + s.etichetta + u':' + QString::number(s.valore);
        }
        return r;
    }

    /// Data rows of the grid up to the total row, cells joined by "|".
    QStringList righe() const
    {
        QStringList r;
        // Row 0 is the heading; the total row is kept and the loop stops there, so blank rows
        // below it are left out.
        for (int i = 1; i < g.rowCount(); ++i) {
            r << g.rowTexts(i).join(u'|');
            if (g.cell(0, i) == u"-   Totale"_s)
                break;
        }
        return r;
    }

    ParametriAnalisi p;
    // The grid has 5 columns and starts with 21 rows, as the heading and row-count checks show.
    report::GrigliaTesti g{5, 21, 1, 0};
};

TEST_F(AnalisiDatiTest, TenGroupingsGiveTheirSlotsAndLabels)
{
    struct Caso {
        int raggruppamento;
        bool anno4;
        int n;
        QStringList attesi;
    };
    // Worked from the four amounts in range: 20/03/2023 is a Monday (100); half months span 22
    // slots from the second half of March 2023 to the first half of February 2024; the first
    // semester holds 100 - 30 - 20 = 50. Grouping 42 gives exactly PerMese's result.
    const std::vector<Caso> casi{
        {PerTotaliMese, false, 3, {u"1:Febbraio:50"_s, u"2:Marzo:100"_s, u"3:Aprile:-50"_s}},
        {PerGiorniSettimana,
         false,
         7,
         {u"1:Lun:100"_s, u"3:Mer:-30"_s, u"6:Sab:50"_s, u"7:Dom:-20"_s}},
        {PerQuindicina,
         false,
         22,
         {u"1:2.3.23:100"_s, u"2:1.4.23:-30"_s, u"3:2.4.23:-20"_s, u"22:1.2.24:50"_s}},
        {PerQuindicina,
         true,
         22,
         {u"1:2.3.2023:100"_s, u"2:1.4.2023:-30"_s, u"3:2.4.2023:-20"_s, u"22:1.2.2024:50"_s}},
        {PerMese, false, 12, {u"1:03.23:100"_s, u"2:04.23:-50"_s, u"12:02.24:50"_s}},
        {PerMese, true, 12, {u"1:Mar.2023:100"_s, u"2:Apr.2023:-50"_s, u"12:Feb.2024:50"_s}},
        {PerTrimestre, false, 5, {u"1:1.23:100"_s, u"2:2.23:-50"_s, u"5:1.24:50"_s}},
        {PerSemestre, false, 3, {u"1:1.23:50"_s, u"3:1.24:50"_s}},
        {PerAnno, false, 2, {u"1:23:50"_s, u"2:24:50"_s}},
        {PerAnno, true, 2, {u"1:2023:50"_s, u"2:2024:50"_s}},
        {PerCodici, false, 3, {u"1:E0001:150"_s, u"2:U0001:-30"_s, u"3:U0002:-20"_s}},
        {PerConti, false, 1, {u"1:01:100"_s}},
        {PerGiorno,
         false,
         332,
         {u"1:20/03/2023:100"_s, u"17:05/04/2023:-30"_s, u"28:16/04/2023:-20"_s,
          u"332:10/02/2024:50"_s}},
        {42, false, 12, {u"1:03.23:100"_s, u"2:04.23:-50"_s, u"12:02.24:50"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.raggruppamento);
        SCOPED_TRACE(c.anno4);
        p.raggruppamento = c.raggruppamento;
        p.anno4Cifre = c.anno4;
        ASSERT_TRUE(EseguiAnalisi(p, g));
        int n = 0;
        EXPECT_EQ(posti(n), c.attesi);
        EXPECT_EQ(n, c.n);
        // The total row comes right after the last slot, at n + 1; the grid has n + 3 rows but
        // never fewer than its first 21.
        EXPECT_EQ(g.rowCount(), std::max(n + 3, 21));
        EXPECT_EQ(g.cell(0, n + 1), u"-   Totale"_s);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
    // Each of the 14 runs reads the 5 movements dated within the period, the zero one included,
    // and the count keeps adding across runs: 14 x 5 = 70.
    EXPECT_EQ(statoAnalisi().MovimentiAnalizzati, 14 * 5);
}

TEST_F(AnalisiDatiTest, EmptyRowsAreRemovedWhenAsked)
{
    // Without togliVuote the half months span 22 slots; dropping the empty ones packs the four
    // with data into slots 1 to 4.
    p.raggruppamento = PerQuindicina;
    p.togliVuote = true;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), (QStringList{u"1:2.3.23:100"_s, u"2:1.4.23:-30"_s, u"3:2.4.23:-20"_s,
                                     u"4:1.2.24:50"_s}));
}

TEST_F(AnalisiDatiTest, Issue71_LeadingEmptySlotIsDroppedByTheRunAndShownByTheGrid)
{
    // "Totali Mese" from March: January's slot has no label and no movements. The run drops
    // the empty slots before the first labelled one, ticked or not.
    p.raggruppamento = PerTotaliMese;
    // The total is 100, so February's 50 shows as 50,0%; the fourth column is the chart mark and
    // the fifth the slot number.
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(righe(),
              (QStringList{u"Febbraio|50,00|50,0%|Si|1"_s, u"Marzo|100,00|100,0%|Si|2"_s,
                           u"Aprile|-50,00|-50,0%|Si|3"_s, u"-   Totale|100,00|100,0%||"_s}));

    // The grid shows the slots it is given: an empty first one is row 1, marked "No".
    RisultatoAnalisi r;
    r.intestazione = u"Totali x Mese"_s;
    // Each row is label, value and count; the empty first row keeps its place and becomes grid row
    // 1.
    r.righe = {{QString(), 0, 0}, {u"Febbraio"_s, 50, 1}};
    r.totale = 50;
    RiempiGrigliaAnalisi(g, r);
    EXPECT_EQ(righe(), (QStringList{u"|||No|1"_s, u"Febbraio|50,00|100,0%|Si|2"_s,
                                    u"-   Totale|50,00|100,0%||"_s}));
}

TEST_F(AnalisiDatiTest, UseSelectsIncomeOrExpenseAndZeroNeverCounts)
{
    // Adds, inside the period, X0001, the one-letter code C, a zero U0001 and E0003 in May 2023.
    mese(u"01"_s, 5, 2023,
         {{1, 5, 2023, 5, u"X0001"},
          {2, 5, 2023, 6, u"C"},
          {3, 5, 2023, 0, u"U0001"},
          {4, 5, 2023, 8, u"E0003"}});
    struct Caso {
        int utilizzo;
        bool filtro;
        bool diversi;
        QStringList attesi;
    };
    // Income takes the E codes, expense every other code as a positive amount, the balance both
    // with signs; codice "e" selects the E codes despite its case, diversi turns the filter to the
    // codes not matching, and with filtro off diversi changes nothing. The zero U0001 adds no
    // count, so U0001 stays at 1.
    const std::vector<Caso> casi{
        {UsaEntrate, false, false, {u"1:E0001:150:2"_s, u"2:E0003:8:1"_s}},
        {UsaUscite,
         false,
         false,
         {u"1:U0001:30:1"_s, u"2:U0002:20:1"_s, u"3:X0001:5:1"_s, u"4:C:6:1"_s}},
        {UsaSaldo,
         true,
         true,
         {u"1:U0001:-30:1"_s, u"2:U0002:-20:1"_s, u"3:X0001:-5:1"_s, u"4:C:-6:1"_s}},
        {UsaSaldo, true, false, {u"1:E0001:150:2"_s, u"2:E0003:8:1"_s}},
        {UsaSaldo,
         false,
         true,
         {u"1:E0001:150:2"_s, u"2:U0001:-30:1"_s, u"3:U0002:-20:1"_s, u"4:X0001:-5:1"_s,
          u"5:C:-6:1"_s, u"6:E0003:8:1"_s}},
    };
    p.raggruppamento = PerCodici;
    p.codice = u"e"_s;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.utilizzo);
        p.utilizzo = c.utilizzo;
        p.filtro = c.filtro;
        p.diversi = c.diversi;
        ASSERT_TRUE(EseguiAnalisi(p, g));
        // Each slot as slot:label:value:count, the count being the movements summed into it.
        QStringList r;
        const int n = UltimoSlotAnalisi();
        for (int i = 1; i <= n; ++i) {
            const SlotAnalisi& s = statoAnalisi().tabella[std::size_t(i - 1)];
            r << QString::number(i) + u':' + s.etichetta + u':' + QString::number(s.valore) + u':' +
                     QString::number(s.conteggio);
        }
        EXPECT_EQ(r, c.attesi);
    }
}

TEST_F(AnalisiDatiTest, RunningBalanceCarriesForwardAndGridShowsPercentages)
{
    mese(u"01"_s, 1, 2025, {{3, 1, 2025, 100, u"E0001"}});
    mese(u"01"_s, 2, 2025, {{3, 2, 2025, 10, u"E0001"}, {4, 2, 2025, 10, u"U0001"}});
    mese(u"01"_s, 3, 2025, {{3, 3, 2025, 30, u"U0001"}});
    // Resetting p drops the fixture's settings, usaCodici among them.
    p = {};
    p.d1 = 1;
    p.m1 = 1;
    p.y1 = 2025;
    p.d2 = 31;
    p.m2 = 3;
    p.y2 = 2025;
    p.raggruppamento = PerMese;
    p.utilizzo = UsaSaldoTot;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    // The balance runs on: 100 after January, still 100 after February's +10 and -10, 70 after
    // March's -30. Percentages are taken against the final 70, so January's 100 is 142,9%;
    // February, whose movements net to zero, shows no value.
    EXPECT_EQ(righe(), (QStringList{u"01.25|100,00|142,9%|Si|1"_s, u"02.25|||Si|2"_s,
                                    u"03.25|70,00|100,0%|Si|3"_s, u"-   Totale|70,00|100,0%||"_s}));
    EXPECT_EQ(g.cell(0, 0), u"Mese"_s);
    EXPECT_EQ(g.cell(1, 0), u"Saldo"_s);
    EXPECT_EQ(g.rowCount(), 21);
}

TEST_F(AnalisiDatiTest, LaterRunsAreSortedAndMarkedWhenAsked)
{
    p.raggruppamento = PerCodici;
    p.ordinaSuccessive = true;
    // Rows are sorted by value ascending; with -25 taken as an amount rather than a percentage,
    // U0001's -30 falls below it and is marked No. The last column keeps the slot each row had
    // before sorting.
    p.ordine = OrdValore;
    p.crescente = true;
    p.escludiSuccessive = true;
    p.soglia = u"-25"_s;
    p.sogliaPercentuale = false;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(righe(),
              (QStringList{u"U0001|-30,00|-30,0%|No|2"_s, u"U0002|-20,00|-20,0%|Si|3"_s,
                           u"E0001|150,00|150,0%|Si|1"_s, u"-   Totale|100,00|100,0%||"_s}));
}

TEST_F(AnalisiDatiTest, SimilarCodesMergeIntoTheFirst)
{
    mese(u"01"_s, 5, 2023,
         {{1, 5, 2023, 5, u"E0112"}, {2, 5, 2023, 6, u"E0113"}, {3, 5, 2023, 7, u"E0212"}});
    p.raggruppamento = PerCodici;
    p.raggruppa = true;
    // Ticked positions 4 and 5 are ignored when codes are compared: E0113 joins E0112 (5 + 6 = 11)
    // and U0002 joins U0001 (-30 - 20 = -50), while E0212 and E0001 differ at position 3 and keep
    // rows of their own.
    p.posizioni = {false, false, false, true, true};
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n),
              (QStringList{u"1:E0001:150"_s, u"2:U0001:-50"_s, u"3:E0112:11"_s, u"4:E0212:7"_s}));
}

TEST_F(AnalisiDatiTest, DivisionAverageAndSumToPreviousData)
{
    mese(u"02"_s, 3, 2023, {{21, 3, 2023, 40, u"E0001"}});
    p.raggruppamento = PerMese;
    p.utilizzo = UsaEntrate;
    // First run, on the active Cassa alone: March 2023 holds 100 and February 2024 holds 50.
    ASSERT_TRUE(EseguiAnalisi(p, g));
    p.sommaPrecedenti = true;
    p.raggruppamento = PerAnno;  // kept from the first run
    p.modoConti = 2;
    p.conti = {u"Cassa"_s, u"Banca"_s};
    // Only Banca is ticked, so this run adds its 40 of 21/03/2023 to March: 100 + 40 = 140.
    p.spuntati = {false, true};
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), (QStringList{u"1:03.23:140"_s, u"12:02.24:50"_s}));

    p = ParametriAnalisi{};
    p.d1 = 20;
    p.m1 = 3;
    p.y1 = 2023;
    p.d2 = 10;
    p.m2 = 2;
    p.y2 = 2024;
    p.raggruppamento = PerAnno;
    p.utilizzo = UsaEntrate;
    p.media = true;
    p.dividi = true;
    p.divisore = 10;
    // With modoConti 1 both listed accounts are read without ticks: 2023 has 100 and 40 over two
    // movements, averaged to 70 and divided by 10 to 7; 2024 has 50 over one movement, giving 5.
    p.modoConti = 1;
    p.conti = {u"Cassa"_s, u"Banca"_s};
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(posti(n), (QStringList{u"1:23:7"_s, u"2:24:5"_s}));
}

TEST_F(AnalisiDatiTest, DescriptionsReplaceCodesAndAccounts)
{
    // Replaces Cassa's code list so E0001 and U0001 have descriptions; U0002, left without one,
    // keeps its code as label.
    writeBytes(conti(QStringLiteral("CodCassa.cmv")), "E0001\r\nIncassi\r\nU0001\r\nSpese\r\n");
    p.usaCodici = false;
    p.raggruppamento = PerCodici;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), (QStringList{u"1:Incassi:150"_s, u"2:Spese:-30"_s, u"3:U0002:-20"_s}));
    // With descriptions on, the account's slot is labelled by its description instead of its
    // number.
    p.raggruppamento = PerConti;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(posti(n), QStringList{u"1:Cassa:100"_s});
}

TEST_F(AnalisiDatiTest, YearlyWindowKeepsOnlyItsDays)
{
    // Only 1 to 10 April of each year in the period is kept, which leaves the 5 April expense of
    // 30 alone.
    p.periodoAnnuale = true;
    p.giornoDal = 1;
    p.meseDal = 4;
    p.giornoAl = 10;
    p.meseAl = 4;
    p.raggruppamento = PerMese;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), QStringList{u"1:04.23:-30"_s});
}

TEST_F(AnalisiDatiTest, PeriodChecksStopTheRunBeforeAnythingChanges)
{
    p.raggruppamento = PerAnno;
    // A first run sets the table whose grouping a refused run must leave in place.
    ASSERT_TRUE(EseguiAnalisi(p, g));
    struct Caso {
        int y1, d2, y2;
        std::vector<int> risposte;
        QStringList testi;
        bool esegue;
    };
    // Each case ends its period in March: ending on the 19th, before the 20/03/2023 start, is an
    // error with no question; more than 30 years asks first and only Si goes on; 1923 is then
    // refused as a bad date, while 1924 is accepted.
    const std::vector<Caso> casi{
        {2023, 19, 2023, {}, {u"Errore: Intervallo errato"_s}, false},
        {1993,
         10,
         2024,
         {base::RispostaNo},
         {u"Confermi elaborazione superiore a 30 anni"_s},
         false},
        {1993,
         10,
         2024,
         {base::RispostaSi},
         {u"Confermi elaborazione superiore a 30 anni"_s},
         true},
        {1923,
         10,
         2024,
         {base::RispostaSi},
         {u"Confermi elaborazione superiore a 30 anni"_s, u"Errore: data errata"_s},
         false},
        {1924,
         10,
         2024,
         {base::RispostaSi},
         {u"Confermi elaborazione superiore a 30 anni"_s},
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.y1);
        m_rec.clear();
        m_rec.answers = c.risposte;
        // A refused run must not replace this grouping with the PerMese of q.
        const int prima = statoAnalisi().raggruppamento;
        ParametriAnalisi q = p;
        q.y1 = c.y1;
        q.m2 = 3;
        q.d2 = c.d2;
        q.y2 = c.y2;
        q.raggruppamento = PerMese;
        EXPECT_EQ(EseguiAnalisi(q, g), c.esegue);
        EXPECT_EQ(m_rec.texts(), c.testi);
        if (!c.esegue) {
            EXPECT_EQ(statoAnalisi().raggruppamento, prima);
        }
    }
}

// A period's slot is counted from the start of the run that began the table: a run adding to
// it from another start day would put its figures under other periods' labels. Months' totals,
// week days, codes and accounts are the same slots from any start.
TEST_F(AnalisiDatiTest, Issue109_SommaByPeriodFromAnotherStartLeavesTheTableAlone)
{
    struct Caso {
        int raggruppamento;
        bool somma;
    };
    // somma is true for the groupings whose slots do not depend on the start day; the others must
    // be refused.
    const std::vector<Caso> casi{
        {PerTotaliMese, true}, {PerGiorniSettimana, true}, {PerQuindicina, false},
        {PerMese, false},      {PerTrimestre, false},      {PerSemestre, false},
        {PerAnno, false},      {PerCodici, true},          {PerConti, true},
        {PerGiorno, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.raggruppamento);
        m_rec.clear();
        // The same error within seconds is shown once: each case is a new moment.
        base::statoMessaggi().UltimoErrore.clear();
        p.sommaPrecedenti = false;
        p.raggruppamento = c.raggruppamento;
        p.d1 = 20;
        // A fresh table starting on 20/03/2023.
        ASSERT_TRUE(EseguiAnalisi(p, g));
        int n = 0;
        const QStringList prima = posti(n);
        const QStringList righePrima = righe();
        const int movimenti = statoAnalisi().MovimentiAnalizzati;

        ParametriAnalisi q = p;
        q.sommaPrecedenti = true;
        // Starting one day earlier takes in the 7 of 19/03/2023 on E0001, so an accepted grouping
        // shows changed values.
        q.d1 = 19;
        EXPECT_EQ(EseguiAnalisi(q, g), c.somma);
        if (c.somma) {
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
            EXPECT_NE(posti(n), prima);
            continue;
        }
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Per sommare ai dati precedenti il periodo "
                                             u"deve iniziare il 20/03/2023, come la tabella"_s});
        EXPECT_EQ(posti(n), prima);
        EXPECT_EQ(righe(), righePrima);
        EXPECT_EQ(statoAnalisi().MovimentiAnalizzati, movimenti);

        // From the table's own start it adds as before, and the refusal changed nothing of it.
        m_rec.clear();
        q.d1 = 20;
        ASSERT_TRUE(EseguiAnalisi(q, g));
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
        QStringList doppi;
        for (const QString& posto : prima) {
            const qsizetype i = posto.lastIndexOf(u':');
            // Adding the same period again doubles each value: "1:03.23:100" becomes
            // "1:03.23:200".
            doppi << posto.left(i + 1) + QString::number(2 * posto.mid(i + 1).toDouble());
        }
        EXPECT_EQ(posti(n), doppi);
    }
}

TEST_F(AnalisiDatiTest, SlotOutsideTheTableIsReportedOnce)
{
    // Two movements in March 2028, far past the table's day slots; the run still succeeds and the
    // overflow is reported once.
    mese(u"01"_s, 3, 2028, {{1, 3, 2028, 1, u"E0001"}, {2, 3, 2028, 1, u"E0001"}});
    p.y2 = 2028;
    p.m2 = 3;
    p.raggruppamento = PerGiorno;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Dato fuori intervallo"_s});
}

TEST_F(AnalisiDatiTest, SingleSheetAccountKeepsEachMovementsOwnDate)
{
    // Single-sheet file of account 3 (Unica): each movement keeps its own date, so 19/03/2023 and
    // 11/02/2024 fall outside and 1 June lands in the fourth month's slot.
    schedaUnica(3, {{19, 3, 2023, 1, u"E0001"},
                    {20, 3, 2023, 2, u"E0001"},
                    {1, 6, 2023, 4, u"U0001"},
                    {10, 2, 2024, 8, u"E0001"},
                    {11, 2, 2024, 16, u"E0001"}});
    p.modoConti = 2;
    p.conti = {u"Cassa"_s, u"Unica"_s};
    p.spuntati = {false, true};
    p.raggruppamento = PerMese;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), (QStringList{u"1:03.23:2"_s, u"4:06.23:-4"_s, u"12:02.24:8"_s}));
    // Reading a ticked account leaves the active account as it was.
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
}

TEST_F(AnalisiDatiTest, MoreKeysThanSlotsAreReportedOnce)
{
    QByteArray b;
    // MaxSlotAnalisi + 2 distinct codes with one movement each: two more than the table holds.
    for (int i = 0; i < MaxSlotAnalisi + 2; ++i)
        b += cashbook::formatMovement(base::ChiaveData(1, 5, 2023), 1, QString(),
                                      u"U"_s + QString::number(i), i + 1);
    writeBytes(cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 5, 2023),
               b);
    p.raggruppamento = PerCodici;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Superata lista tabella analisi"_s});
    EXPECT_EQ(UltimoSlotAnalisi(), MaxSlotAnalisi);
    EXPECT_EQ(g.cell(0, MaxSlotAnalisi + 1), u"-   Totale"_s);
}

TEST_F(AnalisiDatiTest, AutomaticTitle)
{
    p.utilizzo = UsaEntrate;
    p.raggruppamento = PerMese;
    // Monthly totals leave the grouping name out of the title; averages append their note right
    // after the dates.
    EXPECT_EQ(TitoloAutomatico(p), u"Entrate x Mese dal 20/03/2023 al 10/02/2024"_s);
    p.raggruppamento = PerTotaliMese;
    p.media = true;
    EXPECT_EQ(TitoloAutomatico(p), u"Entrate dal 20/03/2023 al 10/02/2024(a valori medi)"_s);
}

TEST_F(AnalisiDatiTest, TickedAccountsIncludeTheActiveOne)
{
    mese(u"02"_s, 3, 2023, {{21, 3, 2023, 40, u"E0001"}});
    p.raggruppamento = PerConti;
    p.modoConti = 2;
    p.conti = {u"Cassa"_s, u"Banca"_s, u"Unica"_s};
    // Cassa is both active and ticked yet is read once, together with Banca; the unticked Unica is
    // not read at all.
    p.spuntati = {true, true, false};
    ASSERT_TRUE(EseguiAnalisi(p, g));
    int n = 0;
    EXPECT_EQ(posti(n), (QStringList{u"1:01:100"_s, u"2:02:40"_s}));
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

TEST_F(AnalisiDatiTest, RunOverTheListsAccountsGivesItsRowsAsValues)
{
    mese(u"02"_s, 3, 2023, {{21, 3, 2023, 40, u"E0001"}});
    cashbook::AttivaContoDaDescrizione(u"Unica"_s);
    p.raggruppamento = PerConti;
    p.modoConti = 2;
    p.usaCodici = false;
    // A description that matches no account and a repeated one are both dropped, leaving Cassa and
    // Banca.
    p.conti = {u"Cassa"_s, u"Banca"_s, u"Sparito"_s, u"Cassa"_s};
    p.spuntati = {true, true, true, true};
    const std::vector<cashbook::Conto> conti = contiAnalisi(p, cashbook::contoAttivo());
    ASSERT_EQ(conti.size(), 2u);
    const RisultatoAnalisi r = analisiDeiConti(p, conti);
    EXPECT_EQ(r.intestazione, u"Conti"_s);
    ASSERT_EQ(r.righe.size(), 2u);
    EXPECT_EQ(r.righe[0].etichetta, u"Cassa"_s);
    EXPECT_EQ(r.righe[0].valore, 100);
    // Four counted movements: the zero of 25/03/2023 lies within the period but is not counted.
    EXPECT_EQ(r.righe[0].conteggio, 4);
    EXPECT_EQ(r.righe[1].etichetta, u"Banca"_s);
    EXPECT_EQ(r.righe[1].valore, 40);
    EXPECT_EQ(r.totale, 140);
    // Reading the listed accounts leaves the active one unchanged.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Unica"_s);

    // "attivo" reads the active account alone.
    p.modoConti = 0;
    const std::vector<cashbook::Conto> attivo = contiAnalisi(p, cashbook::contoAttivo());
    ASSERT_EQ(attivo.size(), 1u);
    EXPECT_TRUE(attivo[0].schedaUnica);
}

TEST_F(AnalisiDatiTest, ResultGridRowsMarksAndHeadings)
{
    // A fresh grid has only its heading and no data rows, so it counts as empty.
    report::GrigliaTesti vuota{5, 30, 1, 0};
    IntestaGrigliaAnalisi(vuota);
    EXPECT_EQ(vuota.rowTexts(0),
              (QStringList{QString(), u"Valore"_s, u"%"_s, u"Grafico"_s, u"N."_s}));
    EXPECT_EQ(RigheDatiAnalisi(vuota), 0);
    EXPECT_TRUE(GrigliaAnalisiVuota(vuota));

    p.raggruppamento = PerAnno;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    EXPECT_EQ(RigheDatiAnalisi(g), 2);
    EXPECT_FALSE(GrigliaAnalisiVuota(g));
    struct Caso {
        int riga;
        QString prima;
        QString dopo;
    };
    // Data rows toggle between Si and No; the total row, the heading and a row past the end stay
    // unchanged.
    const std::vector<Caso> casi{
        {1, u"Si"_s, u"No"_s},           {1, u"No"_s, u"Si"_s},
        {3, QString(), QString()},  // the total row
        {0, u"Grafico"_s, u"Grafico"_s}, {g.rowCount(), QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        EXPECT_EQ(g.cell(3, c.riga), c.prima);
        CambiaGraficoRiga(g, c.riga);
        EXPECT_EQ(g.cell(3, c.riga), c.dopo);
    }
}

TEST_F(AnalisiDatiTest, ChartFileCutsCodeLabelsOnlyWhenAsked)
{
    p.raggruppamento = PerCodici;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    const QString file = m_dir.filePath(u"DGrafico.Tmp"_s);
    struct Caso {
        int usoGrafici;
        bool multi;
        QByteArray etichette;
    };
    // usoGrafici 2 cuts code labels to their first three characters and 1 keeps them whole,
    // whether multi is set or not.
    const std::vector<Caso> casi{
        {2, false, "E00|U00|U00"},
        {1, false, "E0001|U0001|U0002"},
        {2, true, "E00|U00|U00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.usoGrafici);
        const EsitoGraficoAnalisi esito =
            ScriviGraficoAnalisi(g, file, u"T"_s, {}, c.multi, c.usoGrafici, 3);
        EXPECT_TRUE(esito.ok);
        EXPECT_EQ(esito.puntiSerie, 0);  // codes make no series of fixed length
        const QList<QByteArray> righe = readBytes(file).split('\n');
        ASSERT_GE(righe.size(), 7);
        EXPECT_EQ(righe[0], "T\r");
        EXPECT_EQ(righe[1].chopped(1) + '|' + righe[3].chopped(1) + '|' + righe[5].chopped(1),
                  c.etichette);
    }

    p.raggruppamento = PerMese;
    ASSERT_TRUE(EseguiAnalisi(p, g));
    // Months form a series of 12 points, but only when multi is set.
    EXPECT_EQ(ScriviGraficoAnalisi(g, file, u"T"_s, {}, true, 2, 3).puntiSerie, 12);
    EXPECT_EQ(ScriviGraficoAnalisi(g, file, u"T"_s, {}, false, 2, 3).puntiSerie, 0);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

}  // namespace

namespace {

/// Cassa and Banca in the first quarter of 2026, with movements of a blank code.
class AnalisiSommeTest : public AnalisiDatiTest {
protected:
    void SetUp() override
    {
        AnalisiDatiTest::SetUp();
        // Cassa in 2026: January 100 - 30 - 7 = 63, February 50 - 4 + 9 = 55 (the zero U0003 adds
        // nothing), March -130. Movements with a blank code count as expenses in the balance.
        mese(u"01"_s, 1, 2026,
             {{3, 1, 2026, 100, u"E0001"}, {4, 1, 2026, 30, u"U0001"}, {5, 1, 2026, 7, u""}});
        mese(u"01"_s, 2, 2026,
             {{3, 2, 2026, 50, u"E0002"},
              {4, 2, 2026, 4, u""},
              {5, 2, 2026, 0, u"U0003"},
              {6, 2, 2026, 9, u"E0003"}});
        mese(u"01"_s, 3, 2026, {{3, 3, 2026, 130, u"U0002"}});
        // Banca: 1000 in January and -200 in March, with nothing in February.
        mese(u"02"_s, 1, 2026, {{3, 1, 2026, 1000, u"E0001"}});
        mese(u"02"_s, 3, 2026, {{3, 3, 2026, 200, u"U0001"}});
        parametri();
    }

    /// The first quarter of 2026, by "Saldo ", codes as labels.
    void parametri()
    {
        p = {};
        p.d1 = 1;
        p.m1 = 1;
        p.y1 = 2026;
        p.d2 = 31;
        p.m2 = 3;
        p.y2 = 2026;
        p.anno4Cifre = true;
        p.usaCodici = true;
        p.utilizzo = UsaSaldo;
        p.conti = {u"Cassa"_s, u"Banca"_s};
    }

    /// A run on Cassa (true) or Banca (false) alone, through the list's ticks.
    bool esegui(bool cassa)
    {
        p.modoConti = 2;
        // Exactly one of the two listed accounts is ticked.
        p.spuntati = {cassa, !cassa};
        return EseguiAnalisi(p, g);
    }

    /// The rows up to the total row as "label|value".
    QStringList valori() const
    {
        QStringList r;
        for (int i = 1; i < g.rowCount(); ++i) {
            r << g.cell(0, i) + u'|' + g.cell(1, i);
            if (g.cell(0, i) == u"-   Totale"_s)
                break;
        }
        return r;
    }
};

}  // namespace

// Under "Codici" the first blank-code movement took an empty slot without a label; the next new
// code took that slot over, and every later blank-code amount went into that code's row.
TEST_F(AnalisiSommeTest, Issue109_ABlankCodeHasARowOfItsOwn)
{
    struct Caso {
        const char* come;
        bool filtro;
        QStringList righe;
    };
    // The blank code gathers 7 + 4 = 11 as an expense in a row of its own, third in first-seen
    // order; under the E filter with diversi it passes as a code other than E.
    const std::vector<Caso> casi{
        {"every code",
         false,
         {u"E0001|100,00"_s, u"U0001|-30,00"_s, u"|-11,00"_s, u"E0002|50,00"_s, u"E0003|9,00"_s,
          u"U0002|-130,00"_s, u"-   Totale|-12,00"_s}},
        {"codes other than E",
         true,
         {u"U0001|-30,00"_s, u"|-11,00"_s, u"U0002|-130,00"_s, u"-   Totale|-171,00"_s}},
    };
    p.raggruppamento = PerCodici;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        p.filtro = c.filtro;
        p.codice = u"E"_s;
        p.diversi = true;
        ASSERT_TRUE(esegui(true));
        EXPECT_EQ(valori(), c.righe);
        // The blank code's row is charted like any other.
        EXPECT_EQ(g.cell(3, c.filtro ? 2 : 3), u"Si"_s);
        // A second run over the same table finds the blank code's row again.
        p.sommaPrecedenti = true;
        ASSERT_TRUE(esegui(true));
        EXPECT_EQ(RigheDatiAnalisi(g), int(c.righe.size()) - 1);
        // The blank-code row doubles to -22, so the second run found it again instead of starting
        // another row.
        EXPECT_EQ(g.cell(1, c.filtro ? 2 : 3), u"-22,00"_s);
        p.sommaPrecedenti = false;
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

// "Somma ai dati precedenti" added the new amounts to the values the previous run had shown:
// divided, averaged, carried forward, described, with empty rows dropped. The sums are kept
// apart, and what is shown is made from them again.
TEST_F(AnalisiSommeTest, Issue109_SommaAiDatiPrecedentiAddsToTheSumsNotToTheValuesShown)
{
    struct Caso {
        const char* come;
        int raggruppamento;
        int utilizzo;
        bool primaCassa;  ///< the first run on Cassa, else on Banca
        bool poiCassa;    ///< the run with "Somma" on Cassa, else on Banca
        std::function<void(ParametriAnalisi&)> opzioni;
        QStringList prima;
        QStringList dopo;
    };
    const auto nessuna = [](ParametriAnalisi&) {};
    // Running balance with Banca added: 63 + 1000 = 1063, then + 55 = 1118, then - 330 = 788.
    // Averages use each month's counted movements: January 63 over 3 is 21, and after Banca it
    // becomes 1063 over 4 = 265,75; March -330 over 2 = -165; the total adds the shown rows,
    // 265,75 + 18,33 - 165 = 119,08.
    const std::vector<Caso> casi{
        {"running balance",
         PerMese,
         UsaSaldoTot,
         true,
         false,
         nessuna,
         {u"Gen.2026|63,00"_s, u"Feb.2026|118,00"_s, u"Mar.2026|-12,00"_s, u"-   Totale|-12,00"_s},
         {u"Gen.2026|1 063,00"_s, u"Feb.2026|1 118,00"_s, u"Mar.2026|788,00"_s,
          u"-   Totale|788,00"_s}},
        {"divided",
         PerMese,
         UsaSaldo,
         true,
         true,
         [](ParametriAnalisi& q) {
             // Divided: January 63 / 10 = 6,30 and the total -12 / 10 = -1,20; a second Cassa run
             // doubles the sums, and with them every shown value.
             q.dividi = true;
             q.divisore = 10;
         },
         {u"Gen.2026|6,30"_s, u"Feb.2026|5,50"_s, u"Mar.2026|-13,00"_s, u"-   Totale|-1,20"_s},
         {u"Gen.2026|12,60"_s, u"Feb.2026|11,00"_s, u"Mar.2026|-26,00"_s, u"-   Totale|-2,40"_s}},
        {"averages",
         PerMese,
         UsaSaldo,
         true,
         false,
         [](ParametriAnalisi& q) { q.media = true; },
         {u"Gen.2026|21,00"_s, u"Feb.2026|18,33"_s, u"Mar.2026|-130,00"_s, u"-   Totale|-90,67"_s},
         {u"Gen.2026|265,75"_s, u"Feb.2026|18,33"_s, u"Mar.2026|-165,00"_s,
          u"-   Totale|119,08"_s}},
        {"empty rows dropped",
         PerMese,
         UsaSaldo,
         false,
         true,
         [](ParametriAnalisi& q) { q.togliVuote = true; },
         {u"Gen.2026|1 000,00"_s, u"Mar.2026|-200,00"_s, u"-   Totale|800,00"_s},
         {u"Gen.2026|1 063,00"_s, u"Feb.2026|55,00"_s, u"Mar.2026|-330,00"_s,
          u"-   Totale|788,00"_s}},
        {"descriptions",
         PerCodici,
         UsaSaldo,
         true,
         true,
         [](ParametriAnalisi& q) { q.usaCodici = false; },
         {u"E0001|100,00"_s, u"Spese|-30,00"_s, u"|-11,00"_s, u"E0002|50,00"_s, u"E0003|9,00"_s,
          u"Affitto|-130,00"_s, u"-   Totale|-12,00"_s},
         {u"E0001|200,00"_s, u"Spese|-60,00"_s, u"|-22,00"_s, u"E0002|100,00"_s, u"E0003|18,00"_s,
          u"Affitto|-260,00"_s, u"-   Totale|-24,00"_s}},
        {"descriptions of the first account's codes",
         PerCodici,
         UsaSaldo,
         true,
         false,
         [](ParametriAnalisi& q) { q.usaCodici = false; },
         {u"E0001|100,00"_s, u"Spese|-30,00"_s, u"|-11,00"_s, u"E0002|50,00"_s, u"E0003|9,00"_s,
          u"Affitto|-130,00"_s, u"-   Totale|-12,00"_s},
         {u"E0001|1 100,00"_s, u"Spese|-230,00"_s, u"|-11,00"_s, u"E0002|50,00"_s, u"E0003|9,00"_s,
          u"Affitto|-130,00"_s, u"-   Totale|788,00"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        parametri();
        p.raggruppamento = c.raggruppamento;
        p.utilizzo = c.utilizzo;
        c.opzioni(p);
        // With empty rows dropped, Banca's first run shows no February, yet after Cassa adds its
        // 55 the row returns, because rows are rebuilt from the kept sums.
        ASSERT_TRUE(esegui(c.primaCassa));
        EXPECT_EQ(valori(), c.prima);
        p.sommaPrecedenti = true;
        // The grouping ticked now is not the table's: the run adds under the table's.
        p.raggruppamento = c.raggruppamento == PerMese ? PerCodici : PerMese;
        // With descriptions, Banca's -200 on U0001 joins Cassa's -30 under Cassa's description
        // Spese: -230.
        ASSERT_TRUE(esegui(c.poiCassa));
        EXPECT_EQ(valori(), c.dopo);
        // The heading still names the table's grouping, not the one ticked for this run.
        EXPECT_EQ(g.cell(0, 0), NomeRaggruppamento(c.raggruppamento));
    }
}

// With "Somma" ticked the automatic title named the grouping ticked, not the one of the table
// the run adds to.
TEST_F(AnalisiSommeTest, Issue109_WithSommaTheTitleNamesTheGroupingOfTheTable)
{
    p.utilizzo = UsaEntrate;
    p.sommaPrecedenti = true;
    p.raggruppamento = PerCodici;
    // Nothing to add to yet: the run is a first one, under the grouping ticked.
    EXPECT_EQ(TitoloAutomatico(p), u"Entrate x Codici dal 01/01/2026 al 31/03/2026"_s);
    ASSERT_TRUE(esegui(true));
    EXPECT_EQ(g.cell(0, 0), u"Codici"_s);
    p.raggruppamento = PerMese;
    // Once a table exists, the title names its grouping, Codici, although Mese is ticked.
    EXPECT_EQ(TitoloAutomatico(p), u"Entrate x Codici dal 01/01/2026 al 31/03/2026"_s);
    ASSERT_TRUE(esegui(false));
    EXPECT_EQ(g.cell(0, 0), u"Codici"_s);
    // Income only: Banca's 1000 adds to Cassa's 100 on E0001, for a total of 1100 + 50 + 9 = 1159.
    EXPECT_EQ(valori(), (QStringList{u"E0001|1 100,00"_s, u"E0002|50,00"_s, u"E0003|9,00"_s,
                                     u"-   Totale|1 159,00"_s}));
    p.sommaPrecedenti = false;
    // With somma off, the ticked grouping is back in the title.
    EXPECT_EQ(TitoloAutomatico(p), u"Entrate x Mese dal 01/01/2026 al 31/03/2026"_s);
}
