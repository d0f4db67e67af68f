/*
 * Drives the table dialog the way the program does: each test writes table files, queues what the
 * user would do in the modal window, then calls a blocking chooser such as ScegliDaTabella and
 * checks what it returns, the shared statoTabella state and the bytes left on disk. A table file
 * holds rows as pairs of CRLF lines, a value then its comment, so "RD\r\nRimessa diretta\r\n" is
 * one row. The actions must be queued before the chooser is called, because the chooser opens the
 * dialog modally and returns only once it closes; a timer polls for the window and runs the action
 * inside the nested event loop. FormTabell creates the form and answers file requests itself.
 * TabellaProgramma adds the program's own installers. CopioneModale scripts chains of windows
 * opened one inside another.
 */
#include "base/impostazioni.h"
#include "base/percorsi_condivisi.h"
#include "copione_modale.h"
#include "report/installa.h"
#include "report/stampa_griglia.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_leggi_tab.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/form_tabell.h"
#include "report/ui/griglia_widget.h"
#include "report/ui/installa.h"
#include "shell/ui/colonne_griglia.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using report::statoTabella;
using report::ui::TFormTabell;
using testsupport::control;

namespace {

/// Runs azione on the modal window of type T once it is open; a window still open
/// afterwards is closed, so a failed expectation never leaves the test waiting.
template <class T>
void quandoApertoTabell(std::function<void(T&)> azione, int tentativi = 400)
{
    // Each try is a fresh 5 ms single-shot timer rather than a stack frame, so 400 tries wait at
    // least about two seconds for the window. The lambda holds its own copy of azione across every
    // retry.
    QTimer::singleShot(5, [azione, tentativi] {
        // Only the topmost modal window is looked at; while another type is on top, the cast gives
        // null and polling goes on, which lets an action queued early wait for a window opened
        // later by a button.
        if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget())) {
            azione(*f);
            // An action that ends with OK or Cancel has already hidden the window; one that
            // stopped on a failed ASSERT, or never closed the window, is rejected here so the
            // blocking chooser returns.
            if (f->isVisible())
                f->reject();
        } else if (tentativi > 0) {
            // Once tentativi reaches 0 the action is dropped without a word, so tests that must
            // see their action run set a flag (fatto, or the "?" sentinels) and check it
            // afterwards.
            quandoApertoTabell<T>(azione, tentativi - 1);
        }
    });
}

void inTabella(std::function<void(TFormTabell&)> azione)
{
    // Every table chooser in these tests opens a TFormTabell, so this wrapper just fixes the type.
    quandoApertoTabell<TFormTabell>(std::move(azione));
}

// Base fixture: one table form per test and a file-request hook that records each request and
// answers with m_risposta.
class FormTabell : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the folders and helpers it sets up (archivi, m_root,
        // m_rec) are ready before the window is installed.
        TabelleTest::SetUp();
        report::ui::installaFinestraTabella();
        m_forma = report::ui::CreaFormTabell();
        // ASSERT_NE in SetUp stops the set-up and the test body is skipped, so no test runs
        // without a form.
        ASSERT_NE(m_forma, nullptr);
        // Dialogs answered by the tests, never the platform's.
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste.push_back(r);
            return m_risposta;
        };
    }
    void TearDown() override
    {
        // The form is freed before the base teardown removes what the base set up.
        report::ui::LiberaFormTabell();
        TabelleTest::TearDown();
    }

    // Opens the table named tabella under the title "Prova", so the window reads "Tabella Prova".
    // It returns the chosen value, or attuale when the user cancels; see
    // DoubleClickAndButtonsOfThePick.
    QString scegli(const QString& tabella, const QString& attuale = QString())
    {
        return report::ScegliDaTabella(u"Prova"_s, QString(), tabella, attuale, false, true, true,
                                       -1);
    }
    static QTableWidget* grid(TFormTabell& f)
    {
        return control<QTableWidget>(f, "StringGrid1_Vis");
    }
    // riga counts as the griglia does, from 1, while the model counts from 0, so riga 2 clicks
    // model row 1. The click lands on the centre of the cell's visual rectangle.
    static void clicRiga(TFormTabell& f, int riga, int colonna = 0)
    {
        QTableWidget* t = control<QTableWidget>(f, "StringGrid1_Vis");
        const QRect r = t->visualRect(t->model()->index(riga - 1, colonna));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    }
    /// Types testo into cell (colonna, riga) through the cell editor and ends with Enter.
    static void digita(TFormTabell& f, int colonna, int riga, const QString& testo)
    {
        report::ui::GrigliaWidget& g = f.griglia();
        g.setCurrent(colonna, riga);
        QTableWidget* t = control<QTableWidget>(f, "StringGrid1_Vis");
        // editItem does nothing on a cell with no item, and a cell the load never filled has none,
        // so one is created first.
        if (!t->item(riga - 1, colonna))
            t->setItem(riga - 1, colonna, new QTableWidgetItem);
        t->editItem(t->item(riga - 1, colonna));
        // The editor is the widget the view sets on the index while editing; a null here means
        // editing did not start, and the ASSERT leaves this helper only, not the test.
        auto* editor =
            qobject_cast<QLineEdit*>(t->indexWidget(t->model()->index(riga - 1, colonna)));
        ASSERT_NE(editor, nullptr);
        editor->setText(testo);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the editor closes through a queued call
    }

    // Created fresh in each SetUp and freed in TearDown.
    TFormTabell* m_forma = nullptr;
    // Path the hooked file chooser returns; a test sets it before pressing a button that asks for
    // a file.
    QString m_risposta;
    // Each request the hooked chooser received, in order; the last one is checked for title,
    // folder and filter.
    std::vector<report::RichiestaFile> m_richieste;
};

