/*
 * Exercises the report grid helpers against a plain QTableWidget: GrigliaWidget addresses the
 * table as a grid whose row 0 is the horizontal header and, once impostaParteFissa has run, whose
 * column 0 is the vertical header, while free functions handle ditto, row moves, clipboard,
 * search, sorting, positioning and the look taken from the settings. DelegatoGriglia, built with
 * the table as parent, draws the cells and headings from a per-cell stile callback, and the pixel
 * tests check it by showing the table, flushing events and grabbing images. Every test resets all
 * platform state on entry and exit and sends messages to a recording presenter, so settings
 * written by one test do not reach the next.
 */
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "report/ui/griglia_widget.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_messaggio.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::ui::GrigliaWidget;

namespace {

// Headings "A", "B", "C" and rows of three cells.
void riempiGriglia(QTableWidget& t, const std::vector<QStringList>& righe)
{
    // The column count is fixed at three, so a shorter row leaves its trailing cells without any
    // item, and testo reports those cells as empty.
    t.setColumnCount(3);
    t.setRowCount(int(righe.size()));
    t.setHorizontalHeaderLabels({u"A"_s, u"B"_s, u"C"_s});
    for (int r = 0; r < int(righe.size()); ++r)
        for (int c = 0; c < righe[std::size_t(r)].size(); ++c)
            t.setItem(r, c, new QTableWidgetItem(righe[std::size_t(r)][c]));
}

QString testo(const QTableWidget& t, int r, int c)
{
    // A cell that was never filled has no item, so the null check turns it into an empty string
    // instead of a dereference.
    return t.item(r, c) ? t.item(r, c)->text() : QString();
}

class GrigliaQt : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps the impostazioni and the grid state written by a
    // test from leaking into the next one.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
    base::RecordingPresenter m_presenter;
    // Members are built in declaration order, so the presenter exists before the guard installs it
    // and outlives the guard when the fixture is destroyed.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(GrigliaQt, RowZeroIsTheHeaderAndColumnZeroCanBeTheRowHeader)
{
    QTableWidget t;
    riempiGriglia(t, {{u"a1"_s, u"b1"_s, u"c1"_s}, {u"a2"_s, u"b2"_s, u"c2"_s}});
    GrigliaWidget g(&t);
    // The arguments are column first, then row: two data rows plus the header row give 3 rows,
    // cell(1, 0) is the heading "B" and cell(2, 2) is table row 1, column 2, "c2".
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.colCount(), 3);
    EXPECT_EQ(g.cell(1, 0), u"B"_s);
    EXPECT_EQ(g.cell(2, 2), u"c2"_s);
    g.setCell(0, 0, u"Nuova"_s);
    EXPECT_EQ(t.horizontalHeaderItem(0)->text(), u"Nuova"_s);
    // Grid row 2 is table row 1, so setting column 1, row 2 writes table cell (1, 1); in the same
    // way setRowCount(5) leaves four table rows, one of them taken by the header.
    g.setCell(1, 2, u"x"_s);
    EXPECT_EQ(testo(t, 1, 1), u"x"_s);
    g.setRowCount(5);
    EXPECT_EQ(t.rowCount(), 4);

    report::ui::impostaParteFissa(&t, 1, 1);
    GrigliaWidget f(&t);
    // With a fixed column the vertical header becomes grid column 0, so every data column shifts
    // right by one and the count grows from 3 to 4.
    EXPECT_EQ(f.colCount(), 4);
    EXPECT_EQ(f.cell(1, 0), u"Nuova"_s);
    EXPECT_EQ(f.cell(1, 1), u"a1"_s);
    // Column 0, row 1 is the vertical header of table row 0, and column 0, row 0 is the corner,
    // which has no table item of its own yet can still be read back.
    f.setCell(0, 1, u"1"_s);
    f.setCell(0, 0, u"#"_s);
    EXPECT_EQ(t.verticalHeaderItem(0)->text(), u"1"_s);
    EXPECT_EQ(f.cell(0, 0), u"#"_s);
    EXPECT_FALSE(t.verticalHeader()->isHidden());
    f.setCurrent(0, 0);  // a fixed cell: the first data cell is selected
    EXPECT_EQ(t.currentRow(), 0);
    EXPECT_EQ(t.currentColumn(), 0);
    // In this layout the grid coordinates are the table coordinates plus one on each axis, so
    // table cell (0, 0) reads back as grid (1, 1).
    EXPECT_EQ(f.row(), 1);
    EXPECT_EQ(f.col(), 1);
}

