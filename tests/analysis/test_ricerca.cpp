/*
 * Checks the search of registrations. EseguiRicerca reads the month files of a period for the main
 * account and any further accounts, keeps the rows that pass the filter built from
 * ParametriRicerca, and writes them into a text grid. The grid gets a running balance, then a
 * Totale row and a Saldo row, plus labels for the count and the mean balance. ricercaNeiConti
 * returns the same rows as values, and the grid helpers add, delete and copy rows and size the
 * columns. The fixture writes month files for accounts 01 and 02, sets the working date to
 * 1/1/2025 and searches all of 2024 on Cassa; many tests rewrite those files or the period before
 * searching. Results read with several threads are compared with the one-thread result.
 */
#include "analisi_fixture.h"
#include "analysis/ricerca.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "platform/cp1252.h"
#include "report/griglia.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class RicercaTest : public analisitest::AnalisiTest {
protected:
    // As the expected results show, each row's progressive is its place in its mese call, so
    // March's rows sorted by day read 1, 3, 2, 4, 5. E codes count as income and the others as
    // outgoings.
    void SetUp() override
    {
        AnalisiTest::SetUp();
        mese(u"01"_s, 3, 2024,
             {{1, 3, 2024, 100, u"E0011", u"Vendita negozio"},
              {11, 3, 2024, 50, u"U0002", u"Affitto marzo"},
              {5, 3, 2024, 10, u"X0001", u"nota x"},
              {20, 3, 2024, 200, u"E0012", u"Fattura F.1 di marzo"},
              {25, 3, 2024, 5, u"Z0009", u"codice ignoto"}});
        mese(u"01"_s, 4, 2024,
             {{2, 4, 2024, 30, u"U0001", u"Spese varie"},
              {6, 4, 2024, 3.5, u"E0012", u"Caff\u00e8 bar"}});
        // Account 02, which shows up as Banca in the further-account tests, has one March row of
        // 1000.
        mese(u"02"_s, 3, 2024, {{3, 3, 2024, 1000, u"E0011", u"Bonifico"}});
        // A working date of 1/1/2025 puts all of 2024 before it, so the default period is whole.
        base::statoDate().AnnoLavoro = 2025;
        base::statoDate().MeseLavoro = 1;
        base::statoDate().GiornoLavoro = 1;
        p.d1 = 1;
        p.m1 = 1;
        p.y1 = 2024;
        p.d2 = 31;
        p.m2 = 12;
        p.y2 = 2024;
        p.contoPrincipale = u"Cassa"_s;
        p.conti = {u"Banca"_s, u"Cassa"_s, u"Unica"_s};
        // No further account is ticked, so only the main account is searched unless a test changes
        // this.
        p.spuntati = {false, false, false};
    }

    /// The result rows as code/progressive.
    QStringList trovati()
    {
        EXPECT_TRUE(EseguiRicerca(p, g, n, e));
        QStringList r;
        // Rows 1 to n hold the results, and n is the count EseguiRicerca set.
        for (int i = 1; i <= n; ++i)
            r << g.cell(ColCodice, i) + u'/' + g.cell(ColProgressivo, i);
        return r;
    }

    ParametriRicerca p;
    // The second argument is the starting row count: 30 rows here, growing as results need more.
    report::GrigliaTesti g{ColonneRicerca, 30, 1, 0};
    int n = 0;
    EtichetteRicerca e;
};

