/*
 * Drives the table-chooser dialog opened by report::ui::ScegliTabella through its real modal loop.
 * Each test writes .tab files into the fixture's archive folder and arms quandoApertoLeggiTab with
 * the clicks and checks to run on the dialog. It then makes the blocking ScegliTabella call and
 * checks both its result and statoLeggiTab().TabellaScelta. The action has to be armed before the
 * call, because it runs from inside the dialog's own event loop.
 */
#include "report/tabelle_fixture.h"
#include "report/ui/form_leggi_tab.h"
#include "support/control.h"
#include "support/print_qstring.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using report::ui::statoLeggiTab;
using report::ui::TFormLeggiTab;
using testsupport::control;

namespace {

// Polls every 5 ms, up to tentativi times, until a TFormLeggiTab is the active modal widget, then
// runs azione on it. If azione leaves the dialog open, it is rejected so that the blocking
// ScegliTabella call returns. If no dialog appears within the attempts, azione never runs and the
// expectations inside it are never checked.
void quandoApertoLeggiTab(std::function<void(TFormLeggiTab&)> azione, int tentativi = 400)
{
    QTimer::singleShot(5, [azione, tentativi] {
        if (auto* f = qobject_cast<TFormLeggiTab*>(QApplication::activeModalWidget())) {
            azione(*f);
            if (f->isVisible())
                f->reject();
        } else if (tentativi > 0) {
            // Re-arms a fresh timer with one attempt fewer instead of looping, so the event loop
            // keeps turning between tries.
            quandoApertoLeggiTab(azione, tentativi - 1);
        }
    });
}

class FormLeggiTab : public tabelletest::TabelleTest {
protected:
    // Clicks the centre of the list entry whose text is exactly nome, so the list's own mouse
    // handling selects it. Entries carry the name without the .tab extension. The assert returns
    // from this helper, not from the test, when zero or several entries match.
    static void clic(TFormLeggiTab& f, const QString& nome)
    {
        const QList<QListWidgetItem*> voci =
            control<QListWidget>(f, "ListBox1")->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(voci.size(), 1);
        // visualItemRect is in viewport coordinates, so the click is sent to the viewport rather
        // than to the list itself.
        const QRect r = control<QListWidget>(f, "ListBox1")->visualItemRect(voci.first());
        QTest::mouseClick(control<QListWidget>(f, "ListBox1")->viewport(), Qt::LeftButton, {},
                          r.center());
    }
};

TEST_F(FormLeggiTab, UntickedPreviewKeepsThePreviousTable)
{
    // Cells are CRLF-separated lines read in pairs into the grid's two columns, so this file gives
    // one row: U, uno.
    writeBytes(archivi(u"Uno.tab"_s), "U\r\nuno\r\n");
    writeBytes(archivi(u"Due.tab"_s), "D\r\ndue\r\n");
    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        EXPECT_EQ(f.windowTitle(), u"Scegli"_s);
        EXPECT_EQ(control<QTableWidget>(f, "StringGrid1")->item(0, 0)->text(), u"U"_s);
        // The table passed to ScegliTabella opens preselected, and the caption carries its name
        // between spaces.
        EXPECT_EQ(control<QGroupBox>(f, "GroupBox_Anteprima")->title(), u" Anteprima: Uno "_s);
        // After this click on CheckBox1, selecting Due no longer reloads the grid, which still
        // shows U; confirming with BitBtn1 still records Due.
        QTest::mouseClick(control<QCheckBox>(f, "CheckBox1"), Qt::LeftButton);
        clic(f, u"Due"_s);
        EXPECT_EQ(control<QTableWidget>(f, "StringGrid1")->item(0, 0)->text(), u"U"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Uno.tab"_s), u"tab"_s));
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Due.tab"_s));
}

TEST_F(FormLeggiTab, CancelKeepsTheCurrentTable)
{
    writeBytes(archivi(u"Uno.tab"_s), "U\r\nuno\r\n");
    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        // JvXPButton1 closes the dialog so that ScegliTabella returns false and TabellaScelta
        // keeps the path passed in.
        QTest::mouseClick(control<QPushButton>(f, "JvXPButton1"), Qt::LeftButton);
    });
    EXPECT_FALSE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Uno.tab"_s), u"tab"_s));
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Uno.tab"_s));
}

TEST_F(FormLeggiTab, EmptyFolderConfirmsTheCurrentTable)
{
    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        EXPECT_EQ(control<QListWidget>(f, "ListBox1")->count(), 0);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    // The folder holds no files, yet confirming returns true and keeps the current table; its
    // stored path comes back with the extension upper-cased (Nuova.tab in, Nuova.TAB out).
    EXPECT_TRUE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Nuova.tab"_s), u"tab"_s));
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Nuova.TAB"_s));
}

TEST_F(FormLeggiTab, LongTableGrowsThePreview)
{
    QByteArray righe;
    // 320 line pairs give rows V0 to V319; the grid must end at least 30 rows beyond the data.
    for (int i = 0; i < 320; ++i)
        righe += "V" + QByteArray::number(i) + "\r\nc\r\n";
    writeBytes(archivi(u"Lunga.tab"_s), righe);
    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        EXPECT_EQ(control<QTableWidget>(f, "StringGrid1")->item(319, 0)->text(), u"V319"_s);
        EXPECT_GE(control<QTableWidget>(f, "StringGrid1")->rowCount(), 320 + 30);
    });
    // Nothing is confirmed, so the helper's reject makes ScegliTabella return false.
    EXPECT_FALSE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Lunga.tab"_s), u"tab"_s));
}

}  // namespace

