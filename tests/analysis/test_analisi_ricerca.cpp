/*
 * Tests the search-result analyses on a text grid that the fixture fills row by row: the weighted
 * average balance, totals grouped by date or code, the duplicate finder and the document-number
 * checker. Each test writes rows with righe, which also sets n, then calls one analysis with the
 * grid and that row count, then reads the cells back with colonna or g.cell. The grouping and
 * duplicate calls rewrite both the grid and n in place, so later assertions read the shrunken
 * result. Messages are captured by the recorder m_rec inherited from the fixture, and the work
 * date lives in shared date state set through lavoro.
 */
#include "analisi_fixture.h"
#include "analysis/analisi_ricerca.h"
#include "base/date.h"
#include "report/griglia.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class AnalisiRicercaTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        lavoro(1, 1, 2030);
    }

    // Writes the work date into the process-wide date state. SetUp puts it at 01/01/2030, and a
    // test that moves it changes every later analysis call in that test.
    static void lavoro(int d, int m, int y)
    {
        base::statoDate().GiornoLavoro = d;
        base::statoDate().MeseLavoro = m;
        base::statoDate().AnnoLavoro = y;
    }

    /// Result rows: date, code, annotation, income, expense, balance.
    void righe(const std::vector<QStringList>& r)
    {
        // Sets n to the number of rows and writes them from grid row 1. Each row is padded with
        // empty cells to six, then given four more cells: "1", its 1-based position, the account
        // "Cassa" and an empty cell.
        n = int(r.size());
        for (int i = 0; i < n; ++i) {
            QStringList t = r[std::size_t(i)];
            while (t.size() < 6)
                t << QString();
            t << u"1"_s << QString::number(i + 1) << u"Cassa"_s << QString();
            g.setRow(i + 1, t);
        }
    }

    // Collects column c from rows 1 to n, so it reflects whatever n the last analysis call left.
    QStringList colonna(int c) const
    {
        QStringList r;
        for (int i = 1; i <= n; ++i)
            r << g.cell(c, i);
        return r;
    }

    // Grid of ColonneRicerca columns and 30 rows, shared by all steps of a test. righe overwrites
    // rows 1 to n and leaves the rows below them as they were.
    report::GrigliaTesti g{ColonneRicerca, 30, 1, 0};
    int n = 0;
};

TEST_F(AnalisiRicercaTest, AverageBalanceWeightedByDays)
{
    // The balance is 100 for 10 days and 300 for 20 days up to the last date, giving (1000 + 6000)
    // / 30 = 233,33. With the work date at 10/04/2024, the last balance of 50 also counts for 10
    // more days: (7000 + 500) / 40 = 187,50, shown in brackets.
    righe({{u"01/03/2024"_s, u"E0011"_s, u"a"_s, u"100,00"_s, {}, u"100,00"_s},
           {u"11/03/2024"_s, u"E0011"_s, u"b"_s, u"200,00"_s, {}, u"300,00"_s},
           {u"31/03/2024"_s, u"U0001"_s, u"c"_s, {}, u"250,00"_s, u"50,00"_s}});
    SaldoMedio m = SaldoMedioRicerca(g, n);
    EXPECT_EQ(m.testo, u"Saldo medio 233,33"_s);
    EXPECT_EQ(m.suggerimento, u"Saldo medio calcolato su 30 giorni"_s);
    lavoro(10, 4, 2024);
    m = SaldoMedioRicerca(g, n);
    EXPECT_EQ(m.testo, u"Saldo medio 233,33 (187,50)"_s);
    EXPECT_EQ(m.suggerimento, u"Saldo medio calcolato su 30 giorni (40 giorni al 10/04/2024)"_s);
    // With a single row there is no span to weigh, and the text comes back empty.
    EXPECT_TRUE(SaldoMedioRicerca(g, 1).testo.isEmpty());
}

TEST_F(AnalisiRicercaTest, AverageOnOneDayIsZeroWrittenOut)
{
    righe({{u"01/03/2024"_s, u"E0011"_s, u"a"_s, u"100,00"_s, {}, u"100,00"_s},
           {u"01/03/2024"_s, u"E0011"_s, u"b"_s, u"200,00"_s, {}, u"300,00"_s}});
    // Both rows share one date, so the span is 0 days and the average is written as 0,00.
    const SaldoMedio m = SaldoMedioRicerca(g, n);
    EXPECT_EQ(m.testo, u"Saldo medio 0,00"_s);
    EXPECT_EQ(m.suggerimento, u"Saldo medio calcolato su 0 giorni"_s);
}

