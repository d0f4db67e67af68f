/*
 * Drives the total balances window TFormpSalTot through Qt Test. Some tests build the window
 * directly on the fixture's month files; others open it from the main program by its command. The
 * grid lists each account's balance up to the chosen month and year, with a group letter in its
 * "tot." column. The LabelTot labels sum the balances per letter, and "Salva gruppi"
 * (Button_SavTot) stores the letters, in account order, in base::ultima().GruppiSaldiTotali. The
 * tests pin which actions recount the groups, which recompute the figures, and how letters survive
 * sorts and a missing account list.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/ui/form_psaltot.h"
#include "analysis_ui/programma_analisi.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/ultima.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "platform/paths.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/griglia_widget.h"
#include "support/digita_cella.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FormSalTotTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Account 01 gets 100 of income in January and 40 of expense in April 2024, and account 02
        // 900 of income and 1000 of expense in February. Sheet 3 gets 12 in June 2023 and 3 in
        // March 2024. Up to March 2024 these give 100, -100 and 15.
        mese(u"01"_s, 1, 2024, {{5, 1, 2024, 100, u"E0011"}});
        mese(u"01"_s, 4, 2024, {{5, 4, 2024, 40, u"U0001"}});
        mese(u"02"_s, 2, 2024, {{5, 2, 2024, 900, u"E0011"}, {6, 2, 2024, 1000, u"U0009"}});
        schedaUnica(3, {{1, 6, 2023, 12, u"E0011"}, {1, 3, 2024, 3, u"E0011"}});
    }

    // Unlike the monthly tests, nothing is trimmed. GrigliaWidget counts the fixed N. column as
    // column 0 and the header as row 0, so cella(f, 4, 1) is the table's item(0, 3).
    static QString cella(analysis::ui::TFormpSalTot& f, int c, int r)
    {
        return report::ui::GrigliaWidget(f.griglia()).cell(c, r);
    }
};

TEST_F(FormSalTotTest, ListsTheAccountsUpToTheActiveMonthAndTotalsTheGroups)
{
    // Stored letters in account order: 01 in A, 02 in B, 03 in A.
    base::ultima().GruppiSaldiTotali = u"ABA"_s;
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Saldi Totali"_s);
    EXPECT_TRUE(f.findChild<QRadioButton*>(u"RadioGroup1_3"_s)->isChecked());
    EXPECT_EQ(f.findChild<QSpinBox*>(u"SpinEdit1"_s)->value(), 2024);
    EXPECT_TRUE(f.findChild<QCheckBox*>(u"CheckBox1"_s)->isVisible());
    EXPECT_EQ(f.conteggio(), 4);
    EXPECT_EQ(cella(f, 0, 2), u"02"_s);
    // Up to March, the month checked on opening, account 01 shows 100, since April's 40 is not yet
    // counted. Account 02 shows 900 - 1000 = -100, and sheet 03 shows 12 + 3 = 15, because the
    // 2023 entry counts while CheckBox1 is clear.
    EXPECT_EQ(cella(f, 4, 1), u"100,00"_s);
    EXPECT_EQ(cella(f, 4, 2), u"-100,00"_s);
    EXPECT_EQ(cella(f, 4, 3), u"15,00"_s);
    // Group A sums accounts 01 and 03: 100 + 15 = 115. No account is in C, so its label stays
    // empty.
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotA"_s)->text(), u"115,00"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotB"_s)->text(), u"-100,00"_s);
    EXPECT_TRUE(f.findChild<QLabel*>(u"LabelTotC"_s)->text().isEmpty());

    // Only this year for the single sheet, then April.
    f.findChild<QCheckBox*>(u"CheckBox1"_s)->setChecked(true);
    // With CheckBox1 ticked only 2024 counts for the single sheet, giving 3,00. April adds account
    // 01's expense: 100 - 40 = 60.
    f.findChild<QRadioButton*>(u"RadioGroup1_4"_s)->setChecked(true);
    f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
    EXPECT_EQ(cella(f, 4, 3), u"3,00"_s);
    EXPECT_EQ(cella(f, 4, 1), u"60,00"_s);

    // A letter typed in "tot." counts once Enter is pressed.
    f.griglia()->setFocus();
    // Table cell (0, 4) is GrigliaWidget's (5, 1), account 01's "tot." cell.
    f.griglia()->setCurrentCell(0, 4);
    report::ui::GrigliaWidget(f.griglia()).setCell(5, 1, u"c"_s);
    QTest::keyClick(f.griglia(), Qt::Key_Return);
    // The letter is kept upper case. Group C now holds account 01's 60, and group A only sheet
    // 03's 3.
    EXPECT_EQ(cella(f, 5, 1), u"C"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotC"_s)->text(), u"60,00"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"LabelTotA"_s)->text(), u"3,00"_s);

    f.findChild<QPushButton*>(u"Button_SavTot"_s)->click();
    // After saving, account 01's stored letter is C, and "." fills the fifth place.
    EXPECT_EQ(base::ultima().GruppiSaldiTotali.left(5), u"CBAA."_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormSalTotTest, Issue87_AGroupLetterTypedCountsOnTheFirstEnterOrTab)
{
    base::ultima().GruppiSaldiTotali = u"AAAA"_s;
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    QApplication::setActiveWindow(&f);
    QTableWidget* g = f.griglia();
    const auto totale = [&f](char16_t gruppo) {
        return f.findChild<QLabel*>(u"LabelTot"_s + QChar(gruppo))->text();
    };
    // Typed into the cell's editor, as a user does, and ended with the key.
    const auto digita = [g](int riga, int col, const QString& testo, Qt::Key fine) {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        report::ui::GrigliaWidget(g).setCurrent(col, riga);
        for (const QChar c : testo)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), fine);
    };
    EXPECT_EQ(totale(u'A'), u"15,00"_s);
    // Row 1, column 5 is account 01's group cell.
    digita(1, 5, u"b"_s, Qt::Key_Return);
    EXPECT_EQ(cella(f, 5, 1), u"B"_s);
    // One Enter both stores B and moves account 01's 100 into group B.
    EXPECT_EQ(totale(u'B'), u"100,00"_s) << "the first Enter counts the letter";
    // totali() is indexed by group with A at 0, so [1] is B's sum.
    EXPECT_DOUBLE_EQ(f.totali()[1], 100) << "and the print takes it";
    // Tab ends the typing just as Enter does: account 02's -100 goes into C.
    digita(2, 5, u"c"_s, Qt::Key_Tab);
    EXPECT_EQ(cella(f, 5, 2), u"C"_s);
    EXPECT_EQ(totale(u'C'), u"-100,00"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormSalTotTest, EntryRestoresTheActiveAccount)
{
    cashbook::statoContoAttivo().MeseAttivo = 1;
    QStringList aperte;
    QTimer chiudi;
    // Each tick notes the title of the modal window it finds and closes it.
    QObject::connect(&chiudi, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            aperte << w->windowTitle();
            w->close();
        }
    });
    chiudi.start(20);
    analysis::ui::ApriSaldiTotali();
    // Only the form itself opened, and afterwards the active account number reads 01.
    EXPECT_EQ(aperte, QStringList{u"Saldi Totali"_s});
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
}

// The year box stood beside a caption "Anno" that the window does not have: the box is the
// only control of its row.
TEST_F(FormSalTotTest, Issue109_TheYearBoxHasNoCaption)
{
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    QStringList testi;
    // Only "totali:" may remain, so no caption stands beside the year box.
    for (const QLabel* l : f.findChildren<QLabel*>())
        // The group letters and totals aside.
        if (l->isVisible() && l->text().size() > 1 && !l->objectName().startsWith(u"LabelTot"_s))
            testi << l->text();
    EXPECT_EQ(testi, QStringList{u"totali:"_s});
    EXPECT_TRUE(f.findChild<QSpinBox*>(u"SpinEdit1"_s)->isVisible());
}

// "Solo anno attivo per i conti [unici]" shown or hidden by a listing changed the grid's width
// and the columns stayed as they were: "tot.", where the group letters are typed, went out of
// sight behind a scroll bar. The columns fill the grid again.
TEST_F(FormSalTotTest, Issue109_TheColumnsFillTheGridWhenTheSingleSheetTickComesOrGoes)
{
    // Account lists as code and name pairs; only the longer one holds Unica.
    const QStringList senzaUnica{u"CS001"_s, u"Cassa"_s, u"BS002"_s, u"Banca"_s};
    const QStringList conUnica{u"CS001"_s, u"Cassa"_s, u"BS002"_s,
                               u"Banca"_s, u"SS003"_s, u"Unica"_s};
    writeConti(senzaUnica);
    analysis::ui::TFormpSalTot f;
    f.prepara();
    f.show();
    f.resize(760, 520);
    QApplication::processEvents();
    QCheckBox* unica = f.findChild<QCheckBox*>(u"CheckBox1"_s);
    // With only Cassa and Banca listed, the single-sheet tick is hidden.
    ASSERT_FALSE(unica->isVisible());
    QTableWidget* g = f.griglia();
    // Unica is added, removed and added again. Each listing by Calcola shows or hides the tick,
    // which changes the grid's width.
    for (const QStringList& conti : {conUnica, senzaUnica, conUnica}) {
        SCOPED_TRACE(conti.size());
        writeConti(conti);
        const int prima = g->viewport()->width();
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(unica->isVisible(), conti.size() == 6);
        // Confirms the width did change, so the fill check below is made on a new layout.
        EXPECT_NE(g->viewport()->width(), prima) << "the side panel changed the grid's width";
        int larghezza = 0;
        for (int c = 0; c < g->columnCount(); ++c)
            larghezza += g->columnWidth(c);
        // The columns together must fill the viewport to within 4 pixels without exceeding it, and
        // no horizontal scroll bar may show.
        EXPECT_LE(larghezza, g->viewport()->width());
        EXPECT_GE(larghezza, g->viewport()->width() - 4);
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    }
}

// "Totali" from the main window on the walk data, the active account's January written.
class SaldiTotaliProgramma : public analisitest::ProgrammaAnalisi {};

TEST_F(SaldiTotaliProgramma, Issue100_OnlyEnterOrTabOnAGroupLetterCountsTheGroupsAgain)
{
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    cashbook::statoContoAttivo().MeseAttivo = 1;
    const QString conto = cashbook::statoContoAttivo().DesContoAttivo;
    struct Passo {
        const char* come;
        int colonna;  ///< of the account's row; the fixed column "N." is 0
        QString testo;
        /// Ends the typing, or with no text is pressed on the cell; Qt::Key_unknown: a click on
        /// the next row's cell.
        Qt::Key fine;
        QString totaleB;
        QString lettera;  ///< the row's group cell after the step
        QStringList messaggi;
    };
    // The steps run in order on one row, each from the previous step's state. b with Enter counts
    // 100 into B. Balances 500 and 400 leave B at 100 until Enter on the letter recounts 400. A
    // balance of 300 and a lower-case b, both left by clicks, count nothing. Tab on the letter
    // recounts 300 and upper-cases it. The balance "abc" is taken silently, then Shift+Tab on the
    // letter fails with "Importo errato" and leaves B's total empty.
    const std::vector<Passo> passi{
        {"the row's group letter with Enter", 5, u"b"_s, Qt::Key_Return, u"100,00"_s, u"B"_s, {}},
        {"a balance with Enter", 4, u"500"_s, Qt::Key_Return, u"100,00"_s, u"B"_s, {}},
        {"a balance with Tab", 4, u"400"_s, Qt::Key_Tab, u"100,00"_s, u"B"_s, {}},
        {"Enter on the group letter", 5, QString(), Qt::Key_Return, u"400,00"_s, u"B"_s, {}},
        {"a balance left by a click", 4, u"300"_s, Qt::Key_unknown, u"400,00"_s, u"B"_s, {}},
        {"a group letter left by a click", 5, u"b"_s, Qt::Key_unknown, u"400,00"_s, u"b"_s, {}},
        {"Tab on the group letter", 5, QString(), Qt::Key_Tab, u"300,00"_s, u"B"_s, {}},
        {"a balance that is no number", 4, u"abc"_s, Qt::Key_Return, u"300,00"_s, u"B"_s, {}},
        {"Shift+Tab on the group letter",
         5,
         QString(),
         Qt::Key_Backtab,
         QString(),
         u"B"_s,
         {u"Errore: Importo errato"_s}},
    };
    QString dopoCalcola;
    QString saldoDopoCalcola;
    quandoAperta(u"FormpSalTot"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpSalTot&>(w);
        QTableWidget* g = f.griglia();
        const int riga = rigaCon(g, conto);  // a model row; the grid's row is one more
        ASSERT_GE(riga, 0) << conto.toStdString();
        QLabel* totaleB = f.findChild<QLabel*>(u"LabelTotB"_s);
        for (const Passo& p : passi) {
            SCOPED_TRACE(p.come);
            presenter.clear();
            // The model column is the step's grid column less one, since the fixed N. column is
            // not part of the model.
            const QModelIndex cella = g->model()->index(riga, p.colonna - 1);
            // Key_unknown: the editor is opened with edit(), typed into, and left by clicking the
            // same column of the next row.
            if (p.fine == Qt::Key_unknown) {
                QApplication::setActiveWindow(&f);
                g->setFocus();
                g->setCurrentIndex(cella);
                g->edit(cella);
                QWidget* editor = g->indexWidget(cella);
                ASSERT_TRUE(editor);
                QTest::keyClicks(editor, p.testo);
                const QModelIndex altra = g->model()->index(riga + 1, p.colonna - 1);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(altra).center());
            } else if (p.testo.isEmpty()) {
                QApplication::setActiveWindow(&f);
                g->setFocus();
                g->setCurrentIndex(cella);
                QTest::keyClick(g, p.fine);
            } else {
                // Otherwise digitaCella types the text and ends it with the key, and must report
                // success.
                ASSERT_TRUE(testsupport::digitaCella(g, riga, p.colonna - 1, p.testo, p.fine));
            }
            QCoreApplication::processEvents();
            EXPECT_EQ(totaleB->text(), p.totaleB);
            EXPECT_EQ(g->item(riga, 4)->text(), p.lettera);
            EXPECT_EQ(presenter.texts(), p.messaggi);
        }
        QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
        dopoCalcola = totaleB->text() + u'|' + g->item(riga, 4)->text();
        // In the table, column 3 is the balance and column 4 the group letter.
        saldoDopoCalcola = g->item(riga, 3)->text();
        chiudi(f);
    });
    comando(u"SaldiTotali1"_s);
    EXPECT_EQ(saldoDopoCalcola, u"100,00"_s);
    // "Calcola" lists and counts again: the figures, and the group letter that was not saved.
    EXPECT_EQ(dopoCalcola, u"|A"_s);
}

// Banca in group B, the grid sorted on "Saldo" so that Banca's row comes first: each group
// letter stays with its account through "Salva gruppi" and the listing of "Calcola".
TEST_F(SaldiTotaliProgramma, Issue107_AGroupLetterIsSavedAtItsAccountAfterASort)
{
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    {
        // Banca, account 02, spends 50 in the same January.
        QFile f(cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"02"_s, false, 1,
                                        cashbook::statoContoAttivo().AnnoAttivo));
        // The inner scope closes Banca's January file before the form is opened.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
        f.write(cashbook::formatMovement(
            base::ChiaveData(6, 1, cashbook::statoContoAttivo().AnnoAttivo), 50, u"Bonifico"_s,
            u"U0001"_s, 1));
    }
    cashbook::statoContoAttivo().MeseAttivo = 1;
    // Stored letters: Cassa in A, Banca in B.
    base::ultima().GruppiSaldiTotali = u"AB"_s;
    struct Caso {
        const char* come;
        QString lettera;  ///< typed into Banca's group cell after the sort; none: kept
        QString gruppi;   ///< GruppiSaldiTotali's first two letters after "Salva gruppi"
    };
    const std::vector<Caso> casi{
        {"the letters loaded before the sort", QString(), u"AB"_s},
        {"a letter typed on the sorted row", u"c"_s, u"AC"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        QString cassa;
        QString banca;
        quandoAperta(u"FormpSalTot"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpSalTot&>(w);
            QTableWidget* g = f.griglia();
            // Before sorting, Cassa is table row 0.
            ASSERT_EQ(rigaCon(g, u"Cassa"_s), 0);
            // "Ordina" on the current column "Saldo", ascending: Banca (-50) comes first.
            g->setCurrentCell(0, 3);
            // Registered before Button_Ordina opens the sort window; it picks RadioGroup_Cre1 and
            // clicks BitBtnOrdina.
            quandoAperta(u"FormTabOrd"_s, [](QWidget& ordina) {
                ordina.findChild<QRadioButton*>(u"RadioGroup_Cre1"_s)->setChecked(true);
                QTest::mouseClick(ordina.findChild<QPushButton*>(u"BitBtnOrdina"_s),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(f.findChild<QPushButton*>(u"Button_Ordina"_s), Qt::LeftButton);
            ASSERT_EQ(rigaCon(g, u"Banca"_s), 0) << "the sort moved Banca first";
            // Banca's B moved with its row.
            EXPECT_EQ(g->item(0, 4)->text(), u"B"_s);
            if (!c.lettera.isEmpty()) {
                ASSERT_TRUE(testsupport::digitaCella(g, 0, 4, c.lettera, Qt::Key_Return));
            }
            // Salva gruppi, then Calcola: the letters read back come from what was stored, so each
            // must match its account's name, not its row.
            QTest::mouseClick(f.findChild<QPushButton*>(u"Button_SavTot"_s), Qt::LeftButton);
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
            cassa = g->item(rigaCon(g, u"Cassa"_s), 4)->text();
            banca = g->item(rigaCon(g, u"Banca"_s), 4)->text();
            chiudi(f);
        });
        comando(u"SaldiTotali1"_s);
        EXPECT_EQ(cassa, u"A"_s);
        // A typed letter is stored upper case: c comes back as C.
        EXPECT_EQ(banca, c.lettera.isEmpty() ? u"B"_s : c.lettera.toUpper());
        EXPECT_EQ(base::ultima().GruppiSaldiTotali.left(2), c.gruppi);
        EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
    }
}

// The figures were those of the last "Calcola" while the month and the year named another
// choice, and "Stampa" printed them under that choice. A change of either computes the figures
// again, keeping a group letter typed and not saved.
TEST_F(SaldiTotaliProgramma, Issue107_TheFiguresAndThePrintoutFollowTheMonthAndTheYear)
{
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    // Cassa gets 100 in January and 50 in March, so counting up to March gives 150.
    movimenti(3, {{7, 50, u"Incasso"_s, u"E0001"_s}});
    cashbook::statoContoAttivo().MeseAttivo = 1;
    base::ultima().GruppiSaldiTotali = u"AA"_s;
    struct Passo {
        const char* come;
        std::function<void(QWidget&)> scelta;
        QString saldo;  ///< Cassa's
        QString titolo;
    };
    const auto titolo = [](const QString& mese, int a) {
        return u"Saldi relativi al mese di "_s + mese + u" del "_s + QString::number(a);
    };
    // Each step's figures and heading must follow the choice: January 100, March 150, and nothing
    // for the year before.
    const std::vector<Passo> passi{
        {"as it opens", [](QWidget&) {}, u"100,00"_s, titolo(u"Gennaio"_s, anno)},
        {"March clicked",
         [](QWidget& f) {
             QTest::mouseClick(f.findChild<QRadioButton*>(u"RadioGroup1_3"_s), Qt::LeftButton);
         },
         u"150,00"_s, titolo(u"Marzo"_s, anno)},
        {"the year before typed and left with Tab",
         [anno](QWidget& f) {
             auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
             spin->setFocus();
             spin->selectAll();
             QTest::keyClicks(spin, QString::number(anno - 1));
             QTest::keyClick(spin, Qt::Key_Tab);
         },
         QString(), titolo(u"Marzo"_s, anno - 1)},
    };
    struct Visto {
        QString saldo, lettera, titolo;
    };
    std::vector<Visto> visti;
    quandoAperta(u"FormpSalTot"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpSalTot&>(w);
        QTableWidget* g = f.griglia();
        const int cassa = rigaCon(g, u"Cassa"_s);
        ASSERT_GE(cassa, 0);
        // Cassa's group is set to C and never saved; every recompute in the steps must keep it.
        ASSERT_TRUE(testsupport::digitaCella(g, cassa, 4, u"c"_s, Qt::Key_Return));
        for (const Passo& p : passi) {
            QApplication::setActiveWindow(&f);
            p.scelta(f);
            QCoreApplication::processEvents();
            Visto v;
            v.saldo = g->item(cassa, 3)->text();
            v.lettera = g->item(cassa, 4)->text();
            // Reads the printout heading and closes the window without printing.
            quandoAperta(u"FormAntStGrf"_s, [&v](QWidget& d) {
                v.titolo = d.findChild<QLineEdit*>(u"Edit1"_s)->text();
                d.findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
            });
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
            visti.push_back(v);
        }
        chiudi(f);
    });
    comando(u"SaldiTotali1"_s);
    ASSERT_EQ(visti.size(), passi.size());
    for (std::size_t i = 0; i < passi.size(); ++i) {
        SCOPED_TRACE(passi[i].come);
        EXPECT_EQ(visti[i].saldo, passi[i].saldo);
        EXPECT_EQ(visti[i].lettera, u"C"_s) << "the letter typed stays";
        EXPECT_TRUE(visti[i].titolo.endsWith(passi[i].titolo)) << visti[i].titolo.toStdString();
    }
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

// The figures computed again for a new month after "Ordina" go to each row's own account,
// which the sort moved with its number.
TEST_F(SaldiTotaliProgramma, Issue107_AMonthChosenAfterASortComputesEachRowsOwnAccount)
{
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    movimenti(3, {{7, 50, u"Incasso"_s, u"E0001"_s}});
    {
        // Banca's only movement is a 900 expense in March of the working year.
        QFile f(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"02"_s, false, 3, anno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
        f.write(cashbook::formatMovement(base::ChiaveData(6, 3, anno), 900, u"Bonifico"_s,
                                         u"U0001"_s, 1));
    }
    cashbook::statoContoAttivo().MeseAttivo = 3;
    QStringList saldi;
    quandoAperta(u"FormpSalTot"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpSalTot&>(w);
        QTableWidget* g = f.griglia();
        g->setCurrentCell(0, 3);
        quandoAperta(u"FormTabOrd"_s, [](QWidget& ordina) {
            ordina.findChild<QRadioButton*>(u"RadioGroup_Cre1"_s)->setChecked(true);
            QTest::mouseClick(ordina.findChild<QPushButton*>(u"BitBtnOrdina"_s), Qt::LeftButton);
        });
        QTest::mouseClick(f.findChild<QPushButton*>(u"Button_Ordina"_s), Qt::LeftButton);
        ASSERT_EQ(rigaCon(g, u"Banca"_s), 0) << "the sort moved Banca first";
        // January, chosen after the sort, recomputes each row for its own account: Cassa 100,00,
        // and Banca blank since its only movement is in March.
        QTest::mouseClick(f.findChild<QRadioButton*>(u"RadioGroup1_1"_s), Qt::LeftButton);
        saldi << g->item(rigaCon(g, u"Cassa"_s), 3)->text()
              << g->item(rigaCon(g, u"Banca"_s), 3)->text();
        chiudi(f);
    });
    comando(u"SaldiTotali1"_s);
    EXPECT_EQ(saldi, (QStringList{u"100,00"_s, QString()}));
}

// "Salva gruppi" after a listing that found no account list stored "." for all 99 accounts: the
// stored groups were gone. An account the grid does not list keeps its stored letter.
TEST_F(SaldiTotaliProgramma, Issue109_SalvaGruppiKeepsTheLettersOfTheAccountsNotListed)
{
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    cashbook::statoContoAttivo().MeseAttivo = 1;
    // The account list's path. Each case moves it aside to accanto and puts it back before the
    // final Calcola.
    const QString conti = platform::findExistingPath(cashbook::NomeFileConti());
    ASSERT_TRUE(QFile::exists(conti)) << conti.toStdString();
    const QString accanto = conti + u".vero"_s;
    // Absent: the file is moved away; Illeggibile: a folder stands at its path; Presente: the list
    // is left alone.
    enum class Lista { Assente, Illeggibile, Presente };
    struct Caso {
        const char* come;
        Lista lista;
        QString gruppi;        ///< the first seven letters stored after "Salva gruppi"
        QString cassa, banca;  ///< the group cells after "Calcola" with the list back
    };
    const std::vector<Caso> casi{
        {"no account list", Lista::Assente, u"AB.ACD."_s, u"A"_s, u"B"_s},
        {"a folder in the list's place", Lista::Illeggibile, u"AB.ACD."_s, u"A"_s, u"B"_s},
        {"the list read, Banca's letter typed", Lista::Presente, u"AC.ACD."_s, u"A"_s, u"C"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        base::ultima().GruppiSaldiTotali = u"AB.ACD"_s;
        presenter.clear();
        QString cassa;
        QString banca;
        quandoAperta(u"FormpSalTot"_s, [&](QWidget& w) {
            auto& f = static_cast<analysis::ui::TFormpSalTot&>(w);
            QTableWidget* g = f.griglia();
            // Without a readable list, Calcola lists no account, so Cassa's row is gone.
            if (c.lista != Lista::Presente) {
                ASSERT_TRUE(QFile::rename(conti, accanto));
                if (c.lista == Lista::Illeggibile) {
                    // A folder at the list's path makes the path exist while it cannot be read as
                    // the list.
                    ASSERT_TRUE(QDir().mkdir(conti));
                }
                QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
                EXPECT_EQ(rigaCon(g, u"Cassa"_s), -1);
            } else {
                ASSERT_TRUE(
                    testsupport::digitaCella(g, rigaCon(g, u"Banca"_s), 4, u"c"_s, Qt::Key_Return));
            }
            // With no account listed, saving must keep the stored letters "AB.ACD", a "." filling
            // the seventh place.
            QTest::mouseClick(f.findChild<QPushButton*>(u"Button_SavTot"_s), Qt::LeftButton);
            if (c.lista != Lista::Presente) {
                if (c.lista == Lista::Illeggibile) {
                    ASSERT_TRUE(QDir().rmdir(conti));
                }
                ASSERT_TRUE(QFile::rename(accanto, conti));
            }
            // With the list back, Calcola shows the letters as stored: A and B, or C for Banca
            // when it was typed and saved.
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
            cassa = g->item(rigaCon(g, u"Cassa"_s), 4)->text();
            banca = g->item(rigaCon(g, u"Banca"_s), 4)->text();
            chiudi(f);
        });
        comando(u"SaldiTotali1"_s);
        EXPECT_EQ(base::ultima().GruppiSaldiTotali.left(7), c.gruppi);
        EXPECT_EQ(cassa, c.cassa);
        EXPECT_EQ(banca, c.banca);
    }
}

}  // namespace

namespace {

// "03/2025" typed into the year box read as 3202 and "Calcola" computed year 3202 (and wrote
// its balance files). A year that does not read is refused with its message, the box shows the
// year computed again, and nothing is computed or written.
TEST_F(SaldiTotaliProgramma, Issue107_AYearThatDoesNotReadIsRefusedAndComputesNothing)
{
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    // Full paths of the SLD* files anywhere under m_base, sorted so two lists compare equal.
    const auto fileSaldi = [this] {
        QStringList nomi;
        QDirIterator it(m_base, {u"SLD*"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            nomi << it.next();
        nomi.sort();
        return nomi;
    };
    struct Visto {
        QString digitato, testo, messaggi;
        QStringList file;
    };
    std::vector<Visto> visti;
    QStringList prima;
    quandoAperta(u"FormpSalTot"_s, [&](QWidget& f) {
        QApplication::setActiveWindow(&f);
        auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
        prima = fileSaldi();
        for (const QString& digitato : {u"03/2025"_s, u"1x/05"_s, u"abc"_s, u"20255"_s}) {
            presenter.clear();
            base::statoMessaggi().UltimoErrore.clear();
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, digitato);
            // "Calcola" with the year still in the box, as its shortcut leaves it.
            f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
            // Taken right after Calcola: the typed text, the box's text, the messages shown and
            // the balance files.
            visti.push_back({digitato, spin->text(), presenter.texts().join(u'|'), fileSaldi()});
        }
        chiudi(f);
    });
    comando(u"SaldiTotali1"_s);
    ASSERT_EQ(visti.size(), 4u);
    for (const Visto& v : visti) {
        SCOPED_TRACE(v.digitato.toStdString());
        // Every refused text leaves the box at the working year, shows one message quoting it, and
        // writes no balance file.
        EXPECT_EQ(v.testo, QString::number(anno));
        EXPECT_EQ(v.messaggi, u"Errore: Numero \""_s + v.digitato + u"\" errato"_s);
        EXPECT_EQ(v.file, prima);
    }
}

}  // namespace