TEST_F(GrigliaQt, DittoShortcutAndRowMovesWorkOnTheWidget)
{
    QTableWidget t;
    riempiGriglia(t, {{u"uno"_s, u"x"_s}, {u"+"_s, u"++1"_s}, {u"due"_s}});
    t.setCurrentCell(1, 0);
    // Table row 1 holds "+" and "++1"; the assertions show the ditto calls replace them with the
    // values of the row above, "uno" and "x".
    report::ui::RipetiCellaSg(&t, 1);
    EXPECT_EQ(testo(t, 1, 0), u"uno"_s);
    report::ui::RipetiCellaJvSgRC(&t, 1, 2, 1);
    EXPECT_EQ(testo(t, 1, 1), u"x"_s);

    auto* colorato = t.item(0, 0);
    colorato->setBackground(Qt::yellow);
    t.setCurrentCell(0, 0);
    report::ui::SpostaRigaSg(&t, true);
    // Comparing item pointers proves the whole item is moved rather than its text copied, so
    // formatting such as the background goes along, and the cursor follows the row.
    EXPECT_EQ(t.item(1, 0), colorato);  // the item itself moves, with its colour
    EXPECT_EQ(t.currentRow(), 1);
    report::ui::NumeraRigheSg(&t);
    // Numbering writes into column 0, and table row 2 receives "3".
    EXPECT_EQ(testo(t, 2, 0), u"3"_s);
    EXPECT_EQ(report::ui::UltimaRigaSg(&t, 1, 1), 2);
    // Clearing the data leaves the headings untouched, which is what the check on heading "B"
    // confirms.
    report::ui::PulisciDatiSg(&t, 1);
    EXPECT_EQ(report::ui::UltimaRigaSg(&t, 1, -1), 0);
    EXPECT_EQ(t.horizontalHeaderItem(1)->text(), u"B"_s);
}

TEST_F(GrigliaQt, ClipboardPasteAndColumnCopy)
{
    QTableWidget t;
    riempiGriglia(t, {{u"1"_s, u"gia"_s}});
    QApplication::clipboard()->setText(u"p\tq\r\nr\ts\r\n"_s);
    // Each clipboard line holds two tab-separated fields, so the field count is 2.
    EXPECT_EQ(report::ui::NumeroCampiAppunti(), 2);
    report::ui::IncollaAppuntiSg(&t, true, -1, -1);
    // The block lands below the existing "gia": p and q fill columns 1 and 2 of table row 1, and r
    // and s fill row 2.
    EXPECT_EQ(testo(t, 0, 1), u"gia"_s);
    EXPECT_EQ(testo(t, 1, 1), u"p"_s);
    EXPECT_EQ(testo(t, 2, 2), u"s"_s);
    EXPECT_EQ(t.rowCount(), 2 + 2 + 100 - 1);  // pasted from grid row 2; the header is row 0

    t.setCurrentCell(0, 1);
    // Copying the current column emits every cell followed by CRLF; the empty rows added by the
    // paste do not appear in the text.
    report::ui::CopiaColonnaSg(&t);
    EXPECT_EQ(QApplication::clipboard()->text(), u"gia\r\np\r\nr\r\n"_s);

    QApplication::clipboard()->setText(u"k1\tz\nk2"_s);
    t.setCurrentCell(4, 0);
    // Only the first field of each line is taken, so "z" is dropped, and a bare LF also separates
    // lines, writing downward from table cell (4, 0).
    report::ui::IncollaColonnaSg(&t);
    EXPECT_EQ(testo(t, 4, 0), u"k1"_s);
    EXPECT_EQ(testo(t, 5, 0), u"k2"_s);
}

