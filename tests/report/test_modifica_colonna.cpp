/*
 * Tests the quick column edit ApplicaModificaColonna on a one-column GrigliaTesti, together with
 * PrendiParte, which takes part of a text, and ConvalidaOperazione, which checks an arithmetic
 * choice before it is applied. Each test builds a heading in row 0 with data cells below it, sets
 * a SceltaModificaColonna whose TipoModificaColonna picks the kind of edit, and compares the data
 * cells afterwards. The fixture's m_rec records every message shown. Successful edits must leave
 * it empty, and bad numeric cells must add exactly one message. Replies queued in m_rec.answers
 * answer any question the code asks.
 */
#include "base/messaggi.h"
#include "report/modifica_colonna.h"
#include "report/tabelle_fixture.h"

#include <vector>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;
using report::OperazioneColonna;
using report::SceltaModificaColonna;

namespace {

// Fixture helpers that move between a plain list of cell texts and a one-column grid, so each case
// can be written as before and after lists.
class ModificaColonna : public tabelletest::TabelleTest {
protected:
    // One column, heading then the cells.
    static GrigliaTesti colonna(const QStringList& celle)
    {
        // The grid is sized as columns then rows, with one row more than the cells to hold the
        // heading.
        GrigliaTesti g(1, int(celle.size()) + 1);
        g.setCell(0, 0, u"Colonna"_s);
        for (int r = 0; r < celle.size(); ++r)
            g.setCell(0, r + 1, celle[r]);
        return g;
    }
    // Reads rows from 1 to the end, skipping the heading, so the comparisons ignore row 0.
    static QStringList celle(const GrigliaTesti& g)
    {
        QStringList r;
        for (int i = 1; i < g.rowCount(); ++i)
            r.append(g.cell(0, i));
        return r;
    }
};

// Only the kind is set here, so every other field keeps its default unless a case overrides it.
SceltaModificaColonna scelta(int tipo)
{
    SceltaModificaColonna s;
    s.TipoModificaColonna = tipo;
    return s;
}

TEST_F(ModificaColonna, EachKindChangesTheCellsAsChosen)
{
    struct Caso {
        const char* nome;
        SceltaModificaColonna s;
        bool testo;
        QStringList prima;
        QStringList dopo;
    };
    // Kind 1 replaces a cell equal to testo1 with testo2. The spaces around " Roma " and the cell
    // show that both sides are trimmed, and "roma" staying unchanged shows that case counts.
    auto s1 = scelta(1);
    s1.testo1 = u" Roma "_s;
    s1.testo2 = u"Milano"_s;
    // A copy of s1 with qualsiasi set replaces every cell, the empty one included.
    auto s1q = s1;
    s1q.qualsiasi = true;
    // Read as numbers (the case's testo is false), "5,00" equals 5 and becomes "7,00", while
    // "6,00" is left as it was.
    auto s1n = scelta(1);
    s1n.testo1 = u"5"_s;
    s1n.testo2 = u"7"_s;
    auto perc = scelta(2);
    // The percentage is stored as a factor: 1.1 means plus 10 percent, so 100 becomes 110.
    perc.operando = 1.1;
    auto percSu = perc;
    // percSu was copied before the operation was set, so the chained assignment sets Percentuale
    // on both.
    perc.operazione = percSu.operazione = OperazioneColonna::Percentuale;
    percSu.direzioneArrotondamento = 1;
    // 100 × 1.00001 = 100.001, and rounding up to two decimals gives "100,01".
    percSu.operando = 1.00001;
    auto div = scelta(2);
    div.operazione = OperazioneColonna::Divisione;
    div.operando = 4;
    auto somma = scelta(2);
    somma.operazione = OperazioneColonna::Addizione;
    somma.operando = 0.5;
    auto meno = scelta(2);
    meno.operazione = OperazioneColonna::Sottrazione;
    meno.operando = 1;
    auto s3 = scelta(3);
    s3.testo1 = u"a"_s;
    s3.testo2 = u"o"_s;
    auto s4 = scelta(4);
    s4.testo2 = u"X-"_s;
    auto s5 = scelta(5);
    s5.testo2 = u"-Y"_s;
    auto s6 = scelta(6);
    // Numbering starts at 1, steps by 1 and is zero-padded to 3 digits. "-" joins it after the
    // text, and only grid rows 2 to 3 take part, counting the heading as row 0.
    s6.inizio = 1;
    s6.incremento = 1;
    s6.lunghezzaMinima = 3;
    s6.testo1 = u"-"_s;
    s6.tutteRighe = false;
    s6.daRiga = 2;
    s6.aRiga = 3;
    auto s6s = scelta(6);
    s6s.inizio = 10;
    s6s.incremento = 5;
    // With sostituisci the number takes the whole cell: 10, then 10 + 5 = 15.
    s6s.sostituisci = true;
    auto s6p = scelta(6);
    s6p.inizio = 1;
    s6p.incremento = 2;
    s6p.lunghezzaMinima = 2;
    // As a prefix with "/" and step 2, the cells read "01/a" and "03/b", padded to 2 digits.
    s6p.prefisso = true;
    s6p.testo1 = u"/"_s;
    auto s7 = scelta(7);
    s7.codiceArrotondamento = 1;  // units
    auto s8 = scelta(8);
    s8.testo2 = u"fisso"_s;
    auto s9 = scelta(9);
    // Mode 2 with n 2 and a space separator keeps the first two words, and "solo", having only
    // one, stays whole.
    s9.modoPrendere = 2;
    s9.n = 2;
    s9.testo1 = u" "_s;

    const std::vector<Caso> casi = {
        {"kind 1 text: trimmed, case counts",
         s1,
         true,
         {u"  Roma "_s, u"roma"_s, u"Bari"_s},
         {u"Milano"_s, u"roma"_s, u"Bari"_s}},
        {"kind 1 any value", s1q, true, {u"a"_s, u""_s}, {u"Milano"_s, u"Milano"_s}},
        {"kind 1 numeric", s1n, false, {u"5,00"_s, u"6,00"_s}, {u"7,00"_s, u"6,00"_s}},
        {"percentage 10 turns 100 into 110",
         perc,
         false,
         {u"100,00"_s, u""_s, u"  "_s},
         {u"110,00"_s, u""_s, u"  "_s}},
        {"percentage rounded up", percSu, false, {u"100,00"_s}, {u"100,01"_s}},
        {"division", div, false, {u"10,00"_s}, {u"2,50"_s}},
        {"addition", somma, false, {u"1,00"_s}, {u"1,50"_s}},
        {"subtraction", meno, false, {u"1,00"_s}, {u"0,00"_s}},
        {"replace characters", s3, true, {u"casa"_s}, {u"coso"_s}},
        {"prefix", s4, true, {u"1"_s}, {u"X-1"_s}},
        {"suffix", s5, true, {u"1"_s}, {u"1-Y"_s}},
        {"numbering over rows 2 to 3",
         s6,
         true,
         {u"Z"_s, u"A"_s, u"B"_s, u"C"_s},
         {u"Z"_s, u"A-001"_s, u"B-002"_s, u"C"_s}},
        {"numbering replaces", s6s, true, {u"a"_s, u"b"_s}, {u"10"_s, u"15"_s}},
        {"numbering as prefix", s6p, true, {u"a"_s, u"b"_s}, {u"01/a"_s, u"03/b"_s}},
        {"rounding code", s7, false, {u"2,60"_s}, {u"3"_s}},
        {"assign", s8, true, {u"a"_s, u""_s}, {u"fisso"_s, u"fisso"_s}},
        {"first two words", s9, true, {u"uno due tre"_s, u"solo"_s}, {u"uno due"_s, u"solo"_s}},
    };
    // Every case starts from a fresh grid, so one case's edits cannot leak into the next.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        GrigliaTesti g = colonna(c.prima);
        // The last data row is passed as rowCount() - 1, and c.testo is false for the cases whose
        // cells are read as numbers.
        report::ApplicaModificaColonna(g, 0, 12, g.rowCount() - 1, c.testo, c.s);
        EXPECT_EQ(celle(g), c.dopo);
        // On failure, the recorded messages are joined into the failure text.
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    }
}