TEST_F(RicercaTest, EachCriterionWithAndWithoutDiversi)
{
    struct Caso {
        const char* nome;
        std::function<void(ParametriRicerca&)> imposta;
        QStringList normale;
        QStringList diversi;
    };
    // Every Cassa row of 2024 in date order, written as code/progressive.
    const QStringList tutti{u"E0011/1"_s, u"X0001/3"_s, u"U0002/2"_s, u"E0012/4"_s,
                            u"Z0009/5"_s, u"U0001/1"_s, u"E0012/2"_s};
    // Gives the rows of tutti not in via, keeping their order, which is what diversi should return
    // for a single criterion.
    const auto tranne = [&tutti](const QStringList& via) {
        QStringList r;
        for (const QString& s : tutti)
            if (!via.contains(s))
                r << s;
        return r;
    };
    const std::vector<Caso> casi = {
        {"none", [](ParametriRicerca&) {}, tutti, tutti},
        {"code",
         [](ParametriRicerca& q) {
             q.codice = true;
             // A lower-case e finds the codes that hold an E.
             q.testoCodice = u"e"_s;
         },
         {u"E0011/1"_s, u"E0012/4"_s, u"E0012/2"_s},
         tranne({u"E0011/1"_s, u"E0012/4"_s, u"E0012/2"_s})},
        {"code wildcard",
         [](ParametriRicerca& q) {
             q.codice = true;
             // Each asterisk stands for any one character, so the pattern takes codes with 0
             // second and 1 last: E0011, X0001 and U0001, but not E0012 or Z0009.
             q.testoCodice = u"*0**1"_s;
         },
         {u"E0011/1"_s, u"X0001/3"_s, u"U0001/1"_s},
         tranne({u"E0011/1"_s, u"X0001/3"_s, u"U0001/1"_s})},
        {"code description",
         [](ParametriRicerca& q) {
             q.descrizione = true;
             q.testoDescrizione = u" affi "_s;
         },
         {u"U0002/2"_s},
         tranne({u"U0002/2"_s})},
        {"annotation",
         [](ParametriRicerca& q) {
             q.annotazione = true;
             q.testoAnnotazione = u"marzo"_s;
         },
         {u"U0002/2"_s, u"E0012/4"_s},
         tranne({u"U0002/2"_s, u"E0012/4"_s})},
        {"annotation with an accented letter",
         [](ParametriRicerca& q) {
             q.annotazione = true;
             q.testoAnnotazione = u"caff\u00e8"_s;
         },
         {u"E0012/2"_s},
         tranne({u"E0012/2"_s})},
        {"progressive number",
         [](ParametriRicerca& q) {
             q.numero = true;
             // The number criterion compares the progressive, so only March's fourth row matches.
             q.testoNumero = u"4"_s;
         },
         {u"E0012/4"_s},
         tranne({u"E0012/4"_s})},
        {"code and annotation",
         [](ParametriRicerca& q) {
             // With diversi a row passes only when it fails every ticked criterion. Code U with
             // annotation spese finds U0001 alone, yet diversi also drops U0002, which matches the
             // code criterion on its own.
             q.codice = true;
             q.testoCodice = u"U"_s;
             q.annotazione = true;
             q.testoAnnotazione = u"spese"_s;
         },
         {u"U0001/1"_s},
         tranne({u"U0001/1"_s, u"U0002/2"_s})},
        {"unticked criterion is ignored",
         [](ParametriRicerca& q) { q.testoAnnotazione = u"marzo"_s; }, tutti, tutti},
    };
    for (const Caso& c : casi) {
        for (const bool diversi : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (diversi ? " diversi" : ""));
            // Each case starts from the fixture's state: the parameters are emptied and SetUp runs
            // again, rewriting the files and the period.
            p = {};
            SetUp();
            c.imposta(p);
            p.diversi = diversi;
            EXPECT_EQ(trovati(), diversi ? c.diversi : c.normale);
        }
    }
}

TEST_F(RicercaTest, FilterOnDecodedTextsAgreesWithTheSearch)
{
    FiltroRicerca f;
    f.annotazione = true;
    f.fraseAnnotazione = u"CAFF\u00c8"_s;
    // The phrase given in upper case still finds the lower-case accented annotation; diversi turns
    // the same match into a refusal.
    EXPECT_TRUE(MovimentoInFiltro(f, u"E0012"_s, QString(), u"Caff\u00e8 bar"_s, 2));
    f.diversi = true;
    EXPECT_FALSE(MovimentoInFiltro(f, u"E0012"_s, QString(), u"Caff\u00e8 bar"_s, 2));
    f = {};
    f.descrizione = true;
    f.frase = u"X"_s;
    // With an empty description passed, a description phrase finds nothing.
    EXPECT_FALSE(MovimentoInFiltro(f, u"Z0009"_s, QString(), QString(), 1));
}

TEST_F(RicercaTest, RunningBalanceTotalsAndLabels)
{
    EXPECT_EQ(trovati().size(), 7);
    // The first row's texts in column order: date, code, annotation, income, empty outgoing,
    // balance, progressive, order, account and an empty last column.
    EXPECT_EQ(g.rowTexts(1),
              (QStringList{u"01/03/2024"_s, u"E0011"_s, u"Vendita negozio"_s, u"100,00"_s,
                           QString(), u"100,00"_s, u"1"_s, u"1"_s, u"Cassa"_s, QString()}));
    QStringList saldi;
    for (int r = 1; r <= n; ++r)
        saldi << g.cell(ColSaldo, r);
    // Running balance: +100, −10, −50, +200 and −5 in March, then −30 and +3.5 in April, ending at
    // 208.50. The Totale row adds income 100 + 200 + 3.5 = 303.50 and outgoings 10 + 50 + 5 + 30 =
    // 95.00, and the Saldo row shows their difference.
    EXPECT_EQ(saldi, (QStringList{u"100,00"_s, u"90,00"_s, u"40,00"_s, u"240,00"_s, u"235,00"_s,
                                  u"205,00"_s, u"208,50"_s}));
    EXPECT_EQ(g.cell(ColAnnotazione, 8), u"Totale"_s);
    EXPECT_EQ(g.cell(ColEntrate, 8), u"303,50"_s);
    EXPECT_EQ(g.cell(ColUscite, 8), u"95,00"_s);
    EXPECT_EQ(g.cell(ColAnnotazione, 9), u"Saldo"_s);
    EXPECT_EQ(g.cell(ColEntrate, 9), u"208,50"_s);
    EXPECT_EQ(e.trovate, u"Trovate 7 reg."_s);
    EXPECT_TRUE(e.media.startsWith(u"Saldo medio "_s));
    // The search leaves the global code list empty.
    EXPECT_TRUE(cashbook::statoCodici().ListaCodici.empty());
}

