/*
 * Tests the balance that sums movements by code over a date period, for a main account and
 * optionally further accounts. It writes one row per code and then a totals row into a six-column
 * grid. SetUp stores months of movements for accounts "01" and "02" through the fixture, and fills
 * p with the period 15/03/2024 to 10/05/2024 and the main account Cassa; each test changes only
 * the fields it needs. CalcolaBilancio writes the result into g, while bilancioDeiConti returns
 * the rows as values for a given list of accounts. Tests also check that the active account and
 * the code list survive a calculation.
 */
#include "analisi_fixture.h"
#include "analysis/bilancio.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "report/anteprima.h"
#include "report/griglia.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class BilancioTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // These are the movements the tests total for Cassa. The 14/03 and 11/05 entries fall
        // outside the period, leaving E0011 100, E0012 60 + 40 = 100, U0001 40 + 5 - 5 = 40, U0002
        // 50, X0001 25 and Z0009 10.
        mese(u"01"_s, 3, 2024,
             {{14, 3, 2024, 1000, u"E0011"},
              {15, 3, 2024, 100, u"E0011", u"affitto negozio"},
              {20, 3, 2024, 40, u"U0001"},
              {21, 3, 2024, 60, u"E0012"}});
        mese(u"01"_s, 4, 2024,
             {{30, 4, 2024, 50, u"U0002", u"Affitto aprile"},
              {2, 4, 2024, 25, u"X0001"},
              {3, 4, 2024, 10, u"Z0009"},
              {4, 4, 2024, 5, u"U0001"},
              {5, 4, 2024, -5, u"U0001"}});
        mese(u"01"_s, 5, 2024, {{10, 5, 2024, 40, u"E0012"}, {11, 5, 2024, 7000, u"E0011"}});
        // Account "02" holds the movements the tests total for Banca: 200 more for E0011 and a
        // U0009 expense of 30.
        mese(u"02"_s, 4, 2024, {{1, 4, 2024, 200, u"E0011"}, {2, 4, 2024, 30, u"U0009"}});
        p.d1 = 15;
        p.m1 = 3;
        p.y1 = 2024;
        p.d2 = 10;
        p.m2 = 5;
        p.y2 = 2024;
        p.contoPrincipale = u"Cassa"_s;
        p.conti = {u"Banca"_s, u"Cassa"_s, u"Unica"_s};
        // No further account starts checked. The flags line up with conti by position.
        p.spuntati = {false, false, false};
    }

    /// The listed rows up to the totals row, each as its six cells joined by "|".
    QStringList righe(bool calcola = true)
    {
        // Tests of a failing calculation pass false and read the grid as it is.
        if (calcola) {
            EXPECT_TRUE(CalcolaBilancio(p, g));
        }
        QStringList r;
        // Stops at the first row whose second cell is empty, which comes after the totals row.
        // "Sommano" rows have an empty code but a description, so they are kept.
        for (int i = 1; i < g.rowCount() && !g.cell(1, i).isEmpty(); ++i)
            r << g.rowTexts(i).join(u'|');
        return r;
    }

    ParametriBilancio p;
    report::GrigliaTesti g{6, 100, 1, 0};
};

TEST_F(BilancioTest, PeriodFromTheFifteenthOfMarchToTheTenthOfMay)
{
    // Both ends of the period count. Income percentages are shares of total income (100 / 200 =
    // 50,0%) and expense percentages are shares of total expense (40 / 125 = 32,0%). Here codes
    // other than E land in the expense column, and Z0009, missing from the code list, is labelled
    // with the account name. The totals row shows 200 - 125 = 75.
    EXPECT_EQ(righe(), (QStringList{
                           u"E0011|Incassi|50,0%|100,00||"_s,
                           u"E0012|Vendite|50,0%|100,00||"_s,
                           u"U0001|Spese|32,0%||40,00|"_s,
                           u"U0002|Affitto|40,0%||50,00|"_s,
                           u"X0001|Varie|20,0%||25,00|"_s,
                           u"Z0009|- Codice non trovato sul conto > > > Cassa < < <|8,0%||10,00|"_s,
                           u"~|~ Totali ~||200,00|125,00|75,00"_s,
                       }));
    // The calculation keeps the grid at 100 rows, leaves the code list empty and keeps Cassa
    // active.
    EXPECT_EQ(g.rowCount(), 100);
    EXPECT_TRUE(cashbook::statoCodici().ListaCodici.empty());
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
}

