/*
 * Checks the chart data file. formatDatiGrafico turns grid rows into a title line followed by
 * label/value line pairs, applying the chart kind, the Diff. option and the window K, and
 * ScriviDatiGrafico writes those bytes to a file. On the reading side, parseDatiGrafico builds one
 * series and LeggiDatiGraficoMulti fills a GraficoMulti slot by slot. SalvaDatiGrafico and
 * CaricaDatiGrafico copy the data file to and from a saved copy, which is how earlier analyses
 * come back as extra series.
 */
#include "analysis/dati_grafico.h"
#include "base/impostazioni.h"
#include "cashbook/cassa_fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace analysis;

namespace {

class DatiGraficoTest : public cassatest::CassaTest {
protected:
    QString percorso() const { return m_dir.filePath(u"DGrafico.Tmp"_s); }

    // Returns empty bytes when the file cannot be opened, so a file that was never written
    // compares equal to empty.
    static QByteArray leggi(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Builds charted rows labelled P1, P2, ... carrying the given value texts.
std::vector<RigaGrafico> righe(std::initializer_list<const char16_t*> valori)
{
    std::vector<RigaGrafico> r;
    int i = 1;
    for (const char16_t* v : valori)
        r.push_back(RigaGrafico{u"P"_s + QString::number(i++), QString::fromUtf16(v), true});
    return r;
}

// k is the averaging window, multi asks for the raw values before the averaged ones, and puntiPre
// is the expected count of those raw points.
struct Caso {
    const char* nome;
    TipoGrafico tipo;
    bool diff;
    int k;
    bool multi;
    std::vector<RigaGrafico> righe;
    QByteArray atteso;
    int puntiPre;
};

TEST_F(DatiGraficoTest, KindsWithAndWithoutDiffWriteExactBytes)
{
    const auto base4 = righe({u"10", u"20", u"30", u"40"});
    const auto base3 = righe({u"10", u"20", u"30"});
    // Diff. writes each raw value minus its average. For ValoriMedi, 10,20,30 less the running
    // means 10,15,20 give 0,5,10. For Media with K=3, 40 less (20+30+40)/3 gives 10. For ConMedia,
    // each value less the overall mean 20 is written and the Media line is dropped. Normale and
    // Cumulativo ignore Diff., and Media with multi does too: K=2 gives 10,15,25.
    const std::vector<Caso> casi = {
        {"normale keeps the grid text", TipoGrafico::Normale, false, 3, false,
         righe({u"1.234,56", u"", u"-15"}), "T\r\nP1\r\n1.234,56\r\nP2\r\n0\r\nP3\r\n-15\r\n", 0},
        {"normale ignores Diff.", TipoGrafico::Normale, true, 3, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n20\r\nP3\r\n30\r\n", 0},
        {"valori medi", TipoGrafico::ValoriMedi, false, 3, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n15\r\nP3\r\n20\r\n", 0},
        {"valori medi Diff.", TipoGrafico::ValoriMedi, true, 3, false, base3,
         "T\r\nP1\r\n0\r\nP2\r\n5\r\nP3\r\n10\r\n", 0},
        {"cumulativo", TipoGrafico::Cumulativo, false, 3, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n30\r\nP3\r\n60\r\n", 0},
        {"cumulativo ignores Diff.", TipoGrafico::Cumulativo, true, 3, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n30\r\nP3\r\n60\r\n", 0},
        {"con media adds Media", TipoGrafico::ConMedia, false, 3, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n20\r\nP3\r\n30\r\nMedia\r\n20\r\n", 0},
        {"con media Diff.", TipoGrafico::ConMedia, true, 3, false, base3,
         "T\r\nP1\r\n-10\r\nP2\r\n0\r\nP3\r\n10\r\n", 0},
        {"con media writes whole numbers", TipoGrafico::ConMedia, false, 3, false,
         righe({u"1.234,56"}), "T\r\nP1\r\n1235\r\nMedia\r\n1235\r\n", 0},
        {"media K=3", TipoGrafico::Media, false, 3, false, base4,
         "T\r\nP1\r\n10\r\nP2\r\n15\r\nP3\r\n20\r\nP4\r\n30\r\n", 0},
        {"media K=3 Diff.", TipoGrafico::Media, true, 3, false, base4,
         "T\r\nP1\r\n0\r\nP2\r\n5\r\nP3\r\n10\r\nP4\r\n10\r\n", 0},
        {"media K above 100 counts as 100", TipoGrafico::Media, false, 500, false, base3,
         "T\r\nP1\r\n10\r\nP2\r\n15\r\nP3\r\n20\r\n", 0},
        {"multi valori medi starts with the raw values", TipoGrafico::ValoriMedi, true, 3, true,
         base3, "T\r\nP1\r\n10\r\nP2\r\n20\r\nP3\r\n30\r\nP1\r\n10\r\nP2\r\n15\r\nP3\r\n20\r\n", 3},
        {"multi media, Diff. ignored", TipoGrafico::Media, true, 2, true, base3,
         "T\r\nP1\r\n10\r\nP2\r\n20\r\nP3\r\n30\r\nP1\r\n10\r\nP2\r\n15\r\nP3\r\n25\r\n", 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const DatiGraficoScritti d =
            formatDatiGrafico(u"T"_s, c.righe, ImpostazioniGrafico{c.tipo, c.diff, c.k}, c.multi);
        EXPECT_EQ(d.bytes, c.atteso);
        EXPECT_EQ(d.puntiPre, c.puntiPre);
    }
}

TEST_F(DatiGraficoTest, RowsNotChartedAreLeftOutAndEmptyLabelsBecomeStars)
{
    std::vector<RigaGrafico> r = {
        {u""_s, u"5"_s, true}, {u"Via"_s, u"7"_s, false}, {u"Città"_s, u"9"_s, true}};
    const DatiGraficoScritti d = formatDatiGrafico(u"Perché"_s, r, {}, false);
    // The unlabelled row gets "*" and the uncharted row is skipped. Text is written one byte per
    // character, with é as 0xE9 and à as 0xE0.
    EXPECT_EQ(d.bytes, QByteArray("Perch\xE9\r\n*\r\n5\r\nCitt\xE0\r\n9\r\n"));
    EXPECT_EQ(d.punti, 2);
}

TEST_F(DatiGraficoTest, NothingChartedWritesTitleOnlyAndFails)
{
    std::vector<RigaGrafico> r = {{u"A"_s, u"5"_s, false}};
    // With nothing charted ok is false, but the file is still written. ConMedia still adds a Media
    // line of 0.
    auto e = ScriviDatiGrafico(percorso(), u"T"_s, r, {TipoGrafico::ConMedia, false, 3}, false);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(leggi(percorso()), QByteArray("T\r\nMedia\r\n0\r\n"));
    e = ScriviDatiGrafico(percorso(), u"T"_s, r, {}, false);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(leggi(percorso()), QByteArray("T\r\n"));
    e = ScriviDatiGrafico(percorso(), u"T"_s, righe({u"1"}), {}, false);
    EXPECT_TRUE(e.ok);
}

TEST_F(DatiGraficoTest, LabelsForCodesAndAccountsAreCutAndTrimmed)
{
    // With the second argument set, the text is first cut to n characters and then trimmed: "
    // Spese " becomes "Spese". Blank or empty text becomes "*".
    EXPECT_EQ(EtichettaGrafico(u"  Spese varie"_s, true, 8), u"Spese"_s);
    EXPECT_EQ(EtichettaGrafico(u"  Spese varie"_s, false, 8), u"  Spese varie"_s);
    EXPECT_EQ(EtichettaGrafico(u"   "_s, true, 2), u"*"_s);
    EXPECT_EQ(EtichettaGrafico(QString(), false, 5), u"*"_s);
}

TEST_F(DatiGraficoTest, PointsPerSeriesFollowKindAndGrouping)
{
    // Time groupings give their number of points per year: 24 fortnights, or 372 days as 12 x 31.
    // Codici gives 0, and ValoriMedi and Media take the third argument instead.
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Normale, u"Mese"_s, 7), 12);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Cumulativo, u"Quindicina"_s, 7), 24);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::ConMedia, u"Trimestre"_s, 7), 4);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Normale, u"Semestre"_s, 7), 2);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Normale, u"Giorno"_s, 7), 372);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Normale, u"Codici"_s, 7), 0);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::ValoriMedi, u"Mese"_s, 7), 7);
    EXPECT_EQ(NumeroPuntiSerie(TipoGrafico::Media, u"Mese"_s, 5), 5);
}

