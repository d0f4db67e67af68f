/*
 * Tests OrdinaRigheGriglia, which sorts a row range of a GrigliaTesti on one key column and moves
 * the cells from a given first column rightwards. It also covers OrdinaColonnaSg and the
 * column-kind checks colonnaNumerica and colonnaDate. grigliaChiavi puts a row number, the key and
 * a tag "tN" in each row, so the tags show where every row went. Progresso records the progress
 * calls. The fixture resets all global state around each test and installs a RecordingPresenter,
 * so messages can be checked and questions answered.
 */
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "platform/state_reset.h"
#include "report/ordina.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;

namespace {

// Column 0 a row number, column 1 the key, column 2 a tag that shows how rows moved.
GrigliaTesti grigliaChiavi(const QStringList& chiavi)
{
    // Three columns, and one row more than the keys to hold the heading.
    GrigliaTesti g(3, int(chiavi.size()) + 1);
    g.setRow(0, {u"N"_s, u"Chiave"_s, u"Tag"_s});
    for (int i = 0; i < chiavi.size(); ++i)
        g.setRow(i + 1, {QString::number(i + 1), chiavi[i], u"t"_s + QString::number(i + 1)});
    return g;
}

// da defaults to 1, so the heading row is skipped.
QStringList colonnaOrdina(const GrigliaTesti& g, int c, int da = 1)
{
    QStringList testi;
    for (int r = da; r < g.rowCount(); ++r)
        testi.append(g.cell(c, r));
    return testi;
}

// Records the total passed to each start, the last position reached and how many times the sort
// ended. Tests use these to tell whether the sort ran at all.
class Progresso : public report::ProgressoOrdinamento {
public:
    void inizio(int totale) override { inizi.push_back(totale); }
    void avanza(int posizione) override { ultima = posizione; }
    void fine() override { ++fini; }
    std::vector<int> inizi;
    int ultima = -1;
    int fini = 0;
};

class Ordina : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so the guard is built after it and destroyed before it.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(Ordina, AutomaticModesPickTheKindAndTheDirection)
{
    struct Caso {
        const char* nome;
        QStringList chiavi;
        report::ModiOrdinamento modi;
        QStringList attese;
    };
    const std::vector<Caso> casi{
        {"numbers descend", {u"10"_s, u"9"_s, QString()}, {}, {u"10"_s, u"9"_s, QString()}},
        {"numbers with signs and separators",
         {u"1.000,50"_s, u"-3"_s, u" 25 "_s, u"2,5"_s},
         {},
         {u"1.000,50"_s, u" 25 "_s, u"2,5"_s, u"-3"_s}},
        {"texts ascend",
         {u"pera"_s, u"Mela"_s, u"banana"_s},
         {},
         {u"banana"_s, u"Mela"_s, u"pera"_s}},
        {"forced ascending numbers",
         {u"10"_s, u"9"_s, u"100"_s},
         {1, 2, 2},
         {u"9"_s, u"10"_s, u"100"_s}},
        {"forced text order on numbers",
         {u"10"_s, u"9"_s, u"100"_s},
         {1, 0, 0},
         {u"10"_s, u"100"_s, u"9"_s}},
        {"dates ascend and come back standard",
         {u"1/2/2023"_s, u"15/01/2023"_s},
         {},
         {u"15/01/2023"_s, u"01/02/2023"_s}},
        {"forced date mode keeps the text of unreadable cells",
         {u"01/02/2023"_s, u"nessuna"_s, u"15/01/2023"_s},
         {1, 0, 1},
         {u"nessuna"_s, u"15/01/2023"_s, u"01/02/2023"_s}},
        {"a non-date cell makes a text column",
         {u"1/2/x"_s, u"01/02/2023"_s},
         {1, 2, 2},
         {u"01/02/2023"_s, u"1/2/x"_s}},
        {"descending texts", {u"a"_s, u"c"_s, u"b"_s}, {0, 0, 0}, {u"c"_s, u"b"_s, u"a"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        GrigliaTesti g = grigliaChiavi(c.chiavi);
        // Key column 1, moved columns from 0, rows from 1 to the last, and no progress receiver.
        EXPECT_TRUE(report::OrdinaRigheGriglia(g, 1, 0, 1, g.rowCount() - 1, c.modi, nullptr));
        EXPECT_EQ(colonnaOrdina(g, 1), c.attese);
    }
}

// Equal keys keep their input order. "b" and "B" count as equal: the ascending text order is
// a(t2), a(t4), A(t6), then b(t1), B(t3), b(t5).
TEST_F(Ordina, EqualKeysKeepTheirOrder)
{
    GrigliaTesti g = grigliaChiavi({u"b"_s, u"a"_s, u"B"_s, u"a"_s, u"b"_s, u"A"_s});
    ASSERT_TRUE(report::OrdinaRigheGriglia(g, 1, 0, 1, -1 + g.rowCount(), {}, nullptr));
    EXPECT_EQ(colonnaOrdina(g, 2),
              (QStringList{u"t2"_s, u"t4"_s, u"t6"_s, u"t1"_s, u"t3"_s, u"t5"_s}));

    // Numbers default to descending, so both 7s (t2, t4) come first, still in their input order.
    GrigliaTesti n = grigliaChiavi({u"5"_s, u"7"_s, u"5"_s, u"7"_s});
    ASSERT_TRUE(report::OrdinaRigheGriglia(n, 1, 0, 1, 4, {}, nullptr));
    EXPECT_EQ(colonnaOrdina(n, 2), (QStringList{u"t2"_s, u"t4"_s, u"t1"_s, u"t3"_s}));
}

TEST_F(Ordina, MixedNumbersAndTextsMoveAsTheBubbleSortMovesThem)
{
    // "15,," does not read as a number: pairs with it compare as texts ("15" after "100",
    // before "2"), the others as numbers, so no order holds and the rows move exactly as
    // the bubble sort moves them.
    struct Caso {
        QStringList chiavi;
        QStringList attese;
    };
    // In the first case each neighbouring pair already compares in order, so nothing moves even
    // though 100 sits above 2.
    const std::vector<Caso> casi{
        {{u"100"_s, u"15,,"_s, u"2"_s}, {u"100"_s, u"15,,"_s, u"2"_s}},
        {{u"2"_s, u"15,,"_s, u"100"_s}, {u"2"_s, u"100"_s, u"15,,"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiavi.join(u' ').toStdString());
        GrigliaTesti g = grigliaChiavi(c.chiavi);
        ASSERT_TRUE(report::OrdinaRigheGriglia(g, 1, 0, 1, 3, {1, 1, 0}, nullptr));
        EXPECT_EQ(colonnaOrdina(g, 1), c.attese);
    }
}

// Each of the 12 values is paired with each, in both directions, for 288 sorts of two rows.
TEST_F(Ordina, TheKeyOrderAgreesWithConfrontaOrdine)
{
    // The sort reads each key once; the outcome for every pair must be ConfrontaOrdine's.
    const QStringList valori{u"10"_s,  u"9"_s,   QString(), u"-3,5"_s, u"1.000"_s, u"abc"_s,
                             u"Abd"_s, u"2 5"_s, u"0"_s,    u"zz"_s,   u"15,,"_s,  u"--"_s};
    for (bool crescente : {true, false}) {
        for (const QString& a : valori) {
            for (const QString& b : valori) {
                SCOPED_TRACE((a + u" / "_s + b).toStdString());
                // b goes in row 1 and a in row 2, so tag t2 on top means the rows were swapped.
                // That swap must happen exactly when ConfrontaOrdine returns true for a against b.
                GrigliaTesti g = grigliaChiavi({b, a});
                ASSERT_TRUE(
                    report::OrdinaRigheGriglia(g, 1, 0, 1, 2, {crescente ? 1 : 0, 1, 0}, nullptr));
                const bool scambio = g.cell(2, 1) == u"t2"_s;
                EXPECT_EQ(scambio, base::ConfrontaOrdine(true, crescente, a, b));
            }
        }
    }
}

// The first moved column is 1, so the row numbers in column 0 stay where they were while keys and
// tags move together.
TEST_F(Ordina, TheFirstMovedColumnStaysPutOnTheLeft)
{
    GrigliaTesti g = grigliaChiavi({u"c"_s, u"a"_s, u"b"_s});
    ASSERT_TRUE(report::OrdinaRigheGriglia(g, 1, 1, 1, 3, {}, nullptr));
    EXPECT_EQ(colonnaOrdina(g, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(colonnaOrdina(g, 2), (QStringList{u"t2"_s, u"t3"_s, u"t1"_s}));
    EXPECT_EQ(g.cell(1, 0), u"Chiave"_s);
}

TEST_F(Ordina, OnlyTheRowRangeIsSorted)
{
    GrigliaTesti g = grigliaChiavi({u"d"_s, u"c"_s, u"b"_s, u"a"_s});
    // Only rows 2 and 3 are sorted: "c" and "b" swap, while "d" above and "a" below stay put.
    ASSERT_TRUE(report::OrdinaRigheGriglia(g, 1, 0, 2, 3, {}, nullptr));
    EXPECT_EQ(colonnaOrdina(g, 1), (QStringList{u"d"_s, u"b"_s, u"c"_s, u"a"_s}));
}

// Every case must return false without touching the grid, without any call to the progress
// receiver and without any message.
TEST_F(Ordina, NothingHappensOutsideTheConditions)
{
    struct Caso {
        const char* nome;
        int colonna;
        int primaMossa;
        int prima;
        int ultima;
    };
    const std::vector<Caso> casi{
        {"one data row", 1, 0, 1, 1},
        {"key beyond the last column", 3, 0, 1, 3},
        {"key left of the moved columns", 1, 2, 1, 3},
        {"last row 0", 1, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        GrigliaTesti g = grigliaChiavi({u"c"_s, u"b"_s, u"a"_s});
        Progresso p;
        EXPECT_FALSE(
            report::OrdinaRigheGriglia(g, c.colonna, c.primaMossa, c.prima, c.ultima, {}, &p));
        EXPECT_EQ(colonnaOrdina(g, 1), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
        EXPECT_TRUE(p.inizi.empty());
        EXPECT_EQ(p.fini, 0);
    }
    EXPECT_TRUE(m_presenter.entries.empty());
}

TEST_F(Ordina, ManyRowsAskFirst)
{
    QStringList chiavi;
    // Keys 0 to 6 repeat, so after a descending sort row 1 holds "6", and before the sort it holds
    // "0".
    for (int i = 0; i < 1500; ++i)
        chiavi.append(QString::number(i % 7));
    struct Caso {
        int ultima;
        int risposta;
        bool domanda;
        bool ordinato;
    };
    // The question appears once the last row reaches 1500 but not at 1499. Answering no returns
    // false and leaves the grid unsorted.
    const std::vector<Caso> casi{
        {1499, 0, false, true},
        {1500, base::RispostaNo, true, false},
        {1500, base::RispostaSi, true, true},
    };
    for (const Caso& c : casi) {
        // ultima * 10 + risposta only gives each case a distinct trace label.
        SCOPED_TRACE(c.ultima * 10 + c.risposta);
        m_presenter.clear();
        m_presenter.answers = {c.risposta};
        GrigliaTesti g = grigliaChiavi(chiavi);
        Progresso p;
        EXPECT_EQ(report::OrdinaRigheGriglia(g, 1, 0, 1, c.ultima, {}, &p), c.ordinato);
        EXPECT_EQ(m_presenter.texts().join(u'|').contains(
                      u"L'ordinamento può richiedere alcuni minuti. Continuo ?"_s),
                  c.domanda);
        EXPECT_EQ(g.cell(1, 1), c.ordinato ? u"6"_s : u"0"_s);
        EXPECT_EQ(p.fini, c.ordinato ? 1 : 0);
        // A sort that runs starts once with the last row as its total and reports progress up to
        // that same row.
        if (c.ordinato) {
            ASSERT_EQ(p.inizi.size(), 1u);
            EXPECT_EQ(p.inizi[0], c.ultima);
            EXPECT_EQ(p.ultima, c.ultima);
        }
    }
}

TEST_F(Ordina, SortByColumnMovesWholeRows)
{
    GrigliaTesti g = grigliaChiavi({u"b"_s, u"c"_s, u"a"_s});
    // The texts b, c, a sort ascending, and the whole row moves, so the row numbers read 3, 1, 2.
    EXPECT_TRUE(report::OrdinaColonnaSg(g, 1, 1, 3, 2, 2, 2, nullptr));
    EXPECT_EQ(colonnaOrdina(g, 0), (QStringList{u"3"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(colonnaOrdina(g, 2), (QStringList{u"t3"_s, u"t1"_s, u"t2"_s}));

    GrigliaTesti n = grigliaChiavi({u"2"_s, u"30"_s, u"4"_s});
    // With the same arguments, the numbers 2, 30, 4 sort descending.
    EXPECT_TRUE(report::OrdinaColonnaSg(n, 1, 1, 3, 2, 2, 2, nullptr));
    EXPECT_EQ(colonnaOrdina(n, 1), (QStringList{u"30"_s, u"4"_s, u"2"_s}));

    GrigliaTesti fuori = grigliaChiavi({u"b"_s, u"a"_s});
    // A key column past the last one, or 0 as the third argument, returns false and leaves the
    // rows as they were.
    EXPECT_FALSE(report::OrdinaColonnaSg(fuori, 3, 1, 2, 2, 2, 2, nullptr));
    EXPECT_FALSE(report::OrdinaColonnaSg(fuori, 1, 1, 0, 2, 2, 2, nullptr));
    EXPECT_EQ(colonnaOrdina(fuori, 1), (QStringList{u"b"_s, u"a"_s}));
}

TEST_F(Ordina, ColumnKindsAreDetectedFromTheFirstRowToTheEnd)
{
    struct Caso {
        QStringList celle;
        bool numerica;
        bool date;
    };
    // Blank and empty cells are allowed in both kinds, but a column with nothing else is neither.
    // A number may carry spaces around it, but a date may not, as " 3/4/2024 " shows. A bad year,
    // a missing slash or an overlong middle part also keep a column from being dates.
    const std::vector<Caso> casi{
        {{u"1"_s, u" "_s, u"-2,5"_s}, true, false},
        {{QString(), u" "_s}, false, false},
        {{u"1"_s, u"a"_s}, false, false},
        {{u"01/02/2023"_s, QString(), u"3/4/2024"_s}, false, true},
        {{u"01/02/2023"_s, QString(), u" 3/4/2024 "_s}, false, false},
        {{u"01/02/2023"_s, u"31/02/20a3"_s}, false, false},
        {{u"01/022023"_s}, false, false},
        {{u"1/12345678901/2023"_s}, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.celle.join(u';').toStdString());
        const GrigliaTesti g = grigliaChiavi(c.celle);
        EXPECT_EQ(report::colonnaNumerica(g, 1, 1), c.numerica);
        EXPECT_EQ(report::colonnaDate(g, 1, 1), c.date);
    }
}

}  // namespace
