/*
 * Drives the monthly balances window TFormpSalMen through Qt Test. Some tests build the window
 * directly on month files the fixture seeds for accounts 01 and 02 and a single sheet. Others open
 * it from the main program by its command. Each test reads the grid back through GrigliaWidget,
 * whose row 0 is the header, so its row 1 is the table's item row 0. The program tests register a
 * handler with quandoAperta before comando opens the window. Every check that needs the live
 * window runs inside that handler and stores what it sees for the assertions made after the window
 * closes.
 */
#include "analysis/analisi_fixture.h"
#include "analysis/ui/form_psalmen.h"
#include "analysis_ui/programma_analisi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/griglia_widget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FormSalMenTest : public analisitest::AnalisiTest {
protected:
    void SetUp() override
    {
        AnalisiTest::SetUp();
        // Account 01 gets 100 of income in January and 40 of expense in March 2024, account 02 900
        // of income in February, and sheet 3 a June entry of 12. The figures the tests expect come
        // from these: March's running balance for account 01 is 100 - 40 = 60.
        mese(u"01"_s, 1, 2024, {{5, 1, 2024, 100, u"E0011"}});
        mese(u"01"_s, 3, 2024, {{5, 3, 2024, 40, u"U0001"}});
        mese(u"02"_s, 2, 2024, {{5, 2, 2024, 900, u"E0011"}});
        schedaUnica(3, {{1, 6, 2024, 12, u"E0011"}});
    }

    // Reads column c, row r through GrigliaWidget, so cella(f, 0, 13) is the table's item(12, 0).
    // Trimming lets a figure compare equal to its bare text whatever padding the cell holds.
    static QString cella(analysis::ui::TFormpSalMen& f, int c, int r)
    {
        return report::ui::GrigliaWidget(f.griglia()).cell(c, r).trimmed();
    }
    template <class T>
    static T* figlio(QWidget& f, const QString& nome)
    {
        // A missing child fails the test with its object name in the message, and the caller gets
        // null.
        T* w = f.findChild<T*>(nome);
        EXPECT_TRUE(w) << nome.toStdString();
        return w;
    }
};

TEST_F(FormSalMenTest, OpensOnTheActiveAccountAndYearByMonth)
{
    analysis::ui::TFormpSalMen f;
    f.prepara();
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Saldi Mensili"_s);
    EXPECT_EQ(figlio<QComboBox>(f, u"ComboBox1"_s)->currentText(), u"Cassa"_s);
    EXPECT_EQ(figlio<QSpinBox>(f, u"SpinEdit1"_s)->value(), 2024);
    EXPECT_EQ(figlio<QComboBox>(f, u"ComboBox2"_s)->currentText(), u"Mensile"_s);
    // Twelve month rows plus the total row make 13 table rows; GrigliaWidget's row 13 is that
    // total.
    EXPECT_EQ(f.griglia()->rowCount(), 13);
    EXPECT_EQ(cella(f, 0, 1), u"Gennaio"_s);
    EXPECT_EQ(cella(f, 1, 1), u"100,00"_s);
    // Column 4 on March's row holds the running balance: January's 100 less March's 40 gives
    // 60,00.
    EXPECT_EQ(cella(f, 4, 3), u"60,00"_s);
    EXPECT_EQ(cella(f, 0, 13), u"Totale"_s);
    // The total row is current: no sheet to open.
    EXPECT_FALSE(figlio<QPushButton>(f, u"JvXPButton1"_s)->isVisible());
    // Every column as wide as the others.
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(f.griglia()->columnWidth(0), f.griglia()->columnWidth(c));
}

