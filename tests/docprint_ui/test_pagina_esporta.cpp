// The pages "Dati Esporta" and "Datev" as the printing dialog shows them: the grids loaded from
// the type's file at the first showing, cells typed and saved, the additional-data grid's
// Enter and Tab.

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "docprint/esporta_documenti.h"
#include "docprint/ui/pagina_esporta.h"
#include "docstore/stato_documenti.h"
#include "platform/cp1252.h"
#include "platform/state_reset.h"
#include "support/control.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using docprint::ui::PaginaEsporta;
using testsupport::control;

namespace {

class PaginaEsportaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid temporary folder would send the export file somewhere else, so the test stops
        // here.
        ASSERT_TRUE(m_dir.isValid());
        // Global state is cleared before the folder and the names are set, so values from an
        // earlier test cannot reach this one.
        platform::resetAllState();
        base::setPresenter(&m_rec);
        // The trailing slash is needed because file() and the page join file names straight onto
        // this path.
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
        // Gives the 33 additional-data names the known texts "Dato 1" to "Dato 33", which the
        // Datev tests read back: typing 5 shows "Dato 5".
        std::array<QString, 33>& nomi = docstore::stato().ParametriDoc.NomiDatiAggDoc;
        for (int k = 0; k < 33; ++k)
            nomi[std::size_t(k)] = u"Dato "_s + QString::number(k + 1);
    }
    void TearDown() override
    {
        // The presenter is unhooked before the reset so that no later message reaches the
        // recorder, which is destroyed with the fixture.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    /// Both pages in a tab widget, as the dialog holds them; the first one showing.
    PaginaEsporta* mostra()
    {
        // The page is made without a parent; addTab reparents it and its Datev page to m_tabs,
        // which deletes both when the fixture goes.
        auto* p = new PaginaEsporta(1);
        m_tabs.addTab(p, u"Dati Esporta"_s);
        m_tabs.addTab(p->paginaDatev(), u"Datev"_s);
        m_tabs.show();
        // Key clicks go to the focus widget, and there is one only in an active window. The wait
        // flags the test if activation fails.
        QApplication::setActiveWindow(&m_tabs);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_tabs));
        return p;
    }

    /// Types into the current cell of the grid as a user does, then the key.
    static void digita(QTableWidget* t, const QString& testo, Qt::Key tasto = Qt::Key_Return)
    {
        t->setFocus();
        if (!testo.isEmpty()) {
            // The first character goes to the grid, which opens the cell editor and passes it the
            // key. The rest goes to that editor, which is now the focus widget.
            QTest::keyClicks(t, testo.left(1));
            QWidget* editor = QApplication::focusWidget();
            // If the first key opens no editor, the remaining characters are not typed. The
            // single-character cases "5", "7" and "x" never reach this branch.
            if (editor && editor != t && testo.size() > 1)
                QTest::keyClicks(editor, testo.mid(1));
        }
        // With empty text only the key is sent, to the grid itself, which is how a cell is left
        // blank.
        QTest::keyClick(QApplication::focusWidget(), tasto);
        // Lets the editor commit and the grid act on the key before the caller reads the cells.
        QCoreApplication::processEvents();
    }

    static QString cella(QTableWidget* t, int riga, int col)
    {
        // A cell that was never filled has no item, and it reads as an empty string.
        const QTableWidgetItem* i = t->item(riga, col);
        return i ? i->text() : QString();
    }

    QString file() const { return m_dir.path() + u"/ExpTmSy_FT.dat"_s; }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    QTabWidget m_tabs;
};

TEST_F(PaginaEsportaTest, TheFirstShowingLoadsTheFileAndSaveWritesWhatWasTyped)
{
    // The grids are loaded first so the saved file differs only in the company code and one VAT
    // row. The result of loading a file that does not exist yet is ignored.
    DatiGriglieExport g;
    (void)CaricaParametriExport(file(), ContestoParametriExportCorrente(1), g);
    g.CodiceDitta = u"00042"_s;
    // Grid row 1 shows as widget row 0. In the same way, the widget row 1 typed below is read back
    // as Iva[2].
    g.Iva[1] = QStringList{u"22"_s, u"A22"_s};
    ASSERT_TRUE(SalvaParametriExport(file(), g));

    PaginaEsporta* p = mostra();
    auto* iva = control<QTableWidget>(p, "JvSg_Iva");
    EXPECT_EQ(cella(iva, 0, 0), u"22"_s);
    EXPECT_EQ(control<QLineEdit>(p, "Edit_CodDitta")->text(), u"00042"_s);
    auto* cod = control<QTableWidget>(p, "JvSg_Cod");
    EXPECT_EQ(cella(cod, 0, 0), u"rv"_s);
    // Only some columns take typing: column 1 is fixed, while column 3, the export account, is
    // editable.
    EXPECT_FALSE(cod->item(0, 1)->flags() & Qt::ItemIsEditable) << "the fixed columns";
    EXPECT_TRUE(cod->item(0, 3)->flags() & Qt::ItemIsEditable);

    iva->setCurrentCell(1, 0);
    digita(iva, u"10"_s);
    iva->setCurrentCell(1, 1);
    digita(iva, u"B10"_s);
    cod->setCurrentCell(1, 3);
    digita(cod, u"400020"_s);
    // BitBtn8 saves the grids to file(), and the presenter's last message confirms it.
    control<QPushButton>(p, "BitBtn8")->click();
    EXPECT_EQ(m_rec.texts().last(), u"I parametri \"Export\" sono stati salvati"_s);

    DatiGriglieExport h;
    (void)CaricaParametriExport(file(), ContestoParametriExportCorrente(1), h);
    // Widget row 1 lands in index 2 of both Iva and Cod, the same one-row offset as on loading.
    EXPECT_EQ(h.Iva[2], (QStringList{u"10"_s, u"B10"_s}));
    EXPECT_EQ(h.Cod[2][3], u"400020"_s);
    // The typed account is the only value in the Traf account map, so its values read "400020|".
    EXPECT_EQ(p->ParametriExportDaGriglie().traf.MappaContiTraf.valori, u"400020|"_s);
}

