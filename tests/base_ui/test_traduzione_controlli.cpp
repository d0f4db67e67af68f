/*
 * Checks the control translators against a dialog holding one control of each kind they handle.
 * The fixture writes a language file and a small dictionary into a fresh data folder. With the
 * test gate off every translator must leave all texts as designed and the dictionary unloaded;
 * with statoTraduzione().attivaPerTest set, the dictionary replaces matching texts. Finestra
 * records every text at construction, so a test compares texts() with that snapshot after
 * translating.
 */
#include "base/cartelle.h"
#include "base/traduzione.h"
#include "base/ui/traduzione_controlli.h"
#include "platform/state_reset.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

using namespace base;

namespace {

/// A window holding one control of each kind the translators know.
struct Finestra {
    // The texts carry accelerator ampersands, padding spaces and trailing colons; with the gate
    // on, the spaces and colon survive around the translated word while the ampersand does not, as
    // the third test shows.
    Finestra()
    {
        dialog.setWindowTitle(u"Cartella di lavoro"_s);
        tabs = new QTabWidget(&dialog);
        tabs->addTab(new QWidget, u"&Generale"_s);
        tabs->addTab(new QWidget, u"Altro"_s);
        menu = new QMenu(u"&File"_s, &dialog);
        action = menu->addAction(u"&Salva"_s);
        label = new QLabel(u"Nome:"_s, &dialog);
        label->setToolTip(u"Il nome del conto"_s);
        edit = new QLineEdit(&dialog);
        edit->setText(u"Salva"_s);
        edit->setPlaceholderText(u"Nome"_s);
        edit->setToolTip(u"Salva & Esci"_s);
        group = new QGroupBox(u" Opzioni "_s, &dialog);
        group->setToolTip(u"Opzioni"_s);
        radio = new QRadioButton(u"&Salva"_s, group);
        check = new QCheckBox(u"  Esci:"_s, &dialog);
        // A tooltip holding only an ampersand is an edge case the snapshot comparisons cover.
        check->setToolTip(u"&"_s);
        button = new QPushButton(u"&Ok"_s, &dialog);
        tool = new QToolButton(&dialog);
        tool->setText(u"..."_s);
        grid = new QTableWidget(1, 2, &dialog);
        grid->setHorizontalHeaderLabels({u"Salva"_s, u"Importo"_s});
        grid->setToolTip(u"Movimenti"_s);
        combo = new QComboBox(&dialog);
        combo->addItems({u"Salva"_s, u"Esci"_s, u"Nessuno"_s});
        combo->setCurrentIndex(1);
        combo->setToolTip(u"Esci"_s);
        // Taken last, after every text is set, so it is the designed state the tests compare
        // against.
        snapshot = texts();
    }

    QStringList texts() const
    {
        // The combo's current index is included so that a translator which rebuilds the items and
        // loses the selection also breaks the comparison.
        return {dialog.windowTitle(),
                tabs->tabText(0),
                tabs->tabText(1),
                menu->title(),
                action->text(),
                label->text(),
                label->toolTip(),
                edit->text(),
                edit->placeholderText(),
                edit->toolTip(),
                group->title(),
                group->toolTip(),
                radio->text(),
                check->text(),
                check->toolTip(),
                button->text(),
                tool->text(),
                grid->horizontalHeaderItem(0)->text(),
                grid->horizontalHeaderItem(1)->text(),
                grid->toolTip(),
                combo->itemText(0),
                combo->itemText(1),
                combo->itemText(2),
                QString::number(combo->currentIndex()),
                combo->toolTip()};
    }

