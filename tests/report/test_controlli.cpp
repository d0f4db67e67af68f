/*
 * Checks the report helpers that map combo and radio choices to date periods, texts, window
 * heights and printout sizes. Periods depend on the working date held in the shared
 * base::statoDate() record, so those tests set it through lavoro before calling PeriodoDaCombo or
 * PeriodoDate. Most tests loop over a table of cases under SCOPED_TRACE, so a failure names the
 * index, year or label that broke.
 */
#include "report/controlli.h"
#include "report/tabelle_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using report::Periodo;

namespace {

class Controlli : public tabelletest::TabelleTest {
protected:
    // Writes the working day, month and year into base::statoDate(); the period helpers read that
    // date instead of taking it as an argument, and the values stay until the next call.
    void lavoro(int g, int m, int a)
    {
        base::statoDate().GiornoLavoro = g;
        base::statoDate().MeseLavoro = m;
        base::statoDate().AnnoLavoro = a;
    }
};

TEST_F(Controlli, PeriodTableOfTheComboChoices)
{
    // Working date 15 May 2024 and from date 9 July 2022; from index 18 the periods sit around the
    // working date: 18 two days before, 20 the day itself, 22 two days after, 23 the year up to
    // it, 24 the whole chosen year.
    lavoro(15, 5, 2024);
    const QDate da(2022, 7, 9);
    struct Caso {
        int indice;
        int anno;
        QDate inizio;
        QDate fine;
    };
    // Indices 1 to 12 give a month of the chosen year, 13 to 16 its quarters and 17 the whole
    // year; a year of 0 or below falls back to the from date's year, so 17 with 0 gives 2022.
    const std::vector<Caso> casi = {
        {1, 2023, {2023, 1, 1}, {2023, 1, 31}},
        {2, 2024, {2024, 2, 1}, {2024, 2, 29}},
        {2, 2023, {2023, 2, 1}, {2023, 2, 28}},
        {12, 2023, {2023, 12, 1}, {2023, 12, 31}},
        {13, 2023, {2023, 1, 1}, {2023, 3, 31}},
        {14, 2023, {2023, 4, 1}, {2023, 6, 30}},
        {15, 2023, {2023, 7, 1}, {2023, 9, 30}},
        {16, 2023, {2023, 10, 1}, {2023, 12, 31}},
        {17, 2023, {2023, 1, 1}, {2023, 12, 31}},
        {17, 0, {2022, 1, 1}, {2022, 12, 31}},  // the year of the from date
        {4, -3, {2022, 4, 1}, {2022, 4, 30}},
        {18, 2023, {2024, 5, 13}, {2024, 5, 13}},  // the year is ignored from 18 on
        {20, 2023, {2024, 5, 15}, {2024, 5, 15}},
        {22, 0, {2024, 5, 17}, {2024, 5, 17}},
        {23, 2023, {2023, 5, 15}, {2024, 5, 15}},
        {24, 2023, {2023, 1, 1}, {2023, 12, 31}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.indice << " " << c.anno);
        const auto p = report::PeriodoDaCombo(c.indice, c.anno, da);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->da, c.inizio);
        EXPECT_EQ(p->a, c.fine);
    }
    // Index 0, negatives and anything past 24 have no period.
    for (int i : {0, -1, 25})
        EXPECT_FALSE(report::PeriodoDaCombo(i, 2023, da).has_value()) << i;
}

TEST_F(Controlli, PeriodAroundTheWorkingDateCrossesMonthAndYear)
{
    // Two days either side of 1 January 2024 reach back into the previous year, 30 December, and
    // forward to 3 January.
    lavoro(1, 1, 2024);
    EXPECT_EQ(report::PeriodoDaCombo(18, 0, {})->da, QDate(2023, 12, 30));
    EXPECT_EQ(report::PeriodoDaCombo(22, 0, {})->a, QDate(2024, 1, 3));
    // A year back from 29 February is the 28th.
    lavoro(29, 2, 2024);
    EXPECT_EQ(report::PeriodoDaCombo(23, 0, {}), (Periodo{{2023, 2, 28}, {2024, 2, 29}}));
}

TEST_F(Controlli, PeriodOfTheWorkingDate)
{
    lavoro(29, 2, 2024);
    // Choice 1 gives the working day, 2 its month and 3 its year; other choices return no value.
    EXPECT_EQ(report::PeriodoDate(1), (Periodo{{2024, 2, 29}, {2024, 2, 29}}));
    EXPECT_EQ(report::PeriodoDate(2), (Periodo{{2024, 2, 1}, {2024, 2, 29}}));
    EXPECT_EQ(report::PeriodoDate(3), (Periodo{{2024, 1, 1}, {2024, 12, 31}}));
    EXPECT_FALSE(report::PeriodoDate(0).has_value());
    EXPECT_FALSE(report::PeriodoDate(4).has_value());
}