// All cases cut the same text, "uno due-tre quattro". Mode 0 keeps the first n characters, and
// mode 1 keeps everything from character n on, so 5 lands on the "d" of "due". Mode 2 keeps the
// first n parts and mode 3 only the nth part. Mode 4 keeps the parts from the nth on. Parts are
// cut at the given separator.
TEST_F(ModificaColonna, TakingPartsOfATextByMode)
{
    struct Caso {
        int modo;
        int n;
        const char* sep;
        const char* atteso;
    };
    // Edge cases: n 0 gives "" in modes 0 and 2, the whole text in mode 1, and "uno" in mode 3. A
    // part past the end (3, 9) gives "", and n -1 in mode 4 gives the whole text. With an empty
    // separator, mode 2 still stops at the space after "uno".
    const std::vector<Caso> casi = {
        {0, 3, " ", "uno"},
        {0, 0, " ", ""},
        {1, 5, " ", "due-tre quattro"},
        {1, 0, " ", "uno due-tre quattro"},
        {2, 2, " ", "uno due-tre"},
        {2, 0, " ", ""},
        {3, 2, "-", "tre quattro"},
        {3, 0, " ", "uno"},
        {3, 9, " ", ""},
        {4, 2, " ", "due-tre quattro"},
        {4, -1, "-", "uno due-tre quattro"},
        {2, 1, "", "uno"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.modo) + " " + std::to_string(c.n));
        EXPECT_EQ(
            report::PrendiParte(u"uno due-tre quattro"_s, c.modo, c.n, QString::fromUtf8(c.sep)),
            QString::fromUtf8(c.atteso));
    }
}

