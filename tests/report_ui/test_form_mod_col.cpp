/*
 * Tests the column-edit dialog TFormModCol as reached through report::ui::ModificaColonnaJvSg, on
 * a GrigliaTesti and on a QTableWidget. CopioneModale holds one action per modal dialog, keyed by
 * object name and taken in turn as the dialogs open, so one name may appear twice. The tests check
 * which controls each mode shows and how the cells change. They also check what
 * report::statoModificaColonna() remembers for the next dialog, including after a cancel or a
 * refused edit.
 */
#include "copione_modale.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_mod_col.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using report::GrigliaTesti;
using report::ui::TFormModCol;
using testreport::CopioneModale;

namespace {

// Finds a descendant by object name. When none exists it records a non-fatal failure tagged with
// the name and returns nullptr.
template <class T>
T* figlioModCol(QWidget& finestra, const char* nome)
{
    T* w = finestra.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

class FormModCol : public tabelletest::TabelleTest {
protected:
    // Column 0 a text, column 1 amounts; rows 1..n.
    static GrigliaTesti griglia(const QStringList& testi, const QStringList& importi)
    {
        // GrigliaTesti takes columns then rows, and cell and setCurrent are also column-first. Row
        // 0 is a header whose text appears in the dialog's caption. importi.value gives an empty
        // string past the list's end, so griglia(texts, {}) leaves every amount blank.
        GrigliaTesti g(2, int(testi.size()) + 1);
        g.setRow(0, {u"Descrizione"_s, u"Importo"_s});
        for (int r = 0; r < testi.size(); ++r)
            g.setRow(r + 1, {testi[r], importi.value(r)});
        return g;
    }
    static QStringList colonna(const GrigliaTesti& g, int c)
    {
        QStringList r;
        // Skips row 0 so that only data cells are compared.
        for (int i = 1; i < g.rowCount(); ++i)
            r.append(g.cell(c, i));
        return r;
    }

    // Runs the edit on the current column with azione acting on the dialog.
    bool modifica(GrigliaTesti& g, const std::function<void(TFormModCol&)>& azione)
    {
        // fatto shows that the scripted action actually ran. Without it, a dialog that never
        // opened could still let the cell checks pass.
        bool fatto = false;
        CopioneModale copione({{u"FormModCol"_s, [&](QWidget* w) {
                                    azione(*static_cast<TFormModCol*>(w));
                                    fatto = true;
                                }}});
        // The third argument is the number of data rows. The result is true when the edit was
        // applied, and false on cancel or refusal.
        const bool esito = report::ui::ModificaColonnaJvSg(g, 12, g.rowCount() - 1, {0});
        EXPECT_TRUE(fatto);
        return esito;
    }
};

TEST_F(FormModCol, PercentageOfTenTurnsAHundredIntoAHundredAndTen)
{
    GrigliaTesti g = griglia({u"a"_s, u"b"_s, u"c"_s}, {u"100,00"_s, u""_s, u"20,00"_s});
    // Column 1, row 1: the amounts column is current, so it is the one edited and named in the
    // caption.
    g.setCurrent(1, 1);
    EXPECT_TRUE(modifica(g, [](TFormModCol& d) {
        EXPECT_EQ(figlioModCol<QGroupBox>(d, "GroupBox1")->title(),
                  u"Modifica della colonna -> Importo "_s);
        EXPECT_FALSE(figlioModCol<QRadioButton>(d, "RadioButton2")->isHidden());
        EXPECT_TRUE(
            figlioModCol<QRadioButton>(d, "RadioButton3")->isChecked());  // nothing remembered yet
        figlioModCol<QRadioButton>(d, "RadioButton2")->click();
        EXPECT_TRUE(figlioModCol<QLineEdit>(d, "Edit3")->isVisible());
        EXPECT_FALSE(figlioModCol<QLineEdit>(d, "Edit4")->isVisible());
        figlioModCol<QComboBox>(d, "ComboBox1")->setCurrentIndex(0);
        figlioModCol<QLineEdit>(d, "Edit3")->setText(u"10"_s);
        // With 10 as a percentage in ComboBox1 index 0, 100,00 becomes 110,00 and 20,00 becomes
        // 22,00, while the blank cell stays blank.
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    EXPECT_EQ(colonna(g, 1), (QStringList{u"110,00"_s, u""_s, u"22,00"_s}));
    EXPECT_EQ(report::statoModificaColonna().TipoModificaColonna, 2);
    EXPECT_EQ(report::statoModificaColonna().numero, u"10"_s);
}

TEST_F(FormModCol, TextColumnOffersNoArithmeticAndOpensOnReplace)
{
    // The remembered arithmetic mode is preset, yet a text column hides it and opens on replace.
    report::statoModificaColonna().TipoModificaColonna = 2;
    GrigliaTesti g = griglia({u"casa"_s, u"cassa"_s}, {});
    g.setCurrent(0, 2);
    EXPECT_TRUE(modifica(g, [](TFormModCol& d) {
        EXPECT_TRUE(figlioModCol<QRadioButton>(d, "RadioButton2")->isHidden());
        EXPECT_TRUE(figlioModCol<QRadioButton>(d, "RadioButton3")->isChecked());
        EXPECT_EQ(figlioModCol<QLineEdit>(d, "Edit4")->text(), u"cassa"_s);
        // Edit4 is seeded with the current cell's text, and SpinEdit5 with its row, 2.
        EXPECT_EQ(figlioModCol<QSpinBox>(d, "SpinEdit5")->value(), 2);
        figlioModCol<QLineEdit>(d, "Edit4")->setText(u"s"_s);
        figlioModCol<QLineEdit>(d, "Edit5")->setText(u"z"_s);
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    // Every s becomes z, not only the first: cassa becomes cazza.
    EXPECT_EQ(colonna(g, 0), (QStringList{u"caza"_s, u"cazza"_s}));
}

TEST_F(FormModCol, DivisionByZeroIsRefusedBeforeAnyCellChanges)
{
    GrigliaTesti g = griglia({u"a"_s}, {u"8,00"_s});
    g.setCurrent(1, 1);
    EXPECT_FALSE(modifica(g, [](TFormModCol& d) {
        figlioModCol<QRadioButton>(d, "RadioButton2")->click();
        figlioModCol<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
        figlioModCol<QLineEdit>(d, "Edit3")->setText(u"0"_s);
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    EXPECT_EQ(colonna(g, 1), QStringList{u"8,00"_s});
    // The refusal is reported through the fixture's recorded messages, and the amount keeps 8,00.
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Divisione per zero"_s));
    EXPECT_EQ(report::statoModificaColonna().operazione, 1);  // remembered all the same
}

TEST_F(FormModCol, NumberingOverARowRangeFromTheControls)
{
    GrigliaTesti g = griglia({u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s, u"A"_s}, {});
    EXPECT_TRUE(modifica(g, [](TFormModCol& d) {
        figlioModCol<QRadioButton>(d, "RadioButton6")->click();
        EXPECT_TRUE(figlioModCol<QLineEdit>(d, "Edit8")->isVisible());
        // CheckBox3 hides the separator box and CheckBox4; the second click restores them so that
        // the range test below runs with a separator.
        figlioModCol<QCheckBox>(d, "CheckBox3")->click();
        EXPECT_FALSE(figlioModCol<QLineEdit>(d, "Edit8")->isVisible());
        EXPECT_FALSE(figlioModCol<QCheckBox>(d, "CheckBox4")->isVisible());
        figlioModCol<QCheckBox>(d, "CheckBox3")->click();
        figlioModCol<QSpinBox>(d, "SpinEdit3")->setValue(3);
        figlioModCol<QLineEdit>(d, "Edit8")->setText(u"-"_s);
        EXPECT_FALSE(figlioModCol<QSpinBox>(d, "SpinEdit5")->isVisible());
        // CheckBox1 reveals the row range. Rows 4 to 6 get A-001 to A-003, with 3 in SpinEdit3,
        // and rows 1 to 3 and 7 stay unchanged.
        figlioModCol<QCheckBox>(d, "CheckBox1")->click();
        EXPECT_TRUE(figlioModCol<QSpinBox>(d, "SpinEdit5")->isVisible());
        figlioModCol<QSpinBox>(d, "SpinEdit5")->setValue(4);
        figlioModCol<QSpinBox>(d, "SpinEdit6")->setValue(6);
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    EXPECT_EQ(colonna(g, 0),
              (QStringList{u"A"_s, u"A"_s, u"A"_s, u"A-001"_s, u"A-002"_s, u"A-003"_s, u"A"_s}));
}

TEST_F(FormModCol, TakingWordsShowsTheSeparatorOnlyForWordModes)
{
    GrigliaTesti g = griglia({u"uno due tre"_s}, {});
    EXPECT_TRUE(modifica(g, [](TFormModCol& d) {
        figlioModCol<QRadioButton>(d, "RadioButton9")->click();
        EXPECT_TRUE(figlioModCol<QWidget>(d, "Panel_Prendere")->isVisible());
        EXPECT_FALSE(figlioModCol<QLineEdit>(d, "Edit11")->isVisible());
        // Index 2 is a word mode, so the separator box appears. With 2 in SpinEdit4, uno due tre
        // keeps uno due.
        figlioModCol<QComboBox>(d, "ComboBox2")->setCurrentIndex(2);
        EXPECT_TRUE(figlioModCol<QLineEdit>(d, "Edit11")->isVisible());
        figlioModCol<QSpinBox>(d, "SpinEdit4")->setValue(2);
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    EXPECT_EQ(colonna(g, 0), QStringList{u"uno due"_s});
}

TEST_F(FormModCol, CancelChangesNothingButRemembersTheInputs)
{
    GrigliaTesti g = griglia({u"x"_s}, {u"5,00"_s});
    g.setCurrent(1, 1);
    EXPECT_FALSE(modifica(g, [](TFormModCol& d) {
        figlioModCol<QRadioButton>(d, "RadioButton1")->click();
        figlioModCol<QCheckBox>(d, "CheckBox2")->click();
        // Ticking CheckBox2 hides Edit1, the box that replace otherwise uses.
        EXPECT_FALSE(figlioModCol<QLineEdit>(d, "Edit1")->isVisible());
        figlioModCol<QLineEdit>(d, "Edit2")->setText(u"9"_s);
        // BitBtn2n cancels, but the inputs are still written to the remembered state.
        figlioModCol<QPushButton>(d, "BitBtn2n")->click();
    }));
    EXPECT_EQ(colonna(g, 1), QStringList{u"5,00"_s});
    EXPECT_TRUE(report::statoModificaColonna().qualsiasi);
    EXPECT_EQ(report::statoModificaColonna().nuovoValore, u"9"_s);

    // The next dialog comes back with them, and "qualsiasi" replaces every cell.
    EXPECT_TRUE(modifica(g, [](TFormModCol& d) {
        EXPECT_TRUE(figlioModCol<QCheckBox>(d, "CheckBox2")->isChecked());
        EXPECT_EQ(figlioModCol<QLineEdit>(d, "Edit2")->text(), u"9"_s);
        figlioModCol<QRadioButton>(d, "RadioButton1")->click();
        figlioModCol<QPushButton>(d, "BitBtn1n")->click();
    }));
    // The remembered 9 replaces the cell and is stored with two decimals.
    EXPECT_EQ(colonna(g, 1), QStringList{u"9,00"_s});
}

TEST_F(FormModCol, WorksOnATableWidget)
{
    // Covers the QTableWidget overload. Headers come from the horizontal labels, and 2 matches its
    // row count.
    QTableWidget t(2, 1);
    t.setHorizontalHeaderLabels({u"Nome"_s});
    t.setItem(0, 0, new QTableWidgetItem(u"a"_s));
    t.setItem(1, 0, new QTableWidgetItem(u"b"_s));
    CopioneModale copione({{u"FormModCol"_s, [](QWidget* w) {
                                auto& d = *static_cast<TFormModCol*>(w);
                                figlioModCol<QRadioButton>(d, "RadioButton5")->click();
                                figlioModCol<QLineEdit>(d, "Edit7")->setText(u"!"_s);
                                figlioModCol<QPushButton>(d, "BitBtn1n")->click();
                            }}});
    EXPECT_TRUE(report::ui::ModificaColonnaJvSg(&t, 1, 2, {0}));
    // RadioButton5 with ! in Edit7 appends the text to each cell.
    EXPECT_EQ(t.item(0, 0)->text(), u"a!"_s);
    EXPECT_EQ(t.item(1, 0)->text(), u"b!"_s);
}

}  // namespace

namespace {

// A click on the rounding description opens the rounding chooser, as its button does.
TEST_F(FormModCol, Issue88_AClickOnTheRoundingDescriptionOpensTheChooser)
{
    // Three decimals, so choosing two in the rounding chooser shows up as 5,12.
    GrigliaTesti g = griglia({u"x"_s}, {u"5,123"_s});
    g.setCurrent(1, 1);
    bool scelto = false;
    // The entries run in turn: the first FormModCol opens the chooser, FormArroSc picks two
    // decimals, and the second FormModCol sees the description filled and confirms.
    CopioneModale copione({{u"FormModCol"_s,
                            [](QWidget* w) {
                                auto& d = *static_cast<TFormModCol*>(w);
                                figlioModCol<QRadioButton>(d, "RadioButton7")->click();
                                auto* descrizione = figlioModCol<QLineEdit>(d, "Edit9");
                                ASSERT_TRUE(descrizione->isVisible());
                                // Outside this step, which the chooser's own loop would otherwise
                                // hold up.
                                QTimer::singleShot(0, descrizione, [descrizione] {
                                    QTest::mouseClick(descrizione, Qt::LeftButton);
                                });
                            }},
                           {u"FormArroSc"_s,
                            [&scelto](QWidget* w) {
                                scelto = true;
                                figlioModCol<QPushButton>(*w, "ButtonDueDecimali")->click();
                            }},
                           {u"FormModCol"_s, [](QWidget* w) {
                                auto& d = *static_cast<TFormModCol*>(w);
                                EXPECT_FALSE(figlioModCol<QLineEdit>(d, "Edit9")->text().isEmpty());
                                figlioModCol<QPushButton>(d, "BitBtn1n")->click();
                            }}});
    EXPECT_TRUE(report::ui::ModificaColonnaJvSg(g, 30, 1, {0}));
    EXPECT_TRUE(scelto);
    EXPECT_EQ(colonna(g, 1), QStringList{u"5,12"_s});
}

}  // namespace

namespace {

// The dialog's controls carry no hint: its texts are its captions, the numbering's separator
// box included.
TEST_F(FormModCol, Issue109_NoControlCarriesAHint)
{
    GrigliaTesti g = griglia({u"a"_s}, {u"1,00"_s});
    // Column 0, the text column, is current; the numbering mode shows its separator box before the
    // hints are scanned.
    g.setCurrent(0, 1);
    EXPECT_FALSE(modifica(g, [](TFormModCol& d) {
        figlioModCol<QRadioButton>(d, "RadioButton6")->click();
        ASSERT_TRUE(figlioModCol<QLineEdit>(d, "Edit8")->isVisible());
        // Checks every descendant, including hidden ones, and names each in the failure trace.
        for (const QWidget* w : d.findChildren<QWidget*>()) {
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_EQ(w->toolTip(), QString());
        }
        // Rejecting leaves the cells untouched, so modifica returns false.
        d.reject();
    }));
}

}  // namespace