TEST_F(BilancioTest, CodePatterns)
{
    struct Caso {
        QString digitato, filtro, codice;
        bool diverso, accettato;
    };
    // Typed text is uppercased and padded with "*" to five characters, and blank text gives no
    // filter. A shorter code such as E1 still passes E1***, and diverso turns acceptance into
    // rejection.
    const std::vector<Caso> casi = {
        {u"E1"_s, u"E1***"_s, u"E1000"_s, false, true},
        {u"E1"_s, u"E1***"_s, u"E2000"_s, false, false},
        {u"e1"_s, u"E1***"_s, u"E1"_s, false, true},
        {u"U00"_s, u"U00**"_s, u"U0012"_s, true, false},
        {u"U00"_s, u"U00**"_s, u"E0012"_s, true, true},
        {u"E0011"_s, u"E0011"_s, u"E0011"_s, false, true},
        {u"  "_s, QString(), u"E0011"_s, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString() + " " + c.codice.toStdString());
        EXPECT_EQ(FiltroCodiceBilancio(c.digitato).trimmed(), c.filtro);
        if (!c.filtro.isEmpty()) {
            EXPECT_EQ(CodiceInFiltroBilancio(c.codice, c.filtro, c.diverso), c.accettato);
        }
    }

    p.filtroCodice = true;
    p.codice = u"U00"_s;
    p.codiceDiverso = true;
    // Leaving out U00** drops U0001 and U0002. Expenses become 25 + 10 = 35, so X0001 is 25 / 35 =
    // 71,4% and the balance is 200 - 35 = 165.
    EXPECT_EQ(righe(),
              (QStringList{
                  u"E0011|Incassi|50,0%|100,00||"_s,
                  u"E0012|Vendite|50,0%|100,00||"_s,
                  u"X0001|Varie|71,4%||25,00|"_s,
                  u"Z0009|- Codice non trovato sul conto > > > Cassa < < <|28,6%||10,00|"_s,
                  u"~|~ Totali ~||200,00|35,00|165,00"_s,
              }));
}

TEST_F(BilancioTest, AnnotationFilter)
{
    p.filtroAnnotazione = true;
    // Surrounding blanks and case are ignored. "affitto negozio" (E0011, 100) and "Affitto aprile"
    // (U0002, 50) match, so each is 100% of its side.
    p.annotazione = u" affitto "_s;
    EXPECT_EQ(righe(), (QStringList{
                           u"E0011|Incassi|100,0%|100,00||"_s,
                           u"U0002|Affitto|100,0%||50,00|"_s,
                           u"~|~ Totali ~||100,00|50,00|50,00"_s,
                       }));
    p.annotazioneDiverso = true;
    // The reversed filter keeps E0012, U0001, X0001 and Z0009 plus the totals row, since E0011's
    // only row in the period was the matching one.
    EXPECT_EQ(righe().size(), 5);
}

TEST_F(BilancioTest, GroupsWithSommanoRows)
{
    p.raggruppa = true;
    // Ticking the first three boxes groups codes by their first three characters. Each group
    // closes with a "Sommano" row that gives its income, its expense and income minus expense, for
    // example 0 - 90 = -90, with an empty percent cell.
    p.gruppo = {true, true, true, false, false};
    EXPECT_EQ(righe(), (QStringList{
                           u"E0011|Incassi|50,0%|100,00||"_s,
                           u"E0012|Vendite|50,0%|100,00||"_s,
                           u"|Sommano||200,00||200,00"_s,
                           u"U0001|Spese|32,0%||40,00|"_s,
                           u"U0002|Affitto|40,0%||50,00|"_s,
                           u"|Sommano|||90,00|-90,00"_s,
                           u"X0001|Varie|20,0%||25,00|"_s,
                           u"|Sommano|||25,00|-25,00"_s,
                           u"Z0009|- Codice non trovato sul conto > > > Cassa < < <|8,0%||10,00|"_s,
                           u"|Sommano|||10,00|-10,00"_s,
                           u"~|~ Totali ~||200,00|125,00|75,00"_s,
                       }));
    // Only the fifth box: codes grouped by their last character.
    p.gruppo = {false, false, false, false, true};
    // Codes ending in "1" form one group: 100 income against 40 + 25 = 65 expense, a balance of
    // 35.
    const QStringList r = righe();
    EXPECT_EQ(r.value(0), u"E0011|Incassi|50,0%|100,00||"_s);
    EXPECT_EQ(r.value(1), u"U0001|Spese|32,0%||40,00|"_s);
    EXPECT_EQ(r.value(2), u"X0001|Varie|20,0%||25,00|"_s);
    EXPECT_EQ(r.value(3), u"|Sommano||100,00|65,00|35,00"_s);
}