// Two cells fail to read as numbers and both stay as they were, yet only one message is expected.
TEST_F(ModificaColonna, CellsThatAreNotNumbersStayAndAreReportedOnce)
{
    auto s = scelta(2);
    s.operazione = OperazioneColonna::Moltiplicazione;
    s.operando = 2;
    GrigliaTesti g = colonna({u"1,00"_s, u"abc"_s, u"3,00"_s, u"x1"_s});
    report::ApplicaModificaColonna(g, 0, 12, g.rowCount() - 1, false, s);
    EXPECT_EQ(celle(g), (QStringList{u"2,00"_s, u"abc"_s, u"6,00"_s, u"x1"_s}));
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Modifica rapida dei Dati"_s));
}

// Kinds 1, 2 and 7 all read cells as numbers. In each one "n.d." passes through without complaint,
// while "n.d.?" is left as it is and is named once, in brackets, in the error message.
TEST_F(ModificaColonna, EveryKindThatReadsNumbersReportsABadCellOnce)
{
    auto da = scelta(1);
    da.testo1 = u"1"_s;
    da.testo2 = u"9"_s;
    auto per = scelta(2);
    per.operazione = OperazioneColonna::Moltiplicazione;
    per.operando = 2;
    auto arrotonda = scelta(7);
    arrotonda.codiceArrotondamento = 12;
    struct Caso {
        const char* nome;
        SceltaModificaColonna s;
        QStringList dopo;
    };
    const std::vector<Caso> casi = {
        {"da..a", da, {u"9,00"_s, u"n.d."_s, u"n.d.?"_s, u"2"_s}},
        {"moltiplica", per, {u"2,00"_s, u"n.d."_s, u"n.d.?"_s, u"4,00"_s}},
        {"arrotonda", arrotonda, {u"1,00"_s, u"n.d."_s, u"n.d.?"_s, u"2,00"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Messages are cleared per case so the count of one applies to this case alone.
        m_rec.clear();
        base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
        GrigliaTesti g = colonna({u"1"_s, u"n.d."_s, u"n.d.?"_s, u"2"_s});
        report::ApplicaModificaColonna(g, 0, 12, g.rowCount() - 1, false, c.s);
        EXPECT_EQ(celle(g), c.dopo);
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_TRUE(m_rec.texts().front().contains(
            u"Dati numerici errati -> Modifica rapida dei Dati [n.d.?]"_s));
    }
}

// testo1 "abc" cannot be read as a number, so the whole edit is refused before any cell changes.
TEST_F(ModificaColonna, BadFromToValuesChangeNothing)
{
    auto s = scelta(1);
    s.testo1 = u"abc"_s;
    s.testo2 = u"7"_s;
    GrigliaTesti g = colonna({u"5,00"_s});
    report::ApplicaModificaColonna(g, 0, 12, 1, false, s);
    EXPECT_EQ(celle(g), QStringList{u"5,00"_s});
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Valori da..a errati"_s));
}

// daRiga 0 and aRiga 99 are clamped: the heading in row 0 and row 3, past the last row passed (2),
// are both left alone.
TEST_F(ModificaColonna, RowRangeIsLimitedToTheLastRow)
{
    auto s = scelta(8);
    s.testo2 = u"x"_s;
    s.tutteRighe = false;
    s.daRiga = 0;
    s.aRiga = 99;
    GrigliaTesti g = colonna({u"a"_s, u"b"_s, u"c"_s});
    report::ApplicaModificaColonna(g, 0, 12, 2, true, s);
    EXPECT_EQ(celle(g), (QStringList{u"x"_s, u"x"_s, u"c"_s}));
    EXPECT_EQ(g.cell(0, 0), u"Colonna"_s);
}

// ConvalidaOperazione reads the number text and the operation text, stores the number in
// s.operando and returns whether the edit may go on. operando is checked even for refused cases:
// "? altro" is refused but still leaves 3 there.
TEST_F(ModificaColonna, OperationIsCheckedBeforeAnyCellChanges)
{
    struct Caso {
        const char* numero;
        const char* operazione;
        std::vector<int> risposte;
        bool confermato;
        double operando;
        const char* messaggio;
    };
    // Percentage "10" is stored as factor 1.1, and "2,5" reads with a decimal comma as 2.5.
    // Dividing by zero and a number that does not parse are refused outright. Multiplying by zero
    // asks first.
    const std::vector<Caso> casi = {
        {"10", "% applicando la percentuale del", {}, true, 1.1, ""},
        {"0", "/  dividendo per il numero", {}, false, 0, "Divisione per zero"},
        {"abc", "+ addizionando il numero", {}, false, 0, "Valore % errato"},
        {"3", "? altro", {}, false, 3, "Operazione non valida"},
        {"0", "*  moltiplicando per il numero", {0}, false, 0, "moltiplicatore uguale a zero"},
        {"0", "*  moltiplicando per il numero", {1}, true, 0, "moltiplicatore uguale a zero"},
        {"2,5", "-  sottraendo il numero", {}, true, 2.5, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.operazione);
        m_rec.clear();
        // The queued reply answers the multiply-by-zero question: 0 refuses and 1 goes on.
        m_rec.answers = c.risposte;
        auto s = scelta(2);
        EXPECT_EQ(report::ConvalidaOperazione(s, QString::fromUtf8(c.numero),
                                              QString::fromUtf8(c.operazione)),
                  c.confermato);
        EXPECT_NEAR(s.operando, c.operando, 1e-12);
        EXPECT_TRUE(m_rec.texts().join(u'|').contains(QString::fromUtf8(c.messaggio)));
    }
}

}  // namespace
