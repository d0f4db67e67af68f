/*
 * Checks the analysis configuration file and the result-grid helpers that use it.
 * formatConfigurazioneAnalisi and parseConfigurazioneAnalisi must reproduce the same bytes, and
 * bvstatis::SalvaIn and CaricaDa wrap them for files on disk. A second fixture fills a five-column
 * grid with four data rows and a total row, then sorts, prints and marks it against thresholds.
 * Messages and questions go through the fixture's m_rec recorder, which each test reads to see
 * whether the user was told anything.
 */
#include "analysis/configurazione_analisi.h"
#include "base/domanda.h"
#include "cashbook/cassa_fixture.h"
#include "report/anteprima.h"
#include "report/griglia.h"

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class ConfigurazioneAnalisiTest : public cassatest::CassaTest {};

// Gives every kind of field a non-default value: ticks, a real with a fractional part, a text with
// a non-ASCII letter, a tick list and small numbers. A field that is dropped or moved then shows
// up in the byte comparison.
ConfigurazioneAnalisi esempio()
{
    ConfigurazioneAnalisi c;
    c.periodoAnnuale = true;
    c.posizioni = {true, false, false, true, true};
    c.dividi = true;
    c.sommaPrecedenti = true;
    c.diff = true;
    c.anno4Cifre = true;
    c.raggruppa = true;
    c.crea = true;
    c.spunte = u"SNS"_s;
    c.dal = 45292;
    c.al = 45657.5;
    c.codice = u"E1***"_s;
    c.titolo = u"Entrate x Mese dal 01/01/2024 al 31/12/2024 caffè"_s;
    c.divisore = u"1.000,50"_s;
    c.tutti = true;
    c.utilizzo = 3;
    c.raggruppamento = 9;
    c.grafico = 4;
    c.utilizzoGrafici = 2;
    c.ordine = 1;
    c.giornoDal = 1;
    c.giornoAl = 31;
    c.meseDal = 1;
    c.meseAl = 12;
    c.lunghezza = 12;
    c.ultimiValori = 3;
    c.togliVuote = true;
    return c;
}

TEST_F(ConfigurazioneAnalisiTest, RoundTripsByteForByte)
{
    const QByteArray b = formatConfigurazioneAnalisi(esempio());
    // Every line, the last one included, ends in CRLF, so this count is the number of lines.
    EXPECT_EQ(b.count("\r\n"), 129);
    const QList<QByteArray> righe = b.split('\n');
    // Pairs of one-based line number and expected text. Set ticks are "1" and clear ticks are
    // empty. The real al is written with a comma, so 45657.5 becomes "45657,5", and divisore is
    // kept exactly as typed.
    const std::vector<std::pair<int, QByteArray>> attese{
        {1, "1"},      {2, "1"},        {3, "1"},      {4, ""},
        {10, ""},      {13, "1"},       {16, "1"},     {17, "SNS"},
        {18, "45292"}, {19, "45657,5"}, {20, "E1***"}, {22, "1.000,50"},
        {23, ""},      {24, "1"},       {26, "3"},     {27, "9"},
        {30, "1"},     {31, "1"},       {36, "3"},     {37, ""},
        {38, "1"},     {39, ""},        {128, ""},     {129, "ScNfilVx9Ukj"}};
    for (const auto& [n, testo] : attese) {
        SCOPED_TRACE(n);
        // Splitting on '\n' leaves the '\r' on each line, hence the appended '\r'.
        EXPECT_EQ(righe[n - 1], testo + '\r');
    }
    // The 21st written line holds the title, and è must come out as the single byte 0xE8 rather
    // than as UTF-8.
    EXPECT_TRUE(righe[20].endsWith("caff\xe8\r"));
    bool errore = false;
    const ConfigurazioneAnalisi c = parseConfigurazioneAnalisi(b, errore);
    EXPECT_FALSE(errore);
    // Parsing and then formatting again must give the same bytes, which shows no field is lost or
    // reordered.
    EXPECT_EQ(formatConfigurazioneAnalisi(c), b);

    const QString file = base::cartelle().CartellaPrimaNota + u"Prova.~06"_s;
    bvstatis::SalvaIn(file, esempio());
    EXPECT_EQ(readBytes(file), b);
    ConfigurazioneAnalisi letta;
    ASSERT_TRUE(bvstatis::CaricaDa(file, letta));
    EXPECT_EQ(formatConfigurazioneAnalisi(letta), b);
    // A save and a load that succeed record no message.
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(ConfigurazioneAnalisiTest, CutShortOrBadNumbersReadWhatIsThere)
{
    const QByteArray b = formatConfigurazioneAnalisi(esempio());
    bool errore = false;
    // Cutting just before the code text keeps every earlier field and leaves the later ones at
    // their defaults. A short input is not an error.
    const ConfigurazioneAnalisi corta =
        parseConfigurazioneAnalisi(b.left(b.indexOf("E1***")), errore);
    EXPECT_FALSE(errore);
    EXPECT_TRUE(corta.crea);
    EXPECT_EQ(corta.al, 45657.5);
    EXPECT_TRUE(corta.codice.isEmpty());
    EXPECT_EQ(corta.raggruppamento, 0);
    EXPECT_FALSE(corta.togliVuote);

    QByteArray rotta = b;
    // Puts text that is not a number in place of dal's value.
    rotta.replace("45292", "abc");
    const QString file = base::cartelle().CartellaPrimaNota + u"Rotto.~06"_s;
    writeBytes(file, rotta);
    ConfigurazioneAnalisi letta;
    // A bad number still loads. That field becomes 0, the fields after it are still read, and one
    // message quoting the bad text is recorded.
    ASSERT_TRUE(bvstatis::CaricaDa(file, letta));
    EXPECT_EQ(letta.dal, 0);
    EXPECT_EQ(letta.al, 45657.5);
    EXPECT_TRUE(letta.togliVuote);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"abc"_s));

    m_rec.clear();
    ConfigurazioneAnalisi nessuna = esempio();
    // A missing file returns false, leaves the passed configuration as it was, and records no
    // message.
    EXPECT_FALSE(bvstatis::CaricaDa(base::cartelle().CartellaPrimaNota + u"Manca.~06"_s, nessuna));
    EXPECT_EQ(formatConfigurazioneAnalisi(nessuna), b);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