TEST_F(RicercaTest, HiddenCommentRowsStayInTheBalanceButNotInTheTotals)
{
    // With commentiX off the X0001 row is not listed, but its 10 is still taken from the balance
    // (40 at U0002, as before), and the order column still counts it, so U0002 shows order 3. The
    // totals leave it out: outgoings are 85 and Saldo is 303.50 − 85 = 218.50, not the last
    // running balance of 208.50.
    p.commentiX = false;
    EXPECT_EQ(trovati(), (QStringList{u"E0011/1"_s, u"U0002/2"_s, u"E0012/4"_s, u"Z0009/5"_s,
                                      u"U0001/1"_s, u"E0012/2"_s}));
    EXPECT_EQ(g.cell(ColSaldo, 2), u"40,00"_s);
    EXPECT_EQ(g.cell(ColOrdine, 2), u"3"_s);
    EXPECT_EQ(g.cell(ColUscite, 7), u"85,00"_s);
    EXPECT_EQ(g.cell(ColEntrate, 8), u"218,50"_s);
}

TEST_F(RicercaTest, FurtherAccountsFollowWithTheBalanceRunningOn)
{
    p.d1 = 1;
    p.m1 = 3;
    p.d2 = 31;
    p.m2 = 3;
    p.altriConti = true;
    // Only Banca and Cassa are ticked, and Cassa, the main account, is not searched twice: Banca's
    // Bonifico follows Cassa's March rows and lifts the running balance from 235 to 1235.
    p.spuntati = {true, true, false};
    EXPECT_EQ(trovati(), (QStringList{u"E0011/1"_s, u"X0001/3"_s, u"U0002/2"_s, u"E0012/4"_s,
                                      u"Z0009/5"_s, u"E0011/1"_s}));
    EXPECT_EQ(g.cell(ColConto, 6), u"Banca"_s);
    EXPECT_EQ(g.cell(ColSaldo, 6), base::FormattaNumero(12, true, 1235));
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
}

TEST_F(RicercaTest, SearchOfTwoAccountsAsValuesLeavesTheActiveAccount)
{
    cashbook::AttivaContoDaDescrizione(u"Unica"_s);
    // Accounts passed as values are searched in vector order, and each row's conto is its index in
    // that vector.
    const std::vector<cashbook::Conto> conti{cashbook::contoDaDescrizione(u"Cassa"_s),
                                             cashbook::contoDaDescrizione(u"Banca"_s)};
    p.d1 = 1;
    p.m1 = 3;
    p.d2 = 31;
    p.m2 = 3;
    const RisultatoRicerca r = ricercaNeiConti(conti, p, FiltroDaParametri(p), 1);
    struct Attesa {
        int giorno;
        QString codice;
        QString annotazione;
        double importo;
        bool entrata;
        int conto;
        double saldo;
    };
    const std::vector<Attesa> attese{
        {1, u"E0011"_s, u"Vendita negozio"_s, 100, true, 0, 100},
        {5, u"X0001"_s, u"nota x"_s, 10, false, 0, 90},
        {11, u"U0002"_s, u"Affitto marzo"_s, 50, false, 0, 40},
        {20, u"E0012"_s, u"Fattura F.1 di marzo"_s, 200, true, 0, 240},
        {25, u"Z0009"_s, u"codice ignoto"_s, 5, false, 0, 235},
        {3, u"E0011"_s, u"Bonifico"_s, 1000, true, 1, 1235},
    };
    ASSERT_EQ(r.righe.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        const RigaTrovata& t = r.righe[i];
        EXPECT_EQ(t.giorno, attese[i].giorno);
        EXPECT_EQ(t.mese, 3);
        EXPECT_EQ(t.anno, 2024);
        EXPECT_EQ(t.codice, attese[i].codice);
        EXPECT_EQ(t.annotazione, attese[i].annotazione);
        EXPECT_EQ(t.importo, attese[i].importo);
        EXPECT_EQ(t.entrata, attese[i].entrata);
        EXPECT_EQ(t.conto, attese[i].conto);
        EXPECT_EQ(t.saldo, attese[i].saldo);
    }
    // The X0001 row keeps its own progressive 3 although it is the second row found.
    EXPECT_EQ(r.righe[1].progressivo, 3);
    // Searching by values neither activates Cassa nor changes the active Unica.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Unica"_s);
    EXPECT_TRUE(cashbook::statoCodici().ListaCodici.empty());
}

TEST_F(RicercaTest, AFurtherAccountNamedTwiceIsSearchedOnce)
{
    p.altriConti = true;
    p.tuttiConti = true;
    // The list holds Banca twice and a name that matches no account; Cassa's 7 rows plus Banca's
    // one March row give 8.
    p.conti = {u"Banca"_s, u"Banca"_s, u"Sparito"_s};
    const QStringList r = trovati();
    EXPECT_EQ(r.count(u"E0011/1"_s), 2);  // Cassa's and Banca's
    EXPECT_EQ(n, 8);
}