namespace {

// The chosen table follows the user's selection by keys as by mouse; a row Qt only makes
// current when the list takes the focus is no choice.
TEST_F(FormLeggiTab, Issue87_TheChoiceFollowsTheKeysAndNeverARowQtMakesCurrent)
{
    for (const char* nome : {"Alfa.tab", "Beta.tab", "Gamma.tab"})
        writeBytes(archivi(QString::fromLatin1(nome)), "A\r\nuno\r\n");
    // Beta is rewritten so that its preview differs from the other two, which all show A.
    writeBytes(archivi(u"Beta.tab"_s), "B\r\ndue\r\n");
    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        QApplication::setActiveWindow(&f);
        lista->setFocus();
        // With the dialog active and the list focused, one Down key moves from Alfa, the table
        // passed in, to Beta, and the preview follows as it would for a click.
        QTest::keyClick(lista, Qt::Key_Down);
        EXPECT_EQ(control<QTableWidget>(f, "StringGrid1")->item(0, 0)->text(), u"B"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Alfa.tab"_s), u"tab"_s));
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Beta.tab"_s));

    quandoApertoLeggiTab([](TFormLeggiTab& f) {
        auto* lista = control<QListWidget>(f, "ListBox1");
        QApplication::setActiveWindow(&f);
        lista->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(lista->currentRow(), 0);  // Qt's own doing
        EXPECT_TRUE(lista->selectedItems().isEmpty());
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    // Nuova.tab is not in the folder, so nothing is selected. Focusing the list sets row 0
    // current, yet confirming keeps Nuova.TAB rather than Alfa.
    EXPECT_TRUE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Nuova.tab"_s), u"tab"_s));
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Nuova.TAB"_s));
}

}  // namespace

namespace {

// The list is cream, and the preview's columns fill the grid from the first showing.
TEST_F(FormLeggiTab, Issue88_CreamListAndAPreviewFittedAtTheFirstShowing)
{
    writeBytes(archivi(u"Uno.tab"_s), "U\r\nuno\r\n");
    int riempita = 0;
    int client = -1;
    QColor sfondo;
    quandoApertoLeggiTab([&](TFormLeggiTab& f) {
        // Lets the first showing's layout pass settle before the widths are measured.
        QApplication::processEvents();
        QTableWidget* t = control<QTableWidget>(f, "StringGrid1");
        riempita = t->columnWidth(0) + t->columnWidth(1);
        client = t->viewport()->width();
        sfondo = control<QListWidget>(f, "ListBox1")->palette().color(QPalette::Base);
    });
    (void)report::ui::ScegliTabella(u"Scegli"_s, archivi(u"Uno.tab"_s), u"tab"_s);
    // Requiring a viewport wider than 300 keeps the fill check below from passing on a collapsed
    // grid; the fill check then allows 4 pixels of slack.
    EXPECT_GT(client, 300);
    EXPECT_GE(riempita, client - 4);
    EXPECT_EQ(sfondo, QColor(255, 251, 240));
}

}  // namespace

namespace {

// A click on the table already selected is a choice too: the caption gives its name and its
// rows are read again; the caption never shows the folder.
TEST_F(FormLeggiTab, Issue109_AClickOnTheSelectedTableReadsItAgain)
{
    writeBytes(archivi(u"Alfa.tab"_s), "A\r\nprima\r\n");
    writeBytes(archivi(u"Beta.tab"_s), "B\r\nbeta\r\n");
    quandoApertoLeggiTab([this](TFormLeggiTab& f) {
        auto* anteprima = control<QGroupBox>(f, "GroupBox_Anteprima");
        auto* griglia = control<QTableWidget>(f, "StringGrid1");
        // Returns an empty string for a missing cell, so an absent item fails the comparison
        // instead of being dereferenced.
        const auto cella = [griglia](int riga, int colonna) {
            const QTableWidgetItem* i = griglia->item(riga, colonna);
            return i ? i->text() : QString();
        };
        EXPECT_EQ(anteprima->title(), u" Anteprima: Alfa "_s);
        EXPECT_EQ(cella(0, 0), u"A"_s);
        // Rewriting the file while the dialog is open shows that clicking the already-selected
        // Alfa reads it from disk again: two rows now, with altra at row 1, column 1.
        writeBytes(archivi(u"Alfa.tab"_s), "A2\r\nriscritta\r\nA3\r\naltra\r\n");
        clic(f, u"Alfa"_s);
        EXPECT_EQ(anteprima->title(), u" Anteprima: Alfa "_s);
        EXPECT_EQ(cella(0, 0), u"A2"_s);
        EXPECT_EQ(cella(1, 1), u"altra"_s);
        clic(f, u"Beta"_s);
        EXPECT_EQ(anteprima->title(), u" Anteprima: Beta "_s);
        EXPECT_EQ(cella(0, 0), u"B"_s);
        QTest::mouseClick(control<QPushButton>(f, "BitBtn1"), Qt::LeftButton);
    });
    // The current table named in another case than on disk.
    EXPECT_TRUE(report::ui::ScegliTabella(u"Scegli"_s, archivi(u"ALFA.tab"_s), u"tab"_s));
    // Even though ALFA.tab was passed in, Alfa opened preselected (its caption was checked first),
    // so the name matching ignores case.
    EXPECT_EQ(statoLeggiTab().TabellaScelta, archivi(u"Beta.tab"_s));
}

}  // namespace