class GrigliaAnalisiTest : public ConfigurazioneAnalisiTest {
protected:
    void SetUp() override
    {
        ConfigurazioneAnalisiTest::SetUp();
        // Columns are description, value, percentage, chart mark and the row's starting position.
        // Row 5 is the total, below the four data rows.
        g.setRow(1, {u"Mar"_s, u"30,00"_s, u"30,0%"_s, u"Si"_s, u"1"_s});
        g.setRow(2, {u"Gen"_s, u"4,00"_s, u"4,0%"_s, u"Si"_s, u"2"_s});
        g.setRow(3, {u"Feb"_s, u"66,00"_s, u"66,0%"_s, u"Si"_s, u"3"_s});
        g.setRow(4, {u"Apr"_s, u"30,00"_s, u"30,0%"_s, u"Si"_s, u"4"_s});
        g.setRow(5, {u"-   Totale"_s, u"100,00"_s, u"100,0%"_s, QString(), QString()});
    }

    // Joins one column over rows 1 to 5; cell takes the column first. The empty cell of the total
    // row gives the trailing comma.
    QString colonna(int c) const
    {
        QStringList r;
        for (int i = 1; i <= 5; ++i)
            r << g.cell(c, i);
        return r.join(u',');
    }

    report::GrigliaTesti g{5, 21, 1, 0};
};

TEST_F(GrigliaAnalisiTest, SortsByEachKindAndNothingBringsBackTheOrder)
{
    struct Caso {
        int ordine;
        bool crescente;
        QString numeri;
    };
    // The cases run in order on the same grid, so each starts from the previous sort. The sort is
    // stable: values 30,4,66,30 descending give 3,1,4,2, with the tied rows 1 and 4 in their
    // earlier order. OrdNessuno puts column 4 back to 1..4 whatever the direction. The percentage
    // case gives 3,4,1,2 because the description sort before it had left row 4 ahead of row 1.
    const std::vector<Caso> casi{
        {OrdValore, false, u"3,1,4,2,"_s},      {OrdValore, true, u"2,1,4,3,"_s},
        {OrdNessuno, false, u"1,2,3,4,"_s},     {OrdDescrizione, true, u"4,3,2,1,"_s},
        {OrdPercentuale, false, u"3,4,1,2,"_s}, {OrdNessuno, true, u"1,2,3,4,"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.ordine);
        // 4 is the number of data rows, and the total row below them stays in place after every
        // sort.
        OrdinaGrigliaAnalisi(g, 4, c.ordine, c.crescente);
        EXPECT_EQ(colonna(4), c.numeri);
        EXPECT_EQ(g.cell(0, 5), u"-   Totale"_s);
    }
}