TEST_F(RicercaTest, ColumnWidthsShareTheView)
{
    struct Caso {
        int larghezza;
        bool numProgr;
        std::array<int, ColonneRicerca> attese;
    };
    // At 1000 the first eight columns take 10, 6, 47, 10, 10, 11, 6 and 6 percent. Showing the
    // progressive widens its column from 60 to 90, and the annotation column gives up those 30.
    // The same shares hold at 100, 300 and 2000, while the ninth column stays at 300 except at
    // 2000 and the tenth is always 3.
    const std::vector<Caso> casi{
        {1000, false, {100, 60, 470, 100, 100, 110, 60, 60, 300, 3}},
        {1000, true, {100, 60, 440, 100, 100, 110, 90, 60, 300, 3}},
        {2000, false, {200, 120, 940, 200, 200, 220, 120, 120, 470, 3}},
        {300, true, {30, 18, 132, 30, 30, 33, 27, 18, 300, 3}},
        {100, false, {10, 6, 60, 10, 10, 11, 6, 6, 300, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.larghezza);
        EXPECT_EQ(LarghezzeColonneRicerca(c.larghezza, c.numProgr), c.attese);
    }
}

TEST_F(RicercaTest, AYearProposesItsWholePeriodOrUpToTheWorkingDate)
{
    // A year before the working year proposes the whole year.
    EXPECT_EQ(PeriodoDaAnnoRicerca(2024), std::make_pair(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    base::statoDate().MeseLavoro = 6;
    base::statoDate().GiornoLavoro = 15;
    // The working year, here 2025, stops at the working date of 15/6. Years outside 1900 to 2400,
    // 0 included, propose nothing.
    EXPECT_EQ(PeriodoDaAnnoRicerca(2025), std::make_pair(QDate(2025, 1, 1), QDate(2025, 6, 15)));
    for (int anno : {1899, 2401, 0})
        EXPECT_FALSE(PeriodoDaAnnoRicerca(anno).has_value()) << anno;
    EXPECT_TRUE(PeriodoDaAnnoRicerca(1900).has_value());
    EXPECT_TRUE(PeriodoDaAnnoRicerca(2400).has_value());
}

TEST_F(RicercaTest, RowDatesAreWrittenAndReadBackAsTheDateRoutinesDo)
{
    struct Impostazione {
        const char* nome;
        bool annoDueCifre;
        bool giornoPrima;
    };
    const std::vector<Impostazione> impostazioni{
        {"usual", false, true}, {"two-digit years", true, false}, {"month first", false, false}};
    for (const Impostazione& i : impostazioni) {
        SCOPED_TRACE(i.nome);
        // Both settings are global and are changed for each case.
        base::impostazioni().AnnoDueCifreOk = i.annoDueCifre;
        base::statoDate().DataGiornoPrimaOk = i.giornoPrima;
        std::vector<std::array<int, 3>> date;
        // Every day from 1/12/1999 to 1/3/2025 is checked, then 29 February of several years, leap
        // or not, and impossible dates such as 31/2, day 0 or month 13. Bad input must come out
        // exactly as the date routines give it.
        for (QDate d(1999, 12, 1); d <= QDate(2025, 3, 1); d = d.addDays(1))
            date.push_back({d.day(), d.month(), d.year()});
        for (int anno : {999, 1000, 2000, 2100, 2899, 2900, 9999})
            date.push_back({29, 2, anno});
        for (const auto& [g, m, a] : std::vector<std::array<int, 3>>{
                 {31, 2, 2024}, {0, 3, 2024}, {1, 0, 2024}, {1, 13, 2024}, {31, 4, 2024}})
            date.push_back({g, m, a});
        for (const auto& [g, m, a] : date) {
            const DataRiga d = dataRigaRicerca(g, m, a);
            const QString attesa = base::DataInTesto(g, m, a);
            ASSERT_EQ(d.testo, attesa) << g << '/' << m << '/' << a;
            ASSERT_EQ(d.chiave, base::TestoDataInChiave(attesa)) << g << '/' << m << '/' << a;
        }
    }
}

TEST_F(RicercaTest, AMonthFileRowTakesTheDayOfItsKeyWhateverItsMonth)
{
    // A bare day, a key of another month and one of the file's own, in the March file.
    QByteArray b;
    // Four rows in the March file with progressives 1 to 4: a bare day 7, a key of 12 April 2023,
    // and two March keys.
    b += cashbook::formatMovement(7, 1, u"giorno"_s, u"E0011"_s, 1);
    b += cashbook::formatMovement(base::ChiaveData(12, 4, 2023), 2, u"aprile"_s, u"E0011"_s, 2);
    b += cashbook::formatMovement(base::ChiaveData(20, 3, 2024), 4, u"marzo"_s, u"E0011"_s, 3);
    b += cashbook::formatMovement(base::ChiaveData(25, 3, 2024), 8, u"fuori"_s, u"E0011"_s, 4);
    writeBytes(cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 3, 2024),
               b);
    // The window of 5 to 24 March keeps the first three rows, whose days 7, 12 and 20 fall inside
    // it, and drops the 25th. The April 2023 key is shown with its own day on the file's month and
    // year.
    p.d1 = 5;
    p.m1 = 3;
    p.d2 = 24;
    p.m2 = 3;
    // Rows go by key: the bare day, the other month's, the file's own.
    EXPECT_EQ(trovati(), (QStringList{u"E0011/1"_s, u"E0011/2"_s, u"E0011/3"_s}));
    EXPECT_EQ(g.cell(ColData, 1), u"07/03/2024"_s);
    EXPECT_EQ(g.cell(ColData, 2), u"12/03/2024"_s);
    EXPECT_EQ(g.cell(ColData, 3), u"20/03/2024"_s);
}

TEST_F(RicercaTest, NothingFound)
{
    p.annotazione = true;
    p.testoAnnotazione = u"nessuno"_s;
    EXPECT_TRUE(trovati().isEmpty());
    // With nothing found the count in the label is left blank, the mean balance label stays empty,
    // and no Totale or Saldo row is written.
    EXPECT_EQ(e.trovate, u"Trovate  reg."_s);
    EXPECT_TRUE(e.media.isEmpty());
    EXPECT_TRUE(g.cell(ColAnnotazione, 1).isEmpty());
    EXPECT_TRUE(g.cell(ColAnnotazione, 2).isEmpty());
}

TEST_F(RicercaTest, PeriodChecks)
{
    p.y1 = 2010;
    // A start in 2010 makes a period of over ten years, so a confirmation is asked. The queued
    // answer 2 declines it, as the false result shows.
    m_rec.answers = {2};
    EXPECT_FALSE(ControllaPeriodoRicerca(p));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Confermi elaborazione superiore a 10 anni"_s});
    m_rec.clear();
    // A start year after the end year is an error, with no question asked.
    p.y1 = 2025;
    EXPECT_FALSE(ControllaPeriodoRicerca(p));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Intervallo errato"_s});
    p.y1 = 2024;
    // The title gives the period as dd/mm/yyyy and names the main account.
    EXPECT_EQ(TitoloRicerca(p), u"Ricerca dal 01/01/2024 al 31/12/2024 sul conto Cassa"_s);
}

TEST_F(RicercaTest, GridGrowsSoTwoRowsFollowTheResult)
{
    // With five rows, two results leave rows 3 and 4 free after them. A third result would leave
    // only one free row, so the grid grows, to 53 rows here.
    report::GrigliaTesti piccola{ColonneRicerca, 5, 1, 0};
    int conteggio = 0;
    double saldo = 0;
    const auto aggiungi = [&] {
        AggiungiRigaRicerca(piccola, conteggio, saldo, u"01/03/2024"_s, u"E0011"_s, u"a"_s, 1, 1,
                            u"Cassa"_s);
    };
    aggiungi();
    aggiungi();
    EXPECT_EQ(piccola.rowCount(), 5);
    aggiungi();
    EXPECT_EQ(piccola.rowCount(), 2 + 51);
    EXPECT_EQ(conteggio, 3);
    // Three amounts of 1 bring the count and the running balance to 3.
    EXPECT_EQ(saldo, 3);
}

TEST_F(RicercaTest, ManyRowsGrowTheGridAndTotalAsAddingThemOneByOne)
{
    // The counts sit around the point where a 30-row grid runs out of room for the results plus
    // two rows, and well past it.
    for (const int righe : {26, 27, 28, 75, 76, 140}) {
        SCOPED_TRACE(righe);
        QByteArray b;
        for (int i = 0; i < righe; ++i)
            b += cashbook::formatMovement(base::ChiaveData(i % 28 + 1, 5, 2024),
                                          (i * 37 % 500) / 4.0, u"riga %1"_s.arg(i),
                                          i % 3 ? u"U0001"_s : u"E0011"_s, i + 1);
        writeBytes(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 5, 2024),
            b);
        p.annotazione = true;
        p.testoAnnotazione = u"riga"_s;
        g = report::GrigliaTesti(ColonneRicerca, 30, 1, 0);
        // A stale cell from an earlier search sits at row 29.
        g.setCell(ColAnnotazione, 29, u"vecchia"_s);
        ASSERT_TRUE(EseguiRicerca(p, g, n, e));
        EXPECT_EQ(n, righe);

        report::GrigliaTesti attesa(ColonneRicerca, 30, 1, 0);
        int conteggio = 0;
        double saldo = 0;
        // The expected grid is rebuilt by adding the found rows' own texts one by one and closing
        // with TotaliRicerca. Comparing the whole grid checks growth, totals and labels, and that
        // the stale cell does not survive where the rebuilt grid has none.
        for (int r = 1; r <= righe; ++r) {
            const QString entrata = g.cell(ColEntrate, r);
            // An empty income cell means the row's amount is an outgoing.
            const double importo =
                base::TestoInNumero(entrata.isEmpty() ? g.cell(ColUscite, r) : entrata,
                                    base::impostazioni().TipoArrImportiPN);
            AggiungiRigaRicerca(attesa, conteggio, saldo, g.cell(ColData, r), g.cell(ColCodice, r),
                                g.cell(ColAnnotazione, r), importo,
                                base::TestoInIntero(g.cell(ColProgressivo, r)), u"Cassa"_s);
        }
        const EtichetteRicerca totali = TotaliRicerca(attesa, conteggio);
        EXPECT_EQ(g.rowCount(), attesa.rowCount());
        for (int r = 0; r < g.rowCount(); ++r)
            EXPECT_EQ(g.rowTexts(r), attesa.rowTexts(r)) << r;
        EXPECT_EQ(e.trovate, totali.trovate);
        EXPECT_EQ(e.media, totali.media);
        EXPECT_EQ(e.suggerimento, totali.suggerimento);
    }
}

TEST_F(RicercaTest, ReadingThreadsGiveTheResultOfOne)
{
    // Banca gets two rows in each month of 2024, which replaces its March row.
    for (int m = 1; m <= 12; ++m)
        mese(u"02"_s, m, 2024,
             {{m, m, 2024, 10.0 * m, u"E0011", u"banca uno"},
              {28 - m, m, 2024, 3.0 * m, u"U0009", u"banca due"}});
    // A month read only in part: its rows before the bad line are listed, and it is told.
    writeBytes(cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 6, 2024),
               movimenti({{2, 6, 2024, 7, u"E0011", u"giugno"}}) + "x\r\n");
    p.altriConti = true;
    p.tuttiConti = true;
    report::GrigliaTesti uno = g;
    int nUno = 0;
    EtichetteRicerca eUno;
    ASSERT_TRUE(EseguiRicerca(p, uno, nUno, eUno));
    const QStringList messaggiUno = m_rec.texts();
    m_rec.clear();
    for (const int threads : {2, 4, 16}) {
        SCOPED_TRACE(threads);
        p.threads = threads;
        base::statoMessaggi().UltimoErrore.clear();  // the same error again is not held back
        ASSERT_TRUE(EseguiRicerca(p, g, n, e));
        EXPECT_EQ(m_rec.texts(), messaggiUno);
        m_rec.clear();
        EXPECT_EQ(n, nUno);
        EXPECT_EQ(e.trovate, eUno.trovate);
        EXPECT_EQ(e.media, eUno.media);
        ASSERT_EQ(g.rowCount(), uno.rowCount());
        for (int r = 0; r < g.rowCount(); ++r)
            EXPECT_EQ(g.rowTexts(r), uno.rowTexts(r)) << r;
    }
    // Cassa's 7 rows, plus its June row read before the bad line, plus Banca's 24. The bad line is
    // reported once, and every thread count must repeat the rows, the labels and that message.
    EXPECT_EQ(nUno, 7 + 24 + 1);
    EXPECT_EQ(messaggiUno.size(), 1);
}