TEST_F(BilancioTest, WithoutExpenseTheExpensePercentIsEmpty)
{
    p.d1 = 1;
    p.m1 = 5;
    // From 01/05 only the 40 of E0012 falls in the period. With no expense, the expense total cell
    // is empty rather than 0,00.
    EXPECT_EQ(righe(),
              (QStringList{u"E0012|Vendite|100,0%|40,00||"_s, u"~|~ Totali ~||40,00||40,00"_s}));
}

TEST_F(BilancioTest, FurtherAccountsAddTheirCodesOnceAndSkipTheMainAccount)
{
    p.altriConti = true;
    // Banca is added, while Cassa, though checked, is the main account and is not summed twice.
    // E0011 becomes 100 + 200 = 300, which is 75,0% of 400, and expenses become 125 + 30 = 155.
    p.spuntati = {true, true, false};
    EXPECT_EQ(righe(), (QStringList{
                           u"E0011|Incassi|75,0%|300,00||"_s,
                           u"E0012|Vendite|25,0%|100,00||"_s,
                           u"U0001|Spese|25,8%||40,00|"_s,
                           u"U0002|Affitto|32,3%||50,00|"_s,
                           u"U0009|Commissioni|19,4%||30,00|"_s,
                           u"X0001|Varie|16,1%||25,00|"_s,
                           u"Z0009|- Codice non trovato sul conto > > > Cassa < < <|6,5%||10,00|"_s,
                           u"~|~ Totali ~||400,00|155,00|245,00"_s,
                       }));
    // Every account, on four threads: the same result.
    const QStringList uno = righe();
    // Taking every account instead of the checked ones, on four threads, has to give the same
    // rows.
    p.tuttiConti = true;
    p.spuntati = {false, false, false};
    p.threads = 4;
    EXPECT_EQ(righe(), uno);
}

TEST_F(BilancioTest, BalanceOfTwoAccountsAsValuesLeavesTheActiveAccountAndCodeList)
{
    cashbook::AttivaContoDaDescrizione(u"Unica"_s);
    cashbook::AggiungiCodice(u"Q0001"_s, u"della scheda aperta"_s);
    const std::vector<cashbook::Conto> conti{cashbook::contoDaDescrizione(u"Cassa"_s),
                                             cashbook::contoDaDescrizione(u"Banca"_s)};
    // The accounts are passed as a vector, and the result carries the rows, the totals and a count
    // of codes read, without any grid.
    const RisultatoBilancio r = bilancioDeiConti(conti, p);

    struct Attesa {
        QString codice;
        QString descrizione;
        double importo;
    };
    const std::vector<Attesa> attese{
        {u"E0011"_s, u"Incassi"_s, 300},
        {u"E0012"_s, u"Vendite"_s, 100},
        {u"U0001"_s, u"Spese"_s, 40},
        {u"U0002"_s, u"Affitto"_s, 50},
        {u"U0009"_s, u"Commissioni"_s, 30},
        {u"X0001"_s, u"Varie"_s, 25},
        {u"Z0009"_s, u"- Codice non trovato sul conto > > > Cassa < < <"_s, 10},
    };
    ASSERT_EQ(r.righe.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.righe[i].codice, attese[i].codice);
        EXPECT_EQ(r.righe[i].descrizione, attese[i].descrizione);
        EXPECT_EQ(r.righe[i].importo, attese[i].importo);
        EXPECT_FALSE(r.righe[i].sommano);
    }
    EXPECT_EQ(r.totaleEntrate, 400);
    EXPECT_EQ(r.totaleUscite, 155);
    EXPECT_EQ(r.codiciLetti, 5);

    // The calculation replaces neither the active account set to Unica nor the code list holding
    // Q0001.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Unica"_s);
    EXPECT_TRUE(cashbook::statoContoAttivo().SchedaUnicaOk);
    ASSERT_EQ(cashbook::statoCodici().ListaCodici.size(), 1u);
    EXPECT_EQ(cashbook::statoCodici().ListaCodici[0].code, u"Q0001"_s);

    // Grouped: each group's rows, then its "Sommano" row with the group's sums.
    p.raggruppa = true;
    p.gruppo = {true, false, false, false, false};
    const RisultatoBilancio g = bilancioDeiConti(conti, p);
    // Grouping by the first character gives 11 rows. E0011, E0012 and their Sommano (400 income)
    // take indexes 0 to 2. U0001, U0002, U0009 and their Sommano (40 + 50 + 30 = 120) take 3 to 6.
    // X0001 and Z0009 then each get their own Sommano.
    ASSERT_EQ(g.righe.size(), 11u);
    EXPECT_TRUE(g.righe[2].sommano);
    EXPECT_EQ(g.righe[2].descrizione, u"Sommano"_s);
    EXPECT_EQ(g.righe[2].entrate, 400);
    EXPECT_EQ(g.righe[2].uscite, 0);
    EXPECT_EQ(g.righe[6].uscite, 120);
}