TEST_F(DatiGraficoTest, SingleReaderTakesPairsAndBadValuesAsZero)
{
    // TroncaDecimaliOk is a global setting read while parsing; when it is unset, decimals are
    // kept.
    base::impostazioni().TroncaDecimaliOk = false;
    // Lines may end in LF or CRLF. An unreadable value and a final label with no value both read
    // as 0.
    const DatiGrafico d =
        parseDatiGrafico("Titolo\nGen\n1.234,56\r\nFeb\nxyz\r\nMar\n-3\r\nApr", false);
    EXPECT_EQ(d.titolo, u"Titolo"_s);
    ASSERT_EQ(d.serie.punti.size(), 4u);
    EXPECT_DOUBLE_EQ(d.serie.punti[0].valore, 1234.56);
    base::impostazioni().TroncaDecimaliOk = true;
    // With the setting on, 1.234,56 is rounded to the whole number 1235.
    EXPECT_DOUBLE_EQ(parseDatiGrafico("T\r\nGen\r\n1.234,56\r\n", false).serie.punti[0].valore,
                     1235);
    EXPECT_DOUBLE_EQ(d.serie.punti[1].valore, 0);
    EXPECT_DOUBLE_EQ(d.serie.punti[2].valore, -3);
    EXPECT_EQ(d.serie.punti[3].etichetta, u"Apr"_s);
    EXPECT_DOUBLE_EQ(d.serie.punti[3].valore, 0);
    EXPECT_EQ(d.serie.punti[0].colore, 0x000000FFu);
    // negativi is set because one value is below zero.
    EXPECT_TRUE(d.serie.negativi);

    EXPECT_TRUE(parseDatiGrafico("", true).titolo.isEmpty());
    EXPECT_TRUE(parseDatiGrafico("", true).serie.punti.empty());
    // A missing file gives no value at all rather than an empty chart.
    EXPECT_FALSE(LeggiDatiGrafico(percorso() + u".manca"_s, true).has_value());
}