TEST_F(GrigliaAnalisiTest, PrintStopsAtTheTotalRow)
{
    // Adds a row after the total that printing must not reach.
    g.setRow(6, {u"Dopo"_s, u"1,00"_s, QString(), QString(), QString()});
    QString colonne;
    // Prints rows up to and including the total row; colonne is filled as an output.
    StampaAnalisi(g, u"Prova"_s, colonne);
    const report::StatoAnteprima& a = report::statoAnteprima();
    EXPECT_EQ(a.numeroReport, 15);
    const QString testo = a.righe.join(u'\n');
    EXPECT_TRUE(testo.contains(u"Analisi Prova"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"-   Totale"_s));
    EXPECT_FALSE(testo.contains(u"Dopo"_s));
    EXPECT_FALSE(colonne.isEmpty());
}

TEST_F(GrigliaAnalisiTest, ThresholdMarksRowsToChart)
{
    struct Caso {
        QString soglia;
        bool percentuale;
        bool max;
        QString marche;
    };
    // Each call recomputes the marks of all four rows from scratch. The percentage cases compare
    // 30, 4, 66 and 30%. With a minimum of 5 only row 2 falls below, and with max set the marks
    // flip. A threshold equal to a value keeps that row, so 30 keeps rows 1 and 4. Without
    // percentuale the values themselves are compared, so 30,01 keeps only 66.
    const std::vector<Caso> casi{
        {u"5"_s, true, false, u"Si,No,Si,Si,"_s},
        {u"5"_s, true, true, u"No,Si,No,No,"_s},
        {u"30"_s, true, false, u"Si,No,Si,Si,"_s},
        {u"30,01"_s, false, false, u"No,No,Si,No,"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.soglia.toStdString());
        EscludiRighe(g, 4, c.soglia, c.percentuale, c.max, u"x"_s);
        EXPECT_EQ(colonna(3), c.marche);
    }
    EXPECT_TRUE(m_rec.texts().isEmpty());
    // Makes the second row's value unreadable.
    g.setCell(1, 2, u"quattro"_s);
    EscludiRighe(g, 4, u"10"_s, false, false, u" Escludere i risultati con "_s);
    // The unreadable row is marked No and one message quotes its text, while the other rows are
    // judged as usual.
    EXPECT_EQ(colonna(3), u"Si,No,Si,Si,"_s);
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts()[0].contains(u"quattro"_s));
}

TEST_F(GrigliaAnalisiTest, LongSortAsksFirst)
{
    report::GrigliaTesti lunga{5, 1600, 1, 0};
    for (int i = 1; i <= 1500; ++i)
        lunga.setRow(
            i, {QString::number(i), QString::number(i), QString(), u"Si"_s, QString::number(i)});
    // The recorded answer No to the confirmation refuses the sort, so the first row stays in
    // place. The question is the one recorded text.
    m_rec.answers = {base::RispostaNo};
    OrdinaGrigliaAnalisi(lunga, 1500, OrdValore, false);
    EXPECT_EQ(lunga.cell(4, 1), u"1"_s);
    EXPECT_EQ(m_rec.texts().size(), 1);
}

TEST_F(ConfigurazioneAnalisiTest, ExclusionCaptions)
{
    // With percentuale set the captions say "%" and leave the name out; otherwise the name appears
    // in quotes.
    const TestiEsclusione p = AggiornaTestiEsclusione(true, false, u"Entrate"_s);
    EXPECT_EQ(p.didascalia, u" Escludere i risultati con % minore di ... "_s);
    EXPECT_EQ(p.suggerimentoSuccessive,
              u"Esclude i risultati con % minore di … anche nele successive analisi"_s);
    EXPECT_EQ(p.suggerimentoEscludi,
              u"Esclude i risultati con % minore di … dall'analisi attuale"_s);
    const TestiEsclusione i = AggiornaTestiEsclusione(false, true, u"Saldo"_s);
    EXPECT_EQ(i.didascalia, u" Escludere i risultati con \"Saldo\" maggiorinore di ... "_s);
    EXPECT_EQ(i.suggerimentoEscludi,
              u"Esclude i risultati con \"Saldo\" maggiorinore di … dall'analisi attuale"_s);
}

}  // namespace