TEST_F(FormSalMenTest, Issue89_ThePeriodColumnIsACellCentredInTheColoursOfItsRow)
{
    base::impostazioni().ColoreClienti = 0xE0F0E0;
    analysis::ui::TFormpSalMen f;
    f.prepara();
    f.resize(700, 500);
    f.show();
    // The period column takes the row's colours: row 1 uses ColoreClienti, row 2 white and the
    // total row its own grey, each through the same -3 shading.
    QTableWidget* t = f.griglia();
    EXPECT_FALSE(t->verticalHeader()->isVisible());
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), u"Mese"_s);
    // The current cell is set to row 0, column 1, away from the rows sampled below, so its
    // highlight cannot colour them.
    t->setCurrentCell(0, 1);
    const QImage img = t->viewport()->grab().toImage();
    // grab() yields an image in device pixels; multiplying a logical point by scala maps it there,
    // so (10, 20) at ratio 2 reads pixel (20, 40).
    const qreal scala = img.devicePixelRatio();
    // Samples two pixels in from the cell's top-left corner, where the background shows rather
    // than the centred text.
    const auto sfondo = [&](int riga) {
        const QRect r = t->visualItemRect(t->item(riga, 0));
        return img.pixelColor(QPoint(r.left() + 2, r.top() + 2) * scala);
    };
    // The expected shade is the base colour passed through LuminositaColore with -3, then turned
    // into a QColor.
    const auto atteso = [](quint32 colore) {
        return base::ui::coloreQt(base::LuminositaColore(colore, -3));
    };
    EXPECT_EQ(sfondo(1), atteso(base::impostazioni().ColoreClienti)) << "an even row";
    EXPECT_EQ(sfondo(2), atteso(0xFFFFFF)) << "an odd row";
    EXPECT_EQ(sfondo(12), atteso(0xF5F1F1)) << "the total row";
    // "Totale" stands in the middle of its cell.
    const QRect r = t->visualItemRect(t->item(12, 0));
    // Starting left at the right edge and right at the left edge means that, with no dark pixel
    // found, left stays at or past right and the ASSERT_LT fails.
    int sinistra = r.right();
    int destra = r.left();
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixelColor(QPoint(x, y) * scala).lightness() < 100) {
                sinistra = std::min(sinistra, x);
                destra = std::max(destra, x);
            }
    ASSERT_LT(sinistra, destra);
    // The ink's midpoint must lie within 3 pixels of the cell's horizontal centre.
    EXPECT_NEAR((sinistra + destra) / 2.0, r.center().x(), 3.0);
}

TEST_F(FormSalMenTest, MonthRowOffersItsSheetQuartersDoNot)
{
    analysis::ui::TFormpSalMen f;
    f.prepara();
    f.show();
    auto* scheda = figlio<QPushButton>(f, u"JvXPButton1"_s);
    // Selecting table row 2, March, shows the sheet button with the month's name and also sets the
    // active month to 3.
    f.griglia()->setCurrentCell(2, 1);
    EXPECT_TRUE(scheda->isVisible());
    EXPECT_EQ(scheda->text(), u"Vis. P.N. di Marzo"_s);
    EXPECT_EQ(scheda->toolTip(), u"Visualizza la scheda di Prima Nota del mese di Marzo"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 3);

    auto* periodo = figlio<QComboBox>(f, u"ComboBox2"_s);
    // setCurrentIndex does not emit activated, so the signal is sent by hand as a user's pick
    // would send it; index 1 gives 4 quarter rows plus the total.
    periodo->setCurrentIndex(1);
    emit periodo->activated(1);
    EXPECT_EQ(f.griglia()->rowCount(), 5);
    EXPECT_EQ(cella(f, 0, 1), u"1°"_s);
    // The first quarter holds January's 100 and March's -40, a balance of 60,00.
    EXPECT_EQ(cella(f, 4, 1), u"60,00"_s);
    f.griglia()->setCurrentCell(0, 1);
    // A quarter row hides the sheet button.
    EXPECT_FALSE(scheda->isVisible());
}

TEST_F(FormSalMenTest, AccountChangeComputesTheChosenAccount)
{
    analysis::ui::TFormpSalMen f;
    f.prepara();
    f.show();
    auto* conto = figlio<QComboBox>(f, u"ComboBox1"_s);
    // Changing the account's text alone recomputes: Banca has no January income and 900 in
    // February before Calcola (BitBtn1) is pressed, and the click gives the same figures.
    conto->setCurrentText(u"Banca"_s);
    EXPECT_EQ(cella(f, 1, 1), QString());
    EXPECT_EQ(cella(f, 1, 2), u"900,00"_s);
    figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    EXPECT_EQ(cella(f, 1, 1), QString());
    EXPECT_EQ(cella(f, 1, 2), u"900,00"_s);

    // Unica lists its June entry of 12; its row 5 is June, and the button for a single sheet names
    // no month.
    conto->setCurrentText(u"Unica"_s);
    figlio<QPushButton>(f, u"BitBtn1"_s)->click();
    EXPECT_EQ(cella(f, 1, 6), u"12,00"_s);
    f.griglia()->setCurrentCell(5, 1);
    EXPECT_EQ(figlio<QPushButton>(f, u"JvXPButton1"_s)->text(), u"Vis. Scheda di P.N."_s);
}

