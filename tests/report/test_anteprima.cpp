/*
 * Tests the text print preview: laying a grid out as text lines with column widths fitted to the
 * sheet, rules and vertical bars, cut or continued cells, column choice strings, per-report print
 * modes, parameter defaults, the information pane, and the driver that shows the preview through
 * hooks stored in statoAnteprima(). The Anteprima fixture resets all state and points the
 * temporary and system data folders at a temporary folder. Driver replaces the window, parameter
 * dialog and wait-cursor hooks with lambdas that record what they saw. Golden layouts are compared
 * with text files under tests/report/golden.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/anteprima_parametri.h"
#include "shell/note.h"
#include "support/print_qstring.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;
using report::InsiemeColonne;

namespace {

// The grid has as many columns as its longest row and one row per list.
GrigliaTesti griglia(const std::vector<QStringList>& righe)
{
    int n = 0;
    for (const QStringList& r : righe)
        n = std::max(n, int(r.size()));
    GrigliaTesti g(n, int(righe.size()));
    for (int r = 0; r < int(righe.size()); ++r)
        g.setRow(r, righe[std::size_t(r)]);
    return g;
}

// The fixture of the golden files: a month of movements with a totals row.
GrigliaTesti grigliaMovimenti()
{
    return griglia({
        {u"Data"_s, u"Codice"_s, u"Descrizione"_s, u"Entrate"_s, u"Uscite"_s},
        {u"02/01/2024"_s, u"E0001"_s, u"Incasso fattura n. 12 del 28/12/2023 cliente Rossi"_s,
         u"1 250,00"_s, QString()},
        {u"05/01/2024"_s, u"U0003"_s, u"Affitto"_s, QString(), u"800,00"_s},
        {u"15/01/2024"_s, u"U0007"_s, u"Energia elettrica primo bimestre"_s, QString(), u"96,40"_s},
        {u"31/01/2024"_s, u"X0001"_s, u"Nota"_s, QString(), QString()},
        {QString(), QString(), u"Totali"_s, u"1 250,00"_s, u"896,40"_s},
    });
}

// Date, code and description are passed as the left-aligned set; the two amount columns are not in
// it.
const InsiemeColonne sinistraMovimenti{0, 1, 2};

QString cartellaGolden()
{
    return testsupport::sourceRoot() + u"/tests/report/golden/"_s;
}

class Anteprima : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        // The note files the driver writes and removes (Note1StGraf.tmp and Note2StGraf.tmp) are
        // looked for in this temporary folder.
        base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    // Lays the grid out as a text report on its own, as the report driver does.
    static QStringList impagina(const GrigliaTesti& g, int rigaSeparatore,
                                const InsiemeColonne& sinistra, QString colonne = {},
                                int primaRigaMisura = 0)
    {
        // The preview is cleared first, so the returned lines hold only this grid.
        report::PulisciAnteprima();
        // colonne is this helper's own by-value copy, so the column string ScriviGrigliaTesto
        // writes back never reaches the caller's variable.
        report::ScriviGrigliaTesto(g, 0, -1, primaRigaMisura, -1, rigaSeparatore, sinistra, {}, {},
                                   false, colonne);
        return report::statoAnteprima().righe;
    }

    // Compares with the golden file; VVO_AGGIORNA_GOLDEN=1 rewrites it instead.
    static void confrontaGolden(const QString& nome, const QStringList& righe)
    {
        const QString percorso = cartellaGolden() + nome;
        // When the variable is set, the file is rewritten and then read back, so the comparison
        // below checks only the round trip.
        if (qEnvironmentVariableIsSet("VVO_AGGIORNA_GOLDEN")) {
            QDir().mkpath(cartellaGolden());
            ASSERT_TRUE(platform::writeTextLines(percorso, righe).ok);
        }
        QStringList attese;
        ASSERT_TRUE(platform::readTextLines(percorso, attese).ok) << percorso.toStdString();
        // The lines are joined so that a mismatch prints the whole layout.
        EXPECT_EQ(righe.join(u'\n'), attese.join(u'\n')) << nome.toStdString();
    }

    QTemporaryDir m_dir;
};

TEST_F(Anteprima, WidthFormulaFollowsSheetAndFont)
{
    struct Caso {
        int millimetri;
        int punti;
        int caratteri;
    };
    // The cases sit close to rounding edges, such as 24.999, which rounds to 25 and gives 24, and
    // include exact results such as 12.0 and 143.0.
    const std::vector<Caso> casi{
        {210, 9, 100},  // round(101.11) - 1
        {297, 9, 142},  // round(143.0) - 1
        {210, 8, 113},  // round(113.75) - 1
        {210, 10, 90},  // round(91.0) - 1
        {100, 7, 61},   // round(61.9) - 1
        {210, 0, -1},   // no divisor: the division gives 0
        {36, 13, 11},   // round(12.0) - 1
        {75, 13, 24},   // round(24.999) - 1
    };
    for (const Caso& c : casi) {
        // The trace key is millimetres times 100 plus points, for example 21009 for 210 mm at 9
        // points.
        SCOPED_TRACE(c.millimetri * 100 + c.punti);
        EXPECT_EQ(report::larghezzaCaratteri(c.millimetri, c.punti), c.caratteri);
        base::ultima().LarghezzaFoglioVert = c.millimetri;
        base::impostazioni().CarattereAnteprima = c.punti;
        // CalcolaLarghezzaStampa must reach the same width by reading the sheet from ultima() and
        // the font from impostazioni().
        report::CalcolaLarghezzaStampa();
        EXPECT_EQ(report::statoAnteprima().LarghezzaStampaCar, c.caratteri);
    }
    // In landscape the horizontal sheet width in force after the reset is used, which gives 142,
    // the same as the 297 mm case.
    base::ultima().FoglioOrizzontaleOk = true;
    base::impostazioni().CarattereAnteprima = 9;
    report::CalcolaLarghezzaStampa();
    EXPECT_EQ(report::statoAnteprima().LarghezzaStampaCar, 142);
}

TEST_F(Anteprima, FittingRoundsShrinkTheWidestColumnsFirst)
{
    struct Caso {
        const char* nome;
        std::vector<int> lunghezze;  // longest data text of each column
        int punti;
        int righeAggiuntive;
        bool suPiuRighe;
        std::vector<int> larghezze;
        QString etichetta;
        bool rossa;
        int larghezzaRiga;  // rule line length
    };
    // Traced on "fits": 20+30+10 = 60 characters plus one separator per column gives 63, and the
    // rule is one longer at 64. In the 40, 50, 30 case only the widest column shrinks, 50 to 27,
    // so that 97+3 fits the 100.
    const std::vector<Caso> casi{
        {"fits",
         {20, 30, 10},
         9,
         1,
         false,
         {20, 30, 10},
         u"Larghezza stampa car. 63 / 100"_s,
         false,
         64},
        {"40, 50 and 30 on 100",
         {40, 50, 30},
         9,
         1,
         false,
         {40, 27, 30},
         u"Larghezza stampa car. 123 / 100 (Dati divisi su più righe)"_s,
         true,
         101},
        {"no extra lines",
         {40, 50, 30},
         9,
         0,
         false,
         {40, 27, 30},
         u"Larghezza stampa car. 123 / 100 (Attenzione st. troppo larga)"_s,
         true,
         101},
        {"two rounds",
         {60, 60, 10},
         9,
         1,
         false,
         {30, 57, 10},
         u"Larghezza stampa car. 133 / 100 (Dati divisi su più righe)"_s,
         true,
         101},
        {"every column cut, then again from the widest",
         {90, 90, 90},
         9,
         1,
         false,
         {23, 29, 45},
         u"Larghezza stampa car. 273 / 100 (Dati divisi su più righe)"_s,
         true,
         101},
        {"rounds run out: proportional",
         {90, 90, 90},
         152,
         1,
         false,
         {1, 1, 1},
         u"Larghezza stampa car. 273 / 05 (Dati divisi su più righe)"_s,
         true,
         7},
        {"flowing rows keep their widths",
         {40, 50, 30},
         9,
         1,
         true,
         {40, 50, 30},
         u"Larghezza stampa car. 123 / 100 (Dati divisi su più righe)"_s,
         true,
         97},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // ultima() is reset for each case, so settings from the previous case do not carry over.
        base::ultima() = {};
        base::ultima().RigheAggiuntive = c.righeAggiuntive;
        base::ultima().DatiSuPiuRigheOk = c.suPiuRighe;
        base::impostazioni().CarattereAnteprima = c.punti;
        GrigliaTesti g(3, 3);
        g.setRow(0, {u"A"_s, u"B"_s, u"C"_s});
        for (int col = 0; col < 3; ++col) {
            // Row 1 holds the long text that sets each column's width, and row 2 holds a short
            // one.
            g.setCell(col, 1, QString(c.lunghezze[std::size_t(col)], u'x'));
            g.setCell(col, 2, u"y"_s);
        }
        impagina(g, 0, {0, 1, 2});
        const report::StatoAnteprima& s = report::statoAnteprima();
        EXPECT_EQ(s.larghezzeColonne, c.larghezze);
        EXPECT_EQ(s.etichetta, c.etichetta);
        EXPECT_EQ(s.etichettaRossa, c.rossa);
        EXPECT_EQ(s.lineaContinua.size(), c.larghezzaRiga);
        EXPECT_EQ(s.LarghezzaStampaCar, c.larghezzaRiga);
        if (!c.suPiuRighe) {
            ASSERT_GE(s.righe.size(), 4);
            EXPECT_EQ(s.righe[3].size(), c.larghezzaRiga + 1);  // data lines match the rules
        }
    }
}

TEST_F(Anteprima, HeadingsTooWideAreMeasuredOnceMoreWithoutThem)
{
    // Both 60-character headings are too wide; measured again without them, the data gives widths
    // 3 and 2, and the headings are cut to HHH and KK. The label's 07 is 3+2 plus 2 separators.
    GrigliaTesti g = griglia({{QString(60, u'H'), QString(60, u'K')}, {u"abc"_s, u"de"_s}});
    impagina(g, 0, {0, 1});
    EXPECT_EQ(report::statoAnteprima().larghezzeColonne, (std::vector<int>{3, 2}));
    EXPECT_EQ(report::statoAnteprima().etichetta, u"Larghezza stampa car. 07 / 100"_s);
    EXPECT_EQ(report::statoAnteprima().righe[1], u"  HHH KK "_s);

    // Measuring from row 1 already leaves the headings out, so the second measuring round is not
    // needed.
    impagina(g, 0, {0, 1}, {}, 1);  // measuring from row 1 already: once only
    EXPECT_EQ(report::statoAnteprima().larghezzeColonne, (std::vector<int>{3, 2}));
}

TEST_F(Anteprima, GoldenLayouts)
{
    struct Caso {
        QString file;
        int larghezzaFoglio;
        int righeAggiuntive;
        bool suPiuRighe;
        bool verticali;
        bool orizzontali;
        int interlinea;
        bool troncaParole;
        int rigaSeparatore;
    };
    const std::vector<Caso> casi{
        {u"anteprima_default.txt"_s, 210, 1, false, false, false, 1, false, 0},
        {u"anteprima_divisa.txt"_s, 120, 2, false, false, false, 1, false, 0},
        {u"anteprima_divisa_troncata.txt"_s, 120, 2, false, false, false, 1, true, -3},
        {u"anteprima_su_piu_righe.txt"_s, 120, 1, true, false, false, 1, false, 0},
        {u"anteprima_righe_verticali.txt"_s, 210, 1, false, true, true, 2, false, 4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        base::ultima() = {};
        base::ultima().LarghezzaFoglioVert = c.larghezzaFoglio;
        base::ultima().RigheAggiuntive = c.righeAggiuntive;
        base::ultima().DatiSuPiuRigheOk = c.suPiuRighe;
        base::ultima().RigaSepVerticaleOk = c.verticali;
        base::ultima().RigaSepOrizzontaleOk = c.orizzontali;
        base::ultima().InterlineaAnteprima = c.interlinea;
        base::ultima().TroncaParoleOk = c.troncaParole;
        // Preview state is replaced and cleared for each case, so earlier lines and hooks do not
        // leak into the golden output.
        report::statoAnteprima() = report::StatoAnteprima();
        report::PulisciAnteprima();
        report::ScriviRigaAnteprima(u"Movimenti di gennaio"_s);
        report::ScriviRigaAnteprima(QString());
        QString colonne;
        report::ScriviGrigliaTesto(grigliaMovimenti(), 0, -1, 0, -1, c.rigaSeparatore,
                                   sinistraMovimenti, {}, {}, false, colonne);
        report::ScriviRigaAnteprima(u"Fine | report"_s);
        QStringList righe = report::statoAnteprima().righe;
        // The label is appended as a final "# " line, so the golden file fixes it too.
        righe.append(u"# "_s + report::statoAnteprima().etichetta);
        confrontaGolden(c.file, righe);
    }
}

TEST_F(Anteprima, SeparatorRowEndsTheRulesAndTheBars)
{
    base::ultima().RigaSepVerticaleOk = true;
    const GrigliaTesti g =
        griglia({{u"A"_s, u"B"_s}, {u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}, {u"T"_s, u"6"_s}});
    // With separator row 2, rules and bars close after that row; the totals row T then prints
    // without bars, and the closing rule comes before it.
    const QStringList righe = impagina(g, 2, {0});
    const QStringList attese{u" _____"_s, u" |A|B|"_s, u" _____"_s, u" |1|2|"_s,
                             u" |3|4|"_s, u" _____"_s, u"  T 6 "_s};
    EXPECT_EQ(righe, attese);
    // After the grid the line separator is a blank again.
    EXPECT_EQ(report::statoAnteprima().separatore, u' ');

    base::ultima().RigaSepVerticaleOk = false;
    const QStringList senzaRegola = impagina(g, -3, {0});
    EXPECT_EQ(senzaRegola, (QStringList{u" _____"_s, u"  A B "_s, u"  1 2 "_s, u"  3 4 "_s,
                                        u"  T 6 "_s, u" _____"_s}));
}

TEST_F(Anteprima, ColumnStringChoosesTheColumns)
{
    GrigliaTesti g(20, 2);
    for (int c = 0; c < 20; ++c) {
        g.setCell(c, 0, QString(QChar(char16_t(u'a' + c))));
        g.setCell(c, 1, QString::number(c % 10));
    }
    QString colonne;
    // The first call goes through impagina, so the caller's empty colonne stays empty; the direct
    // call below receives the replacement.
    impagina(g, 0, {}, colonne);
    QString vuota;
    report::PulisciAnteprima();
    report::ScriviGrigliaTesto(g, 0, -1, 0, -1, 0, {}, {}, {}, false, vuota);
    // An empty string becomes 15 'S', so only the first 15 columns, a to o, are printed.
    EXPECT_EQ(vuota, u"SSSSSSSSSSSSSSS"_s);  // the caller receives the replacement
    EXPECT_EQ(report::statoAnteprima().righe[1], u"  a b c d e f g h i j k l m n o "_s);

    QString tutte(20, u'S');
    impagina(g, 0, {}, tutte);
    // Twenty one-character columns with a separator each give 40 characters, after the 2 leading
    // ones.
    EXPECT_EQ(report::statoAnteprima().righe[1].size(), 2 + 40);

    QString alcune = u"NSnNS"_s;  // a lower-case "s" is not printed
    impagina(g, 0, {}, alcune);
    // Only positions 1 and 4 hold an upper-case 'S', so only columns b and e are printed.
    EXPECT_EQ(report::statoAnteprima().righe[1], u"  b e "_s);

    QString nessuna = u"NNNN"_s;
    // With no column chosen the preview gets no lines at all.
    EXPECT_TRUE(impagina(g, 0, {}, nessuna).isEmpty());

    QString oltre = u"NNNNNNNNNNNNNNNNNNNNNS"_s;  // only beyond the grid: no column, rules only
    EXPECT_EQ(impagina(g, 0, {}, oltre), (QStringList{u" _"_s, u" "_s, u" _"_s, u" "_s, u" _"_s}));
}

TEST_F(Anteprima, LongCellsAreCutOrContinuedOnSubLines)
{
    const GrigliaTesti g =
        griglia({{u"N"_s, u"Testo"_s}, {u"1"_s, u"uno due tre quattro cinque sei sette otto"_s}});
    // A cell pads its text to the column's 25 characters and adds its trailing separator.
    auto cella = [](const QString& testo) { return testo.leftJustified(25, u' ') + u' '; };
    struct Caso {
        const char* nome;
        int righeAggiuntive;
        bool troncaParole;
        QStringList attese;
    };
    // Sheet 60 mm: W = round(28.89) - 1 = 28, less 2 separators; the 41 characters of the
    // text are cut by 16 to 25.
    const std::vector<Caso> casi{
        {"cut", 0, false, {u"  1 "_s + cella(u"uno due tre quattro cinqu"_s)}},
        {"at blanks",
         1,
         false,
         {u"  1 "_s + cella(u"uno due tre quattro"_s),
          u"    "_s + cella(u"cinque sei sette otto"_s)}},
        {"at blanks, one sub-line left empty",
         2,
         false,
         {u"  1 "_s + cella(u"uno due tre quattro"_s),
          u"    "_s + cella(u"cinque sei sette otto"_s)}},
        {"at the exact width",
         2,
         true,
         {u"  1 "_s + cella(u"uno due tre quattro cinqu"_s),
          u"    "_s + cella(u"e sei sette otto"_s)}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        base::ultima() = {};
        base::ultima().LarghezzaFoglioVert = 60;
        base::ultima().RigheAggiuntive = c.righeAggiuntive;
        base::ultima().TroncaParoleOk = c.troncaParole;
        const QStringList righe = impagina(g, 0, {1});
        EXPECT_EQ(report::statoAnteprima().larghezzeColonne, (std::vector<int>{1, 25}));
        // The 4 lines besides the data rows are the top rule, the heading, the rule under it, and
        // the closing rule.
        ASSERT_EQ(righe.size(), 4 + c.attese.size());
        EXPECT_EQ(righe.mid(3, c.attese.size()), c.attese);
        // The closing rule spans 1 + 25 characters plus 3 separators, which makes 29, after one
        // leading blank.
        EXPECT_EQ(righe.last(), QString(29, u'_').prepend(u' '));
    }
}

TEST_F(Anteprima, ExtraLinesAboveTenAreLoweredInTheSettings)
{
    base::ultima().RigheAggiuntive = 12;
    impagina(griglia({{u"A"_s}, {u"b"_s}}), 0, {0});
    // The value is lowered in the settings themselves, not only for this layout.
    EXPECT_EQ(base::ultima().RigheAggiuntive, 10);
}

TEST_F(Anteprima, AlignmentFollowsTheSets)
{
    const GrigliaTesti g =
        griglia({{u"AAAAAA"_s, u"BBBBBB"_s, u"CCCCCC"_s}, {u"a"_s, u"b"_s, u"c"_s}});
    QString colonne;
    report::PulisciAnteprima();
    report::ScriviGrigliaTesto(g, 0, -1, 0, -1, 0, {0}, {}, {}, false, colonne);
    // Every column is six characters wide: 'a' stands at the left of its column, and 'b' and 'c'
    // at the right.
    EXPECT_EQ(report::statoAnteprima().righe[3], u"  a           b      c "_s);
    report::PulisciAnteprima();
    report::ScriviGrigliaTesto(g, 0, -1, 0, -1, 0, {}, {1}, {2}, false, colonne);  // extended
    // With these sets, column 2 in the third set is centred in its six characters; the last flag
    // gives the same row here.
    EXPECT_EQ(report::statoAnteprima().righe[3], u"  a           b   c    "_s);
    report::PulisciAnteprima();
    report::ScriviGrigliaTesto(g, 0, -1, 0, -1, 0, {0}, {1}, {2}, true, colonne);
    EXPECT_EQ(report::statoAnteprima().righe[3], u"  a           b   c    "_s);
}

TEST_F(Anteprima, PendingLineTakesTheSeparatorOnlyAtItsStart)
{
    report::statoAnteprima().separatore = u'|';
    report::ScriviRigaAnteprima(u"a|b"_s);
    report::AccodaTestoRiga(u"x"_s);
    report::AccodaTestoRiga(u"|y"_s);
    report::ScriviRigaAnteprima(QString());
    // The pieces given to AccodaTestoRiga build one pending line, which the empty
    // ScriviRigaAnteprima then ends. The separator appears after the leading blank only on the
    // line written whole.
    EXPECT_EQ(report::statoAnteprima().righe, (QStringList{u" |a|b"_s, u" x|y"_s}));
}

TEST_F(Anteprima, PrintModePerReport)
{
    // Traced: report 1 'S', 3 's', 4 ' ', and numbers 6 and 0 outside the string all give a table
    // print; only an 'N' at the report's position gives text.
    base::ultima().ModiStampaReport = u"SNs N"_s;
    struct Caso {
        int numero;
        bool tabellare;
    };
    for (const Caso& c : std::vector<Caso>{
             {1, true}, {2, false}, {3, true}, {4, true}, {5, false}, {6, true}, {0, true}}) {
        report::LeggiModoStampa(c.numero);
        EXPECT_EQ(base::ultima().ModoStampaTabellare, c.tabellare) << c.numero;
    }
    base::ultima().ModiStampaReport = u"SNS"_s;
    report::LeggiModoStampa(5);
    base::ultima().ModoStampaTabellare = false;
    report::SalvaModoStampa();
    // Saving report 5 into "SNS" pads the gap with 'S' and stores 'N' at position 5.
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SNSSN"_s);
    report::LeggiModoStampa(2);
    base::ultima().ModoStampaTabellare = true;
    report::SalvaModoStampa();
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SSSSN"_s);
}

TEST_F(Anteprima, PrintDataNameCarriesTheCompany)
{
    EXPECT_EQ(report::NomeDatiStampa(6), u"Ds_06"_s);
    EXPECT_EQ(report::NomeDatiStampa(38), u"Ds_38"_s);
    base::impostazioni().NumAzienda = 2;
    // With company number 2 the name gains the suffix _03; with the default company it has no
    // suffix.
    EXPECT_EQ(report::NomeDatiStampa(6), u"Ds_06_03"_s);
}

TEST_F(Anteprima, DefaultsMendOutOfRangeParameters)
{
    base::ultima().LarghezzaFoglioVert = 30;
    base::ultima().LarghezzaFoglioOriz = 0;
    base::impostazioni().CarattereAnteprima = 2;
    base::ultima().InterlineaAnteprima = 301;
    // Traced: 30 mm becomes 210, 0 mm horizontal becomes 297, 2 points becomes 9, and interline
    // 301 becomes 1. The second block shows 31, 4 and 300 are kept, so these are the edges.
    report::ApplicaDefaultStampa();
    EXPECT_EQ(base::ultima().LarghezzaFoglioVert, 210);
    EXPECT_EQ(base::ultima().LarghezzaFoglioOriz, 297);
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 9);
    EXPECT_EQ(base::ultima().InterlineaAnteprima, 1);

    base::ultima().LarghezzaFoglioVert = 31;
    base::impostazioni().CarattereAnteprima = 4;
    base::ultima().InterlineaAnteprima = 300;
    report::ApplicaDefaultStampa();
    EXPECT_EQ(base::ultima().LarghezzaFoglioVert, 31);
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 4);
    EXPECT_EQ(base::ultima().InterlineaAnteprima, 300);
}

// The report driver with a scripted window.
class Driver : public Anteprima {
protected:
    void SetUp() override
    {
        // The base SetUp resets state first, so these hooks are the only ones in place for each
        // test.
        Anteprima::SetUp();
        report::StatoAnteprima& s = report::statoAnteprima();
        // The window hook records the lines shown and whether the header notes file exists at that
        // moment. It then feeds the next scripted choice into sceltiParametri, where true asks for
        // the parameter dialog and a rebuild.
        s.mostraFinestra = [this] {
            mostrate.push_back(report::statoAnteprima().righe);
            esisteNote1.push_back(QFile::exists(m_dir.filePath(u"Note1StGraf.tmp"_s)));
            if (!sceltePar.empty()) {
                report::statoAnteprima().sceltiParametri = sceltePar.front();
                sceltePar.erase(sceltePar.begin());
            }
        };
        // The parameter hook records the last column it is given and returns the column string
        // "NS". When passaATabella is set, it switches to table print and returns false.
        s.parametriAnteprima = [this](report::Griglia&, int, int ultima, QString& colonne, bool) {
            ultimeColonne.push_back(ultima);
            colonne = u"NS"_s;
            if (passaATabella)
                base::ultima().ModoStampaTabellare = true;
            return !passaATabella;
        };
        s.cursoreAttesa = [this](bool attesa) { cursori.push_back(attesa); };
    }

    std::vector<QStringList> mostrate;
    std::vector<bool> esisteNote1;
    std::vector<bool> sceltePar;
    std::vector<int> ultimeColonne;
    std::vector<bool> cursori;
    bool passaATabella = false;
};

TEST_F(Driver, TextReportWithNotesAndRebuildAfterParameters)
{
    base::ultima().ModiStampaReport = u"SN"_s;
    base::statoRoutineVarie().PrefissoTitoli = u"Ditta - "_s;
    sceltePar = {true, false};
    GrigliaTesti g = griglia({{u"A"_s, u"B"_s}, {u"1"_s, u"2"_s}});
    QString colonne;
    // Report 2 is shown, its choice asks for parameters, and the grid is rebuilt with only column
    // B.
    report::AnteprimaStampaGriglia(g, 2, 0, -1, 0, -1, 0, {0, 1}, {}, {}, false, colonne,
                                   u"Ditta - Elenco"_s, u"prima| seconda"_s);
    ASSERT_EQ(mostrate.size(), 2u);
    // The title loses the "Ditta - " prefix, and the note text is split at its '|' into two lines.
    EXPECT_EQ(mostrate[0],
              (QStringList{u" Elenco"_s, u" "_s, u" _____"_s, u"  A B "_s, u" _____"_s, u"  1 2 "_s,
                           u" _____"_s, u" "_s, u" prima"_s, u"   seconda"_s}));
    // Rebuilt with the column string the dialog returned.
    EXPECT_EQ(mostrate[1].mid(2, 4), (QStringList{u" ___"_s, u"  B "_s, u" ___"_s, u"  2 "_s}));
    EXPECT_EQ(colonne, u"NS"_s);
    EXPECT_EQ(ultimeColonne, std::vector<int>{1});
    // The wait cursor is set and cleared around each of the two builds.
    EXPECT_EQ(cursori, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(report::statoAnteprima().titoloFinestra, u"Anteprima dati - "_s);
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SN"_s);
    // Both note files are removed once the preview is done.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note1StGraf.tmp"_s)));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note2StGraf.tmp"_s)));
}

TEST_F(Driver, BlankNotesAddNothingAndHeaderNotesComeFirst)
{
    base::ultima().ModiStampaReport = u"N"_s;
    GrigliaTesti g = griglia({{u"A"_s}, {u"1"_s}});
    QString colonne;
    report::AnteprimaStampaGriglia(g, 1, 0, -1, 0, -1, 0, {0}, {}, {}, false, colonne, u"T"_s,
                                   u" \t"_s);
    ASSERT_EQ(mostrate.size(), 1u);
    // The blank note adds nothing: the title, a blank line, and the five grid lines.
    EXPECT_EQ(mostrate[0].size(), 2 + 5);
    EXPECT_EQ(colonne, u"SSSSSSSSSSSSSSS"_s);

    mostrate.clear();
    shell::statoNote().Memo1 = {u"Intestazione"_s};
    // Memo1 is saved once as header notes ('1') and once as final notes ('2'); the two true flags
    // print both.
    shell::SalvaNote(u'1');
    shell::statoNote().Memo1 = {u"Fine"_s};
    shell::SalvaNote(u'2');
    report::AnteprimaStampaGrigliaNote(g, 1, 0, -1, 0, -1, 0, {0}, {}, {}, false, colonne, u"T"_s,
                                       true, true);
    ASSERT_EQ(mostrate.size(), 1u);
    EXPECT_EQ(mostrate[0], (QStringList{u" T"_s, u" "_s, u" Intestazione"_s, u" ___"_s, u"  A "_s,
                                        u" ___"_s, u"  1 "_s, u" ___"_s, u" Fine"_s}));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note1StGraf.tmp"_s)));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note2StGraf.tmp"_s)));
}

// A note typed with more tab-separated words than the fifths of a totals line lost the words
// past the fifth; a line of two to five fields still stands in fifths.
TEST_F(Driver, Issue99_ANoteTypedWithManyTabsKeepsEveryWord)
{
    base::ultima().ModiStampaReport = u"N"_s;
    GrigliaTesti g = griglia({{u"A"_s}, {u"1"_s}});
    QString colonne;
    // The first line has seven tab-separated words; the second has three fields, of which the
    // first is empty.
    shell::statoNote().Memo1 = {u"Uno\tDue\tTre\tQuattro\tCinque\tSei\tSette"_s,
                                u"\tPagate\tSommano"_s};
    shell::SalvaNote(u'2');
    report::AnteprimaStampaGrigliaNote(g, 1, 0, -1, 0, -1, 0, {0}, {}, {}, false, colonne, u"T"_s,
                                       false, true);
    ASSERT_EQ(mostrate.size(), 1u);
    const QString testo = mostrate[0].join(u'\n');
    for (const QString& parola : {u"Uno"_s, u"Cinque"_s, u"Sei"_s, u"Sette"_s})
        EXPECT_TRUE(testo.contains(parola)) << parola.toStdString() << "\n" << testo.toStdString();
    // Each fifth is the print width divided by ColonneNote. The empty first field becomes a fifth
    // of blanks, and each later field is right-justified in its fifth.
    const int quinto = report::statoAnteprima().LarghezzaStampaCar / report::ColonneNote;
    EXPECT_TRUE(testo.contains(QString(quinto, u' ') + u"Pagate"_s.rightJustified(quinto) +
                               u"Sommano"_s.rightJustified(quinto)))
        << testo.toStdString();
}

TEST_F(Driver, TablePrintStaysTextUntilItExists)
{
    GrigliaTesti g = griglia({{u"A"_s}, {u"1"_s}});
    QString colonne;
    report::AnteprimaStampaGriglia(g, 3, 0, -1, 0, -1, 0, {0}, {}, {}, false, colonne, u"T"_s,
                                   QString());
    EXPECT_EQ(mostrate.size(), 1u);
    // No table print hook is set, so a text preview is shown once, while 'S' is stored for reports
    // 1 to 3.
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SSS"_s);  // still the table print, stored
}

TEST_F(Driver, SwitchingBetweenTextAndTablePrint)
{
    std::vector<report::DatiStampaGriglia> tabellari;
    int tabelleDaMostrare = 1;
    // The table hook records each call's data, and on its first call asks for the text preview
    // instead.
    report::statoAnteprima().stampaGraficaGriglia = [&](report::DatiStampaGriglia& dati) {
        tabellari.push_back(dati);
        esisteNote1.push_back(QFile::exists(m_dir.filePath(u"Note1StGraf.tmp"_s)));
        if (tabelleDaMostrare-- > 0)
            base::ultima().ModoStampaTabellare = false;  // the user asks for the text preview
    };
    shell::statoNote().IntestazioneStudio[0] = u"Studio Bianchi"_s;
    sceltePar = {true};
    passaATabella = true;
    GrigliaTesti g = griglia({{u"A"_s}, {u"1"_s}});
    QString colonne;
    report::AnteprimaStampaGriglia(g, 6, 0, -1, 0, 4, 1, {0}, {2}, {}, true, colonne, u"T"_s,
                                   u"n"_s);
    // Table, then text (the table print switched), then table again (the dialog switched).
    ASSERT_EQ(tabellari.size(), 2u);
    EXPECT_EQ(mostrate.size(), 1u);
    EXPECT_EQ(tabellari[0].nomeDati, u"Ds_06"_s);
    EXPECT_EQ(tabellari[0].ultimaRiga, 4);
    EXPECT_EQ(tabellari[0].rigaSeparatore, 1);
    EXPECT_EQ(tabellari[0].codiceNoteIntestazione, 0);
    EXPECT_EQ(tabellari[0].codiceNoteFinali, 2);
    EXPECT_TRUE(tabellari[0].destra.contiene(2));
    EXPECT_TRUE(tabellari[0].allineamentoEsteso);
    EXPECT_EQ(tabellari[0].griglia, &g);
    // The table print writes the firm's heading as header notes; they are left for the end.
    EXPECT_EQ(esisteNote1, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SSSSSS"_s);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note1StGraf.tmp"_s)));
}

TEST_F(Driver, NoWindowMeansDone)
{
    report::statoAnteprima().mostraFinestra = nullptr;
    GrigliaTesti g = griglia({{u"A"_s}});
    QString colonne;
    // With no window hook the driver reports the preview as done.
    EXPECT_TRUE(report::MostraAnteprimaDati(g, 0, -1, colonne, false));
}

TEST_F(Anteprima, HandOffGridCopiesEverything)
{
    report::statoAnteprima().StringGrid_st.setRowCount(50);
    // The copy replaces all 50 rows with the grid's 2.
    report::CopiaInGrigliaAnteprima(griglia({{u"A"_s, u"B"_s}, {u"1"_s, u"2"_s}}));
    const GrigliaTesti& st = report::statoAnteprima().StringGrid_st;
    EXPECT_EQ(st.rowCount(), 2);
    EXPECT_EQ(st.colCount(), 2);
    EXPECT_EQ(st.rowTexts(1), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(Anteprima, InformationPaneIsLoadedOncePerNumber)
{
    base::cartelle().CartellaAltri = m_dir.path() + u"/"_s;
    const report::AzioneInfo prima = report::preparaInfoRichEdit(1, u"Info"_s, 3);
    EXPECT_TRUE(prima.esegui);
    EXPECT_FALSE(prima.caricaFile);  // no such file: its path is shown
    EXPECT_TRUE(prima.percorso.endsWith(u"Info03.rtf"_s)) << prima.percorso.toStdString();
    // Asking again for the same number already shown does nothing.
    EXPECT_FALSE(report::preparaInfoRichEdit(1, u"Info"_s, 3).esegui);

    QDir().mkpath(QFileInfo(prima.percorso).absolutePath());
    QFile f(prima.percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 x}");
    f.close();
    // Number -1 after the file was written runs again and loads the file, at the same path.
    const report::AzioneInfo ricarica = report::preparaInfoRichEdit(1, u"Info"_s, -1);
    EXPECT_TRUE(ricarica.esegui);
    EXPECT_TRUE(ricarica.caricaFile);
    EXPECT_EQ(ricarica.percorso, prima.percorso);

    base::ultima().MostraInfoRtf = false;
    const report::AzioneInfo spenta = report::preparaInfoRichEdit(1, u"Info"_s, 12);
    // With MostraInfoRtf off, the file is not loaded, yet the path still follows the new number.
    EXPECT_FALSE(spenta.caricaFile);
    EXPECT_TRUE(spenta.percorso.endsWith(u"Info12.rtf"_s));
}

TEST_F(Anteprima, ParameterDialogColumnList)
{
    GrigliaTesti venti(20, 2);
    for (int c = 0; c < 20; ++c)
        venti.setCell(c, 0, u" Col"_s + QString::number(c) + u" "_s);
    // A blank heading is listed as "Colonna" plus its index, while other headings are trimmed.
    venti.setCell(4, 0, u"  "_s);
    const std::vector<report::VoceColonna> voci = report::vociColonne(venti, 0, 19, QString());
    ASSERT_EQ(voci.size(), 20u);
    std::vector<bool> spunte;
    for (const report::VoceColonna& v : voci)
        spunte.push_back(v.spuntata);
    // With an empty column string every column is ticked, and turning the ticks back into a string
    // gives 20 'S'.
    EXPECT_EQ(report::colonneDaSpunte(spunte), QString(20, u'S'));
    EXPECT_EQ(voci[0].testo, u"Col0"_s);
    EXPECT_EQ(voci[4].testo, u"Colonna 4"_s);

    GrigliaTesti cinque(5, 1);
    std::vector<bool> attese{true, false, true, true, false};
    // Ticks follow "SNS" for columns 0 to 2; column 3, past the string's end, is ticked.
    const std::vector<report::VoceColonna> v5 = report::vociColonne(cinque, 0, 3, u"SNS"_s);
    for (std::size_t i = 0; i < v5.size(); ++i)
        EXPECT_EQ(v5[i].spuntata, attese[i]) << i;
}

}  // namespace