TEST_F(PaginaEsportaTest, EnterOnTheAdditionalDataNamesTheDatumAndMovesDown)
{
    PaginaEsporta* p = mostra();
    // The Datev tab is made current so its grid is shown and can take keys.
    m_tabs.setCurrentIndex(1);
    auto* dt = control<QTableWidget>(p->paginaDatev(), "JvSg_DtExp");
    // Column 0 holds the fixed row label, column 1 the datum number, and column 2 the name looked
    // up from that number.
    EXPECT_EQ(cella(dt, 0, 0), u"Cod. Conto Cliente/Forn."_s);
    dt->setCurrentCell(0, 1);
    // Enter after "5" writes the fifth name into column 2 and moves one row down in column 1.
    digita(dt, u"5"_s);
    EXPECT_EQ(cella(dt, 0, 2), u"Dato 5"_s);
    EXPECT_EQ(dt->currentRow(), 1);
    EXPECT_EQ(dt->currentColumn(), 1);

    digita(dt, QString());  // an empty cell takes the one above
    EXPECT_EQ(cella(dt, 1, 1), u"5"_s);
    EXPECT_EQ(cella(dt, 1, 2), u"Dato 5"_s);
    EXPECT_EQ(dt->currentRow(), 2);

    // Only 33 names exist, so 34 clears both cells. Tab moves down just as Enter does.
    digita(dt, u"34"_s, Qt::Key_Tab);
    EXPECT_TRUE(cella(dt, 2, 1).isEmpty()) << "34 is no datum";
    EXPECT_TRUE(cella(dt, 2, 2).isEmpty());
    EXPECT_EQ(dt->currentRow(), 3);

    // On the last row Enter has no row to move to.
    dt->setCurrentCell(dt->rowCount() - 1, 1);
    digita(dt, u"7"_s);
    EXPECT_EQ(dt->currentRow(), dt->rowCount() - 1) << "the last row stays";

    // BitBtn13 saves the Datev page into the same file.
    control<QPushButton>(p->paginaDatev(), "BitBtn13")->click();
    // The saved text joins the datum numbers with '|'; rows 0 and 1 both hold 5.
    EXPECT_EQ(ParametriExportDaGriglie(p->dati()).DatiAggiuntiviExport, u"5|5||||"_s);
    DatiGriglieExport h;
    (void)CaricaParametriExport(file(), ContestoParametriExportCorrente(1), h);
    // DtExp[2] is widget row 1, with the same one-row offset as the export grids.
    EXPECT_EQ(h.DtExp[2][1], u"5"_s);
}

TEST_F(PaginaEsportaTest, ABadDatumNumberIsReported)
{
    PaginaEsporta* p = mostra();
    m_tabs.setCurrentIndex(1);
    auto* dt = control<QTableWidget>(p->paginaDatev(), "JvSg_DtExp");
    dt->setCurrentCell(0, 1);
    // A non-number is removed from the cell and reported through the presenter, naming the text
    // that was typed.
    digita(dt, u"x"_s);
    EXPECT_TRUE(cella(dt, 0, 1).isEmpty());
    ASSERT_FALSE(m_rec.texts().isEmpty());
    EXPECT_EQ(m_rec.texts().last(),
              u"Errore: Dati numerici errati -> Numero Dato Aggiuntivo [x]"_s);
}

}  // namespace

// Issue 92: the export grids were drawn by hand, the fixed cells grey: the program's grid look
// draws the fixed cells as headings and the rows on the customers' colour, every other one
// three units darker.
TEST_F(PaginaEsportaTest, Issue92_TheExportGridsTakeTheProgramsGridColours)
{
    base::Impostazioni& imp = base::impostazioni();
    // The settings keep a colour with red in the low byte, as the qt lambda below unpacks it.
    imp.ColoreClienti = 0xC0E0F0;
    imp.ColoreIntestTabelle = 0x808080;
    imp.EvidenziaRigaOk = false;
    mostra();
    auto* cod = control<QTableWidget>(m_tabs, "JvSg_Cod");
    // Clearing the selection and the current cell keeps selection colours out of the grabbed
    // image.
    cod->clearSelection();
    cod->setCurrentCell(-1, -1);
    // The viewport is grabbed once and sampled two pixels below each cell's top, inside the cell
    // and clear of its grid line.
    const QImage immagine = cod->viewport()->grab().toImage();
    const auto colore = [&](int riga, int colonna) {
        const QRect r = cod->visualRect(cod->model()->index(riga, colonna));
        return immagine.pixelColor(r.center().x(), r.top() + 2);
    };
    const auto qt = [](quint32 c) {
        // Unpacks a colour kept with red in the low byte, green next and blue third into a QColor.
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    };
    // Widget row 2 is grid row 3 (odd), row 3 grid row 4; column 3 is the export account.
    EXPECT_EQ(colore(2, 3), qt(base::LuminositaColore(imp.ColoreClienti, -3)));
    // The even grid row takes the plain customers' colour, and the odd one above it is three units
    // darker through LuminositaColore.
    EXPECT_EQ(colore(3, 3), qt(imp.ColoreClienti));
    // Columns 0 and 2 are fixed, so they are painted in the heading colour.
    EXPECT_EQ(colore(2, 0), qt(imp.ColoreIntestTabelle));
    EXPECT_EQ(colore(3, 2), qt(imp.ColoreIntestTabelle));
}