// Pick mode: the filter keeps the rows that match, and OK returns the value of the clicked row
// together with its comment.
TEST_F(FormTabell, PickModeFiltersAndReturnsTheClickedRow)
{
    writeBytes(archivi(u"Pag.tab"_s),
               "RD\r\nRimessa diretta\r\nRB30\r\nRi.Ba. 30 gg\r\n"
               "RB60\r\nRi.Ba. 60 gg\r\nBB\r\nBonifico\r\n");
    inTabella([](TFormTabell& f) {
        // The window title is "Tabella " followed by the title passed to ScegliDaTabella.
        EXPECT_EQ(f.windowTitle(), u"Tabella Prova"_s);
        EXPECT_TRUE(statoTabella().TabellaApertaOk);
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn1")->isHidden());
        EXPECT_FALSE(control<QPushButton>(f, "Button1_Mod")->isHidden());
        EXPECT_FALSE(control<QLineEdit>(f, "Edit_Cerca")->isHidden());
        EXPECT_TRUE(control<QComboBox>(f, "ComboBox_Ric")->isHidden());
        EXPECT_TRUE(control<QPushButton>(f, "JvXPButton_su")->isHidden());
        EXPECT_TRUE(control<QPushButton>(f, "BitBtn6")->isHidden());
        EXPECT_FALSE(control<QPushButton>(f, "Button_Integra")->isHidden());
        // In pick mode the grid is read-only: no edit trigger, a filter line edit instead of the
        // search combo, and no row-move or import keys.
        EXPECT_EQ(grid(f)->editTriggers(), QAbstractItemView::NoEditTriggers);
        // The filter matches the comments, and it ignores case: "ri.ba" is not in "RB30" but is in
        // "Ri.Ba. 30 gg". RB30 and RB60 stay as rows 1 and 2, and row 3 is empty.
        QTest::keyClicks(control<QLineEdit>(f, "Edit_Cerca"), u"ri.ba"_s);
        EXPECT_EQ(f.griglia().cell(0, 1), u"RB30"_s);
        EXPECT_EQ(f.griglia().cell(0, 2), u"RB60"_s);
        EXPECT_EQ(f.griglia().cell(0, 3), QString());
        clicRiga(f, 2);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    // Something was chosen, so the current value "x" is ignored and RB60 comes back.
    // TabellaApertaOk is true only while the window is open.
    EXPECT_EQ(scegli(u"Pag"_s, u"x"_s), u"RB60"_s);
    EXPECT_TRUE(statoTabella().ValoreTabellaSceltoOk);
    EXPECT_FALSE(statoTabella().TabellaApertaOk);
    EXPECT_EQ(statoTabella().CommentoTabellaScelto, u"Ri.Ba. 60 gg"_s);
}

// The other ways out of pick mode: double click, Integra, the comment key and Cancel.
TEST_F(FormTabell, DoubleClickAndButtonsOfThePick)
{
    writeBytes(archivi(u"Note.tab"_s), "Urgente\r\nDa consegnare subito\r\n");
    inTabella([](TFormTabell& f) {
        QTableWidget* t = grid(f);
        const QRect r = t->visualRect(t->model()->index(0, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        // The first click selects the cell; the double click on it then confirms the row.
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_EQ(scegli(u"Note"_s), u"Urgente"_s);

    inTabella([](TFormTabell& f) {
        clicRiga(f, 1);
        QTest::mouseClick(control<QPushButton>(f, "Button_Integra"), Qt::LeftButton);
    });
    // Integra joins the current value and the chosen one with a space: "Ordine" and "Urgente" give
    // "Ordine Urgente".
    EXPECT_EQ(scegli(u"Note"_s, u"Ordine"_s), u"Ordine Urgente"_s);

    inTabella([](TFormTabell& f) {
        EXPECT_FALSE(
            control<QCheckBox>(f, "CheckBox_Integra")->isChecked());  // cleared at every call
        clicRiga(f, 1);
        QTest::mouseClick(control<QPushButton>(f, "Button_RipComm"), Qt::LeftButton);
    });
    // Button_RipComm returns the comment of the row, not its value.
    EXPECT_EQ(scegli(u"Note"_s), u"Da consegnare subito"_s);

    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
    });
    // Cancel returns the current value untouched and clears ValoreTabellaSceltoOk.
    EXPECT_EQ(scegli(u"Note"_s, u"prima"_s), u"prima"_s);
    EXPECT_FALSE(statoTabella().ValoreTabellaSceltoOk);
}

// The value pickers give back the current value untouched when nothing is chosen ("Annulla",
// the title bar); a chosen value comes back as its first field.
TEST_F(FormTabell, Issue109_NothingChosenGivesBackTheCurrentValueUntouched)
{
    // The value line holds "|": the chosen value is the text before it, without outer blanks, so
    // "Urgente | subito" gives "Urgente".
    writeBytes(archivi(u"Note.tab"_s), "Urgente | subito\r\nDa consegnare subito\r\n");
    struct Caso {
        const char* nome;
        std::function<QString(const QString&)> scegli;
    };
    const std::vector<Caso> casi = {
        {"ScegliValoreTabella",
         [](const QString& attuale) {
             return report::ScegliValoreTabella(u"Prova"_s, QString(), u"Note"_s, attuale, false,
                                                true, true, -1);
         }},
        {"ScegliValoreTabLoc",
         [this](const QString& attuale) {
             // The local chooser reads its table from the user's system folder, so the file is
             // written there just before each call.
             writeBytes(base::PercorsoSysUtente(u"Note.tab"_s),
                        "Urgente | subito\r\nDa consegnare subito\r\n");
             return report::ScegliValoreTabLoc(u"Prova"_s, QString(), u"Note"_s, attuale, false,
                                               true, true, -1);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        inTabella([](TFormTabell& f) {
            QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
        });
        // Both Cancel and closing from the title bar give back the current value byte for byte,
        // blanks and "|" included.
        EXPECT_EQ(c.scegli(u" A | B "_s), u" A | B "_s);
        inTabella([](TFormTabell& f) { f.close(); });
        EXPECT_EQ(c.scegli(u"A|B"_s), u"A|B"_s);
        inTabella([](TFormTabell& f) {
            clicRiga(f, 1);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        });
        EXPECT_EQ(c.scegli(u"A | B"_s), u"Urgente"_s);
    }
}

// With no file for the table, the dialog opens in edit mode on row 1. Typed rows are saved on OK
// as CRLF lines in a one-byte encoding, where è is the byte 0xE8.
TEST_F(FormTabell, EmptyTableOpensInEditModeAndSavesTheTypedRows)
{
    inTabella([](TFormTabell& f) {
        EXPECT_TRUE(statoTabella().ModificaTabellaOk);
        EXPECT_TRUE(control<QPushButton>(f, "Button1_Mod")->isHidden());
        EXPECT_FALSE(control<QComboBox>(f, "ComboBox_Ric")->isHidden());
        EXPECT_TRUE(control<QLineEdit>(f, "Edit_Cerca")->isHidden());
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn6")->isHidden());
        EXPECT_EQ(f.griglia().row(), 1);
        EXPECT_TRUE(f.windowTitle().endsWith(statoTabella().FileTabellaAttiva));
        digita(f, 0, 1, u"Caffè"_s);
        // Enter on a value moves to its comment; Enter on a comment moves to column 0 of the next
        // row.
        EXPECT_EQ(f.griglia().col(), 1);  // Enter moves on to the comment
        EXPECT_EQ(f.griglia().row(), 1);
        digita(f, 1, 1, u"Espresso"_s);
        EXPECT_EQ(f.griglia().col(), 0);
        EXPECT_EQ(f.griglia().row(), 2);
        digita(f, 0, 2, u"+"_s);  // ditto: the cell above
        EXPECT_EQ(f.griglia().cell(0, 2), u"Caffè"_s);
        digita(f, 1, 2, u"Macchiato"_s);
        // OK returns the value of the current row, so the current cell is set to row 2 first.
        f.griglia().setCurrent(0, 2);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(u"Bevande"_s), u"Caffè"_s);
    // TabellaModificataOk reports that the typed rows were written; the saved bytes below prove
    // it.
    EXPECT_TRUE(statoTabella().TabellaModificataOk);
    EXPECT_EQ(readBytes(archivi(u"Bevande.tab"_s)),
              QByteArray("Caff\xE8\r\nEspresso\r\nCaff\xE8\r\nMacchiato\r\n"));
}

// Edit mode narrows the help key to a 26-pixel icon with a tooltip; pick mode shows the word
// "Help" with no icon.
TEST_F(FormTabell, Issue72_TheNarrowHelpKeyOfEditModeKeepsASign)
{
    bool fatto = false;
    // fatto shows the action really ran, since an action that never runs fails no expectation.
    inTabella([&fatto](TFormTabell& f) {
        ASSERT_TRUE(statoTabella().ModificaTabellaOk);
        auto* help = control<QPushButton>(f, "BitBtn5_Help");
        EXPECT_TRUE(help->text().isEmpty());
        EXPECT_EQ(help->width(), 26);
        EXPECT_FALSE(help->icon().isNull());
        EXPECT_EQ(help->toolTip(), u"Help"_s);
        fatto = true;
    });
    (void)scegli(u"Vuota"_s);
    EXPECT_TRUE(fatto);
    // In pick mode the key reads "Help" again.
    writeBytes(archivi(u"Piena.tab"_s), "a\r\n");
    inTabella([](TFormTabell& f) {
        auto* help = control<QPushButton>(f, "BitBtn5_Help");
        EXPECT_EQ(help->text(), u"Help"_s);
        EXPECT_TRUE(help->icon().isNull());
    });
    (void)scegli(u"Piena"_s);
}

// Ctrl+Enter steps back one cell: from (0,3) to the comment of row 2, (1,2). At (0,1) there is
// nothing before, so it stays.
TEST_F(FormTabell, CtrlEnterGoesBackAndStopsAtTheFirstCell)
{
    inTabella([](TFormTabell& f) {
        QTableWidget* t = grid(f);
        f.griglia().setCurrent(0, 1);
        QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.griglia().col(), 0);
        EXPECT_EQ(f.griglia().row(), 1);
        f.griglia().setCurrent(0, 3);
        QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.griglia().col(), 1);
        EXPECT_EQ(f.griglia().row(), 2);
    });
    (void)scegli(u"Vuota"_s);
}

// This table opens showing only its comments, with column 0 three pixels wide and the comment
// column current. Button_2col switches to both columns and hides itself.
TEST_F(FormTabell, CommentOnlyViewAndTheTwoColumnButton)
{
    writeBytes(archivi(u"Aliquote.tab"_s), "22\r\nOrdinaria\r\n10\r\nRidotta\r\n");
    inTabella([](TFormTabell& f) {
        EXPECT_FALSE(statoTabella().VistaDueColonneOk);
        EXPECT_EQ(shell::ui::larghezzaColonna(grid(f), 0), 3);
        EXPECT_EQ(f.griglia().col(), 1);
        ASSERT_FALSE(control<QPushButton>(f, "Button_2col")->isHidden());
        QTest::mouseClick(control<QPushButton>(f, "Button_2col"), Qt::LeftButton);
        EXPECT_TRUE(statoTabella().VistaDueColonneOk);
        EXPECT_TRUE(control<QPushButton>(f, "Button_2col")->isHidden());
        EXPECT_GT(shell::ui::larghezzaColonna(grid(f), 0), 3);
    });
    (void)scegli(u"Aliquote"_s);
}

// After a sort, the save key keeps every row even while a filter hides some, and it writes them in
// sorted order.
TEST_F(FormTabell, Issue13SortedFilteredPickSavesEveryRow)
{
    writeBytes(archivi(u"Frutta.tab"_s),
               "Pera\r\nf\r\nMela\r\nf\r\nCavolo\r\nv\r\nBanana\r\nf\r\n");
    // Queued before the table dialog opens: the sort confirmation window appears only when
    // Button_Ordina is pressed, and this poll waits for it.
    quandoApertoTabell<report::ui::TFormTabOrd>([](report::ui::TFormTabOrd& o) {
        QTest::mouseClick(control<QPushButton>(o, "BitBtnOrdina"), Qt::LeftButton);
    });
    inTabella([](TFormTabell& f) {
        QTest::keyClicks(control<QLineEdit>(f, "Edit_Cerca"), u"an"_s);
        // Only Banana holds "an", so the filter leaves one row.
        EXPECT_EQ(report::UltimaRigaTabella(), 1);
        // The save check box appears only after a sort.
        EXPECT_TRUE(control<QCheckBox>(f, "CheckBox_Sav")->isHidden());
        QTest::mouseClick(control<QPushButton>(f, "Button_Ordina"), Qt::LeftButton);
        // Sorting clears the filter, and all four rows come back in order, Banana in row 1 and
        // Pera in row 4.
        EXPECT_TRUE(control<QLineEdit>(f, "Edit_Cerca")->text().isEmpty());
        EXPECT_EQ(f.griglia().cell(0, 1), u"Banana"_s);
        EXPECT_EQ(f.griglia().cell(0, 4), u"Pera"_s);
        ASSERT_FALSE(control<QCheckBox>(f, "CheckBox_Sav")->isHidden());
        control<QCheckBox>(f, "CheckBox_Sav")->setChecked(true);
        // With "ME" only Mela shows, as row 1, yet the file below gets all four rows sorted, not
        // just the one that was shown.
        QTest::keyClicks(control<QLineEdit>(f, "Edit_Cerca"), u"ME"_s);
        clicRiga(f, 1);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(u"Frutta"_s), u"Mela"_s);
    EXPECT_EQ(readBytes(archivi(u"Frutta.tab"_s)),
              QByteArray("Banana\r\nf\r\nCavolo\r\nv\r\nMela\r\nf\r\nPera\r\nf\r\n"));
}

// Edit mode search and row moves; a move is undone by Cancel, since nothing is saved.
TEST_F(FormTabell, SearchInEditModeAndRowMoves)
{
    writeBytes(archivi(u"R.tab"_s), "Uno\r\nprimo\r\nDue\r\nsecondo\r\nTre\r\nterzo\r\n");
    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        ASSERT_TRUE(statoTabella().ModificaTabellaOk);
        // The current row is the first empty one, 4 for three loaded rows.
        EXPECT_EQ(f.griglia().row(), 4);  // the row after the last used one
        // The search combo finds text in comments too: "ond" is in "secondo", so row 2, column 1
        // becomes current and "continue search" is enabled.
        QTest::keyClicks(control<QComboBox>(f, "ComboBox_Ric"), u"ond"_s);
        EXPECT_EQ(f.griglia().row(), 2);
        EXPECT_EQ(f.griglia().col(), 1);
        EXPECT_TRUE(control<QPushButton>(f, "Button_Ric")->isEnabled());
        // The text becomes "ondxx", which no cell holds, so "continue search" is disabled.
        QTest::keyClicks(control<QComboBox>(f, "ComboBox_Ric"), u"xx"_s);
        EXPECT_FALSE(control<QPushButton>(f, "Button_Ric")->isEnabled());
        f.griglia().setCurrent(0, 3);
        // Moving row 3 up swaps it with row 2, comment included, and the current row follows the
        // moved row.
        QTest::mouseClick(control<QPushButton>(f, "JvXPButton_su"), Qt::LeftButton);
        EXPECT_EQ(f.griglia().cell(0, 2), u"Tre"_s);
        EXPECT_EQ(f.griglia().cell(1, 2), u"terzo"_s);
        EXPECT_EQ(f.griglia().row(), 2);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
    });
    (void)scegli(u"R"_s);
    // Cancelled: the move is not saved.
    EXPECT_EQ(readBytes(archivi(u"R.tab"_s)),
              QByteArray("Uno\r\nprimo\r\nDue\r\nsecondo\r\nTre\r\nterzo\r\n"));
}

// The number after "#" sets the colour the picker opens on. Here 255 opens on pure red, and
// choosing pure green writes 65280, that is 255 × 256.
TEST_F(FormTabell, ColourCodeIntoTheCell)
{
    writeBytes(archivi(u"Colori.tab"_s), "Rosso #255\r\nacceso\r\n");
    // Queued first, and answered when Button1_colr opens the colour dialog inside the table
    // dialog.
    quandoApertoTabell<QColorDialog>([](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(255, 0, 0));
        d.setCurrentColor(QColor(0, 255, 0));
        d.accept();
    });
    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        f.griglia().setCurrent(0, 1);
        QTest::mouseClick(control<QPushButton>(f, "Button1_colr"), Qt::LeftButton);
        EXPECT_EQ(f.griglia().cell(0, 1), u"Rosso  #65280"_s);
    });
    (void)scegli(u"Colori"_s);
}

// Importing from another table, then "Salva su" through the hooked chooser.
TEST_F(FormTabell, ImportFromAnotherTableAndFileTools)
{
    writeBytes(archivi(u"Sorgente.tab"_s), "S1\r\nda importare\r\n");
    writeBytes(archivi(u"Dest.tab"_s), "D1\r\noriginale\r\n");
    // The chooser lists the two tables in Archivi and opens on the table being edited. Clicking
    // Sorgente previews its rows under a "Valore" header.
    quandoApertoTabell<report::ui::TFormLeggiTab>([](report::ui::TFormLeggiTab& l) {
        EXPECT_EQ(control<QListWidget>(l, "ListBox1")->count(), 2);
        EXPECT_EQ(control<QListWidget>(l, "ListBox1")->currentItem()->text(), u"Dest"_s);
        const QList<QListWidgetItem*> voci =
            control<QListWidget>(l, "ListBox1")->findItems(u"Sorgente"_s, Qt::MatchExactly);
        ASSERT_EQ(voci.size(), 1);
        const QRect r = control<QListWidget>(l, "ListBox1")->visualItemRect(voci.first());
        QTest::mouseClick(control<QListWidget>(l, "ListBox1")->viewport(), Qt::LeftButton, {},
                          r.center());
        EXPECT_EQ(control<QTableWidget>(l, "StringGrid1")->horizontalHeaderItem(0)->text(),
                  u"Valore"_s);
        EXPECT_EQ(control<QTableWidget>(l, "StringGrid1")->item(0, 1)->text(), u"da importare"_s);
        QTest::mouseClick(control<QPushButton>(l, "BitBtn1"), Qt::LeftButton);
    });
    inTabella([this](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        // BitBtn6 opens the import chooser queued above; the imported row replaces Dest's D1.
        QTest::mouseClick(control<QPushButton>(f, "BitBtn6"), Qt::LeftButton);
        EXPECT_EQ(f.griglia().cell(0, 1), u"S1"_s);
        // The answer names a .txt file, but the copy is written as Copia.tab: the extension is
        // replaced by .tab.
        m_risposta = m_root + u"Copia.txt"_s;
        QTest::mouseClick(control<QPushButton>(f, "Button_CpSu"), Qt::LeftButton);
        // OK writes the grid back to Dest.tab and returns the current row's value.
        f.griglia().setCurrent(0, 1);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(scegli(u"Dest"_s), u"S1"_s);
    EXPECT_EQ(readBytes(archivi(u"Dest.tab"_s)), QByteArray("S1\r\nda importare\r\n"));
    EXPECT_EQ(readBytes(m_root + u"Copia.tab"_s), QByteArray("S1\r\nda importare\r\n"));
    ASSERT_FALSE(m_richieste.empty());
    EXPECT_EQ(m_richieste.back().titolo, u"Salvare su:"_s);
    EXPECT_EQ(m_richieste.back().cartella, base::cartelle().CartellaScambio);
    EXPECT_EQ(m_richieste.back().filtro, u"Tabelle|*.tab"_s);
}

// The window size is stored per table in a .pos file under CartellaDatiSys, even when the dialog
// is cancelled, and the next opening of that table restores it.
TEST_F(FormTabell, WindowSizeIsKeptPerTable)
{
    writeBytes(archivi(u"Misure.tab"_s), "A\r\nuno\r\n");
    inTabella([](TFormTabell& f) {
        // Opened without a .pos file, the window is at least 223 high.
        EXPECT_GE(f.height(), 223);
        f.resize(640, 480);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
    });
    (void)scegli(u"Misure"_s);
    EXPECT_TRUE(QFileInfo::exists(base::cartelle().CartellaDatiSys + u"Misure.pos"_s));
    inTabella([](TFormTabell& f) {
        EXPECT_EQ(f.NomePosTabella, u"Misure"_s);
        EXPECT_EQ(f.width(), 640);
        EXPECT_EQ(f.height(), 480);
    });
    (void)scegli(u"Misure"_s);
}

// The comment column fills a grid widened by a restored size, on the first opening and on later
// ones alike.
TEST_F(FormTabell, Issue72_TheCommentColumnTakesTheWidthOfARestoredWindow)
{
    writeBytes(archivi(u"Larga.tab"_s), "1\r\nrata unica\r\n");
    QDir().mkpath(base::cartelle().CartellaDatiSys);
    // Only the first number, the width 784, is checked below.
    writeBytes(base::cartelle().CartellaDatiSys + u"Larga.pos"_s,
               "784\r\n223\r\n70\r\n172\r\n0\r\n");
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        int riempita = 0;
        int client = -1;
        inTabella([&](TFormTabell& f) {
            EXPECT_EQ(f.width(), 784);
            QTableWidget* t = grid(f);
            riempita = t->columnWidth(0) + t->columnWidth(1);
            client = t->viewport()->width();
        });
        (void)scegli(u"Larga"_s);
        EXPECT_GT(client, 600);
        // Up to 4 pixels may be left for the grid lines; the two columns fill the rest of the
        // viewport.
        EXPECT_GE(riempita, client - 4);
    }
}

// A chooser call made with these arguments while the dialog is open leaves the grid as it is.
TEST_F(FormTabell, LoadOnlyLookupWhileOpenKeepsTheGrid)
{
    writeBytes(archivi(u"Aperta.tab"_s), "A\r\nuno\r\n");
    writeBytes(archivi(u"Altra.tab"_s), "B\r\ndue\r\n");
    inTabella([](TFormTabell& f) {
        (void)report::ScegliDaTabella(u"x"_s, QString(), u"Altra"_s, QString(), false, false, false,
                                      0);
        EXPECT_EQ(f.griglia().cell(0, 1), u"A"_s);
    });
    (void)scegli(u"Aperta"_s);
}

}  // namespace

// The address book opens through the same dialog; at 600 pixels wide no visible key with a caption
// is narrower than its text.
TEST_F(FormTabell, TheAddressBookKeepsEveryCaptionWholeWhenNarrow)
{
    QStringList tagliati;
    QSize dimensione;
    inTabella([&](TFormTabell& f) {
        f.resize(600, 223);
        QApplication::processEvents();
        dimensione = f.size();
        // A caption counts as cut when the key is narrower than the text's advance in the key's
        // own font.
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->isVisible() && !b->text().isEmpty() &&
                b->width() < b->fontMetrics().horizontalAdvance(b->text()))
                tagliati.append(b->text());
    });
    (void)report::ScegliIndirizzoEmail(QString());
    EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(u", "_s).toStdString();
    // The window must also not have widened itself past 1366.
    EXPECT_LE(dimensione.width(), 1366);
}