TEST_F(RicercaTest, MonthRowsComeByDateAndNumberAlikeOnesInFileOrder)
{
    // Few and many rows in one month, dates and numbers repeated, some texts beyond ASCII.
    std::mt19937 rng(45);
    for (const int quanti : {2, 7, 31, 33, 120}) {
        SCOPED_TRACE(quanti);
        struct Riga {
            int chiave;
            int progressivo;
            QString annotazione;
        };
        std::vector<Riga> righe;
        QByteArray bytes;
        for (int i = 0; i < quanti; ++i) {
            const int giorno = std::uniform_int_distribution<int>(1, 4)(rng);
            const int progressivo = std::uniform_int_distribution<int>(1, 3)(rng);
            const QString testo = (i % 5 == 0 ? u"caff\u00e8 "_s : u"riga "_s) + QString::number(i);
            // Days 1 to 4 and progressives 1 to 3 repeat often, so many rows tie on both.
            righe.push_back({base::ChiaveData(giorno, 5, 2024), progressivo, testo});
            bytes += cashbook::formatMovement(righe.back().chiave, 1 + i, testo, u"E0011"_s,
                                              progressivo);
        }
        writeBytes(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 5, 2024),
            bytes);
        // The expected order is date key, then progressive, with ties kept in file order by the
        // stable sort; one thread and four threads must both give it.
        std::stable_sort(righe.begin(), righe.end(), [](const Riga& a, const Riga& b) {
            return a.chiave != b.chiave ? a.chiave < b.chiave : a.progressivo < b.progressivo;
        });
        QStringList attese;
        for (const Riga& r : righe)
            attese << r.annotazione;
        p.m1 = p.m2 = 5;
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            p.threads = threads;
            ASSERT_TRUE(EseguiRicerca(p, g, n, e));
            QStringList lette;
            for (int r = 1; r <= n; ++r)
                lette << g.cell(ColAnnotazione, r);
            EXPECT_EQ(lette, attese);
        }
    }
}