TEST_F(FormSalMenTest, SheetButtonOpensTheMonthAndTheEntryRestoresTheAccount)
{
    // Titles of the modal windows the timer finds, in the order they appear.
    QStringList aperte;
    QTimer chiudi;
    // Set once the form has been driven, so later ticks that find the form still modal leave it
    // alone.
    bool guidata = false;
    QObject::connect(&chiudi, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        // A tick with no modal window, or with the form already driven, does nothing.
        if (!w || (guidata && qobject_cast<analysis::ui::TFormpSalMen*>(w)))
            return;
        aperte << w->windowTitle();
        if (auto* f = qobject_cast<analysis::ui::TFormpSalMen*>(w)) {
            guidata = true;
            // The first month's sheet, then the other account.
            f->griglia()->setCurrentCell(0, 1);
            // A timer does not fire again inside its own slot: the sheet gets its own.
            QTimer::singleShot(50, [&aperte] {
                if (QWidget* scheda = QApplication::activeModalWidget()) {
                    aperte << scheda->windowTitle();
                    scheda->close();
                }
            });
            // The click opens January's sheet modally and returns once the single-shot has closed
            // it. The account then changes to Banca, Calcola runs, and BitBtn2 ends the form so
            // ApriSaldiMensili can return.
            f->findChild<QPushButton*>(u"JvXPButton1"_s)->click();
            f->findChild<QComboBox*>(u"ComboBox1"_s)->setCurrentText(u"Banca"_s);
            f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
            f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
        } else {
            // Any other modal window is closed and its title kept, which the count of 2 would
            // catch.
            w->close();
        }
    });
    // Ticks every 20 ms; ApriSaldiMensili runs the form as the active modal widget, so the ticks
    // fire inside its event loop.
    chiudi.start(20);
    analysis::ui::ApriSaldiMensili();
    ASSERT_EQ(aperte.size(), 2) << aperte.join(u'|').toStdString();
    EXPECT_EQ(aperte[0], u"Saldi Mensili"_s);
    EXPECT_TRUE(aperte[1].contains(u"Gennaio"_s)) << aperte[1].toStdString();
    // The form moved the cursor to January and the account to Banca, yet once it closes the active
    // account reads Cassa, 01, month 3.
    EXPECT_EQ(cashbook::statoContoAttivo().DesContoAttivo, u"Cassa"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().NumContoAttivo, u"01"_s);
    EXPECT_EQ(cashbook::statoContoAttivo().MeseAttivo, 3);
}

// "Saldi" from the main window on the walk data: Cassa has 100,00 of income in January of the
// working year, Banca 900,00 of expense.
class SaldiMensiliProgramma : public analisitest::ProgrammaAnalisi {};