// In edit mode "Ordina" sorts the rows the grid shows: what was typed, moved, swapped or
// emptied since the load is sorted and saved, never replaced by the rows as loaded.
TEST_F(FormTabell, Issue87_SortInEditModeKeepsWhatWasTyped)
{
    struct Caso {
        const char* nome;
        std::function<void(TFormTabell&)> modifica;
        QByteArray atteso;
    };
    const std::vector<Caso> casi = {
        {"typed row",
         [](TFormTabell& f) {
             digita(f, 0, 3, u"Albicocca"_s);
             digita(f, 1, 3, u"nuova"_s);
         },
         "Albicocca\r\nnuova\r\nMela\r\nf\r\nPera\r\nf\r\n"},
        {"typed over a loaded value", [](TFormTabell& f) { digita(f, 0, 1, u"Zucca"_s); },
         "Mela\r\nf\r\nZucca\r\nf\r\n"},
        {"swapped columns",
         [](TFormTabell& f) {
             QTest::mouseClick(control<QPushButton>(f, "Button_Scambio"), Qt::LeftButton);
         },
         "f\r\nPera\r\nf\r\nMela\r\n"},
        {"emptied, then one row typed",
         [](TFormTabell& f) {
             QTest::mouseClick(control<QPushButton>(f, "Button_azz"), Qt::LeftButton);
             digita(f, 0, 1, u"Kiwi"_s);
         },
         "Kiwi\r\n\r\n"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The file is rewritten for each case, so no case starts from what the last one saved.
        writeBytes(archivi(u"Frutta.tab"_s), "Pera\r\nf\r\nMela\r\nf\r\n");
        // This answer goes to the fixture's message recorder and replies to the question Azzera
        // asks, so the grid is emptied.
        m_rec.answers = {1};  // "Azzera" asks first
        quandoApertoTabell<report::ui::TFormTabOrd>([](report::ui::TFormTabOrd& o) {
            QTest::mouseClick(control<QPushButton>(o, "BitBtnOrdina"), Qt::LeftButton);
        });
        inTabella([&c](TFormTabell& f) {
            QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
            ASSERT_TRUE(statoTabella().ModificaTabellaOk);
            c.modifica(f);
            QTest::mouseClick(control<QPushButton>(f, "Button_Ordina"), Qt::LeftButton);
            // OK needs a current row; row 1 holds the first sorted value.
            f.griglia().setCurrent(0, 1);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        });
        (void)scegli(u"Frutta"_s);
        EXPECT_EQ(readBytes(archivi(u"Frutta.tab"_s)), c.atteso);
    }
}

// Enter in the search combo, once it has found a row, confirms that row as OK does.
TEST_F(FormTabell, Issue88_EnterInTheSearchBoxConfirmsTheFoundRow)
{
    writeBytes(archivi(u"R.tab"_s), "Uno\r\nprimo\r\nDue\r\nsecondo\r\n");
    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        auto* ricerca = control<QComboBox>(f, "ComboBox_Ric");
        ricerca->setFocus();
        QTest::keyClicks(ricerca, u"due"_s);
        ASSERT_EQ(f.griglia().row(), 2);
        QTest::keyClick(ricerca, Qt::Key_Return);
    });
    EXPECT_EQ(scegli(u"R"_s), u"Due"_s);
    EXPECT_TRUE(statoTabella().ValoreTabellaSceltoOk);
}