TEST_F(RicercaTest, ManyMonthsOnFewThreadsGiveTheResultOfOne)
{
    // Far more month files than the threads read ahead of the rows written, some missing.
    for (int anno = 2018; anno <= 2024; ++anno)
        for (int m = 1; m <= 12; ++m) {
            // One month in seven, chosen by (anno + m) % 7, has no file for either account.
            if ((anno + m) % 7 == 0)
                continue;
            mese(u"01"_s, m, anno, {{1 + (anno + m) % 28, m, anno, 1.0 * m, u"E0011", u"uno"}});
            mese(u"02"_s, m, anno, {{1 + m, m, anno, 0.5 * anno, u"U0009", u"due"}});
        }
    p.y1 = 2018;
    p.altriConti = true;
    p.tuttiConti = true;
    report::GrigliaTesti uno = g;
    int nUno = 0;
    EtichetteRicerca eUno;
    ASSERT_TRUE(EseguiRicerca(p, uno, nUno, eUno));
    EXPECT_GT(nUno, 140);
    for (const int threads : {2, 3, 4}) {
        SCOPED_TRACE(threads);
        p.threads = threads;
        ASSERT_TRUE(EseguiRicerca(p, g, n, e));
        EXPECT_EQ(n, nUno);
        EXPECT_EQ(e.trovate, eUno.trovate);
        ASSERT_EQ(g.rowCount(), uno.rowCount());
        for (int r = 0; r < g.rowCount(); ++r)
            EXPECT_EQ(g.rowTexts(r), uno.rowTexts(r)) << r;
    }
}