TEST_F(Controlli, WindowHeightLimits)
{
    struct Caso {
        const char* nome;
        int h;
        int attuale;
        int alto;
        int atteso;
    };
    // The screen height 1000, minimum 223 and 30 are the same in every case; the table shows a
    // height below 223 raised to 223, and 940 as the result when the top is 0 and the request is
    // far past the screen.
    const std::vector<Caso> casi = {
        {"unchanged", 500, 500, 10, 500},           {"fits", 400, 300, 100, 400},
        {"too small", 100, 300, 100, 223},          {"past the bottom", 900, 300, 100, 740},
        {"limit of the screen", 2000, 300, 0, 940},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(report::AltezzaFormLimitata(c.h, c.attuale, c.alto, 1000, 223, 30), c.atteso);
    }
}

TEST_F(Controlli, ComboAndRadioTexts)
{
    // The first entry of the list does not appear in the joined text; the title comes first and
    // the other entries follow, each after " > ".
    EXPECT_EQ(report::TestoRadioGroup(u"Stampa"_s, {u"Sì"_s, u"Verticale"_s, u"Orizzontale"_s}),
              u"Stampa > Verticale > Orizzontale"_s);
    const QStringList voci{u"Gennaio"_s, u" Febbraio "_s, u"Marzo"_s};
    // The query is matched ignoring case and its surrounding blanks, and the entry comes back as
    // stored, blanks included; no match gives an empty string and an empty query gives the first
    // entry.
    EXPECT_EQ(report::CercaVoceCombo(voci, u" BRA "_s), u" Febbraio "_s);
    EXPECT_EQ(report::CercaVoceCombo(voci, u"x"_s), QString());
    EXPECT_EQ(report::CercaVoceCombo(voci, QString()), u"Gennaio"_s);
}

TEST_F(Controlli, NumberingSeries)
{
    // For n = 2 the result has three names: the blank second one and the added third one get the
    // series letters B and C of their positions.
    EXPECT_EQ(report::NomiBollettari({u"Negozio"_s, u" "_s}, 2),
              QStringList({u"Negozio"_s, u"Bollettario B"_s, u"Bollettario C"_s}));
    // 11 gives L and 12 wraps round to A.
    EXPECT_EQ(report::LetteraSerie(11), u"L"_s);
    EXPECT_EQ(report::LetteraSerie(12), u"A"_s);
    struct Caso {
        int n;
        int altezza;
        bool adatta;
        int attesa;
        int colonne;
    };
    const std::vector<Caso> casi = {
        {2, 200, true, 76, 1},                            // r = 10: fitted to 19 x 2 + 38
        {0, 200, true, 45, 1},                            // at least 45
        {2, 200, false, 200, 1}, {9, 100, true, 100, 2},  // r = 4: two columns
        {4, 100, true, 100, 1},                           // n + 1 = r: not fitted, n = r
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.altezza);
        const auto f = report::DimensioniBollettari(c.n, c.altezza, c.adatta);
        EXPECT_EQ(f.altezza, c.attesa);
        EXPECT_EQ(f.colonne, c.colonne);
    }
}

TEST_F(Controlli, TreePrintout)
{
    // The printout starts with six lines that begin with a tab, only the fourth carrying the
    // title, then each tree line with a tab in front and its own indentation kept.
    EXPECT_EQ(report::TestoAlberoDaStampare({u"Radice"_s, u"  Foglia"_s}, u"Codici"_s),
              QStringList({u"\t"_s, u"\t"_s, u"\t"_s, u"\tCodici"_s, u"\t"_s, u"\t"_s,
                           u"\tRadice"_s, u"\t  Foglia"_s}));
    EXPECT_EQ(report::FileMemoAlbero(), base::cartelle().CartellaTmp + u"memo.tmp"_s);
    const auto d = report::DimensioniAlberoImmagine(426, 306, false);
    EXPECT_EQ(d.larghezza, 433);  // (420 / 210 + 0.06) x 210 rounded
    // The height is twice the 306 passed in.
    EXPECT_EQ(d.altezza, 612);
    // The margins are equal on both sides: 90 + 1920 + 90 = 2100 and 120 + 2730 + 120 = 2970.
    const auto m = report::RettangoloImmagine(2100, 2970);
    EXPECT_EQ(m.sinistra, 90);
    EXPECT_EQ(m.alto, 120);
    EXPECT_EQ(m.larghezza, 1920);
    EXPECT_EQ(m.altezza, 2730);
}

}  // namespace
