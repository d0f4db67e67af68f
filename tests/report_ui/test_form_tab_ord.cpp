/*
 * Tests the sort dialog TFormTabOrd and report::ui::OrdinaDatiSg, which reorders the rows of a
 * QTableWidget or of a report::Griglia by one key column. Calls whose last argument is false open
 * the dialog, which CopioneModale scripts by window object name. Each script step reads the
 * controls, sets them and presses BitBtnOrdina or BitBtnChiudi, and finito() confirms every step
 * ran. Calls ending in true expect no dialog and sort directly. The checks cover the key order,
 * the moved columns following their key, the wait window threshold, the number of cell writes, the
 * reading of dates, the help page and the dialog's parent. Each test starts from
 * platform::resetAllState with messages captured by a RecordingPresenter.
 */
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/ui/form_tab_ord.h"
#include "report/ui/griglia_widget.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"
#include "support/control.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::ui::TFormTabOrd;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Headings in the header; column 0 a row number, column 1 the key, column 2 a tag.
void riempi(QTableWidget& t, const QStringList& chiavi)
{
    // Three columns per row: a row number, the key and a tag "n1", "n2" and so on. The tag shows
    // where each original row ended up after sorting.
    t.setColumnCount(3);
    t.setRowCount(int(chiavi.size()));
    t.setHorizontalHeaderLabels({u"N."_s, u"Importo"_s, u"Nome"_s});
    for (int i = 0; i < chiavi.size(); ++i) {
        t.setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        t.setItem(i, 1, new QTableWidgetItem(chiavi[i]));
        t.setItem(i, 2, new QTableWidgetItem(u"n"_s + QString::number(i + 1)));
    }
}

QStringList colonna(const QTableWidget& t, int c)
{
    QStringList testi;
    for (int r = 0; r < t.rowCount(); ++r)
        testi.append(t.item(r, c) ? t.item(r, c)->text() : QString());
    return testi;
}