// In edit mode the row keys sit in a line to the left of Button_Ordina, on the same parent and at
// the same height, with a 1-pixel gap: the right edge plus 1 is the next key's x.
TEST_F(FormTabell, Issue88_EditModeRowToolsLineUpLeftwardsFromSort)
{
    writeBytes(archivi(u"R.tab"_s), "Uno\r\nprimo\r\n");
    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        // Pressing the edit key shows these keys; events run first so their geometry is final.
        QApplication::processEvents();
        // Right to left: move down, move up, "Azzera", swap.
        QWidget* destra = control<QPushButton>(f, "Button_Ordina");
        for (const char* nome :
             {"JvXPButton_giu", "JvXPButton_su", "Button_azz", "Button_Scambio"}) {
            SCOPED_TRACE(nome);
            QWidget* b = control<QPushButton>(f, nome);
            ASSERT_TRUE(b->isVisible());
            EXPECT_EQ(b->parentWidget(), destra->parentWidget());
            EXPECT_EQ(b->y(), destra->y());
            EXPECT_EQ(b->x() + b->width() + 1, destra->x());
            destra = b;
        }
    });
    (void)scegli(u"R"_s);
}

namespace {

// The table's fixed cells are on the system's button face, not in the settings' headings colour
// or bold: the dialog draws no cells of its own.
TEST_F(FormTabell, Issue98_TheFixedCellsAreOnTheButtonFace)
{
    // Heading colour and bold are both set in the settings, so the checks below show the grid
    // header ignores them.
    base::impostazioni().ColoreIntestTabelle = 0x00FFEE;
    base::impostazioni().IntestNerettoOk = true;
    writeBytes(archivi(u"Pag.tab"_s), "RD\r\nRimessa diretta\r\nBB\r\nBonifico\r\n");
    QColor colore;
    QString stile;
    inTabella([&](TFormTabell& f) {
        QHeaderView* h = grid(f)->horizontalHeader();
        QApplication::processEvents();
        stile = h->styleSheet();
        // The pixel is read 3 pixels inside section 1 of a grab of the header, after events have
        // run so the header is laid out and painted.
        colore = h->grab().toImage().pixelColor(h->sectionViewportPosition(1) + 3, 3);
    });
    (void)scegli(u"Pag"_s);
    EXPECT_EQ(colore, QApplication::palette().color(QPalette::Button))
        << colore.name().toStdString();
    EXPECT_FALSE(stile.contains(u"bold"_s)) << stile.toStdString();
}

}  // namespace