// The figures were those of the last "Calcola" while the account box and the year named
// another choice, and "Stampa" printed them under that other choice's heading.
TEST_F(SaldiMensiliProgramma, Issue107_TheFiguresAndThePrintoutFollowTheAccountAndTheYear)
{
    // Printouts are checked as text extracted from the PDFs by pdftotext. Without the tool the
    // test is skipped, not failed.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    // Cassa, account 1, gets 100 of income in January of the working year.
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    {
        // Banca's January month file for account 02 is written by hand with a 900 expense. The
        // inner scope closes the file before the form reads it.
        QFile f(
            cashbook::monthFilePath(base::cartelle().CartellaPrimaNota, u"02"_s, false, 1, anno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
        f.write(cashbook::formatMovement(base::ChiaveData(6, 1, anno), 900, u"Bonifico"_s,
                                         u"U0001"_s, 1));
    }
    // One user action together with the January figures and the heading it must produce; an empty
    // QString means the cell must be blank.
    struct Passo {
        const char* come;
        std::function<void(QWidget&)> scelta;  ///< as a user makes it, by keyboard
        QString entrate;                       ///< January's cells
        QString uscite;
        QString titolo;  ///< the printout's heading
    };
    // Builds the expected end of the printout heading, including the two spaces before "del".
    const auto titolo = [](int a, const QString& conto) {
        return u"Saldi relativi al "_s + QString::number(a) + u"  del conto: "_s + conto;
    };
    const std::vector<Passo> passi{
        {"the window as it opens", [](QWidget&) {}, u"100,00"_s, QString(),
         titolo(anno, u"Cassa"_s)},
        {"the bank chosen in the account box",
         [](QWidget& f) {
             auto* conto = f.findChild<QComboBox*>(u"ComboBox1"_s);
             conto->setFocus();
             // Key_Up moves the combo to its previous entry, which the expected heading names
             // Banca.
             QTest::keyClick(conto, Qt::Key_Up);
         },
         QString(), u"900,00"_s, titolo(anno, u"Banca"_s)},
        {"the year before typed and left with Tab",
         [anno](QWidget& f) {
             auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
             spin->setFocus();
             spin->selectAll();
             // The year before has no movements, so both January cells must be blank.
             QTest::keyClicks(spin, QString::number(anno - 1));
             QTest::keyClick(spin, Qt::Key_Tab);
         },
         QString(), QString(), titolo(anno - 1, u"Banca"_s)},
        {"the working year stepped up with the arrow key",
         [](QWidget& f) {
             auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
             spin->setFocus();
             // Key_Up steps the year from anno - 1 back to anno, and Banca's 900 returns.
             QTest::keyClick(spin, Qt::Key_Up);
         },
         QString(), u"900,00"_s, titolo(anno, u"Banca"_s)},
        // Issue 109: "&Calcola" by its shortcut, the year typed still in the box, computed the
        // year shown before.
        {"the year before typed and computed with Alt+C from the box",
         [anno](QWidget& f) {
             auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
             spin->setFocus();
             spin->selectAll();
             QTest::keyClicks(spin, QString::number(anno - 1));
             // What the shortcut does: the button clicked, the focus left in the box.
             f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
         },
         QString(), QString(), titolo(anno - 1, u"Banca"_s)},
    };
    QTemporaryDir cartella;
    struct Visto {
        QString entrate, uscite, titolo, pdf;
    };
    std::vector<Visto> visti;
    quandoAperta(u"FormpSalMen"_s, [&](QWidget& w) {
        auto& f = static_cast<analysis::ui::TFormpSalMen&>(w);
        // Every step runs in one opening of the window, so each starts where the previous one left
        // off: Banca stays chosen from the second step on.
        for (std::size_t i = 0; i < passi.size(); ++i) {
            QApplication::setActiveWindow(&f);
            passi[i].scelta(f);
            // Lets the work queued by the keys run before the cells are read.
            QCoreApplication::processEvents();
            Visto v;
            const report::ui::GrigliaWidget g(f.griglia());
            v.entrate = g.cell(1, 1).trimmed();
            v.uscite = g.cell(2, 1).trimmed();
            v.pdf = cartella.filePath(u"saldi%1.pdf"_s.arg(i));
            // Registered before the click on BitBtn3 and run while that click is handled, so the
            // local v it captures by reference is still alive. It reads the heading, sends the
            // print to v.pdf as a PDF in place of the printer dialog, arranges for the next
            // FormAntStGrf to be closed, then presses BitBtn2.
            quandoAperta(u"FormAntStGrf"_s, [this, &v](QWidget& d) {
                auto& a = static_cast<report::ui::TFormAntStGrf&>(d);
                v.titolo = a.findChild<QLineEdit*>(u"Edit1"_s)->text();
                a.dialogoStampa = [&v](QPrinter& p) {
                    p.setOutputFormat(QPrinter::PdfFormat);
                    p.setOutputFileName(v.pdf);
                    return true;
                };
                quandoAperta(u"FormAntStGrf"_s, [](QWidget& di) {
                    di.findChild<QPushButton*>(u"BitBtn_Chiudi"_s)->click();
                });
                a.findChild<QPushButton*>(u"BitBtn2"_s)->click();
            });
            QTest::mouseClick(f.findChild<QPushButton*>(u"BitBtn3"_s), Qt::LeftButton);
            // v is stored only after the print windows are done, with its heading filled in.
            visti.push_back(v);
        }
        chiudi(f);
    });
    comando(u"SaldiMensili1"_s);
    ASSERT_EQ(visti.size(), passi.size());
    for (std::size_t i = 0; i < passi.size(); ++i) {
        const Passo& p = passi[i];
        const Visto& v = visti[i];
        SCOPED_TRACE(p.come);
        EXPECT_EQ(v.entrate, p.entrate);
        EXPECT_EQ(v.uscite, p.uscite);
        EXPECT_TRUE(v.titolo.endsWith(p.titolo)) << v.titolo.toStdString();
        // pdftotext with -layout writes the PDF's text to standard output ("-"); the wait allows
        // up to 60 s.
        QProcess testo;
        testo.start(u"pdftotext"_s, {u"-layout"_s, v.pdf, u"-"_s});
        ASSERT_TRUE(testo.waitForFinished(60000));
        const QString stampato = QString::fromUtf8(testo.readAllStandardOutput());
        ASSERT_TRUE(stampato.contains(u"Gennaio"_s)) << stampato.toStdString();
        // Each figure must be printed exactly when the step expects it in a January cell. For the
        // bank step 900,00 must appear and 100,00 must not.
        for (const QString& cifra : {u"100,00"_s, u"900,00"_s})
            EXPECT_EQ(stampato.contains(cifra), cifra == p.entrate || cifra == p.uscite)
                << cifra.toStdString() << "\n"
                << stampato.toStdString();
    }
    // No message was shown during any step or print.
    EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
}

// Choosing "Mensile" again from the list, as it already read, computed again and put the cursor
// on the total row: the month chosen and its sheet command were gone. Only a change of the list
// computes.
TEST_F(SaldiMensiliProgramma, Issue109_ThePeriodChosenAgainKeepsTheMonth)
{
    QStringList visti;
    quandoAperta(u"FormpSalMen"_s, [&](QWidget& f) {
        QApplication::setActiveWindow(&f);
        auto* g = f.findChild<QTableWidget*>(u"JvSg"_s);
        auto* periodo = f.findChild<QComboBox*>(u"ComboBox2"_s);
        auto* scheda = f.findChild<QPushButton*>(u"JvXPButton1"_s);
        // Packs the row count, the current row and the button's text, or "-" when it is hidden,
        // into one comparable string.
        const auto stato = [&] {
            return QString::number(g->rowCount()) + u' ' + QString::number(g->currentRow()) + u' ' +
                   (scheda->isVisible() ? scheda->text() : u"-"_s);
        };
        // Alt+Down opens the combo's list; the entry is made current in the popup's view and
        // Return picks it, as from the keyboard.
        const auto scegli = [&](int voce) {
            periodo->setFocus();
            QTest::keyClick(periodo, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* lista = periodo->view();
            lista->setCurrentIndex(lista->model()->index(voce, 0));
            QTest::keyClick(lista, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        // Clicks table row 2, column 1: March's income cell.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(2, 1)).center());
        visti << stato();
        scegli(0);
        visti << stato();
        scegli(1);
        visti << stato();
        chiudi(f);
    });
    comando(u"SaldiMensili1"_s);
    // Choosing Mensile again keeps March and its button. Choosing quarters gives 5 rows, with the
    // cursor on row 4, the total, and the button hidden.
    EXPECT_EQ(visti, (QStringList{u"13 2 Vis. P.N. di Marzo"_s, u"13 2 Vis. P.N. di Marzo"_s,
                                  u"5 4 -"_s}));
}

// The period column is drawn as a cell of its row, and a click on "Marzo" or Left from
// "Entrate" put the cursor on it. It is a fixed column: the cursor stays on the row's figures,
// and a double click on a month's name still opens its sheet.
TEST_F(SaldiMensiliProgramma, Issue109_TheCursorNeverLandsOnThePeriodColumn)
{
    QStringList passi;
    QString scheda;
    quandoAperta(u"FormpSalMen"_s, [&](QWidget& f) {
        auto* g = f.findChild<QTableWidget*>(u"JvSg"_s);
        auto* pulsante = f.findChild<QPushButton*>(u"JvXPButton1"_s);
        QApplication::setActiveWindow(&f);
        g->setFocus();
        const auto dove = [g, pulsante](const char* come) {
            return QString::fromLatin1(come) + u' ' + QString::number(g->currentRow()) + u',' +
                   QString::number(g->currentColumn()) + u' ' + pulsante->text();
        };
        // A click on "Marzo" in column 0 puts the cursor on column 1 of that row.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(2, 0)).center());
        passi << dove("click on Marzo");
        QTest::keyClick(g, Qt::Key_Right);
        // Right goes to column 2 and Left back to 1; the second Left stays on 1 instead of
        // entering the period column.
        QTest::keyClick(g, Qt::Key_Left);
        QTest::keyClick(g, Qt::Key_Left);
        passi << dove("Right, Left, Left");
        QTest::keyClick(g, Qt::Key_Down);
        // Home also stops at column 1, here on row 3 after Down.
        QTest::keyClick(g, Qt::Key_Home);
        passi << dove("Down, Home");
        // The sheet the double click opens has its title recorded and is closed.
        quandoAperta(u"FormpScheda"_s, [&scheda](QWidget& s) {
            scheda = s.windowTitle();
            chiudi(s);
        });
        // A double click on "Maggio" (table row 4, column 0) moves the cursor to 4,1 and opens
        // May's sheet.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                           g->visualRect(g->model()->index(4, 0)).center());
        passi << dove("double click on Maggio");
        chiudi(f);
    });
    comando(u"SaldiMensili1"_s);
    EXPECT_EQ(passi, (QStringList{u"click on Marzo 2,1 Vis. P.N. di Marzo"_s,
                                  u"Right, Left, Left 2,1 Vis. P.N. di Marzo"_s,
                                  u"Down, Home 3,1 Vis. P.N. di Aprile"_s,
                                  u"double click on Maggio 4,1 Vis. P.N. di Maggio"_s}));
    EXPECT_TRUE(scheda.contains(u"Maggio"_s)) << scheda.toStdString();
}

}  // namespace

namespace {

/// The names of the balance files under folder, sorted.
QStringList fileSaldi(const QString& cartella)
{
    // Entries are full paths; sorting makes two lists compare equal whatever order QDirIterator
    // walks the folders in.
    QStringList nomi;
    QDirIterator it(cartella, {u"SLD*"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomi << it.next();
    nomi.sort();
    return nomi;
}

}  // namespace

// "03/2025" typed into the year box read as 3202 (the keys the box could not read were dropped
// as typed): year 3202 was computed and its balance file written. A year that does not read is
// refused with the program's message, the box shows the year computed again, and nothing is
// computed or written.
TEST_F(SaldiMensiliProgramma, Issue107_AYearThatDoesNotReadIsRefusedAndComputesNothing)
{
    const int anno = cashbook::statoContoAttivo().AnnoAttivo;
    movimenti(1, {{5, 100, u"Incasso"_s, u"E0001"_s}});
    struct Caso {
        QString digitato;
        const char* come;  ///< how the text is taken
    };
    // Each text is typed over the selected year and taken by Return, by Tab, or by Calcola
    // (BitBtn1) with the text still in the box.
    const std::vector<Caso> casi{
        {u"03/2025"_s, "enter"}, {u"1x/05"_s, "enter"}, {u"abc"_s, "enter"},
        {u"20255"_s, "enter"},   {u"03/2025"_s, "tab"}, {u"1x/05"_s, "calcola"},
        {u"20255"_s, "calcola"},
    };
    struct Visto {
        QString testo, entrate, messaggi;
        int valore = 0;
        QStringList file;
    };
    std::vector<Visto> visti;
    QStringList primaDi;
    quandoAperta(u"FormpSalMen"_s, [&](QWidget& f) {
        QApplication::setActiveWindow(&f);
        auto* spin = f.findChild<QSpinBox*>(u"SpinEdit1"_s);
        // The balance files present before any case, which every case's list must still equal.
        primaDi = fileSaldi(m_base);
        for (const Caso& c : casi) {
            // Cleared for each case so the messages compared belong to that case alone.
            presenter.clear();
            base::statoMessaggi().UltimoErrore.clear();  // the same error is not shown twice in 3 s
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, c.digitato);
            if (std::string_view(c.come) == "enter")
                QTest::keyClick(spin, Qt::Key_Return);
            else if (std::string_view(c.come) == "tab")
                QTest::keyClick(spin, Qt::Key_Tab);
            else
                f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
            QCoreApplication::processEvents();
            const report::ui::GrigliaWidget g(f.findChild<QTableWidget*>(u"JvSg"_s));
            // Taken once the key is handled: the box's text, January's income, the messages shown,
            // the box's value and the balance files.
            visti.push_back({spin->text(), g.cell(1, 1).trimmed(), presenter.texts().join(u'|'),
                             spin->value(), fileSaldi(m_base)});
        }
        chiudi(f);
    });
    comando(u"SaldiMensili1"_s);
    ASSERT_EQ(visti.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].digitato.toStdString() + " " + casi[i].come);
        // Every refused text leaves the value and text at the working year and January at 100,00,
        // shows one message quoting the typed text, and writes no balance file.
        EXPECT_EQ(visti[i].valore, anno);
        EXPECT_EQ(visti[i].testo, QString::number(anno));
        EXPECT_EQ(visti[i].entrate, u"100,00"_s);
        EXPECT_EQ(visti[i].messaggi, u"Errore: Numero \""_s + casi[i].digitato + u"\" errato"_s);
        EXPECT_EQ(visti[i].file, primaDi);
    }
}