TEST_F(AnalisiRicercaTest, TotalsByMonthAndByDay)
{
    righe({{u"05/03/2024"_s, u"E0011"_s, u"a"_s, u"100,00"_s},
           {u"07/04/2024"_s, u"U0001"_s, u"b"_s, {}, u"30,00"_s},
           {u"09/03/2023"_s, u"E0011"_s, u"c"_s, u"10,00"_s},
           {u"20/03/2024"_s, u"U0001"_s, u"d"_s, {}, u"40,00"_s}});
    // With 4 as the last argument, each date collapses to month and year, so four rows become
    // three groups in first-seen order and n becomes 3.
    const EtichetteRicerca e = TotaliRaggruppati(g, n, ColData, 4);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(colonna(ColData), (QStringList{u"03/2024"_s, u"04/2024"_s, u"03/2023"_s}));
    EXPECT_EQ(colonna(ColCodice), (QStringList{u"*"_s, u"*"_s, u"*"_s}));
    EXPECT_EQ(colonna(ColAnnotazione), (QStringList{u"*"_s, u"*"_s, u"*"_s}));
    EXPECT_EQ(colonna(ColEntrate), (QStringList{u"100,00"_s, QString(), u"10,00"_s}));
    EXPECT_EQ(colonna(ColUscite), (QStringList{u"40,00"_s, u"30,00"_s, QString()}));
    // Saldo runs across the groups rather than per group: 100 - 40 = 60, then 60 - 30 = 30, then
    // 30 + 10 = 40.
    EXPECT_EQ(colonna(ColSaldo), (QStringList{u"60,00"_s, u"30,00"_s, u"40,00"_s}));
    EXPECT_EQ(colonna(ColProgressivo), (QStringList{u"*"_s, u"*"_s, u"*"_s}));
    EXPECT_EQ(colonna(ColOrdine), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(g.cell(ColAnnotazione, 4), u"Totale"_s);
    // A "Totale" row follows the groups at row n + 1, and the grid is empty further down, at row
    // 6.
    EXPECT_TRUE(g.cell(ColData, 6).isEmpty());
    EXPECT_EQ(e.trovate, u"Trovate 3 reg."_s);

    righe({{u"05/03/2024"_s, u"E0011"_s, u"a"_s, u"100,00"_s},
           {u"05/03/2024"_s, u"U0001"_s, u"b"_s, {}, u"30,00"_s}});
    (void)TotaliRaggruppati(g, n, ColData, 0);
    // With 0, the two rows of one day collapse into one, whose annotation becomes the name of that
    // day.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(g.cell(ColAnnotazione, 1), base::NomeGiornoTesto(u"05/03/2024"_s));
}

TEST_F(AnalisiRicercaTest, TotalsByCodeTakeTheDescriptionFromTheCodesFile)
{
    righe({{u"05/03/2024"_s, u"U0001"_s, u"a"_s, {}, u"5,00"_s},
           {u"07/04/2024"_s, u"Z0009"_s, u"b"_s, {}, u"30,00"_s},
           {u"09/03/2023"_s, u"U0001"_s, u"c"_s, {}, u"10,00"_s}});
    (void)TotaliRaggruppati(g, n, ColCodice, 0);
    EXPECT_EQ(colonna(ColData), (QStringList{u"*"_s, u"*"_s}));
    // The U0001 rows sum to 5 + 10 = 15 and take their description from the codes file. Z0009 has
    // no entry there and gets "*".
    EXPECT_EQ(colonna(ColAnnotazione), (QStringList{u"Spese"_s, u"*"_s}));
    EXPECT_EQ(colonna(ColUscite), (QStringList{u"15,00"_s, u"30,00"_s}));
}

TEST_F(AnalisiRicercaTest, DuplicatesIgnoreCaseBlanksAndPunctuation)
{
    // Rows 1 and 3 match even though their codes differ: both are 5,00, and their annotations are
    // equal once case, blanks and punctuation are dropped. Row 2 has the same text but 6,00, so it
    // is left out.
    righe({{u"05/03/2024"_s, u"U0001"_s, u"Fatt. n.1 Rossi"_s, {}, u"5,00"_s},
           {u"06/03/2024"_s, u"U0001"_s, u"Fatt. n.1 Rossi"_s, {}, u"6,00"_s},
           {u"07/03/2024"_s, u"U0002"_s, u"fatt n 1 rossi"_s, {}, u"5,00"_s},
           {u"08/03/2024"_s, u"E0011"_s, u"altro"_s, u"5,00"_s}});
    TotaliRicerca(g, n);
    EXPECT_TRUE(RigheDuplicate(g, n));
    EXPECT_EQ(n, 2);
    // Only the duplicates stay in the grid, each date marked with a trailing "*", and n drops to
    // 2.
    EXPECT_EQ(colonna(ColData), (QStringList{u"05/03/2024*"_s, u"07/03/2024*"_s}));
    EXPECT_TRUE(g.cell(ColAnnotazione, 3).isEmpty());
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Sono state trovate le righe duplicate visualizzate in tabella"_s});
    m_rec.clear();
    righe({{u"05/03/2024"_s, u"U0001"_s, u"a"_s, {}, u"5,00"_s},
           {u"06/03/2024"_s, u"U0001"_s, u"a"_s, {}, u"6,00"_s}});
    // Equal annotations with different amounts are not duplicates, and n stays 2.
    EXPECT_FALSE(RigheDuplicate(g, n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Non \u00e8 stata trovata nessuna registrazione duplicata"_s});
}

TEST_F(AnalisiRicercaTest, DocumentNumbersWithPrefixAndSuffix)
{
    righe({{u"05/03/2024"_s, u"E0011"_s, u"Fattura F.1 di marzo"_s},
           {u"06/03/2024"_s, u"E0011"_s, u"F.3 di aprile"_s},
           {u"07/03/2024"_s, u"E0011"_s, u"nota F.3 di maggio"_s}});
    // The number is read between the prefix "F." and the suffix " di ". The numbers 1, 3 and 3
    // give the range 1 to 3, with 2 missing and 3 repeated.
    EXPECT_EQ(ControllaNumeriDocumento(g, n, false, u"F."_s, u" di "_s, QString()),
              (QStringList{u"Risultati del controllo"_s, u"- Errore >>> Numero assente (2)"_s,
                           u"- Errore >>> Numero duplicato (3)"_s, u"- Numeri documento da 1 a 3"_s,
                           u"- - - Fine - - - "_s}));
    EXPECT_EQ(colonna(ColSegni), (QStringList{u"*"_s, QString(), u"**"_s}));

    // A lone row numbered 9 is reported as out of range, and no range line is written.
    righe({{u"05/03/2024"_s, u"E0011"_s, u"F.9 di x"_s}});
    EXPECT_EQ(
        ControllaNumeriDocumento(g, n, false, u"F."_s, u" di "_s, QString()),
        (QStringList{u"Risultati del controllo"_s,
                     u"- Errore >>> Numero fuori intervallo >>> F.9 di x"_s,
                     u"- Errore >>> Numeri documento non trovati"_s, u"- - - Fine - - - "_s}));
    // An empty prefix makes the check return false and records an error message.
    EXPECT_FALSE(ControllaNumeriDocumento(g, n, false, QString(), u" di "_s, QString()));
    EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Inserire prima Prefisso e Suffisso"_s});
}

TEST_F(AnalisiRicercaTest, DocumentTags)
{
    // The suffix is "A", then the last two digits of the year, then ")". The table checks which
    // prefix and suffix each mode yields.
    EXPECT_EQ(SuffissoSigla(1998), u"A98)"_s);
    struct Caso {
        bool prefissoSuffisso;
        bool vendite;
        int anno;
        QString prefisso;
        QString suffisso;
    };
    const std::vector<Caso> casi{
        {true, true, 2023, u"F."_s, u" di "_s},
        {false, true, 2023, u"(V"_s, u"A23)"_s},
        {false, false, 1998, u"(A"_s, u"A98)"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.prefisso.toStdString());
        const TestiControllo t = TestiControlloNumeri(c.prefissoSuffisso, c.vendite, c.anno);
        EXPECT_EQ(t.prefisso, c.prefisso);
        EXPECT_EQ(t.suffisso, c.suffisso);
    }
    righe({{u"05/03/2024"_s, u"E0011"_s, u"Vendita (V1A98)"_s},
           {u"06/03/2024"_s, u"E0011"_s, u"(V2A98) e (V2A98)"_s},
           {u"07/03/2024"_s, u"E0011"_s, u"x"_s}});
    // In this mode every number from 1 to 3 is expected for the three rows. The numbers found go
    // into ColSegni, a number repeated within one row raises no error, and 3 is reported missing
    // with its full tag.
    EXPECT_EQ(ControllaNumeriDocumento(g, n, true, u"(V"_s, u"A98)"_s, QString()),
              (QStringList{
                  u"Risultati del controllo"_s, u"- Numeri documento da controllare: da 1 a 3"_s,
                  u"- Errore >>> Numero documento 3 assente (V3A98)"_s, u"- - - Fine - - - "_s}));
    EXPECT_EQ(colonna(ColSegni), (QStringList{u"1"_s, u"2"_s, QString()}));
    // A maximum of 5, above the three rows present, stops the check after the heading and records
    // an error.
    EXPECT_EQ(ControllaNumeriDocumento(g, n, true, u"(V"_s, u"A98)"_s, u"5"_s),
              QStringList{u"Risultati del controllo"_s});
    EXPECT_EQ(
        m_rec.texts(),
        QStringList{u"Errore: Max maggiore del numero di righe presenti nella tabella (Max=5>3"_s});
}

}  // namespace