namespace {

// The window is never narrower than 462, a minimum of its own rather than of the grid; letters
// typed in the grid of the pick move no row.
TEST_F(FormTabell, Issue98_ThePickIsAtLeast462WideAndTypingInTheGridMovesNoRow)
{
    writeBytes(archivi(u"Pag.tab"_s),
               "RD\r\nRimessa diretta\r\nRB30\r\nRi.Ba. 30 gg\r\nBB\r\nBonifico\r\n");
    int minimaFinestra = 0;
    int minimaGriglia = -1;
    int larghezzaStretta = 0;
    int rigaDopo = -1;
    QStringList tagliati;
    inTabella([&](TFormTabell& f) {
        minimaFinestra = f.minimumWidth();
        minimaGriglia = grid(f)->minimumWidth();
        f.resize(300, f.height());
        QApplication::processEvents();
        larghezzaStretta = f.width();
        clicRiga(f, 1);
        grid(f)->setFocus();
        // "bb" would match row 3 by its value, yet row 1 stays current.
        QTest::keyClicks(grid(f), u"bb"_s);
        rigaDopo = f.griglia().row();
        // Edit mode shows more commands: the window widens its minimum for them.
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        // Edit mode shows more keys, so the narrow resize is tried again and every caption is
        // checked for cuts.
        f.resize(300, f.height());
        QApplication::processEvents();
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->isVisible() && !b->text().isEmpty() &&
                b->width() < b->fontMetrics().horizontalAdvance(b->text()))
                tagliati.append(b->text());
    });
    (void)scegli(u"Pag"_s);
    EXPECT_GE(minimaFinestra, 462);
    EXPECT_EQ(minimaGriglia, 0);
    EXPECT_GE(larghezzaStretta, 462);
    EXPECT_EQ(rigaDopo, 1);
    EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(u", "_s).toStdString();
}

}  // namespace