TEST_F(DatiGraficoTest, ThirtyMonthsGiveThreePaddedSeries)
{
    static const char16_t* mesi[] = {u"Gen", u"Feb", u"Mar", u"Apr", u"Mag", u"Giu",
                                     u"Lug", u"Ago", u"Set", u"Ott", u"Nov", u"Dic"};
    std::vector<RigaGrafico> r;
    // Labels run from "Gen.2021" over 30 months, so the third year has only six.
    for (int i = 0; i < 30; ++i)
        r.push_back({QString::fromUtf16(mesi[i % 12]) + u'.' + QString::number(2021 + i / 12),
                     QString::number(i + 1), true});
    ASSERT_TRUE(ScriviDatiGrafico(percorso(), u"Mensile"_s, r, {}, true).ok);
    const int n = NumeroPuntiSerie(TipoGrafico::Normale, u"Mese"_s, 0);

    GraficoMulti g;
    g.Azzera();
    // With the first flag set, the reader starts fresh and splits the points into series of n.
    // Each series takes its title from the part after '.', and each point takes its label from the
    // part before. The third year's points 6 to 11 are padded with "*" and 0. indice is the last
    // series filled, and unused series show "-".
    LeggiDatiGraficoMulti(g, percorso(), true, n);
    EXPECT_EQ(g.titolo, u"Mensile"_s);
    EXPECT_EQ(g.indice, 2);
    const char16_t* titoli[] = {u"2021", u"2022", u"2023"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(g.serie[s].titolo, QString::fromUtf16(titoli[s]));
        ASSERT_EQ(g.serie[s].punti.size(), 12u);
        EXPECT_EQ(g.serie[s].punti[0].etichetta, u"Gen"_s);
        EXPECT_DOUBLE_EQ(g.serie[s].punti[0].valore, 12 * s + 1);
    }
    for (int p = 6; p < 12; ++p) {
        EXPECT_EQ(g.serie[2].punti[p].etichetta, u"*"_s);
        EXPECT_DOUBLE_EQ(g.serie[2].punti[p].valore, 0);
    }
    EXPECT_EQ(g.serie[3].titolo, u"-"_s);
}