TEST_F(GrigliaQt, SearchBoxTurnsLightRedWhenNothingIsFound)
{
    QTableWidget t;
    riempiGriglia(t, {{u"Rossi"_s, u"Roma"_s}, {u"Bianchi"_s, u"Milano"_s}});
    QLineEdit casella;
    casella.setText(u" milano "_s);
    int trovata = -1;
    // The search text " milano " still matches "Milano", so the query is trimmed and compared
    // regardless of case; the hit is table row 1, stored in RigaTrovata as grid row 2.
    EXPECT_TRUE(report::ui::CercaInSg(1, 0, 1, &casella, &t, trovata, 0));
    EXPECT_EQ(t.currentRow(), 1);
    EXPECT_EQ(t.currentColumn(), 1);
    EXPECT_EQ(report::statoGriglie().RigaTrovata, 2);
    EXPECT_EQ(casella.palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));

    casella.setText(u"Napoli"_s);
    // On a miss the box's base colour turns to (0xFF, 0x80, 0x80) and RigaTrovata falls back to
    // -1, while a hit restores the application's own base colour.
    EXPECT_FALSE(report::ui::CercaInSg(1, 0, 1, &casella, &t, trovata, 0));
    EXPECT_EQ(casella.palette().color(QPalette::Base), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(report::statoGriglie().RigaTrovata, -1);

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(u"ross"_s);
    EXPECT_TRUE(report::ui::CercaInJvSg(1, 0, 1, &combo, &t, trovata, 0));
    EXPECT_EQ(t.currentRow(), 0);
    // Adding the same edit text twice yields one entry, and blank text ("  ") adds nothing.
    report::ui::AggiungiVoceCombo(&combo);
    report::ui::AggiungiVoceCombo(&combo);
    EXPECT_EQ(combo.count(), 1);
    combo.setEditText(u"  "_s);
    report::ui::AggiungiVoceCombo(&combo);
    EXPECT_EQ(combo.count(), 1);
}

TEST_F(GrigliaQt, LookFollowsTheSettings)
{
    base::impostazioni().AltezzaRigheTab = 22;
    base::impostazioni().CarattereTabelle = 3;
    QTableWidget t;
    riempiGriglia(t, {{u"a"_s}});
    report::ui::ImpostaGrigliaSg(&t);
    // Row height 22 is taken as given, and font index 3 gives an 11-point table font.
    EXPECT_EQ(t.verticalHeader()->defaultSectionSize(), 22);
    EXPECT_EQ(t.font().pointSize(), 11);
    // The cells are drawn by the grid's own painter only where a window asks for it.
    EXPECT_FALSE(qobject_cast<report::ui::DelegatoGriglia*>(t.itemDelegate()));

    base::impostazioni().CarattereTabelle = 0;
    base::impostazioni().AltezzaRigheTab = 60;  // not valid: left alone
    // Index 0 keeps the 11-point font already set, and height 60 is rejected, so the previous 22
    // stays.
    report::ui::ImpostaGrigliaSg(&t);
    EXPECT_EQ(t.font().pointSize(), 11);
    EXPECT_EQ(t.verticalHeader()->defaultSectionSize(), 22);
    report::ui::ImpostaGrigliaJvSg(&t);
    // The Jv variant sets the font to CarattereBaseGriglie whatever CarattereTabelle holds.
    EXPECT_EQ(t.font().pointSize(), report::CarattereBaseGriglie);
}

// The fixed cells of a grid are on the system's button face; the headings' colour and bold of the
// settings belong to the grids that draw their own cells, whichever comes first.
TEST_F(GrigliaQt, Issue98_OnlyAGridThatDrawsItsCellsTakesTheHeadingsColour)
{
    base::impostazioni().ColoreIntestTabelle = 0x0000FF;  // red in 0x00BBGGRR
    base::impostazioni().IntestNerettoOk = true;
    // Shows the table, grabs its header and samples a pixel 3 px inside section 1 near the top,
    // together with whether the header's style sheet asks for bold.
    const auto intestazione = [](QTableWidget& t) {
        t.resize(300, 200);
        t.show();
        QApplication::processEvents();
        QHeaderView* h = t.horizontalHeader();
        const QImage immagine = h->grab().toImage();
        return std::pair{immagine.pixelColor(h->sectionViewportPosition(1) + 3, 3),
                         h->styleSheet().contains(u"bold"_s)};
    };
    const QColor faccia = QApplication::palette().color(QPalette::Button);
    struct Caso {
        const char* nome;
        int delegato;  // 0 none, 1 before the look, 2 after it
        QColor colore;
        bool neretto;
    };
    for (const Caso& c : {Caso{"plain", 0, faccia, false}, Caso{"drawn first", 1, Qt::red, true},
                          Caso{"drawn after", 2, Qt::red, true}}) {
        SCOPED_TRACE(c.nome);
        QTableWidget t;
        riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}});
        // No setItemDelegate call follows, yet the assertion below holds, so constructing the
        // delegate on the table installs it; the table, as parent, owns it.
        if (c.delegato == 1)
            new report::ui::DelegatoGriglia(&t);
        // Cases 1 and 2 put the delegate before and after the look is applied; both must end with
        // the red, bold headings, while case 0 keeps the button face.
        report::ui::ImpostaGrigliaSg(&t);
        if (c.delegato == 2)
            new report::ui::DelegatoGriglia(&t);
        EXPECT_EQ(qobject_cast<report::ui::DelegatoGriglia*>(t.itemDelegate()) != nullptr,
                  c.delegato != 0);
        const auto [colore, neretto] = intestazione(t);
        EXPECT_EQ(colore, c.colore) << colore.name().toStdString();
        EXPECT_EQ(neretto, c.neretto);
    }
}