namespace {

/// The table dialog as the program wires it: the report subsystem's installers, the
/// program's file chooser and table chooser, a data folder the test writes.
class TabellaProgramma : public FormTabell {
protected:
    // The program's installers run after the base set-up, so requests for a file here reach a
    // QFileDialog that scegliFile answers.
    void SetUp() override
    {
        FormTabell::SetUp();
        report::installa();
        report::ui::installa();
    }
    void TearDown() override
    {
        // The clipboard is shared across tests; the paste tests set it, so it is cleared here.
        QApplication::clipboard()->clear();
        FormTabell::TearDown();
    }

    /// The local table "Oggetto mail" with three rows, as the e-mail window opens it.
    QString oggettiMail() const { return base::PercorsoSysUtente(u"OggEmail.tab"_s); }
    // Three rows: Preventivo, Fattura and Sollecito, each with its comment.
    static QByteArray righeMail()
    {
        return "Preventivo\r\nofferta\r\nFattura\r\ndocumento\r\nSollecito\r\npagamento\r\n";
    }
    // Reads rows 1 to UltimaRigaTabella of the open dialog as "value|comment", so a row with no
    // comment ends in "|".
    static QStringList valori(TFormTabell& f)
    {
        QStringList v;
        for (int r = 1; r <= report::UltimaRigaTabella(); ++r)
            v << f.griglia().cell(0, r) + u'|' + f.griglia().cell(1, r);
        return v;
    }
    /// Chooses percorso in the program's file chooser once it opens.
    static void scegliFile(const QString& percorso)
    {
        // Polls like the other queued actions, so it may be queued before the key that opens the
        // chooser is pressed.
        quandoApertoTabell<QFileDialog>([percorso](QFileDialog& d) {
            d.selectFile(percorso);
            // Goes through QDialog's public accept; the call is virtual, so the file dialog's own
            // accept still runs and takes the selected file.
            static_cast<QDialog&>(d).accept();
        });
    }
};

// A load that finds nothing (a file missing, unreadable or without rows, a paste buffer never
// written, a clipboard without text) emptied the table, and OK then deleted the table file.
// The rows stay, the user is told, and OK writes them back as they were.
TEST_F(TabellaProgramma, Issue106_ALoadThatFindsNothingKeepsTheRowsAndTheFile)
{
    const QString cartellaLettura = m_root + u"Scambio/"_s;
    struct Caso {
        const char* nome;
        std::function<void(TabellaProgramma&)> prepara;
        const char* pulsante;
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {"Importa, the chooser showing no table",
         [](TabellaProgramma&) {
             quandoApertoTabell<report::ui::TFormLeggiTab>([](report::ui::TFormLeggiTab& l) {
                 EXPECT_EQ(control<QListWidget>(l, "ListBox1")->count(), 0);
                 QTest::mouseClick(control<QPushButton>(l, "BitBtn1"), Qt::LeftButton);
             });
         },
         "BitBtn6", u"Errore: File ["_s + m_root + u"Archivi/OggEmail.TAB] non trovato"_s},
        {"Default without its copy", [](TabellaProgramma&) {}, "Button_Def",
         u"Errore: File ["_s + m_root + u"Tmp/OggEmail.tad] non trovato"_s},
        {"Default with an empty copy",
         [this](TabellaProgramma&) { writeBytes(tmp(u"oggemail.TAD"_s), "\r\n\r\n"); },
         "Button_Def",
         u"Errore: Il file ["_s + m_root +
             u"Tmp/oggemail.TAD] non contiene dati: la tabella resta com'era"_s},
        {"Incolla tab. before any Copia tab.", [](TabellaProgramma&) {}, "Button_Inc2",
         u"Errore: Nessuna tabella da incollare: copiarne prima una con \"Copia tab.\""_s},
        {"Leggi da, a name whose table is not there",
         [cartellaLettura](TabellaProgramma&) {
             writeBytes(cartellaLettura + u"Lista.txt"_s, "Altro\r\nda non leggere\r\n");
             scegliFile(cartellaLettura + u"Lista.txt"_s);
         },
         "Button_IncDa", u"Errore: File ["_s + cartellaLettura + u"Lista.tab] non trovato"_s},
        {"Leggi da, a table that cannot be read",
         [cartellaLettura](TabellaProgramma&) {
             // A folder by the table's name: permissions would not stop a test run as root.
             QDir().mkpath(cartellaLettura + u"Chiusa.tab"_s);
             writeBytes(cartellaLettura + u"Chiusa.txt"_s, "x\r\n");
             scegliFile(cartellaLettura + u"Chiusa.txt"_s);
         },
         "Button_IncDa", u"Errore: Lettura file "_s + cartellaLettura + u"Chiusa.tab: "_s},
        {"Incolla with an empty clipboard",
         [](TabellaProgramma&) { QApplication::clipboard()->clear(); }, "Button_Inc",
         u"Attenzione: Negli appunti non c'è testo da incollare"_s},
        {"Incolla with blank lines only",
         [](TabellaProgramma&) { QApplication::clipboard()->setText(u"\r\n  \r\n"_s); },
         "Button_Inc", u"Attenzione: Negli appunti non c'è testo da incollare"_s},
    };
    // Every case starts from an empty Tmp, no AppTabTmp.tab, the three mail rows and an empty
    // recorder, so no case sees what the last one left.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QDir(m_root + u"Tmp"_s).removeRecursively();
        QDir().mkpath(m_root + u"Tmp"_s);
        QFile::remove(archivi(u"AppTabTmp.tab"_s));
        writeBytes(oggettiMail(), righeMail());
        m_rec.clear();
        QStringList prima;
        QStringList dopo;
        inTabella([&](TFormTabell& f) {
            QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
            prima = valori(f);
            // Runs inside the dialog, since some cases queue a window that the key about to be
            // pressed will open.
            c.prepara(*this);
            QTest::mouseClick(control<QPushButton>(f, c.pulsante), Qt::LeftButton);
            dopo = valori(f);
            f.griglia().setCurrent(0, 2);
            QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
        });
        // The mail subject chooser opens OggEmail; row 2 is current, so OK returns Fattura.
        EXPECT_EQ(report::ScegliOggettoEmail(QString()), u"Fattura"_s);
        EXPECT_EQ(prima.size(), 3);
        EXPECT_EQ(dopo, prima);
        EXPECT_EQ(readBytes(oggettiMail()), righeMail());
        EXPECT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        if (!m_rec.texts().isEmpty()) {
            EXPECT_TRUE(m_rec.texts().first().startsWith(c.messaggio))
                << m_rec.texts().first().toStdString();
        }
    }
}