class FormTabOrd : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so the guard is built after the presenter it points to and
    // destroyed before it.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormTabOrd, DialogIsPresetAndSortsWithTheChoiceMade)
{
    QTableWidget t;
    riempi(t, {u"10"_s, u"9"_s, u"100"_s, u"9"_s});
    QString titolo;
    QString elementi;
    QString etichetta;
    QStringList voci;
    bool auto_ = false;
    bool barraNascosta = false;
    int valoreBarra = -1;
    CopioneModale copione(
        {{u"FormTabOrd"_s, [&](QWidget* w) {
              auto* d = static_cast<TFormTabOrd*>(w);
              titolo = d->windowTitle();
              elementi = control<QLabel>(d, "Label4")->text();
              etichetta = control<QLabel>(d, "Label1")->text();
              for (int i = 0; i < control<QComboBox>(d, "ComboBox1")->count(); ++i)
                  voci.append(control<QComboBox>(d, "ComboBox1")->itemText(i));
              // The dialog opens preset with Tp3 and Cre2 both checked. The script then switches
              // to Tp1 and Cre1, and the expected orders below show these give a numeric ascending
              // sort.
              auto_ = control<QRadioButton>(d, "RadioGroup_Tp3")->isChecked() &&
                      control<QRadioButton>(d, "RadioGroup_Cre2")->isChecked();
              barraNascosta = control<QProgressBar>(d, "ProgressBar1")->isHidden();
              control<QRadioButton>(d, "RadioGroup_Tp1")->setChecked(true);
              control<QRadioButton>(d, "RadioGroup_Cre1")->setChecked(true);
              control<QPushButton>(d, "BitBtnOrdina")->click();
              // The bar is hidden before the sort and holds the row count, 4, once it ends.
              valoreBarra = control<QProgressBar>(d, "ProgressBar1")->value();
          }}});
    // A 70-character text is shown as its first 60 characters followed by "...".
    report::ui::OrdinaDatiSg(&t, QString(), QString(70, u'x'), 1, 1, 1, -1, 2, 2, 2, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(titolo, u"Ordinamento Dati"_s);
    EXPECT_EQ(elementi, u"4 elementi da ordinare"_s);
    EXPECT_EQ(etichetta, QString(60, u'x') + u"..."_s);
    EXPECT_EQ(voci, (QStringList{u"N."_s, u"Importo"_s, u"Nome"_s}));
    EXPECT_TRUE(auto_);
    EXPECT_TRUE(barraNascosta);
    EXPECT_EQ(valoreBarra, 4);
    // As numbers, "10", "9", "100", "9" sort to 9, 9, 10, 100; as text "10" would precede "9".
    EXPECT_EQ(colonna(t, 1), (QStringList{u"9"_s, u"9"_s, u"10"_s, u"100"_s}));
    // The tag column follows its key. The two 9s keep their original order, n2 before n4.
    EXPECT_EQ(colonna(t, 2), (QStringList{u"n2"_s, u"n4"_s, u"n1"_s, u"n3"_s}));
    EXPECT_EQ(colonna(t, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));  // first moved 1
}

TEST_F(FormTabOrd, CloseLeavesTheGridAlone)
{
    QTableWidget t;
    riempi(t, {u"b"_s, u"a"_s});
    CopioneModale copione(
        {{u"FormTabOrd"_s, [&](QWidget* w) { control<QPushButton>(w, "BitBtnChiudi")->click(); }}});
    report::ui::OrdinaDatiSg(&t, u"Ordina righe"_s, QString(), 1, 0, 1, -1, 1, 0, 0, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(colonna(t, 1), (QStringList{u"b"_s, u"a"_s}));
}

TEST_F(FormTabOrd, PresetTypeFollowsTheModes)
{
    struct Caso {
        int modoNumerico;
        int modoData;
        int tipo;
    };
    // Each case maps a pair of modes to the type radio button that preimposta checks; the pair 5,
    // 7 falls back to Tp0.
    const std::vector<Caso> casi{{0, 1, 2}, {1, 2, 1}, {2, 0, 3}, {0, 2, 3}, {0, 0, 0}, {5, 7, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modoNumerico * 10 + c.modoData);
        TFormTabOrd d;
        // The grid is assigned before preimposta, which is then called directly without
        // OrdinaDatiSg.
        d.StringGrid1 = report::GrigliaTesti(2, 3);
        d.preimposta(u"x"_s, 1, 0, c.modoNumerico, c.modoData);
        EXPECT_TRUE(
            control<QRadioButton>(d, qPrintable(u"RadioGroup_Tp"_s + QString::number(c.tipo)))
                ->isChecked());
        // The order radio button is preset to Cre0 in every case.
        EXPECT_TRUE(control<QRadioButton>(d, "RadioGroup_Cre0")->isChecked());
    }
}

TEST_F(FormTabOrd, SortingAtOnceShowsTheWaitWindowAbove299Rows)
{
    struct Caso {
        int righe;
        bool attesa;
    };
    // 299 rows create no wait window and 300 rows create one. In neither case is it marked as
    // shown.
    for (const Caso& c : std::vector<Caso>{{299, false}, {300, true}}) {
        SCOPED_TRACE(c.righe);
        // The wait state is reset before and after each case so one case's window cannot satisfy
        // the next case's check.
        shell::ui::statoAttesa() = {};
        QTableWidget t;
        QStringList chiavi;
        for (int i = 0; i < c.righe; ++i)
            chiavi.append(QString::number(i));
        riempi(t, chiavi);
        report::ui::OrdinaDatiSg(&t, QString(), QString(), 1, 0, 1, -1, 2, 2, 2, true);
        // The first row holds the largest key, for example "298" with 299 rows.
        EXPECT_EQ(t.item(0, 1)->text(), QString::number(c.righe - 1));
        EXPECT_EQ(bool(shell::ui::statoAttesa().finestra), c.attesa);
        EXPECT_FALSE(shell::ui::statoAttesa().mostrata);
        shell::ui::ChiudiAttesa();
        shell::ui::statoAttesa() = {};
    }
}

// Counts the writes into a plain grid.
class GrigliaContata final : public report::Griglia {
public:
    explicit GrigliaContata(report::GrigliaTesti g) : m_g(std::move(g)) {}
    int rowCount() const override { return m_g.rowCount(); }
    int colCount() const override { return m_g.colCount(); }
    void setRowCount(int n) override { m_g.setRowCount(n); }
    void setColCount(int n) override { m_g.setColCount(n); }
    QString cell(int c, int r) const override { return m_g.cell(c, r); }
    void setCell(int c, int r, const QString& t) override
    {
        ++scritture;
        m_g.setCell(c, r, t);
    }
    int fixedRows() const override { return 1; }
    int fixedCols() const override { return 0; }
    int row() const override { return 1; }
    int col() const override { return 0; }
    void setCurrent(int, int) override {}
    int scritture = 0;

private:
    report::GrigliaTesti m_g;
};

TEST_F(FormTabOrd, NothingSortedMeansNothingRewritten)
{
    struct Caso {
        const char* nome;
        int righe;
        int colonna;
        int primaMossa;
        int scritture;
    };
    const std::vector<Caso> casi{
        {"one data row", 2, 1, 0, 0},
        {"key left of the moved columns", 4, 0, 1, 0},
        {"sorted", 4, 1, 0, 4 * 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Two columns and c.righe rows. Rows 1 onwards hold r and 10 - r, and row 0 is the fixed
        // row.
        report::GrigliaTesti g(2, c.righe);
        for (int r = 1; r < c.righe; ++r)
            g.setRow(r, {QString::number(r), QString::number(10 - r)});
        GrigliaContata contata(g);
        report::ui::OrdinaDatiSg(contata, QString(), QString(), c.colonna, c.primaMossa, 1, -1, 1,
                                 2, 0, true);
        // A grid with a single data row, or with the key column 0 left of the first moved column
        // 1, gets no setCell call at all; the sorted case must match 4 * 2 writes exactly.
        EXPECT_EQ(contata.scritture, c.scritture);
    }
}

}  // namespace

namespace {

// F1 opens the sort dialog's own page of the manual, which the manual's index lists.
TEST_F(FormTabOrd, Issue88_F1OpensTheSortPage)
{
    QStringList aperti;
    // Captures the help page path instead of opening it.
    shell::statoFinestre().apriPaginaHelp = [&aperti](const QString& a) { aperti << a; };
    QTableWidget t;
    riempi(t, {u"b"_s, u"a"_s});
    CopioneModale copione({{u"FormTabOrd"_s, [](QWidget* w) {
                                QApplication::setActiveWindow(w);
                                QTest::keyClick(w, Qt::Key_F1);
                                control<QPushButton>(w, "BitBtnChiudi")->click();
                            }}});
    report::ui::OrdinaDatiSg(&t, QString(), QString(), 1, 1, 1, -1, 2, 2, 2, false);
    EXPECT_TRUE(copione.finito());
    // The page must exist under help/ in the source tree and appear in IndiceHelp.txt after a "|"
    // separator.
    EXPECT_EQ(aperti, QStringList{u"utilita\\ordina_dati.html"_s});
    EXPECT_TRUE(QFile::exists(testsupport::sourceRoot() + u"/help/utilita/ordina_dati.html"_s));
    QStringList indice;
    ASSERT_TRUE(
        platform::readTextLines(testsupport::sourceRoot() + u"/help/IndiceHelp.txt"_s, indice).ok);
    EXPECT_TRUE(indice.join(u'\n').contains(u"|utilita\\ordina_dati.html"_s));
}

}  // namespace

namespace {

// A report dialog opens over the window the user works in, not over the main window, so that
// window stays in sight under it.
TEST_F(FormTabOrd, Issue88_TheDialogBelongsToTheWindowItOpensFrom)
{
    QWidget principale;
    // A main window is registered so the test can show the dialog is not parented to it.
    shell::ui::statoUiFinestre().principale = &principale;
    QDialog chiamante;
    chiamante.setObjectName(u"Chiamante"_s);
    QWidget* proprietario = nullptr;
    QTableWidget t;
    riempi(t, {u"b"_s, u"a"_s});
    CopioneModale copione({{u"Chiamante"_s,
                            [&](QWidget* w) {
                                // Deferred with a zero-time timer so OrdinaDatiSg runs inside the
                                // caller dialog's own modal loop, making that dialog the window it
                                // opens from.
                                QTimer::singleShot(0, w, [&t] {
                                    report::ui::OrdinaDatiSg(&t, QString(), QString(), 1, 1, 1, -1,
                                                             2, 2, 2, false);
                                });
                            }},
                           {u"FormTabOrd"_s, [&](QWidget* w) {
                                proprietario = w->parentWidget();
                                control<QPushButton>(w, "BitBtnChiudi")->click();
                                // Ends the caller dialog's exec once the sort dialog has closed.
                                // Without it, exec would never return.
                                QTimer::singleShot(0, &chiamante, &QDialog::accept);
                            }}});
    chiamante.exec();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(proprietario, &chiamante);
}

}  // namespace

namespace {

// A date is read as the cell holds it: a blank beside it makes the column text, left as typed.
TEST_F(FormTabOrd, Issue98_ADateCellIsReadWithoutTrimming)
{
    struct Caso {
        const char* nome;
        QStringList chiavi;
        QStringList attese;
    };
    // Well-formed dates sort ascending and are rewritten with two-digit days and months. A leading
    // or trailing blank turns the column into text, whose cells keep their content.
    const std::vector<Caso> casi{
        {"dates", {u"1/2/2023"_s, u"15/1/2023"_s}, {u"15/01/2023"_s, u"01/02/2023"_s}},
        {"a blank after a date", {u"1/2/2023"_s, u"15/1/2023 "_s}, {}},
        {"a blank before a date", {u" 1/2/2023"_s, u"15/1/2023"_s}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QTableWidget t;
        riempi(t, c.chiavi);
        report::ui::OrdinaDatiSg(&t, QString(), QString(), 1, 0, 1, -1, 1, 2, 2, true);
        // For the text cases only the content is compared, sorted on both sides, because the
        // resulting row order is not under test.
        if (c.attese.isEmpty()) {
            QStringList scritte = colonna(t, 1);
            scritte.sort();
            QStringList chiavi = c.chiavi;
            chiavi.sort();
            EXPECT_EQ(scritte, chiavi);
        } else {
            EXPECT_EQ(colonna(t, 1), c.attese);
        }
    }
}

}  // namespace

namespace {

// Sorting a column as dates read "1x/05/2026" as 1 March 2005 and wrote that date into the cell;
// "03/2026" and 31 February became other dates, and a text that is no date became blank. A cell
// that is no date sorts first, as key 0, and keeps its text; the dates come back in standard form.
TEST_F(FormTabOrd, Issue107_ASortByDateKeepsTheTextOfACellThatIsNoDate)
{
    QTableWidget t;
    riempi(t, {u"1/2/2023"_s, u"1x/05/2026"_s, u"15/1/2023"_s, u"03/2026"_s, u"31/02/2024"_s,
               u"nessuna"_s});
    CopioneModale copione({{u"FormTabOrd"_s, [](QWidget* w) {
                                control<QRadioButton>(w, "RadioGroup_Tp2")->setChecked(true);
                                control<QRadioButton>(w, "RadioGroup_Cre1")->setChecked(true);
                                control<QPushButton>(w, "BitBtnOrdina")->click();
                            }}});
    report::ui::OrdinaDatiSg(&t, QString(), QString(), 1, 0, 1, -1, 2, 2, 2, false);
    EXPECT_TRUE(copione.finito());
    // Cells that are no date keep their text and sort first as key 0, in their original order n2,
    // n4, n5, n6. The real dates follow, ascending.
    EXPECT_EQ(colonna(t, 1), (QStringList{u"1x/05/2026"_s, u"03/2026"_s, u"31/02/2024"_s,
                                          u"nessuna"_s, u"15/01/2023"_s, u"01/02/2023"_s}));
    EXPECT_EQ(colonna(t, 2), (QStringList{u"n2"_s, u"n4"_s, u"n5"_s, u"n6"_s, u"n3"_s, u"n1"_s}));
}

}  // namespace