// A heading is written from the cell's left margin, and the heading of a selected column keeps
// its weight: no bold but the settings' own.
TEST_F(GrigliaQt, Issue98_HeadingsStartAtTheLeftMarginInTheirOwnWeight)
{
    struct Caso {
        const char* nome;
        int margine;
        bool disegnata;
    };
    for (const Caso& c : {Caso{"plain", 0, false}, Caso{"plain, margin 6", 6, false},
                          Caso{"drawn, margin 3", 3, true}}) {
        SCOPED_TRACE(c.nome);
        // The margin is written before ImpostaGrigliaSg, and the "plain, margin 6" case shows a
        // grid without the delegate also honours it.
        base::impostazioni().MargineSxTab = c.margine;
        base::impostazioni().IntestNerettoOk = false;
        QTableWidget t;
        riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s, u"e"_s, u"f"_s}});
        t.setHorizontalHeaderLabels({u"H"_s, u"H"_s, u"H"_s});
        if (c.disegnata)
            new report::ui::DelegatoGriglia(&t);
        report::ui::ImpostaGrigliaSg(&t);
        for (int col = 0; col < 3; ++col)
            t.setColumnWidth(col, 150);
        t.resize(600, 200);
        t.show();
        QHeaderView* h = t.horizontalHeader();
        const auto sezione = [&] {
            QApplication::processEvents();
            return h->grab(QRect(h->sectionViewportPosition(1), 0, h->sectionSize(1), h->height()))
                .toImage();
        };
        // Columns and count of the pixels darker than the heading's background.
        const auto inchiostro = [](const QImage& img) {
            // The 2-pixel border on the top, bottom and right is skipped so the section lines are
            // not counted as ink; primo is the leftmost column holding any pixel with lightness
            // below 110.
            int primo = -1;
            int scuri = 0;
            for (int x = 0; x < img.width() - 2; ++x)
                for (int y = 2; y < img.height() - 2; ++y)
                    if (img.pixelColor(x, y).lightness() < 110) {
                        ++scuri;
                        if (primo < 0 || x < primo)
                            primo = x;
                    }
            return std::pair{primo, scuri};
        };
        const auto [primo, scuri] = inchiostro(sezione());
        EXPECT_GE(primo, c.margine + 2);
        // The first ink must fall 2 to 5 pixels past the margin, so with margin 3 columns 5
        // through 8 pass.
        EXPECT_LE(primo, c.margine + 2 + 3);
        t.setCurrentCell(0, 1);
        t.selectColumn(1);
        ASSERT_TRUE(t.selectionModel()->isColumnSelected(1));
        // Selecting column 1 must leave the count of dark pixels unchanged, which would not hold
        // if the selected heading were drawn bold.
        EXPECT_EQ(inchiostro(sezione()).second, scuri);
    }
}