TEST_F(DatiGraficoTest, SavedCopiesAddAsSeriesAndTheEleventhReplacesTheFirst)
{
    GraficoMulti g;
    // Series titles taken from a file's title line are not cut to this length: "Analisi numero 10"
    // has 17 characters and is kept whole.
    g.lunghezzaTitolo = 10;
    g.Azzera();
    ASSERT_TRUE(ScriviDatiGrafico(percorso(), u"Primo"_s, righe({u"1", u"-2"}), {}, true).ok);
    // A fresh read titles both the chart and its first series with the file's title.
    LeggiDatiGraficoMulti(g, percorso(), true, 0);
    EXPECT_EQ(g.titolo, u"Primo"_s);
    EXPECT_EQ(g.serie[0].titolo, u"Primo"_s);
    EXPECT_TRUE(g.serie[0].negativi);

    const QString das = m_dir.filePath(u"confronto.txt"_s);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ScriviDatiGrafico(percorso(), u"Analisi numero "_s + QString::number(i),
                                      righe({u"5"}), {}, false)
                        .ok);
        // The copy is saved as confronto.das even though confronto.txt is passed, and loading it
        // copies it back over the data file.
        ASSERT_TRUE(SalvaDatiGrafico(percorso(), das));
        ASSERT_TRUE(CaricaDatiGrafico(das, percorso()));
        // Without the first flag, each read adds the file as the next series and keeps the chart
        // title. Primo sits in slot 0 and the first nine additions fill slots 1 to 9. The tenth
        // wraps to slot 0, replacing Primo and clearing its negativi.
        LeggiDatiGraficoMulti(g, percorso(), false, 0);
    }
    EXPECT_TRUE(QFile::exists(m_dir.filePath(u"confronto.das"_s)));
    EXPECT_EQ(g.indice, 0);
    EXPECT_EQ(g.titolo, u"Primo"_s);
    EXPECT_EQ(g.serie[0].titolo, u"Analisi numero 10"_s);
    ASSERT_EQ(g.serie[0].punti.size(), 1u);
    EXPECT_FALSE(g.serie[0].negativi);
    EXPECT_EQ(g.serie[9].titolo, u"Analisi numero 9"_s);
}

TEST_F(DatiGraficoTest, SeriesTitlesFromLabelsAreCutPerWindow)
{
    // With one point per series, each label starts a new series. The number before '.' becomes the
    // point label and the rest becomes the series title, cut to lunghezzaTitolo, so 10 gives
    // "Quindicina".
    const QByteArray b = "T\r\n1.Quindicina-marzo\r\n4\r\n2.Quindicina-marzo\r\n5\r\n";
    for (int lunghezza : {100, 10}) {
        SCOPED_TRACE(lunghezza);
        GraficoMulti g;
        g.lunghezzaTitolo = lunghezza;
        g.Azzera();
        parseDatiGraficoMulti(g, b, true, 1);
        EXPECT_EQ(g.serie[0].titolo, u"Quindicina-marzo"_s.left(lunghezza));
        EXPECT_EQ(g.serie[1].titolo, u"Quindicina-marzo"_s.left(lunghezza));
        EXPECT_EQ(g.serie[1].punti[0].etichetta, u"2"_s);
    }
}

TEST_F(DatiGraficoTest, CarryingAMissingSavedCopyLeavesTheDataFile)
{
    ASSERT_TRUE(ScriviDatiGrafico(percorso(), u"T"_s, righe({u"1"}), {}, false).ok);
    const QByteArray prima = leggi(percorso());
    // A failed load leaves the data file's bytes as they were.
    EXPECT_FALSE(CaricaDatiGrafico(m_dir.filePath(u"manca.das"_s), percorso()));
    EXPECT_EQ(leggi(percorso()), prima);
}

}  // namespace