// "Incolla" with fewer clipboard lines than the table has rows kept the values of the rows
// below the pasted ones without their comments, and OK saved them so. The clipboard's rows
// now replace the table's.
TEST_F(TabellaProgramma, Issue106_AShortPasteReplacesTheTableWhole)
{
    writeBytes(oggettiMail(), righeMail());
    QApplication::clipboard()->setText(u"Ordine\tconferma\r\nRicevuta\r\n"_s);
    inTabella([](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(f, "Button_Inc"), Qt::LeftButton);
        EXPECT_EQ(valori(f), (QStringList{u"Ordine|conferma"_s, u"Ricevuta|"_s}));
        f.griglia().setCurrent(0, 1);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(report::ScegliOggettoEmail(QString()), u"Ordine"_s);
    EXPECT_EQ(readBytes(oggettiMail()), QByteArray("Ordine\r\nconferma\r\nRicevuta\r\n\r\n"));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

// A table file there but unreadable opened as an empty table in edit mode, and OK wrote the
// rows typed over it, or deleted it. The dialog says the file was not read and asks before
// OK writes it.
TEST_F(TabellaProgramma, Issue106_ATableThatCouldNotBeReadIsWrittenOnlyWhenTheUserSaysSo)
{
    // A folder by the table's name: permissions would not stop a test run as root.
    QDir().mkpath(oggettiMail());
    writeBytes(tmp(u"OggEmail.tad"_s), "Predefinito\r\nda non mostrare\r\n");
    // Answer 2 is "No" to the rewrite question; the folder stays, yet the typed value is still
    // returned.
    m_rec.answers = {2};  // "No" to the rewrite
    QStringList mostrate;
    inTabella([&](TFormTabell& f) {
        EXPECT_TRUE(statoTabella().ModificaTabellaOk);  // an empty table opens in edit mode
        mostrate = valori(f);
        digita(f, 0, 1, u"Nuovo"_s);
        f.griglia().setCurrent(0, 1);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(report::ScegliOggettoEmail(QString()), u"Nuovo"_s);
    EXPECT_TRUE(mostrate.isEmpty()) << mostrate.join(u',').toStdString();
    const QStringList testi = m_rec.texts();
    // Two messages, in order: the read error, then the rewrite question.
    ASSERT_EQ(testi.size(), 2) << testi.join(u'\n').toStdString();
    EXPECT_TRUE(testi[0].startsWith(u"Errore: Lettura file "_s + oggettiMail() + u": "_s))
        << testi[0].toStdString();
    EXPECT_EQ(testi[1], u"La tabella "_s + oggettiMail() +
                            u" non è stata letta: riscriverla con i dati in tabella?"_s);
    EXPECT_TRUE(QFileInfo(oggettiMail()).isDir());
}

// The filter box kept the last call's text while the next table showed every row.
TEST_F(TabellaProgramma, Issue108_EachOpeningStartsWithAnEmptyFilterAndSearch)
{
    writeBytes(archivi(u"Pag.tab"_s),
               "RD\r\nRimessa diretta\r\nRB30\r\nRi.Ba. 30 gg\r\nBB\r\nBonifico\r\n");
    inTabella([](TFormTabell& f) {
        QTest::keyClicks(control<QLineEdit>(f, "Edit_Cerca"), u"ri.ba"_s);
        EXPECT_EQ(report::UltimaRigaTabella(), 1);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
    });
    (void)report::ScegliDaTabella(u"Pagamenti"_s, QString(), u"Pag"_s, QString(), false, true, true,
                                  -1);
    // The "?" sentinels show that the action below ran and wrote these.
    QString filtro = u"?"_s;
    int righe = 0;
    QString ricerca = u"?"_s;
    bool continua = true;
    inTabella([&](TFormTabell& f) {
        filtro = control<QLineEdit>(f, "Edit_Cerca")->text();
        righe = report::UltimaRigaTabella();
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        auto* box = control<QComboBox>(f, "ComboBox_Ric");
        QTest::keyClicks(box, u"bon"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn2"), Qt::LeftButton);
    });
    (void)report::ScegliDaTabella(u"Pagamenti"_s, QString(), u"Pag"_s, QString(), false, true, true,
                                  -1);
    // The filter typed in the first opening is gone, and all 3 rows show.
    EXPECT_EQ(filtro, QString());
    EXPECT_EQ(righe, 3);
    int storia = 0;
    inTabella([&](TFormTabell& f) {
        QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
        auto* box = control<QComboBox>(f, "ComboBox_Ric");
        ricerca = box->currentText();
        storia = box->count();
        continua = control<QPushButton>(f, "Button_Ric")->isEnabled();
    });
    (void)report::ScegliDaTabella(u"Pagamenti"_s, QString(), u"Pag"_s, QString(), false, true, true,
                                  -1);
    EXPECT_EQ(ricerca, QString());
    EXPECT_EQ(storia, 1);  // the history keeps it
    // With the search empty, "continue search" starts disabled.
    EXPECT_FALSE(continua);
}

}  // namespace

namespace {

// "Salva su" replaced a table file the user picked without a word, and the chooser leaves the
// question to its caller. It now asks "Confermi riscrittura" first.
TEST_F(TabellaProgramma, Issue106_SalvaSuAsksBeforeReplacingATableFile)
{
    const QString altra = m_root + u"Scambio/Copia.tab"_s;
    for (const int risposta : {2, 1}) {
        SCOPED_TRACE(risposta);
        writeBytes(oggettiMail(), righeMail());
        writeBytes(altra, "Vecchia\r\nriga\r\n");
        m_rec.clear();
        m_rec.answers = {risposta};
        inTabella([&](TFormTabell& f) {
            QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
            // Picked as it shows in another case: the file is still the one there.
            scegliFile(m_root + u"Scambio/COPIA.tab"_s);
            // No OK is pressed; the queued action's own reject closes the dialog once this
            // returns.
            QTest::mouseClick(control<QPushButton>(f, "Button_CpSu"), Qt::LeftButton);
        });
        (void)report::ScegliOggettoEmail(QString());
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(m_rec.texts().first(), u"Confermi riscrittura "_s + altra);
        EXPECT_EQ(readBytes(altra),
                  risposta == 1 ? righeMail() : QByteArray("Vecchia\r\nriga\r\n"));
        EXPECT_FALSE(QFileInfo::exists(m_root + u"Scambio/COPIA.tab"_s));
    }
}

}  // namespace

namespace {

// A "//#2" in a later comment, after a value with letters, gives the comment-only view, and
// that view fills the grid exactly: no horizontal scroll bar covers a row.
TEST_F(FormTabell, Issue109_TheCommentOnlyViewOfAMarkedTableFitsTheGrid)
{
    writeBytes(archivi(u"Note.tab"_s),
               "ABC\r\nprima nota\r\n\r\nsolo commento\r\nXY\r\naltra //#2\r\n");
    int colonnaValore = -1;
    int somma = -1;
    int client = -1;
    int scorrimento = -1;
    inTabella([&](TFormTabell& f) {
        f.resize(500, 400);
        QApplication::processEvents();
        QTableWidget* t = grid(f);
        colonnaValore = t->columnWidth(0);
        somma = t->columnWidth(0) + t->columnWidth(1);
        client = t->viewport()->width();
        scorrimento = t->horizontalScrollBar()->maximum();
    });
    (void)scegli(u"Note"_s);
    EXPECT_FALSE(statoTabella().VistaDueColonneOk);
    EXPECT_EQ(colonnaValore, 4);  // 3 pixels and the grid line
    EXPECT_EQ(somma, client);
    EXPECT_EQ(scorrimento, 0);
}

// "Cerca ..." holding only blanks found row 1, column 0, as if every cell held them: it finds
// nothing and says so; a text with outer blanks is still found trimmed.
TEST_F(FormTabell, Issue109_ASearchForBlanksFindsNothing)
{
    writeBytes(archivi(u"R.tab"_s), "Uno\r\nprimo\r\nDue\r\nsecondo\r\n");
    struct Caso {
        QString testo;
        bool trovato;
        int riga;
        int colonna;
    };
    const std::vector<Caso> casi = {
        {u"  "_s, false, 3, 0},
        {u" "_s, false, 3, 0},
        {u" due "_s, true, 2, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE("[" + c.testo.toStdString() + "]");
        // Starts at the opposite of the expected result, so a lambda that never ran fails the
        // check.
        bool continua = !c.trovato;
        int riga = -1;
        int colonna = -1;
        QColor sfondo;
        inTabella([&](TFormTabell& f) {
            QTest::mouseClick(control<QPushButton>(f, "Button1_Mod"), Qt::LeftButton);
            auto* box = control<QComboBox>(f, "ComboBox_Ric");
            QTest::keyClicks(box, c.testo);
            continua = control<QPushButton>(f, "Button_Ric")->isEnabled();
            riga = f.griglia().row();
            colonna = f.griglia().col();
            // The background is read from the palette of the combo's line edit, where the search
            // text is typed.
            sfondo = box->lineEdit()->palette().color(QPalette::Base);
        });
        (void)scegli(u"R"_s);
        EXPECT_EQ(continua, c.trovato);
        EXPECT_EQ(riga, c.riga);
        EXPECT_EQ(colonna, c.colonna);
        EXPECT_EQ(sfondo == QColor(0xFF, 0x80, 0x80), !c.trovato);
        EXPECT_EQ(report::statoGriglie().RigaTrovata, c.trovato ? c.riga : -1);
    }
}

}  // namespace

namespace {

// A table picker reached from a window opened inside the table dialog (Stampa, then the
// print's "Titoli...") did nothing without a word. It says why, and the title stays.
TEST_F(TabellaProgramma, Issue109_ATablePickerFromInsideTheTableDialogSaysWhy)
{
    writeBytes(archivi(u"Conti.tab"_s), "01\r\nCassa\r\n02\r\nBanca\r\n");
    writeBytes(archivi(u"Titoli_St.tab"_s), "Elenco\r\ntitolo\r\n");
    QString titoloPrima;
    QString titoloDopo;
    // The steps match windows by name, in order: table dialog, print set-up, then the same table
    // dialog again.
    testreport::CopioneModale copione({
        {u"FormTabell"_s,
         [](QWidget* w) {
             // The click is deferred to the event loop with w as context, so the step returns
             // before the nested print window opens, and the click is dropped if w is destroyed
             // first.
             QTimer::singleShot(0, w, [w] { control<QPushButton>(w, "BitBtn3")->click(); });
         }},
        {u"FormAntStGrf"_s,
         [&](QWidget* w) {
             titoloPrima = control<QLineEdit>(w, "Edit1")->text();
             // JvXPButton9 asks for a table chooser while the table dialog is open; it shows the
             // message below and leaves Edit1 as it was.
             control<QPushButton>(w, "JvXPButton9")->click();
             titoloDopo = control<QLineEdit>(w, "Edit1")->text();
             control<QPushButton>(w, "BitBtn_Chiudi")->click();
         }},
        {u"FormTabell"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn2")->click(); }},
    });
    (void)report::ScegliDaTabella(u"Conti"_s, QString(), u"Conti"_s, QString(), false, true, true,
                                  -1);
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    EXPECT_EQ(titoloDopo, titoloPrima);
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Attenzione: La finestra delle tabelle è già aperta: chiuderla prima "
                          u"di aprirne un'altra"_s});
}

}  // namespace

namespace {

// A table print opened from inside another ("Titoli...", then the titles table's "Stampa")
// shared its state: back in the first print, the working grid held the titles' rows and
// columns, and the next print showed them. The first print gets its own back.
TEST_F(TabellaProgramma, Issue109_APrintOpenedInsideAnotherGivesItsStateBack)
{
    writeBytes(archivi(u"Titoli_St.tab"_s),
               "Elenco conti\r\nprimo\r\nSaldi\r\nsecondo\r\n2026\r\nanno\r\n");
    // The grid to print has a header row and two data rows, three columns each.
    report::GrigliaTesti conti(3, 3);
    conti.setRow(0, {u"N."_s, u"Descrizione"_s, u"Cod."_s});
    conti.setRow(1, {u"01"_s, u"Cassa"_s, u"C"_s});
    conti.setRow(2, {u"02"_s, u"Banca"_s, u"B"_s});
    // Defers the named key's click, so each step returns before the window that click opens.
    const auto dopo = [](QWidget* w, const char* nome) {
        QTimer::singleShot(0, w, [w, nome] { control<QPushButton>(w, nome)->click(); });
    };
    report::GrigliaTesti prima(0, 0);
    report::GrigliaTesti ritorno(0, 0);
    QString titoloPrima;
    QString titoloRitorno;
    testreport::CopioneModale copione({
        {u"FormAntStGrf"_s,
         [&](QWidget* w) {
             // The outer print's working grid and title are saved before the nested print can
             // touch them.
             prima = report::statoStampaGriglia().finestra.grigliaLavoro;
             titoloPrima = control<QLineEdit>(w, "Edit1")->text();
             dopo(w, "JvXPButton9");
         }},
        {u"FormTabell"_s, [&](QWidget* w) { dopo(w, "BitBtn3"); }},
        {u"FormAntStGrf"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn_Chiudi")->click(); }},
        {u"FormTabell"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn2")->click(); }},
        {u"FormAntStGrf"_s,
         [&](QWidget* w) {
             // Back in the outer print after the nested one closed; this grid and title must match
             // those saved at the start.
             ritorno = report::statoStampaGriglia().finestra.grigliaLavoro;
             titoloRitorno = report::statoStampaGriglia().finestra.titolo;
             control<QPushButton>(w, "BitBtn_Chiudi")->click();
         }},
    });
    report::ArgomentiStampaGriglia argomenti;
    argomenti.nomeParametri = u"Ds_12"_s;
    argomenti.titolo = u"Elenco Conti"_s;
    // Blocks until the script has closed the outer print window.
    report::ui::ParametriStampaGriglia(conti, argomenti);
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    // Same size and the same text in every row as before the nested print opened.
    ASSERT_EQ(ritorno.colCount(), 3);
    ASSERT_EQ(ritorno.rowCount(), prima.rowCount());
    for (int r = 0; r < prima.rowCount(); ++r)
        EXPECT_EQ(ritorno.rowTexts(r), prima.rowTexts(r)) << r;
    EXPECT_EQ(titoloRitorno, titoloPrima);
}

}  // namespace