    QDialog dialog;
    QTabWidget* tabs;
    QMenu* menu;
    QAction* action;
    QLabel* label;
    QLineEdit* edit;
    QGroupBox* group;
    QRadioButton* radio;
    QCheckBox* check;
    QPushButton* button;
    QToolButton* tool;
    QTableWidget* grid;
    QComboBox* combo;
    QStringList snapshot;
};

class TraduzioneControlli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        platform::resetAllState();
        cartelle().CartellaDati = m_tmp.path() + u"/Dati/"_s;
        cartelle().CartellaDatiSys = m_tmp.path() + u"/Dati/Sys/"_s;
        QDir().mkpath(cartelle().CartellaDatiSys);
        // Lingua.dat holds the number 2 with a CRLF ending; the stamped translation later reports
        // that same 2.
        write(cartelle().CartellaDatiSys + u"Lingua.dat"_s, "2\r\n");
        // Each dictionary line is an Italian text and its translation separated by a bar, ending
        // in CRLF; Importo has no entry, so its header must stay as it is.
        write(cartelle().CartellaDati + u"Dizionario_KVZ.dat"_s,
              "Salva|Save\r\nEsci|Exit\r\nOpzioni|Options\r\nNome|Name\r\n"
              "Cartella di lavoro|Working folder\r\nGenerale|General\r\n"
              "Il nome del conto|The account name\r\n");
    }
    void TearDown() override { platform::resetAllState(); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void translateEachControl(Finestra& f)
    {
        // Index 2 is past the two tabs, so this call must do nothing rather than fail.
        TraduciTabSheet(f.tabs, 0);
        TraduciTabSheet(f.tabs, 1);
        TraduciTabSheet(f.tabs, 2);
        TraduciMenuItem(f.menu);
        TraduciMenuItem(f.action);
        TraduciLabel(f.label);
        TraduciEdit(f.edit);
        TraduciRadioGroup(f.group);
        TraduciCheckBox(f.check);
        TraduciButton(f.button);
        TraduciToolButton(f.tool);
        TraduciStringGrid(f.grid);
        TraduciComboBox(f.combo);
    }

    QTemporaryDir m_tmp;
};

}  // namespace

TEST_F(TraduzioneControlli, ShowingAWindowKeepsItsTextsExactlyAsDesigned)
{
    Finestra f;
    f.dialog.show();
    TraduciFinestra(&f.dialog);
    int stamp = 0;
    TraduciFinestraConTimbro(&f.dialog, stamp);
    // With the gate off the stamp stays at 0 and the dictionary is still marked as needing
    // loading, so nothing was read.
    EXPECT_EQ(stamp, 0);
    EXPECT_EQ(f.texts(), f.snapshot);
    EXPECT_TRUE(statoTraduzione().DizionarioDaCaricare);
}

TEST_F(TraduzioneControlli, EachTranslatorLeavesDesignedTextsWithTheGateOff)
{
    Finestra f;
    translateEachControl(f);
    TraduciLabeledEdit(f.label, f.edit);
    TraduciHintComboBox(f.combo);
    TraduciGroupBox(f.group);  // a framed title stays framed once
    TraduciRadioGroup2(f.group);
    // Each button translator is also applied to buttons of other kinds, and none may change their
    // text.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{f.radio, f.button, f.tool}) {
        TraduciRadioButton(b);
        TraduciBitBtn(b);
        TraduciSpeedButton(b);
        TraduciJvXPButton(b);
    }
    EXPECT_EQ(f.texts(), f.snapshot);
}

TEST_F(TraduzioneControlli, BehindTheGateTheTranslatorsUseTheDictionary)
{
    statoTraduzione().attivaPerTest = true;
    Finestra f;
    TraduciFinestra(&f.dialog);
    EXPECT_EQ(f.dialog.windowTitle(), u"Working folder"_s);
    EXPECT_EQ(f.tabs->tabText(0), u"General"_s);
    EXPECT_EQ(f.action->text(), u"Save"_s);
    EXPECT_EQ(f.label->text(), u"Nome:"_s);  // a label's caption is not translated
    EXPECT_EQ(f.label->toolTip(), u"The account name"_s);
    EXPECT_EQ(f.edit->text(), u"Salva"_s);  // the user's text is not
    EXPECT_EQ(f.edit->placeholderText(), u"Name"_s);
    EXPECT_EQ(f.group->title(), u" Options "_s);
    EXPECT_EQ(f.radio->text(), u"Save"_s);
    EXPECT_EQ(f.check->text(), u"  Exit:"_s);
    EXPECT_EQ(f.grid->horizontalHeaderItem(0)->text(), u"Save"_s);
    EXPECT_EQ(f.grid->horizontalHeaderItem(1)->text(), u"Importo"_s);
    EXPECT_EQ(f.combo->itemText(0), u"Save"_s);
    EXPECT_EQ(f.combo->itemText(1), u"Exit"_s);
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(f.combo->toolTip(), u"Exit"_s);

    // The stamped windows are translated once per language.
    Finestra g;
    int stamp = 0;
    TraduciFinestraConTimbro(&g.dialog, stamp);
    // The first stamped call translates and sets the stamp to 2; the text put back by hand then
    // survives a second call with that stamp, showing that the call skips work already done for
    // this language.
    EXPECT_EQ(stamp, 2);
    EXPECT_EQ(g.action->text(), u"Save"_s);
    g.action->setText(u"Salva"_s);
    TraduciFinestraConTimbro(&g.dialog, stamp);
    EXPECT_EQ(g.action->text(), u"Salva"_s);
}
