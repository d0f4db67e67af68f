/*
 * Tests window placement and the .pos files that remember it. posizionaForm turns a geometry read
 * from a file (width, height, top, left), whether a file was opened, the opening mode, whether
 * this is the main window and the screen environment into the geometry to show. CaricaPosForm
 * reads <name>.pos from the system-data folder and applies those rules, and SalvaPosForm writes
 * five lines back only when the window was moved or resized. The file also covers form scaling,
 * help pages and topics, and how far a frame may leave the desktop. The fixture points the
 * system-data folder at a fresh temporary folder and resets global state around each test.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/argomenti_aiuto.h"
#include "shell/posizione_finestre.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using shell::AmbienteSchermo;
using shell::GeometriaForm;

namespace {

// Work area 1920 x 1040 of a 1920 x 1080 screen; main window at (100, 100), 1200 x 800.
AmbienteSchermo ambienteGrande()
{
    // The second rectangle covers all screens, which in the two-screen case below is 3840 wide.
    return {QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080), QSize(1920, 1080),
            QRect(100, 100, 1200, 800)};
}

class PosizioneFinestre : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override { platform::resetAllState(); }

    // Files are looked up under the exact case of the name; other cases are tested on their own.
    QString percorso(const QString& nome) const { return m_dir.filePath(nome + u".pos"_s); }

    QStringList righe(const QString& nome) const
    {
        QStringList r;
        EXPECT_TRUE(platform::readTextLines(percorso(nome), r));
        return r;
    }

    QTemporaryDir m_dir;
};

TEST_F(PosizioneFinestre, PlacementRulesGiveTheGeometryOfEachModeAndFile)
{
    const AmbienteSchermo grande = ambienteGrande();
    const AmbienteSchermo piccolo{QRect(0, 0, 800, 560), QRect(0, 0, 800, 600), QSize(800, 600),
                                  QRect(0, 0, 800, 560)};
    // The main window on the second screen, right of the primary one.
    const AmbienteSchermo dueSchermi{QRect(0, 0, 1920, 1040), QRect(0, 0, 3840, 1080),
                                     QSize(1920, 1080), QRect(2000, 100, 1200, 800)};
    AmbienteSchermo principaleStretta = grande;
    principaleStretta.principale = QRect(100, 100, 600, 400);
    // The main window's own load: its designed size and place.
    AmbienteSchermo propria = grande;
    propria.principale = QRect(0, 0, 1000, 700);
    AmbienteSchermo barraInAlto = grande;
    barraInAlto.areaLavoro = QRect(0, 32, 1920, 1008);
    AmbienteSchermo minuscolo = grande;
    minuscolo.areaLavoro = QRect(0, 0, 250, 140);

    struct Caso {
        const char* nome;
        AmbienteSchermo ambiente;
        int modo;
        bool principale;
        bool aperto;
        GeometriaForm letta;
        GeometriaForm attesa;
    };
    // An all-zero geometry, used where no file was opened.
    const GeometriaForm nessuna{};
    // Worked numbers: a first opening centres 1024 x 768, top (1040 - 768) / 2 = 136 and left
    // (1920 - 1024) / 2 = 448; below the top bar top is 32 + (1008 - 768) / 2 = 152. Sizes below
    // 300 x 150 are raised to those minimums, and mode 0 pulls the window onto the work area: top
    // -50 becomes 1 and left 5000 becomes 1920 - 800 = 1120.
    const std::vector<Caso> casi{
        {"first opening, mode 0", grande, 0, false, false, nessuna, {1024, 768, 136, 448}},
        {"small work area", piccolo, 0, false, false, nessuna, {792, 487, 36, 4}},
        {"narrow file in mode 0", grande, 0, false, true, {200, 400, 10, 10}, {300, 400, 10, 10}},
        {"low file in mode 0", grande, 0, false, true, {800, 100, 10, 10}, {800, 150, 10, 10}},
        {"mode 0 keeps the window on the work area",
         grande,
         0,
         false,
         true,
         {800, 600, -50, 5000},
         {800, 600, 1, 1120}},
        {"mode 0 low bound wins on a tiny area",
         minuscolo,
         0,
         false,
         true,
         {800, 600, 10, 10},
         {300, 150, 1, 1}},
        {"work area below a top bar", barraInAlto, 0, false, false, nessuna, {1024, 768, 152, 448}},
        {"mode 1 without file covers the main window",
         grande,
         1,
         false,
         false,
         nessuna,
         {1200, 800, 100, 100}},
        {"mode 1 pulls the window inside",
         grande,
         1,
         false,
         true,
         {800, 600, 50, 1000},
         {800, 600, 100, 500}},
        {"mode 1 replaces sizes out of range",
         grande,
         1,
         false,
         true,
         {1500, 100, 300, 200},
         {1200, 800, 100, 100}},
        {"mode 2 reopens partly off-screen",
         grande,
         2,
         false,
         true,
         {800, 600, -100, 1800},
         {800, 600, -100, 1800}},
        {"mode 3 with the main window on the primary screen counts as 0",
         grande,
         3,
         false,
         true,
         {800, 600, -100, 1800},
         {800, 600, 1, 1120}},
        {"mode 3 off the desktop goes near the main window",
         dueSchermi,
         3,
         false,
         true,
         {800, 600, -200, 4000},
         {800, 600, 108, 2008}},
        {"mode 3 on the desktop stays",
         dueSchermi,
         3,
         false,
         true,
         {800, 600, 200, 2500},
         {800, 600, 200, 2500}},
        {"mode 4 left of the main window",
         grande,
         4,
         false,
         true,
         {800, 600, 200, 80},
         {800, 600, 200, 108}},
        {"mode 4 left of and above the main window",
         grande,
         4,
         false,
         true,
         {800, 600, 50, 80},
         {800, 600, 108, 108}},
        {"mode 4 narrow file covers the main window",
         grande,
         4,
         false,
         true,
         {200, 400, 10, 10},
         {1200, 800, 100, 100}},
        {"mode 4 narrow file with a small main window",
         principaleStretta,
         4,
         false,
         true,
         {200, 400, 10, 10},
         {1024, 768, 108, 108}},
        {"mode 5 takes the main window's rectangle",
         grande,
         5,
         false,
         true,
         {800, 600, 10, 10},
         {1200, 800, 100, 100}},
        {"unknown mode keeps the window on the work area",
         grande,
         7,
         false,
         true,
         {800, 600, -50, 5000},
         {800, 600, 1, 1120}},
        {"main window without file, mode 0",
         propria,
         0,
         true,
         false,
         nessuna,
         {1000, 700, 170, 460}},
        {"main window without file, mode 2",
         propria,
         2,
         true,
         false,
         nessuna,
         {1000, 700, 170, 460}},
        {"main window, mode 1 counts as 2",
         propria,
         1,
         true,
         true,
         {1300, 900, 20, 30},
         {1300, 900, 20, 30}},
        {"main window, mode 4 keeps its place",
         propria,
         4,
         true,
         true,
         {1300, 900, -20, -30},
         {1300, 900, -20, -30}},
        {"main window, mode 5 keeps its place",
         propria,
         5,
         true,
         true,
         {1300, 900, 20, 30},
         {1300, 900, 20, 30}},
    };
    // In mode 1 the window stays inside the main window (left 1000 becomes 100 + 1200 - 800 =
    // 500), and a size larger than it gives the main rectangle. Mode 3 off the desktop and mode 4
    // before the main window's corner both move to that corner plus 8, for example 100 + 8 = 108.
    // Mode 7 acts like mode 0.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const GeometriaForm g =
            shell::posizionaForm(c.letta, c.aperto, c.modo, c.principale, c.ambiente);
        EXPECT_EQ(g.larghezza, c.attesa.larghezza);
        EXPECT_EQ(g.altezza, c.attesa.altezza);
        EXPECT_EQ(g.alto, c.attesa.alto);
        EXPECT_EQ(g.sinistra, c.attesa.sinistra);
    }
}

TEST_F(PosizioneFinestre, ScalingIsActiveOnlyBetween51And599Except100)
{
    struct Caso {
        bool attivo;
        int percento;
        bool atteso;
    };
    // 51 and 599 are the inclusive bounds, 100 is excluded, and the flag off disables any
    // percentage.
    const std::vector<Caso> casi{{true, 50, false}, {true, 51, true},   {true, 100, false},
                                 {true, 125, true}, {true, 599, true},  {true, 600, false},
                                 {true, 0, false},  {false, 125, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.percento);
        base::impostazioni().ScalaFinestreOk = c.attivo;
        base::impostazioni().ScalaFinestre = c.percento;
        EXPECT_EQ(shell::ScalaFormAttiva(), c.atteso);
    }
}

TEST_F(PosizioneFinestre, LoadWithoutFileGivesTheDefaultsAndFalse)
{
    int w = -1, h = -1, t = -1, l = -1;
    // Without a file the call returns false and still fills in the centred first-opening geometry.
    EXPECT_FALSE(shell::CaricaPosForm(u"FormProva"_s, ambienteGrande(), w, h, t, l));
    EXPECT_EQ(GeometriaForm({w, h, t, l}), GeometriaForm({1024, 768, 136, 448}));
}

TEST_F(PosizioneFinestre, SaveWritesFiveLinesOnlyWhenMovedOrResized)
{
    // Arguments are the current width, height, top and left, then the loaded ones, then the two
    // scale ratios; here current equals loaded, so nothing is written.
    shell::SalvaPosForm(u"FormProva"_s, 1024, 768, 136, 448, 1024, 768, 136, 448, 1, 1);
    EXPECT_FALSE(QFile::exists(percorso(u"FormProva"_s)));

    shell::SalvaPosForm(u"FormProva"_s, 1024, 768, 140, 448, 1024, 768, 136, 448, 1, 1);
    // Only the top changed, yet all five lines are written, the fifth being 0.
    EXPECT_EQ(righe(u"FormProva"_s),
              QStringList({u"1024"_s, u"768"_s, u"140"_s, u"448"_s, u"0"_s}));

    // Read back in the free mode: exactly as saved.
    base::impostazioni().AperturaFinestre = 2;
    int w = 0, h = 0, t = 0, l = 0;
    EXPECT_TRUE(shell::CaricaPosForm(u"FormProva"_s, ambienteGrande(), w, h, t, l));
    EXPECT_EQ(GeometriaForm({w, h, t, l}), GeometriaForm({1024, 768, 140, 448}));
}

TEST_F(PosizioneFinestre, SaveIsSkippedWhenTheLoadedSizeWasUnusable)
{
    // A loaded width of 299 or height of 149, below the 300 x 150 minimums, suppresses the save
    // even though the window differs.
    shell::SalvaPosForm(u"FormProva"_s, 800, 600, 10, 10, 299, 600, 0, 0, 1, 1);
    shell::SalvaPosForm(u"FormProva"_s, 800, 600, 10, 10, 800, 149, 0, 0, 1, 1);
    EXPECT_FALSE(QFile::exists(percorso(u"FormProva"_s)));
}

TEST_F(PosizioneFinestre, ScaledWindowSavesItsSizeAt100Percent)
{
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 125;
    // Loaded 800 x 600, scaled to 1000 x 750: the ratios bring it back.
    shell::SalvaPosForm(u"FormProva"_s, 1000, 750, 20, 30, 800, 600, 20, 30, 0.8, 0.8);
    EXPECT_FALSE(QFile::exists(percorso(u"FormProva"_s)));

    shell::SalvaPosForm(u"FormProva"_s, 1000, 750, 25, 30, 800, 600, 20, 30, 0.8, 0.8);
    // The top moved to 25, so the size is saved unscaled as 800 x 600 while the position is stored
    // as given.
    EXPECT_EQ(righe(u"FormProva"_s), QStringList({u"800"_s, u"600"_s, u"25"_s, u"30"_s, u"0"_s}));
}

TEST_F(PosizioneFinestre, BadOrMissingLinesReadAsZero)
{
    ASSERT_TRUE(platform::writeTextLines(percorso(u"A"_s), {u"800"_s, u"abc"_s, u"12"_s}));
    const shell::FilePosizione f = shell::leggiFilePosizione(percorso(u"A"_s));
    EXPECT_TRUE(f.aperto);
    // The unreadable second line and the missing fourth line both read as 0, and the file still
    // counts as opened.
    EXPECT_EQ(f.geometria, GeometriaForm({800, 0, 12, 0}));

    const shell::FilePosizione mancante = shell::leggiFilePosizione(percorso(u"B"_s));
    EXPECT_FALSE(mancante.aperto);
    EXPECT_EQ(mancante.geometria, GeometriaForm());
}

// Top or left near the integer limit overflowed when the window's size was added.
TEST_F(PosizioneFinestre, PositionsNearTheIntegerLimitKeepTheWindowInsideTheMainWindow)
{
    struct Case {
        QString alto;
        QString sinistra;
        GeometriaForm attesa;
    };
    // Worked numbers in mode 1 with a 400 x 300 window: top goes to 100 + 800 - 300 = 600 and left
    // to 100 + 1200 - 400 = 900, while the lowest value pulls back to the main window's own top or
    // left, 100.
    const std::vector<Case> cases = {
        {u"2147483647"_s, u"2147483647"_s, {400, 300, 600, 900}},
        {u"-2147483648"_s, u"2147483000"_s, {400, 300, 100, 900}},
        {u"2147483000"_s, u"-2147483648"_s, {400, 300, 600, 100}},
    };
    base::impostazioni().AperturaFinestre = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alto.toStdString() + " " + c.sinistra.toStdString());
        ASSERT_TRUE(platform::writeTextLines(percorso(u"Grande"_s),
                                             {u"400"_s, u"300"_s, c.alto, c.sinistra, u"0"_s}));
        int w = 0, h = 0, t = 0, l = 0;
        EXPECT_TRUE(shell::CaricaPosForm(u"Grande"_s, ambienteGrande(), w, h, t, l));
        EXPECT_EQ(GeometriaForm({w, h, t, l}), c.attesa);
    }
}

TEST_F(PosizioneFinestre, FileInOtherCaseIsFoundAndRewritten)
{
    ASSERT_TRUE(platform::writeTextLines(m_dir.filePath(u"FORMPROVA.POS"_s),
                                         {u"800"_s, u"600"_s, u"5"_s, u"6"_s, u"0"_s}));
    base::impostazioni().AperturaFinestre = 2;
    int w = 0, h = 0, t = 0, l = 0;
    EXPECT_TRUE(shell::CaricaPosForm(u"FormProva"_s, ambienteGrande(), w, h, t, l));
    EXPECT_EQ(GeometriaForm({w, h, t, l}), GeometriaForm({800, 600, 5, 6}));

    // The save finds the existing upper-case file and rewrites it instead of creating
    // FormProva.pos.
    shell::SalvaPosForm(u"FormProva"_s, 900, 600, 5, 6, 800, 600, 5, 6, 1, 1);
    EXPECT_FALSE(QFile::exists(percorso(u"FormProva"_s)));
    QStringList r;
    ASSERT_TRUE(platform::readTextLines(m_dir.filePath(u"FORMPROVA.POS"_s), r));
    EXPECT_EQ(r.value(0), u"900"_s);
}

TEST_F(PosizioneFinestre, MainWindowLoadUsesItsOwnFlag)
{
    AmbienteSchermo propria = ambienteGrande();
    propria.principale = QRect(0, 0, 1000, 700);
    base::impostazioni().AperturaFinestre = 1;
    shell::statoFinestre().CaricaPosPrincipaleOk = true;
    int w = 0, h = 0, t = 0, l = 0;
    // No Form1.pos exists, so the load returns false and centres the designed 1000 x 700 at top
    // 170 and left 460, although AperturaFinestre is 1.
    EXPECT_FALSE(shell::CaricaPosForm(u"Form1"_s, propria, w, h, t, l));
    EXPECT_EQ(GeometriaForm({w, h, t, l}), GeometriaForm({1000, 700, 170, 460}));
}

TEST_F(PosizioneFinestre, HelpRequestsReachTheInstalledViewerOnly)
{
    shell::apriAiuto(u"prima_nota\\scheda.html"_s);  // nothing installed: nothing happens
    QString aperto;
    // Once a viewer is set, apriAiuto hands it the topic string unchanged, backslashes included.
    shell::statoFinestre().apriPaginaHelp = [&aperto](const QString& a) { aperto = a; };
    shell::apriAiuto(u"prima_nota\\scheda.html"_s);
    EXPECT_EQ(aperto, u"prima_nota\\scheda.html"_s);
}

TEST_F(PosizioneFinestre, HelpTopicsAreListedPerWindowAsTheyStand)
{
    // Topics are looked up by the window's class name and come back with their separators exactly
    // as listed; a window with no topics gives an empty list.
    EXPECT_EQ(shell::ArgomentiAiuto(u"TFormpScheda"_s),
              QStringList({u"prima_nota\\scheda.html"_s}));
    EXPECT_EQ(shell::ArgomentiAiuto(u"TFormCalcDate"_s),
              QStringList({u"utilita/calcola_date.html"_s}));
    EXPECT_EQ(shell::ArgomentiAiuto(u"TFormpModDaa"_s).size(), 3);
    EXPECT_EQ(shell::ArgomentiAiuto(u"TFormEmail"_s).value(2),
              u"vendite/gestore_posta_elettronica.html"_s);
    EXPECT_TRUE(shell::ArgomentiAiuto(u"TFormDatSys"_s).isEmpty());
}

}  // namespace

TEST_F(PosizioneFinestre, APositionFileRoundTripsByteForByte)
{
    // Negative values and the largest int must survive reading and writing, and so must the CRLF
    // line ends.
    const QByteArray bytes = "1024\r\n-768\r\n0\r\n2147483647\r\n0\r\n";
    QFile f(percorso(u"Giro"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    const shell::FilePosizione letto = shell::leggiFilePosizione(percorso(u"Giro"_s));
    EXPECT_EQ(letto.geometria, GeometriaForm({1024, -768, 0, 2147483647}));
    ASSERT_TRUE(shell::scriviFilePosizione(percorso(u"Giro"_s), letto.geometria));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST_F(PosizioneFinestre, Issue80_AFrameKeepsItsCaptionWithinReachOfTheDesktop)
{
    // telaioRaggiungibile returns the frame's corrected top-left corner; the frame's size is not
    // changed.
    const QRect desktop(0, 0, 1920, 1080);
    struct Caso {
        QRect telaio;
        QPoint angolo;
    };
    // Worked numbers: at most 100 pixels of width may leave the screen and the frame must not sit
    // less than 30 above the bottom, so 1920 - 100 = 1820 and 1080 - 30 = 1050; a frame at -950
    // and 1000 wide moves to -900 so that 100 pixels remain; a frame narrower than 100 is brought
    // fully onto the screen.
    const std::vector<Caso> casi = {
        {QRect(180, -19, 1002, 721), {180, 0}},       // caption above the screen
        {QRect(180, 14, 1002, 721), {180, 14}},       // on the screen: unchanged
        {QRect(1900, 1070, 400, 300), {1820, 1050}},  // beyond the right and bottom edges
        {QRect(-950, 200, 1000, 700), {-900, 200}},   // only 50 pixels left on the screen
        {QRect(-10, 200, 60, 40), {0, 200}},          // narrower than the stretch kept
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.telaio.x());
        EXPECT_EQ(shell::telaioRaggiungibile(c.telaio, desktop), c.angolo);
    }
    // Two screens side by side, the second higher up.
    EXPECT_EQ(shell::telaioRaggiungibile(QRect(2000, -150, 800, 600), QRect(0, -200, 3840, 1280)),
              QPoint(2000, -150));
}