TEST_F(BilancioTest, AFurtherAccountNamedTwiceOrMissingFromTheListCountsOnce)
{
    p.altriConti = true;
    p.tuttiConti = true;
    // Banca named twice, next to an account missing from the list, still adds its movements once:
    // E0011 is 100 + 200 = 300.
    p.conti = {u"Banca"_s, u"Sparito"_s, u"Banca"_s};
    const QStringList r = righe();
    EXPECT_EQ(r.value(0), u"E0011|Incassi|75,0%|300,00||"_s);
    EXPECT_EQ(r.value(r.size() - 1), u"~|~ Totali ~||400,00|155,00|245,00"_s);
}

TEST_F(BilancioTest, AMainAccountTheListDoesNotHoldGivesAnEmptyGrid)
{
    p.contoPrincipale = u"Sparito"_s;
    // An unknown main account makes the calculation fail without a message and without writing any
    // row.
    EXPECT_FALSE(CalcolaBilancio(p, g));
    EXPECT_TRUE(righe(false).isEmpty());
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(BilancioTest, SingleSheetAccountCountsKeysInThePeriod)
{
    // The period ends are inclusive on the single-sheet account too: 2 on 15/03 plus 4 on 10/05
    // gives 6.
    schedaUnica(3, {{14, 3, 2024, 1, u"E0011"},
                    {15, 3, 2024, 2, u"E0011"},
                    {10, 5, 2024, 4, u"E0011"},
                    {11, 5, 2024, 8, u"E0011"}});
    p.contoPrincipale = u"Unica"_s;
    EXPECT_EQ(righe().value(0), u"E0011|Incassi|100,0%|6,00||"_s);
}

TEST_F(BilancioTest, PeriodChecks)
{
    ParametriBilancio q = p;
    q.y1 = 2019;
    // A start in 2019 passes only when the second argument is false, and no message is recorded
    // either way.
    EXPECT_FALSE(ControllaPeriodoBilancio(q, true));
    EXPECT_TRUE(ControllaPeriodoBilancio(q, false));
    EXPECT_TRUE(m_rec.texts().isEmpty());
    q.y1 = 2010;
    // A span of more than ten years asks for confirmation, and the recorded answer 2 makes the
    // check fail.
    m_rec.answers = {2};
    EXPECT_FALSE(ControllaPeriodoBilancio(q, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Confermi elaborazione superiore a 10 anni"_s});
    m_rec.clear();
    q = p;
    // An end of 14/03/2024, before the 15/03/2024 start, is rejected with an error.
    q.d2 = 14;
    q.m2 = 3;
    q.d1 = 15;
    EXPECT_FALSE(ControllaPeriodoBilancio(q, false));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Intervallo errato"_s});
    EXPECT_EQ(TitoloBilancio(p), u"Bilancio dal 15/03/2024 al 10/05/2024 del conto Cassa"_s);
}

TEST_F(BilancioTest, ColumnWidthsShareTheView)
{
    // Code and percent columns take 6% each and the amount columns 13% each, truncated, and the
    // description gets the rest. At 250, widths 15 + 15 + 3 × 32 = 126 leave 124. At 50 the
    // description still gets 40, even though the sum passes 50.
    EXPECT_EQ(LarghezzeColonneBilancio(1000), (std::array<int, 6>{60, 490, 60, 130, 130, 130}));
    EXPECT_EQ(LarghezzeColonneBilancio(250), (std::array<int, 6>{15, 124, 15, 32, 32, 32}));
    EXPECT_EQ(LarghezzeColonneBilancio(50), (std::array<int, 6>{3, 40, 3, 6, 6, 6}));
}

TEST_F(BilancioTest, InsertedRowMovesTheRestDown)
{
    (void)righe();
    // Inserting at row 2 moves the old row 2 down to row 3. The new row carries only the code of
    // the row it pushed down.
    InserisciRigaBilancio(g, 2);
    EXPECT_EQ(g.rowTexts(2).join(u'|'), u"E0012|||||"_s);
    EXPECT_EQ(g.rowTexts(3).join(u'|'), u"E0012|Vendite|50,0%|100,00||"_s);
}

TEST_F(BilancioTest, PrintEndsAtTheTotalsRow)
{
    (void)righe();
    // The preview must hold the title and end at the totals row.
    StampaBilancio(g, TitoloBilancio(p));
    const QString testo = report::statoAnteprima().righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Bilancio dal 15/03/2024 al 10/05/2024 del conto Cassa"_s))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"~ Totali ~"_s));
    EXPECT_EQ(report::statoAnteprima().numeroReport, 11);
}

}  // namespace