// On a grid that gives its cells' look, a heading stands where the grid asks: from the left
// margin, centred, or at the right margin; and in the colour the grid gives it.
TEST_F(GrigliaQt, Issue98_HeadingsArePlacedAsTheGridAsks)
{
    base::impostazioni().MargineSxTab = 3;
    base::impostazioni().MargineDxTab = 4;
    base::impostazioni().IntestNerettoOk = false;
    struct Caso {
        const char* nome;
        bool centro;
        bool destro;
    };
    for (const Caso& c :
         {Caso{"left", false, false}, Caso{"centred", true, false}, Caso{"right", false, true}}) {
        SCOPED_TRACE(c.nome);
        QTableWidget t;
        riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}});
        t.setHorizontalHeaderLabels({u"HHH"_s, u"HHH"_s, u"HHH"_s});
        auto* delegato = new report::ui::DelegatoGriglia(&t);
        // Only column 1 takes the requested alignment and red text, so every other heading stays
        // dark and the red ink search sees column 1 alone.
        delegato->stile = [c](int col, int) {
            report::ui::StileCella s;
            s.centro = c.centro && col == 1;
            s.destro = c.destro && col == 1;
            s.testo = col == 1 ? 0x0000FF : 0;  // red in 0x00BBGGRR
            return s;
        };
        report::ui::ImpostaGrigliaSg(&t);
        for (int col = 0; col < 3; ++col)
            t.setColumnWidth(col, 160);
        t.resize(600, 200);
        t.show();
        QApplication::processEvents();
        QHeaderView* h = t.horizontalHeader();
        const int larghezza = h->sectionSize(1);
        const QImage img =
            h->grab(QRect(h->sectionViewportPosition(1), 0, larghezza, h->height())).toImage();
        // The first and last columns of the heading's red ink.
        int primo = -1;
        int ultimo = -1;
        for (int x = 0; x < img.width() - 1; ++x)
            for (int y = 1; y < img.height() - 1; ++y) {
                const QColor p = img.pixelColor(x, y);
                // A pixel counts as red ink when red is above 120 and green and blue are below
                // 110, which lets antialiased edges in.
                if (p.red() > 120 && p.green() < 110 && p.blue() < 110) {
                    if (primo < 0)
                        primo = x;
                    ultimo = x;
                }
            }
        ASSERT_GE(primo, 0);
        const int testo = QFontMetrics(t.font()).horizontalAdvance(u"HHH"_s);
        // The cell ends before the section's right line.
        const int atteso = c.destro   ? larghezza - 1 - testo - 4 - 3
                           : c.centro ? (larghezza - 1 - testo) / 2
                                      : 3 + 2;
        EXPECT_NEAR(primo, atteso, 2);
        // The last red column is allowed one pixel more slack than the first, for the antialiased
        // right edge of the final glyph.
        EXPECT_NEAR(ultimo, atteso + testo - 1, 3);
    }
}

TEST_F(GrigliaQt, CellsAreDrawnWithTheGridColours)
{
    base::impostazioni().EvidenziaRigaOk = true;
    QTableWidget t;
    riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s, u"e"_s, u"f"_s}});
    auto* delegato = new report::ui::DelegatoGriglia(&t);
    delegato->stile = [](int col, int) {
        report::ui::StileCella s;
        // 0x0000FF comes out as QColor(0xFF, 0, 0), showing that colours are stored as 0x00BBGGRR.
        s.sfondo = col == 2 ? 0x0000FF : 0xFFFFFF;  // red in 0x00BBGGRR
        s.destro = col == 2;
        return s;
    };
    t.setItemDelegate(delegato);
    t.resize(300, 200);
    t.setCurrentCell(0, 1);
    t.show();
    QApplication::processEvents();
    // Each cell is sampled 2 px in from its bottom-left corner, where the letter is unlikely to
    // reach, so the pixel shows the background alone.
    const QImage immagine = t.viewport()->grab().toImage();
    auto colore = [&](int r, int c) {
        const QRect cella = t.visualRect(t.model()->index(r, c));
        return immagine.pixelColor(cella.left() + 2, cella.bottom() - 2);
    };
    // The current cell is (0, 1), but with EvidenziaRigaOk the whole of row 0, column 0 included,
    // takes the highlighted-row colour.
    EXPECT_EQ(colore(0, 0), shell::ui::coloreQt(report::ColoreRigaEvidenziata));
    EXPECT_EQ(colore(1, 2), QColor(0xFF, 0, 0));
    EXPECT_EQ(colore(1, 0), QColor(Qt::white));

    QImage cella(60, 20, QImage::Format_RGB32);
    cella.fill(Qt::black);
    QPainter p(&cella);
    // Painting straight onto a black image shows that cell (0, 0) drawn this way fills with the
    // settings' heading colour.
    report::ui::DisegnaCellaSg(&p, &t, 0, 0, false, false, QRect(0, 0, 60, 20), 0xFFFFFF, 0, -1,
                               false);
    p.end();
    EXPECT_EQ(cella.pixelColor(1, 1),
              shell::ui::coloreQt(base::impostazioni().ColoreIntestTabelle));
}