TEST_F(RicercaTest, AnnotationTextFoundInAnyCase)
{
    struct Caso {
        const char16_t* annotazione;
        const char16_t* testo;
        bool trovato;
    };
    // The last ones hold a letter whose upper case is two letters or outside the code page.
    const Caso casi[] = {
        {u"Caff\u00e8 bar", u"caff\u00c8", true}, {u"Caff\u00e8 bar", u"BAR", true},
        {u"Caff\u00e8 bar", u"bare", false},      {u"aab", u"ab", true},
        {u"Stra\u00dfe rossi", u"strasse", true}, {u"Stra\u00dfe rossi", u"ROSSI", true},
        {u"Stra\u00dfe rossi", u"verdi", false},  {u"\u00b5 metro", u"metro", true},
    };
    // "ab" in "aab" must be found although the first a leads nowhere, so the search cannot skip
    // past a failed start.
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString::fromUtf16(c.annotazione).toStdString() + " / " +
                     QString::fromUtf16(c.testo).toStdString());
        mese(u"01"_s, 6, 2024, {{1, 6, 2024, 10, u"E0011", c.annotazione}});
        p.m1 = p.m2 = 6;
        p.annotazione = true;
        p.testoAnnotazione = QString::fromUtf16(c.testo);
        // The search and the filter built from the same parameters must agree on each case.
        EXPECT_EQ(trovati().size(), c.trovato ? 1 : 0);
        const FiltroRicerca f = FiltroDaParametri(p);
        EXPECT_EQ(MovimentoInFiltro(f, u"E0011"_s, QString(), QString::fromUtf16(c.annotazione), 1),
                  c.trovato);
    }
}

TEST_F(RicercaTest, AnnotationPhraseFoundAsTheTextFilterFindsItInLongTexts)
{
    // Annotations of every length up to the 250 bytes a month file keeps, the phrase and
    // its first letter in both cases at every position, accented letters and letters whose
    // upper case is two letters or outside the code page anywhere in them.
    const QByteArray pezzi[] = {"s",  "S",      "a",     "A",    "sa",       "SAS",
                                " ",  "\xe8",   "\xc8",  "\xdf", "\xb5",     "x",
                                "(o", "(ord.)", "\xe8s", "ss",   "speciale", "Speciale"};
    std::mt19937 rng(29);
    QByteArray bytes;
    std::vector<QByteArray> annotazioni;
    for (int i = 0; i < 600; ++i) {
        // Annotation lengths run from 0 to 250 bytes.
        const qsizetype lunghezza = qsizetype(rng() % 251);
        QByteArray a;
        while (a.size() < lunghezza)
            a += pezzi[rng() % std::size(pezzi)];
        a.truncate(lunghezza);
        // A month file's line holds no line end, and a first blank would be trimmed away.
        if (!a.isEmpty() && a.front() == ' ')
            a.front() = 'x';
        annotazioni.push_back(a);
        // Each record is written by hand in the layout of a month file: date key, amount,
        // annotation and code|progressive lines, each ended by CR LF.
        bytes += QByteArray::number(base::ChiaveData(1 + i % 28, 6, 2024)) +
                 "\r\n 1.00000000000000E+0000\r\n" + a + "\r\nE0011|" + QByteArray::number(i + 1) +
                 "\r\n";
    }
    writeBytes(cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"01"_s, false, 6, 2024),
               bytes);
    p.m1 = p.m2 = 6;
    p.annotazione = true;
    for (const char16_t* testo :
         {u"sas", u"S", u"SPECIALE", u"\u00e8s", u"ss", u"(ORD.)", u"a s", u"\u00b5", u"\u00dfa"}) {
        for (bool diversi : {false, true}) {
            SCOPED_TRACE(QString::fromUtf16(testo).toStdString() + (diversi ? " diversi" : ""));
            p.testoAnnotazione = QString::fromUtf16(testo);
            p.diversi = diversi;
            const FiltroRicerca f = FiltroDaParametri(p);
            QStringList attesi;
            // The expected rows are those the filter passes on the annotation decoded from code
            // page 1252, the same bytes the search reads from the file.
            for (std::size_t i = 0; i < annotazioni.size(); ++i)
                if (MovimentoInFiltro(f, u"E0011"_s, QString(),
                                      platform::decodeCp1252(annotazioni[i]), int(i + 1)))
                    attesi << u"E0011/"_s + QString::number(i + 1);
            QStringList letti = trovati();
            // Both lists are sorted, since only the set of rows found is compared.
            std::sort(attesi.begin(), attesi.end());
            std::sort(letti.begin(), letti.end());
            EXPECT_EQ(letti, attesi);
            // Each phrase must find some rows and leave others, in both modes, so neither side can
            // pass by matching all or none.
            EXPECT_GT(attesi.size(), 0);
            EXPECT_LT(attesi.size(), int(annotazioni.size()));
        }
    }
}

