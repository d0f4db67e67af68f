/*
 * Checks the window contract, which places and sizes a window when it is shown and writes its
 * place to <name>.pos when it is hidden, closed or destroyed. The file holds five lines in this
 * order: width, height, top, left and a final 0. Settings choose the opening mode and the scale
 * percentage, and the scale also applies to fonts and the designed sizes of child controls. The
 * tests also cover centring dialogs over the main window or the work area, colours given as
 * Windows values, and the help key that works only once a viewer is set.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/installa.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using shell::ui::ContrattoFinestra;

namespace {

// The screen is faked as a 1920 by 1040 work area on a 1920 by 1080 screen, with the main window
// at 100,100 and size 1200 by 800. Position files go to a temporary data folder.
class ContrattoFinestraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        // The fake screen gives the same numbers on every machine. Tests that need the real screen
        // set this back to nullptr.
        shell::ui::statoUiFinestre().ambiente = [] {
            return shell::AmbienteSchermo{QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080),
                                          QSize(1920, 1080), QRect(100, 100, 1200, 800)};
        };
    }
    void TearDown() override { platform::resetAllState(); }

    // The position file of a window name, in the temporary data folder.
    QString filePos(const QString& nome) const { return m_dir.filePath(nome + u".pos"_s); }

    // Fails the test, not just returns empty, when the file cannot be read.
    QStringList righe(const QString& nome) const
    {
        QStringList r;
        EXPECT_TRUE(platform::readTextLines(filePos(nome), r));
        return r;
    }

    QTemporaryDir m_dir;
};

TEST_F(ContrattoFinestraTest, FirstOpeningTakesTheDefaultPlaceAndUnmovedCloseWritesNothing)
{
    QWidget finestra;
    new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    finestra.show();
    // With no file the window opens at 1024 by 768, centred on the work area: (1920 - 1024) / 2 =
    // 448 and (1040 - 768) / 2 = 136.
    EXPECT_EQ(finestra.size(), QSize(1024, 768));
    EXPECT_EQ(finestra.pos(), QPoint(448, 136));
    finestra.close();
    // Closing a window that was not moved or resized creates no file.
    EXPECT_FALSE(QFile::exists(filePos(u"FormProva"_s)));
}

TEST_F(ContrattoFinestraTest, MovedWindowWritesFiveLinesAndReopensThere)
{
    // Mode 2 reopens a window exactly where its file puts it.
    base::impostazioni().AperturaFinestre = 2;
    {
        QWidget finestra;
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
        finestra.show();
        finestra.move(500, 200);
        finestra.resize(900, 700);
        finestra.close();
    }
    // The top (200) comes before the left (500).
    EXPECT_EQ(righe(u"FormProva"_s), QStringList({u"900"_s, u"700"_s, u"200"_s, u"500"_s, u"0"_s}));

    QWidget di_nuovo;
    new ContrattoFinestra(&di_nuovo, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    di_nuovo.show();
    EXPECT_EQ(di_nuovo.size(), QSize(900, 700));
    EXPECT_EQ(di_nuovo.pos(), QPoint(500, 200));
    di_nuovo.hide();
}

TEST_F(ContrattoFinestraTest, ScaledWindowSavesNothingWhenUnchangedAndItsUnscaledSizeWhenMoved)
{
    // The file holds the unscaled design: 800 by 600, top 30, left 20.
    ASSERT_TRUE(platform::writeTextLines(filePos(u"FormProva"_s),
                                         {u"800"_s, u"600"_s, u"30"_s, u"20"_s, u"0"_s}));
    base::impostazioni().AperturaFinestre = 2;
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 125;

    QWidget finestra;
    auto* contratto =
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    const double punti = finestra.font().pointSizeF();
    finestra.show();
    // At 125 % the 800 by 600 in the file becomes 1000 by 750, and the width ratio gives back 100
    // / 125 = 0.8.
    EXPECT_EQ(finestra.size(), QSize(1000, 750));
    EXPECT_DOUBLE_EQ(contratto->rapportoLarghezza(), 0.8);
    EXPECT_DOUBLE_EQ(finestra.font().pointSizeF(), punti * 1.25);
    finestra.hide();
    // The window was hidden without being moved, so the file still holds the unscaled numbers.
    EXPECT_EQ(righe(u"FormProva"_s).value(0), u"800"_s);
    EXPECT_EQ(righe(u"FormProva"_s).value(2), u"30"_s);

    // Shown again: the size is scaled again from the file, the fonts only once.
    finestra.show();
    EXPECT_EQ(finestra.size(), QSize(1000, 750));
    EXPECT_DOUBLE_EQ(finestra.font().pointSizeF(), punti * 1.25);
    finestra.move(40, 50);
    finestra.hide();
    // After the move the size is saved unscaled, 800 by 600, with the new top 50 and left 40.
    EXPECT_EQ(righe(u"FormProva"_s), QStringList({u"800"_s, u"600"_s, u"50"_s, u"40"_s, u"0"_s}));
}

// The sizes a window's controls are designed with did not follow the window size: a panel of
// fixed width, a field's least width, a push button's width and a divider's pane kept their
// pixels while the text grew, and cut it.
TEST_F(ContrattoFinestraTest, Issue98_TheDesignedSizesOfTheControlsFollowTheWindowSize)
{
    struct Caso {
        ContrattoFinestra::Tipo tipo;
        int percentuale;
    };
    // Covers a resizable window at no scale, up and down, and a fixed one scaled up. At 80 % the
    // 188-pixel panel becomes 150 (150.4 rounded).
    for (const Caso c : {Caso{ContrattoFinestra::Tipo::Ridimensionabile, 100},
                         Caso{ContrattoFinestra::Tipo::Ridimensionabile, 125},
                         Caso{ContrattoFinestra::Tipo::Fissa, 125},
                         Caso{ContrattoFinestra::Tipo::Ridimensionabile, 80}}) {
        SCOPED_TRACE(c.percentuale);
        base::impostazioni().ScalaFinestreOk = true;
        base::impostazioni().ScalaFinestre = c.percentuale;
        // Expected pixels, rounded to the nearest value in the same way as the checks expect.
        const auto scalato = [&c](int pixel) {
            return int(std::nearbyint(pixel * c.percentuale / 100.0));
        };

        QWidget finestra;
        auto* pannello = new QWidget;
        pannello->setFixedWidth(188);
        auto* campo = new QLineEdit;
        campo->setMinimumWidth(160);
        auto* pulsante = new QPushButton(u"Sfoglia ..."_s);
        const int pulsanteNormale = pulsante->sizeHint().width();
        auto* colonna = new QVBoxLayout(pannello);
        colonna->addWidget(campo);
        auto* riga = new QHBoxLayout;
        riga->addWidget(pulsante);
        riga->addStretch();
        colonna->addLayout(riga);
        auto* divisore = new QSplitter;
        divisore->addWidget(pannello);
        divisore->addWidget(new QListWidget);
        divisore->setStretchFactor(1, 1);
        divisore->setSizes({188, 500});
        (new QVBoxLayout(&finestra))->addWidget(divisore);
        // A window of its own follows its own contract.
        auto* dialogo = new QDialog(&finestra);
        // A dialog with the window as parent is a separate window, so its 300 pixels must stay as
        // they are.
        dialogo->setFixedWidth(300);
        new ContrattoFinestra(&finestra, u"FormProva"_s, c.tipo);

        // The window is shown twice to check that a second show does not scale the sizes again.
        for (int volta = 0; volta < 2; ++volta) {
            SCOPED_TRACE(volta);
            finestra.show();
            QApplication::processEvents();
            EXPECT_EQ(pannello->width(), scalato(188));
            EXPECT_EQ(campo->minimumWidth(), scalato(160));
            // Only a lower bound for the button, since its width also depends on the layout.
            EXPECT_GE(pulsante->width(), scalato(pulsanteNormale));
            EXPECT_EQ(divisore->sizes().value(0), scalato(188));
            EXPECT_EQ(dialogo->minimumWidth(), 300);
            finestra.hide();
        }
    }
}

// A grid's headings, whose look comes from a style sheet, and its rows grow with the window.
TEST_F(ContrattoFinestraTest, Issue98_AGridsHeadingsAndRowsGrowWithTheWindowSize)
{
    for (const int percentuale : {100, 125}) {
        SCOPED_TRACE(percentuale);
        base::impostazioni().ScalaFinestreOk = true;
        base::impostazioni().ScalaFinestre = percentuale;
        QWidget finestra;
        auto* griglia = new QTableWidget(3, 2);
        griglia->setHorizontalHeaderLabels({u"Tipo Operazione"_s, u"Importo"_s});
        const QString stile = u"QHeaderView::section { font-weight: normal; padding-left: 5px; }"_s;
        griglia->horizontalHeader()->setStyleSheet(stile);
        griglia->verticalHeader()->setStyleSheet(stile);
        // At 125 % the 30-pixel rows become nearbyint(37.5), which is 38 with the default rounding
        // to even.
        griglia->verticalHeader()->setDefaultSectionSize(30);
        (new QVBoxLayout(&finestra))->addWidget(griglia);
        const double cella = griglia->font().pointSizeF();
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
        finestra.show();
        QApplication::processEvents();
        EXPECT_NEAR(griglia->font().pointSizeF(), cella * percentuale / 100.0, 0.01);
        // The headings have a style sheet, yet they must take the grid's scaled font.
        EXPECT_NEAR(griglia->horizontalHeader()->font().pointSizeF(), griglia->font().pointSizeF(),
                    0.01);
        EXPECT_NEAR(griglia->verticalHeader()->font().pointSizeF(), griglia->font().pointSizeF(),
                    0.01);
        // The font the headings are drawn in.
        for (QHeaderView* h : {griglia->horizontalHeader(), griglia->verticalHeader()})
            EXPECT_NEAR(h->viewport()->font().pointSizeF(), griglia->font().pointSizeF(), 0.01);
        EXPECT_EQ(griglia->rowHeight(0), int(std::nearbyint(30 * percentuale / 100.0)));
        // The heading is drawn in that font: its section is as tall as the font needs.
        EXPECT_GE(griglia->horizontalHeader()->sizeHint().height(),
                  QFontMetrics(griglia->font()).height());
    }
}

TEST_F(ContrattoFinestraTest, WindowDestroyedWhileShownStillSavesItsPlace)
{
    {
        QWidget finestra;
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
        finestra.show();
        finestra.move(600, 300);
    }
    // No hide or close came first: destroying the shown window still wrote the left of 600.
    EXPECT_EQ(righe(u"FormProva"_s).value(3), u"600"_s);
}

TEST_F(ContrattoFinestraTest, ModeOneWithoutFileCoversTheMainWindow)
{
    base::impostazioni().AperturaFinestre = 1;
    QWidget finestra;
    new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    finestra.show();
    // In mode 1 with no file the window takes the exact rectangle of the main window from the fake
    // screen.
    EXPECT_EQ(QRect(finestra.pos(), finestra.size()), QRect(100, 100, 1200, 800));
    finestra.hide();
}

// A question box opened centred over the window that was active, wherever that was; it
// opens centred over the main window.
TEST_F(ContrattoFinestraTest, Issue88_AQuestionBoxOpensCentredOverTheMainWindow)
{
    // Installs the real dialogs, so Domanda opens a modal question box.
    shell::ui::installa();
    base::ui::installaPresenterDialoghi();
    QWidget altra;
    altra.setGeometry(1400, 600, 400, 300);
    altra.show();
    altra.activateWindow();
    QPoint centro;
    // Started before the blocking Domanda call, it records where the modal box opened and then
    // closes it.
    QTimer::singleShot(10, [&centro] {
        if (auto* f = qobject_cast<base::ui::TFormDomand*>(QApplication::activeModalWidget())) {
            centro = f->geometry().center();
            f->close();
        }
    });
    // Closing the box without an answer counts as no.
    EXPECT_FALSE(base::Domanda(u"Confermi"_s));
    // The centre of the main rectangle 100,100,1200,800 is 700,500. The window opened at 1400,600
    // must not draw the box to itself.
    EXPECT_LE((centro - QPoint(700, 500)).manhattanLength(), 2) << centro.x() << "," << centro.y();
    // Removes the dialog presenter so later tests do not open real dialogs.
    base::setPresenter(nullptr);
}

TEST_F(ContrattoFinestraTest, RegisteredMainWindowGivesTheMainRectangle)
{
    // With no fake screen, the real screen and the registered main window are read.
    shell::ui::statoUiFinestre().ambiente = nullptr;
    QWidget principale;
    principale.resize(700, 500);
    principale.show();
    principale.move(10, 20);
    shell::ui::statoUiFinestre().principale = &principale;
    EXPECT_EQ(shell::ui::ambienteSchermo().principale, QRect(10, 20, 700, 500));
    shell::ui::statoUiFinestre().principale = nullptr;
    // With no main window registered, the main rectangle falls back to the primary screen's work
    // area.
    EXPECT_EQ(shell::ui::ambienteSchermo().principale,
              QGuiApplication::primaryScreen()->availableGeometry());
}

TEST_F(ContrattoFinestraTest, MinimumWidthRaisesTheLoadedWidth)
{
    ASSERT_TRUE(platform::writeTextLines(filePos(u"FormFtDesc"_s),
                                         {u"320"_s, u"300"_s, u"30"_s, u"20"_s, u"0"_s}));
    base::impostazioni().AperturaFinestre = 2;
    QWidget finestra;
    auto* contratto = new ContrattoFinestra(&finestra, u"FormFtDesc"_s,
                                            ContrattoFinestra::Tipo::Ridimensionabile);
    // The 320 in the file is below the minimum, so the window opens 354 wide.
    contratto->setLarghezzaMinima(354);
    finestra.show();
    EXPECT_EQ(finestra.width(), 354);
    // The loaded geometry reports the raised width, so a close without changes is not taken as a
    // resize.
    EXPECT_EQ(contratto->geometriaCaricata().larghezza, 354);
    finestra.hide();
    EXPECT_EQ(righe(u"FormFtDesc"_s).value(0), u"320"_s);  // unchanged: nothing written
}

// The start-up's working-folder dialog and question boxes opened centred on the main window's
// unplaced rectangle at 0,0, well left of where the main window then appears.
TEST_F(ContrattoFinestraTest, Issue109_BeforeTheMainWindowShowsDialogsCentreOnTheWorkArea)
{
    shell::ui::statoUiFinestre().ambiente = nullptr;
    shell::ui::installa();
    base::ui::installaPresenterDialoghi();
    QWidget principale;  // created by the start-up, not shown yet
    principale.resize(500, 400);
    shell::ui::statoUiFinestre().principale = &principale;
    // The work area of the real screen, where dialogs centre while the main window is still
    // hidden.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nome;
        bool mostrata;
        QPoint centro;
    };
    // Once shown at 60,50, the 500 by 400 main window is centred at 310,250.
    const std::vector<Caso> casi = {
        {"main window not shown", false, area.center()},
        {"main window shown", true, QPoint(60 + 250, 50 + 200)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.mostrata) {
            principale.show();
            principale.move(60, 50);
        }
        QPoint dialogo;
        QPoint domanda;
        QTimer::singleShot(10, [&dialogo] {
            if (QWidget* f = QApplication::activeModalWidget()) {
                dialogo = f->geometry().center();
                f->close();
            }
        });
        // The working-folder dialog closed without a choice opens nothing.
        EXPECT_FALSE(base::ui::ApriCartellaLavoro(u".Archivi/"_s));
        QTimer::singleShot(10, [&domanda] {
            if (auto* f = qobject_cast<base::ui::TFormDomand*>(QApplication::activeModalWidget())) {
                domanda = f->geometry().center();
                f->close();
            }
        });
        EXPECT_FALSE(base::Domanda(u"Confermi"_s));
        // QRect::center() rounds down on both rectangles.
        EXPECT_LE((dialogo - c.centro).manhattanLength(), 4) << dialogo.x() << "," << dialogo.y();
        EXPECT_LE((domanda - c.centro).manhattanLength(), 4) << domanda.x() << "," << domanda.y();
    }
    principale.hide();
    shell::ui::statoUiFinestre().principale = nullptr;
    base::setPresenter(nullptr);
}

TEST_F(ContrattoFinestraTest, FixedDialogIsCentredColouredAndHasNoPositionFile)
{
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 150;
    // A Windows colour value, blue in the low byte, which the contract turns into the form's
    // background.
    shell::statoFinestre().ColoreForm = 0x0D3E93;
    QDialog dialogo;
    auto* lista = new QListWidget(&dialogo);
    shell::ui::impostaRuoloColore(lista, shell::ui::RuoloColore::Elenco);
    auto* pannello = new shell::ui::PannelloPulsanti(&dialogo);
    new ContrattoFinestra(&dialogo, u"FormFissa"_s, ContrattoFinestra::Tipo::Fissa);
    dialogo.resize(200, 100);
    dialogo.show();
    // At 150 % the 200 by 100 dialog becomes 300 by 150.
    EXPECT_EQ(dialogo.size(), QSize(300, 150));
    // Centred over the main rectangle: 100 + 450 = 550 and 100 + 325 = 425.
    EXPECT_EQ(dialogo.pos(), QPoint(100 + (1200 - 300) / 2, 100 + (800 - 150) / 2));
    // The low and high bytes of 0x0D3E93 are swapped: 0x93 red, 0x3E green, 0x0D blue.
    EXPECT_EQ(dialogo.palette().color(QPalette::Window), QColor(0x93, 0x3E, 0x0D));
    EXPECT_EQ(lista->palette().color(QPalette::Base), QColor(0xDE, 0xE9, 0xFA));
    EXPECT_EQ(pannello->palette().color(QPalette::Window), QColor(0x65, 0x87, 0xC1));
    dialogo.move(0, 0);
    dialogo.hide();
    // A fixed dialog writes no position file, even after it has been moved.
    EXPECT_FALSE(QFile::exists(filePos(u"FormFissa"_s)));

    // Shown again: scaled once only.
    dialogo.show();
    EXPECT_EQ(dialogo.size(), QSize(300, 150));
    dialogo.hide();
}

TEST_F(ContrattoFinestraTest, ColoursConvertFromWindowsValues)
{
    // Windows values put blue in the high byte, so 0x0000FF is pure red.
    EXPECT_EQ(shell::ui::coloreQt(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(shell::ui::coloreQt(0xC18765), QColor(0x65, 0x87, 0xC1));
    EXPECT_EQ(shell::ui::coloreQt(shell::ColoreNeutro),
              QGuiApplication::palette().color(QPalette::Button));
    // This value maps to the application palette's Base colour, not to a byte-swapped RGB.
    EXPECT_EQ(shell::ui::coloreQt(0xFF000005), QGuiApplication::palette().color(QPalette::Base));
}

TEST_F(ContrattoFinestraTest, HelpKeyOpensTheTopicOnlyThroughAnInstalledViewer)
{
    QWidget finestra;
    auto* etichetta = new QLabel(u"x"_s, &finestra);
    etichetta->setFocusPolicy(Qt::StrongFocus);
    auto* contratto = new ContrattoFinestra(&finestra, u"FormpScheda"_s,
                                            ContrattoFinestra::Tipo::Ridimensionabile,
                                            u"prima_nota\\scheda.html"_s);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));

    QTest::keyClick(etichetta, Qt::Key_F1);  // no viewer yet: nothing happens

    QStringList aperti;
    // Installing a viewer enables the help key, and F1 and apriAiuto both hand over the topic
    // given to the constructor.
    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    QTest::keyClick(etichetta, Qt::Key_F1);
    contratto->apriAiuto();
    EXPECT_EQ(aperti, QStringList({u"prima_nota\\scheda.html"_s, u"prima_nota\\scheda.html"_s}));
    finestra.hide();
}

TEST_F(ContrattoFinestraTest, HelpButtonAndF1AreOffUntilAViewerIsInstalled)
{
    QWidget finestra;
    auto* contratto = new ContrattoFinestra(&finestra, u"FormProva"_s,
                                            ContrattoFinestra::Tipo::Fissa, u"utilita\\x.html"_s);
    auto* aiuto = new QPushButton(u"Help"_s, &finestra);
    // Marks the button so the contract enables or disables it together with F1.
    shell::ui::markHelpButton(aiuto);
    QStringList aperti;
    QObject::connect(aiuto, &QPushButton::clicked, contratto, &ContrattoFinestra::apriAiuto);
    // The F1 shortcut is made by the contract inside the window.
    auto* f1 = finestra.findChild<QShortcut*>();
    ASSERT_TRUE(f1);

    finestra.show();
    // With no viewer installed, the help button and F1 are both off.
    EXPECT_FALSE(aiuto->isEnabled());
    EXPECT_FALSE(f1->isEnabled());
    finestra.hide();

    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    finestra.show();
    // The state is checked again at each show, so setting a viewer while the window was hidden
    // turns both on.
    EXPECT_TRUE(aiuto->isEnabled());
    EXPECT_TRUE(f1->isEnabled());
    aiuto->click();
    EXPECT_EQ(aperti, QStringList{u"utilita\\x.html"_s});
    finestra.hide();

    // Removing the viewer turns both off again at the next show.
    shell::statoFinestre().apriPaginaHelp = nullptr;
    finestra.show();
    EXPECT_FALSE(aiuto->isEnabled());
    EXPECT_FALSE(f1->isEnabled());
    finestra.hide();
}

TEST_F(ContrattoFinestraTest, FixedDialogNeverOpensOffTheWorkArea)
{
    // A small screen, the main window near its right edge.
    shell::ui::statoUiFinestre().ambiente = [] {
        // A 1024 by 740 work area, with the main window at 500,400 and size 500 by 300.
        return shell::AmbienteSchermo{QRect(0, 0, 1024, 740), QRect(0, 0, 1024, 768),
                                      QSize(1024, 768), QRect(500, 400, 500, 300)};
    };
    struct Caso {
        QSize dimensione;
        QPoint posizione;
    };
    // Centred over the main window, the 600 by 500 dialog would start at 450,300 and reach
    // 1050,800, past the area. It is moved back to 1024 - 600 = 424 and 740 - 500 = 240.
    const std::vector<Caso> casi = {
        {{200, 100}, {500 + 150, 400 + 100}},   // fits: centred over the main window
        {{600, 500}, {1024 - 600, 740 - 500}},  // pushed back inside from the right and bottom
        {{1114, 800}, {0, 0}},                  // larger than the area: its corner stays in
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dimensione.width());
        QDialog dialogo;
        new ContrattoFinestra(&dialogo, u"FormFissa"_s, ContrattoFinestra::Tipo::Fissa);
        dialogo.setFixedSize(c.dimensione);
        dialogo.show();
        EXPECT_EQ(dialogo.pos(), c.posizione);
        dialogo.hide();
    }
}

}  // namespace

// Mode 2 puts a window exactly where its file says; a file whose caption lies above or beside
// the screens (left by an older run, or a screen since removed) still opens it within reach.
TEST_F(ContrattoFinestraTest, Issue80_SavedPlaceOffTheScreenOpensWithTheCaptionOnIt)
{
    // Mode 2: the file's place is used unless the caption would be out of reach.
    base::impostazioni().AperturaFinestre = 2;
    struct Caso {
        QStringList file;
        QPoint angolo;  // the frame's corner on screen
    };
    // A top of -19 puts the caption above the screen, so the frame is brought down to top 0 and
    // keeps its left of 500.
    const std::vector<Caso> casi = {
        {{u"900"_s, u"700"_s, u"-19"_s, u"500"_s, u"0"_s}, {500, 0}},
        {{u"900"_s, u"700"_s, u"2000"_s, u"3000"_s, u"0"_s}, {1820, 1050}},
        // Partly off the screen but reachable: as saved.
        {{u"900"_s, u"700"_s, u"600"_s, u"-400"_s, u"0"_s}, {-400, 600}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.join(u' ').toStdString());
        ASSERT_TRUE(platform::writeTextLines(filePos(u"FormProva"_s), c.file));
        QWidget finestra;
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
        finestra.show();
        // The frame's corner is checked, not the inner area's corner, because the caption belongs
        // to the frame.
        EXPECT_EQ(finestra.frameGeometry().topLeft(), c.angolo);
        EXPECT_EQ(finestra.size(), QSize(900, 700));
        finestra.hide();
    }

    // Far to the left: the caption's right end comes back 100 pixels onto the screen.
    ASSERT_TRUE(platform::writeTextLines(filePos(u"FormProva"_s),
                                         {u"900"_s, u"700"_s, u"300"_s, u"-1500"_s, u"0"_s}));
    QWidget finestra;
    new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
    finestra.show();
    EXPECT_EQ(finestra.frameGeometry().right() + 1, 100);
    EXPECT_EQ(finestra.frameGeometry().top(), 300);
    finestra.hide();
}

namespace {

// A window placed elsewhere than its file says (its caption brought back onto the screen, or
// the window system taking the corner given for the inner one) saved the corner it was found
// at, so a window closed without being touched rewrote its file. The file changes only by
// what the user moved or resized.
TEST_F(ContrattoFinestraTest, Issue98_AWindowClosedUnmovedLeavesItsFileAsItWas)
{
    // For each file, a close without changes must leave the bytes alone, and a move must be saved
    // and restored.
    base::impostazioni().AperturaFinestre = 2;
    const std::vector<QStringList> casi = {
        {u"900"_s, u"700"_s, u"200"_s, u"300"_s, u"0"_s},
        // The caption above the screen: shown within reach, the file kept.
        {u"900"_s, u"700"_s, u"-19"_s, u"500"_s, u"0"_s},
        {u"900"_s, u"700"_s, u"300"_s, u"-1500"_s, u"0"_s},
    };
    for (const QStringList& file : casi) {
        SCOPED_TRACE(file.join(u' ').toStdString());
        ASSERT_TRUE(platform::writeTextLines(filePos(u"FormProva"_s), file));
        // The exact bytes, so any rewrite of the file, even with the same numbers, is caught.
        const QByteArray prima = [this] {
            QFile f(filePos(u"FormProva"_s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        {
            QWidget finestra;
            new ContrattoFinestra(&finestra, u"FormProva"_s,
                                  ContrattoFinestra::Tipo::Ridimensionabile);
            finestra.show();
            QApplication::processEvents();
            finestra.close();
        }
        QFile f(filePos(u"FormProva"_s));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // This holds even for the cases shown somewhere other than the file says.
        EXPECT_EQ(f.readAll(), prima);
        f.close();

        // Moved by the user: the file keeps where it is, and it opens there again.
        QPoint lasciata;
        {
            QWidget finestra;
            new ContrattoFinestra(&finestra, u"FormProva"_s,
                                  ContrattoFinestra::Tipo::Ridimensionabile);
            finestra.show();
            // The move is made from wherever the window opened, so the file takes that new corner.
            finestra.move(finestra.pos() + QPoint(30, 40));
            lasciata = finestra.pos();
            finestra.close();
        }
        EXPECT_EQ(righe(u"FormProva"_s),
                  QStringList({u"900"_s, u"700"_s, QString::number(lasciata.y()),
                               QString::number(lasciata.x()), u"0"_s}));
        QWidget finestra;
        new ContrattoFinestra(&finestra, u"FormProva"_s, ContrattoFinestra::Tipo::Ridimensionabile);
        finestra.show();
        EXPECT_EQ(finestra.pos(), lasciata);
        finestra.hide();
    }
}

// At a larger window size the windows grew past a small screen, and their buttons with them
// (the settings dialog opened 1280 x 835 on 1366 x 768 at 125 %). Every window is kept
// within the work area after scaling; one placed partly off it on purpose keeps its place.
TEST_F(ContrattoFinestraTest, Issue107_AScaledWindowStaysWithinTheWorkArea)
{
    // A 1366 by 738 work area that is also the main rectangle, with 125 % scaling applied to every
    // case.
    const QRect area(0, 0, 1366, 738);
    shell::ui::statoUiFinestre().ambiente = [area] {
        return shell::AmbienteSchermo{area, QRect(0, 0, 1366, 768), QSize(1366, 768), area};
    };
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 125;
    struct Caso {
        const char* nome;
        ContrattoFinestra::Tipo tipo;
        int modo;
        QStringList file;  // empty: none
        QSize progettata;  // the size the window is built with
        bool fissa;
        bool dentro;  // kept inside the area, else only no larger
    };
    using T = ContrattoFinestra::Tipo;
    // Covers the default size, a saved place, a saved place partly off the screen, the main window
    // and a fixed dialog, all at 125 %.
    const std::vector<Caso> casi{
        {"default size", T::Ridimensionabile, 0, {}, {}, false, true},
        {"saved in place",
         T::Ridimensionabile,
         2,
         {u"1000"_s, u"650"_s, u"40"_s, u"300"_s, u"0"_s},
         {},
         false,
         true},
        {"saved partly off the screen",
         T::Ridimensionabile,
         2,
         {u"1000"_s, u"600"_s, u"40"_s, u"-300"_s, u"0"_s},
         {},
         false,
         false},
        {"main window", T::Principale, 0, {}, QSize(1100, 700), false, true},
        {"fixed dialog", T::Fissa, 0, {}, QSize(1200, 700), true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Mode 0 for the cases without a file, and mode 2 for those read from one.
        base::impostazioni().AperturaFinestre = c.modo;
        // Removes the file left by the previous case, so the cases without a file really have
        // none.
        QFile::remove(filePos(u"FormProva"_s));
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(platform::writeTextLines(filePos(u"FormProva"_s), c.file).ok);
        }
        // The file's bytes, or empty when it does not exist, compared before and after.
        const auto contenuto = [this] {
            QFile f(filePos(u"FormProva"_s));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray prima = contenuto();

        QDialog finestra;
        auto* layout = new QVBoxLayout(&finestra);
        layout->addWidget(new QListWidget(&finestra), 1);
        auto* ok = new QPushButton(u"OK"_s, &finestra);
        layout->addWidget(ok, 0, Qt::AlignRight);
        if (c.fissa) {
            finestra.setFixedSize(c.progettata);
        } else if (c.progettata.isValid()) {
            finestra.resize(c.progettata);
        }
        new ContrattoFinestra(&finestra, u"FormProva"_s, c.tipo);
        finestra.show();
        QApplication::processEvents();

        const QRect g = finestra.geometry();
        EXPECT_LE(g.width(), area.width());
        // The height must be strictly smaller than the area, so the caption above it still fits on
        // the screen.
        EXPECT_LT(g.height(), area.height()) << "room is left for the caption";
        if (c.dentro) {
            EXPECT_TRUE(area.contains(g))
                << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
            EXPECT_TRUE(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
            // The top must be below the area's top, so the caption above the window is on the
            // screen.
            EXPECT_GT(g.top(), area.top()) << "the caption above the window is on the screen";
        } else {
            // Where it was saved, give or take the test platform's 2-pixel frame.
            EXPECT_LE((finestra.frameGeometry().topLeft() - QPoint(-300, 40)).manhattanLength(), 2)
                << finestra.frameGeometry().x() << "," << finestra.frameGeometry().y();
        }
        if (c.fissa) {
            // After scaling and fitting to the area, a fixed dialog still has equal minimum and
            // maximum sizes.
            EXPECT_EQ(finestra.minimumSize(), finestra.maximumSize());
        }
        finestra.close();
        // Closed as it opened: its file is as it was.
        if (c.tipo != T::Principale) {
            EXPECT_EQ(contenuto(), prima);
        }
    }
}

}  // namespace