namespace {

/// What a widget was asked to paint again.
class Ridisegni : public QObject {
public:
    // The filter is installed on the widget at construction, so only paints requested afterwards
    // are recorded.
    explicit Ridisegni(QWidget* w) { w->installEventFilter(this); }
    QRegion dipinto;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Every paint region is merged into one union, so a test can ask afterwards whether a
        // given rectangle was repainted.
        if (e->type() == QEvent::Paint)
            dipinto += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the paint event through, so the widget still draws normally.
        return false;
    }
};

}  // namespace

// The current row is highlighted whole: when the cursor moves to another row, every cell of
// the row left and of the row reached is drawn again, not only the two cells Qt repaints.
TEST_F(GrigliaQt, Issue100_TheHighlightedRowIsDrawnAgainWholeWhenTheCursorMoves)
{
    base::impostazioni().EvidenziaRigaOk = true;
    QTableWidget t;
    riempiGriglia(t,
                  {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s, u"e"_s, u"f"_s}, {u"g"_s, u"h"_s, u"i"_s}});
    new report::ui::DelegatoGriglia(&t);
    t.resize(300, 200);
    t.show();
    // Waiting for exposure and flushing events before the recorder exists keeps the first full
    // paint out of the recorded region.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    t.setFocus();
    t.setCurrentCell(0, 0);
    QApplication::processEvents();
    Ridisegni ridisegni(t.viewport());
    QTest::keyClick(&t, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_EQ(t.currentRow(), 1);
    for (const int r : {0, 1})
        for (const int c : {0, 1, 2})
            EXPECT_TRUE(ridisegni.dipinto.contains(t.visualRect(t.model()->index(r, c))))
                << r << "," << c;

    // A move within the row draws only what Qt draws.
    ridisegni.dipinto = QRegion();
    QTest::keyClick(&t, Qt::Key_Right);
    QApplication::processEvents();
    // A move from (1, 0) to (1, 1) stays on row 1, so row 2 must not be repainted.
    EXPECT_FALSE(ridisegni.dipinto.contains(t.visualRect(t.model()->index(2, 2))));
}

TEST_F(GrigliaQt, SortByColumnUnderTheWaitWindow)
{
    shell::ui::statoAttesa() = {};
    QTableWidget t;
    riempiGriglia(t, {{u"b"_s, u"1"_s}, {u"c"_s, u"2"_s}, {u"a"_s, u"3"_s}});
    // After sorting on column 0, "a" heads the list with its "3" beside it, so whole rows move
    // together.
    report::ui::OrdinaColonnaSg(&t, 0, 1, 3, 2, 2, 2);
    EXPECT_EQ(testo(t, 0, 0), u"a"_s);
    EXPECT_EQ(testo(t, 0, 1), u"3"_s);
    EXPECT_TRUE(bool(shell::ui::statoAttesa().finestra));
    // The wait window is created but never shown during this short sort; the state is cleared
    // before and after so no window leaks into other tests.
    EXPECT_FALSE(shell::ui::statoAttesa().mostrata);
    shell::ui::statoAttesa() = {};
}

TEST_F(GrigliaQt, PositioningScrollsTheRowIntoPlace)
{
    QTableWidget t;
    std::vector<QStringList> righe;
    for (int i = 0; i < 200; ++i)
        righe.push_back({QString::number(i)});
    riempiGriglia(t, righe);
    t.verticalHeader()->setDefaultSectionSize(20);
    // The viewport is sized to exactly 20 rows of 20 pixels, plus the header and the frame.
    t.resize(200, 20 * 20 + t.horizontalHeader()->height() + 2 * t.frameWidth());
    t.show();
    QApplication::processEvents();
    report::ui::PosizionaJvSg(&t, 100, 0, 50);
    QApplication::processEvents();
    // Grid row 100 is table row 99, since the header takes grid row 0.
    EXPECT_EQ(t.currentRow(), 99);
    const int alto = t.rowAt(0);
    EXPECT_GT(alto, 80);
    // The top visible row must be between 81 and 98, so row 99 is scrolled into view without being
    // placed at the top.
    EXPECT_LT(alto, 99);
}

}  // namespace