TEST_F(RicercaTest, RemovingRowsAndCodes)
{
    (void)trovati();
    // Deleting row 2 (X0001) shifts every later row up, Totale and Saldo included, so Saldo moves
    // from row 9 to row 8.
    EliminaRigaRicerca(g, 2, n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(g.cell(ColCodice, 2), u"U0002"_s);
    EXPECT_EQ(g.cell(ColAnnotazione, 8), u"Saldo"_s);  // moved up with the rest
    // Deleting code E0012 removes both its rows, leaving 4, with Totale right after them at row 5
    // and the count label redone.
    e = EliminaCodiceRicerca(g, n, u"E0012"_s);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(e.trovate, u"Trovate 4 reg."_s);
    EXPECT_EQ(g.cell(ColAnnotazione, 5), u"Totale"_s);
}

TEST_F(RicercaTest, CopyToTheSheetScratchFile)
{
    (void)trovati();
    const QString file = cashbook::NomeFileAppuntiScheda();
    struct Conta final : cashbook::MovementSink {
        QStringList righe;
        // Records each movement read back as key, amount, code and progressive.
        void movement(const cashbook::RawMovement& m) override
        {
            righe << QString::number(m.dateKey) + u' ' + QString::number(m.amount) + u' ' +
                         QString::fromLatin1(m.code) + u' ' + QString::number(m.progressive);
        }
    };
    const auto leggi = [&file] {
        Conta c;
        (void)cashbook::scanMonthFile(file, c);
        return c.righe;
    };
    // Append to a missing file creates it.
    EXPECT_EQ(CopiaRigheInAppunti(g, n, true, true, 3), 1);
    // Row 3 of the result is U0002 of 11 March, written with its key, its amount of 50 and its
    // progressive 2.
    EXPECT_EQ(leggi(),
              QStringList{QString::number(base::ChiaveData(11, 3, 2024)) + u" 50 U0002 2"_s});
    // Appending all seven rows adds them after the one already there, while the rewrite that
    // follows replaces the file's rows with the seven.
    EXPECT_EQ(CopiaRigheInAppunti(g, n, true, false, 0), 7);
    EXPECT_EQ(leggi().size(), 8);
    EXPECT_EQ(CopiaRigheInAppunti(g, n, false, false, 0), 7);
    EXPECT_EQ(leggi().size(), 7);
    // A row past the result rows is no registration: neither copy touches the file.
    EXPECT_EQ(CopiaRigheInAppunti(g, n, true, true, 20), 0);
    EXPECT_EQ(leggi().size(), 7);
    // A rewrite with row 20 leaves the file as it was.
    EXPECT_EQ(CopiaRigheInAppunti(g, n, false, true, 20), 0);
    EXPECT_EQ(leggi().size(), 7);
    // No result row at all: an append keeps the file, a rewrite deletes it.
    EXPECT_EQ(CopiaRigheInAppunti(g, 0, true, false, 0), 0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(CopiaRigheInAppunti(g, 0, false, false, 0), 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RicercaTest, CopyOfARowWithABadDate)
{
    (void)trovati();
    // An impossible date in row 1.
    g.setCell(ColData, 1, u"99999999999"_s);
    // The row is still counted, and the bad date is reported.
    EXPECT_EQ(CopiaRigheInAppunti(g, n, false, true, 1), 1);
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: data errata"_s});
}

TEST_F(RicercaTest, Issue100_AScratchFileThatCannotBeWrittenStopsTheCopyBeforeTheRows)
{
    (void)trovati();
    g.setCell(ColData, 1, u"99999999999"_s);
    // A directory in the scratch file's place makes the file impossible to write.
    ASSERT_TRUE(QDir().mkpath(cashbook::NomeFileAppuntiScheda()));
    for (const bool accoda : {false, true}) {
        SCOPED_TRACE(accoda);
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
        // In both modes the save fails before any row is read: nothing is counted and the bad date
        // in row 1 is never reported.
        EXPECT_EQ(CopiaRigheInAppunti(g, n, accoda, false, 0), 0);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Nel salvataggio scheda"_s});
    }
}

}  // namespace