TEST_F(GrigliaQt, CornerCellShowsItsText)
{
    QTableWidget t;
    riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}});
    report::ui::impostaParteFissa(&t, 1, 1);
    // The vertical header item gives the header a real width, which the ASSERT below needs before
    // the corner can be grabbed.
    t.setVerticalHeaderItem(0, new QTableWidgetItem(u"Gennaio"_s));
    t.resize(400, 200);
    t.show();
    QApplication::processEvents();
    const int largo = t.verticalHeader()->width();
    const int alto = t.horizontalHeader()->height();
    ASSERT_GT(largo, 10);
    auto angolo = [&] {
        QApplication::processEvents();
        return t.grab(QRect(t.frameWidth(), t.frameWidth(), largo, alto)).toImage();
    };
    // The corner is grabbed before and after writing "Mese"; more than 20 changed pixels means
    // text was drawn, and clearing it must bring back the very same image.
    const QImage vuoto = angolo();
    GrigliaWidget g(&t);
    g.setCell(0, 0, u"Mese"_s);
    const QImage scritto = angolo();
    int diversi = 0;
    for (int y = 0; y < vuoto.height(); ++y)
        for (int x = 0; x < vuoto.width(); ++x)
            diversi += vuoto.pixel(x, y) != scritto.pixel(x, y);
    EXPECT_GT(diversi, 20) << "the corner heading is not drawn";
    g.setCell(0, 0, QString());
    EXPECT_EQ(angolo(), vuoto);
}

// On a grid that draws its own cells, the corner is a heading like the others: centred when the
// grid asks, in the heading's colours.
TEST_F(GrigliaQt, Issue98_TheCornerHeadingIsPlacedAsTheGridAsks)
{
    base::impostazioni().MargineSxTab = 3;
    base::impostazioni().IntestNerettoOk = false;
    for (const bool centro : {false, true}) {
        SCOPED_TRACE(centro);
        QTableWidget t;
        riempiGriglia(t, {{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s, u"e"_s, u"f"_s}});
        report::ui::impostaParteFissa(&t, 1, 1);
        auto* delegato = new report::ui::DelegatoGriglia(&t);
        // The style depends only on the row, so the corner takes row 0's red text and, when asked,
        // its centring.
        delegato->stile = [centro](int, int row) {
            report::ui::StileCella s;
            s.centro = centro && row == 0;
            s.testo = row == 0 ? 0x0000FF : 0;  // red in 0x00BBGGRR
            return s;
        };
        report::ui::ImpostaGrigliaSg(&t);
        // A fixed 120-pixel vertical header gives the corner a known width for the expected
        // position.
        t.verticalHeader()->setFixedWidth(120);
        t.resize(500, 200);
        t.show();
        // A temporary GrigliaWidget is enough, since setCell writes straight into the table.
        GrigliaWidget(&t).setCell(0, 0, u"NNN"_s);
        QApplication::processEvents();
        const int largo = t.verticalHeader()->width();
        const int alto = t.horizontalHeader()->height();
        const QImage img = t.grab(QRect(t.frameWidth(), t.frameWidth(), largo, alto)).toImage();
        int primo = -1;
        for (int x = 0; x < img.width() - 1 && primo < 0; ++x)
            for (int y = 1; y < img.height() - 1; ++y) {
                const QColor p = img.pixelColor(x, y);
                if (p.red() > 120 && p.green() < 110 && p.blue() < 110) {
                    primo = x;
                    break;
                }
            }
        ASSERT_GE(primo, 0) << "the corner's heading is not in the heading's colour";
        const int testo = QFontMetrics(t.font()).horizontalAdvance(u"NNN"_s);
        // The expected position is 5 when left-aligned; centred, a 30-pixel text gives (120 - 1 -
        // 30) / 2 = 44.
        EXPECT_NEAR(primo, centro ? (largo - 1 - testo) / 2 : 3 + 2, 2);
    }
}
