/*
 * Tests for the text print preview that report::ui::MostraPaginaAnteprima opens on a file. Each
 * test writes a file of numbered lines into a temporary folder, then calls MostraPaginaAnteprima.
 * A CopioneModale step drives the modal window named "FormAnteprimaSt3" and copies what it sees
 * into locals captured by reference, which are checked once the call returns. The fixture points
 * the system data folder at the temporary folder and resets platform state before and after each
 * test. A RecordingPresenter is installed for the fixture's whole life.
 */
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ui/colori.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_anteprima_st3.h"
#include "report/ui/vista_pagine.h"
#include "shell/posizione_finestre.h"
#include "support/control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::ui::TFormAnteprimaSt3;
using report::ui::VistaPagine;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Members are built in declaration order, so m_guard can take the address of m_presenter; they are
// destroyed in reverse, so the guard goes before the presenter it points at.
class PaginaAnteprima : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp stops the test before anything is written into an unusable
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // Resetting first keeps state left by an earlier test out of this one.
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    // Resets state again and clears the output file name on the shared preview printer, so a PDF
    // name left on it does not reach the next test.
    void TearDown() override
    {
        platform::resetAllState();
        report::ui::stampanteAnteprima().setOutputFileName(QString());
    }

    // Writes lines " riga numero 1" to " riga numero <righe>" and returns the full path; righe 0
    // gives an empty file. EXPECT is used because gtest's ASSERT macros only work in functions
    // returning void.
    QString scriviTesto(const QString& nome, int righe)
    {
        QStringList testo;
        for (int i = 1; i <= righe; ++i)
            testo.append(u" riga numero "_s + QString::number(i));
        const QString percorso = m_dir.filePath(nome);
        EXPECT_TRUE(platform::writeTextLines(percorso, testo).ok);
        return percorso;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    base::ScopedPresenter m_guard{&m_presenter};
};

// Four hundred lines are enough to span at least two pages, as the later EXPECT_GE requires.
TEST_F(PaginaAnteprima, ShowsThePagesAndPrintsThemToPdf)
{
    const QString file = scriviTesto(u"lungo.txt"_s, 400);
    const QString pdf = m_dir.filePath(u"pagine.pdf"_s);
    QString titolo;
    QString conteggio;
    int pagine = 0;
    bool impostaNascosto = false;
    bool zoomVisibile = false;
    bool colonneVisibili = false;
    int minimo = 0;
    int massimo = 0;
    // The step runs while the modal window is open; everything after MostraPaginaAnteprima reads
    // what it recorded.
    CopioneModale copione(
        {{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
              auto* f = static_cast<TFormAnteprimaSt3*>(w);
              titolo = f->windowTitle();
              pagine = f->pagine();
              conteggio = control<QLabel>(f, "LabelPagine")->text();
              impostaNascosto = control<QPushButton>(f, "BitBtnImposta")->isHidden();
              // The window opens in the "Larghezza" (page width) mode on the second tab.
              EXPECT_EQ(f->cbScaleMode->currentText(), u"Larghezza"_s);
              EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentIndex(), 1);

              // Changing the combo box from code does not emit activated, which Qt sends only for
              // user choices, so the test emits it itself to run the form's handler.
              f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::Zoom);
              emit f->cbScaleMode->activated(TFormAnteprimaSt3::Zoom);
              // Zoom mode shows the zoom box and keeps the column label hidden.
              zoomVisibile =
                  !f->udZoom->isHidden() && control<QLabel>(f, "LabelColonne")->isHidden();
              f->udZoom->setValue(150);
              const auto* vista = control<VistaPagine>(f, "JvPreviewDoc1");
              EXPECT_EQ(vista->zoom(), 150);
              // At 150 the view's scale, taken from printer resolution to screen dots, must be 150
              // / 100 = 1.5 within 0.01.
              EXPECT_NEAR(vista->scala() * report::ui::stampanteAnteprima().resolution() /
                              vista->logicalDpiX(),
                          1.5, 0.01);
              // Small pages stand side by side; "Più pagine" starts from that grid.
              f->udZoom->setValue(10);
              EXPECT_GT(vista->colonneMostrate(), 1);

              f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
              emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
              colonneVisibili =
                  !f->udCols->isHidden() && !f->udRows->isHidden() && f->udZoom->isHidden();
              // piuColonne is true because the 10% zoom above had left more than one page column.
              EXPECT_TRUE(f->piuColonne());
              EXPECT_EQ(f->cbScaleMode->currentText(), u"Più pagine"_s);

              // Turning the margins option on must not change the page count.
              f->mnuMargins->setChecked(true);
              EXPECT_EQ(f->pagine(), pagine);

              // The hook stands in for running the print dialog: it records the offered page
              // range, sends output to a PDF file and returns true, as if the user had pressed
              // Print.
              f->eseguiDialogoStampa = [&](QPrintDialog& d) {
                  minimo = d.minPage();
                  massimo = d.maxPage();
                  d.printer()->setOutputFormat(QPrinter::PdfFormat);
                  d.printer()->setOutputFileName(pdf);
                  return true;
              };
              control<QPushButton>(f, "BitBtnStampa")->click();
              // Closing with "Esci" ends the modal window so MostraPaginaAnteprima returns.
              control<QPushButton>(f, "BitBtnEsci")->click();
          }}});
    report::ui::MostraPaginaAnteprima(file);
    // finito() confirms every scripted step ran, so the values below were actually set.
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(titolo, u"Anteprima di stampa - lungo.txt"_s);
    EXPECT_GE(pagine, 2);
    // The page label reads "Pag. " followed by the page count.
    EXPECT_EQ(conteggio, u"Pag. "_s + QString::number(pagine));
    EXPECT_TRUE(impostaNascosto);
    EXPECT_TRUE(zoomVisibile);
    EXPECT_TRUE(colonneVisibili);
    EXPECT_EQ(minimo, 1);
    EXPECT_EQ(massimo, pagine);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF", which shows that printing produced output.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// With zero lines there are zero pages, so the print dialog offers no page range and "Più pagine"
// has no grid to show.
TEST_F(PaginaAnteprima, AnEmptyFileHasNoPagesAndNoPageChoice)
{
    const QString file = scriviTesto(u"vuoto.txt"_s, 0);
    bool sceltaPagine = true;
    QString conteggio;
    bool colonneNascoste = false;
    CopioneModale copione({{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
                                auto* f = static_cast<TFormAnteprimaSt3*>(w);
                                conteggio = control<QLabel>(f, "LabelPagine")->text();
                                f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
                                emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
                                colonneNascoste = f->udCols->isHidden() &&
                                                  control<QLabel>(f, "LabelRighe")->isHidden();
                                f->eseguiDialogoStampa = [&](QPrintDialog& d) {
                                    sceltaPagine =
                                        d.testOption(QAbstractPrintDialog::PrintPageRange);
                                    // Returning false stands for cancelling the print dialog.
                                    return false;
                                };
                                control<QPushButton>(f, "BitBtnStampa")->click();
                                f->close();
                            }}});
    report::ui::MostraPaginaAnteprima(file);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(conteggio, u"Pag. 0"_s);
    EXPECT_FALSE(sceltaPagine);
    EXPECT_TRUE(colonneNascoste);
}

// The vertical scroll bar must start at its minimum, with room to scroll below.
TEST_F(PaginaAnteprima, Issue19_PageViewOpensAtTheTopOfTheFirstPage)
{
    const QString file = scriviTesto(u"lungo.txt"_s, 400);
    int valore = -1;
    int minimo = 0;
    int massimo = 0;
    CopioneModale copione({{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
                                auto* f = static_cast<TFormAnteprimaSt3*>(w);
                                // Pending events are processed first so the view's layout and
                                // scroll range are settled before the bar is read.
                                QCoreApplication::processEvents();
                                const QScrollBar* barra =
                                    control<VistaPagine>(f, "JvPreviewDoc1")->verticalScrollBar();
                                valore = barra->value();
                                minimo = barra->minimum();
                                massimo = barra->maximum();
                                f->close();
                            }}});
    report::ui::MostraPaginaAnteprima(file);
    EXPECT_TRUE(copione.finito());
    // Page width on a page several pages long: there is somewhere to scroll to.
    EXPECT_GT(massimo, minimo);
    EXPECT_EQ(valore, minimo);
}

// Margins are set before the form is built; building it raises each margin under 36 points (half
// an inch) to 36 and keeps the 50-point top margin.
TEST_F(PaginaAnteprima, MarginsAreAtLeastHalfAnInch)
{
    QPrinter& p = report::ui::stampanteAnteprima();
    p.setPageMargins(QMarginsF(10, 50, 10, 10), QPageLayout::Point);
    // The form is only constructed, never shown: the check is on what its constructor does to the
    // shared printer.
    TFormAnteprimaSt3 finestra;
    const QMarginsF m = p.pageLayout().margins(QPageLayout::Point);
    EXPECT_NEAR(m.left(), 36, 0.5);
    EXPECT_NEAR(m.top(), 50, 0.5);
    EXPECT_NEAR(m.right(), 36, 0.5);
    EXPECT_NEAR(m.bottom(), 36, 0.5);
}

// The page grid follows the "Colonne" and "Righe" boxes; a column count larger than the page count
// is cut down to the page count.
TEST_F(PaginaAnteprima, Issue84_ColumnsAndRowsSetThePageGridOfSeveralPages)
{
    const QString file = scriviTesto(u"lungo.txt"_s, 400);
    int pagine = 0;
    QRect prima, seconda, terza, quarta;
    bool caselleVisibili = false;
    int colonne = 0;
    int righe = 0;
    int colonneAccettate = 0;
    QRect unaRiga;
    CopioneModale copione({{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
                                auto* f = static_cast<TFormAnteprimaSt3*>(w);
                                auto* vista = control<VistaPagine>(f, "JvPreviewDoc1");
                                pagine = f->pagine();
                                f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::Zoom);
                                emit f->cbScaleMode->activated(TFormAnteprimaSt3::Zoom);
                                // Zooming to 10% first gives the view several page columns, so
                                // "Più pagine" starts from a grid and shows its boxes.
                                f->udZoom->setValue(10);
                                f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
                                emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
                                caselleVisibili = !f->udCols->isHidden() &&
                                                  !f->udRows->isHidden() &&
                                                  !control<QLabel>(f, "LabelColonne")->isHidden();
                                // Two columns and two rows, typed into the boxes; they stay as
                                // typed.
                                f->udCols->setValue(2);
                                f->udRows->setValue(2);
                                colonne = f->udCols->value();
                                righe = f->udRows->value();
                                // rettangoloPagina(i) gives where page i is drawn in the view;
                                // indices 0 to 3 are the first four pages.
                                prima = vista->rettangoloPagina(0);
                                seconda = vista->rettangoloPagina(1);
                                terza = vista->rettangoloPagina(2);
                                quarta = vista->rettangoloPagina(3);
                                // One row of the same two columns: the pages grow to the view's
                                // height.
                                f->udRows->setValue(1);
                                unaRiga = vista->rettangoloPagina(0);
                                // More columns than pages: the view takes one column a page.
                                f->udCols->setValue(pagine + 3);
                                colonneAccettate = f->udCols->value();
                                f->close();
                            }}});
    report::ui::MostraPaginaAnteprima(file);
    ASSERT_TRUE(copione.finito());
    // At least four pages are needed, because rectangles of pages 0 to 3 were read.
    ASSERT_GE(pagine, 4);
    EXPECT_TRUE(caselleVisibili);
    EXPECT_EQ(colonne, 2);
    EXPECT_EQ(righe, 2);
    // Pages 1 and 2 side by side, 3 and 4 under them, all of one size.
    EXPECT_EQ(prima.top(), seconda.top());
    EXPECT_GT(seconda.left(), prima.right());
    EXPECT_EQ(terza.left(), prima.left());
    EXPECT_GT(terza.top(), prima.bottom());
    EXPECT_EQ(quarta.topLeft(), QPoint(seconda.left(), terza.top()));
    EXPECT_EQ(quarta.size(), prima.size());
    // With a single row the pages are fitted to the view's height and so come out taller than in
    // the two-row grid.
    EXPECT_GT(unaRiga.height(), prima.height());
    EXPECT_EQ(colonneAccettate, pagine);
}

// Five lines fit on one page, so "Più pagine" keeps its boxes hidden and piuColonne stays false.
TEST_F(PaginaAnteprima, ASinglePageKeepsTheGridBoxesHidden)
{
    const QString file = scriviTesto(u"corto.txt"_s, 5);
    int pagine = 0;
    bool nascoste = false;
    CopioneModale copione({{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
                                auto* f = static_cast<TFormAnteprimaSt3*>(w);
                                pagine = f->pagine();
                                f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
                                emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
                                nascoste = f->udCols->isHidden() && f->udRows->isHidden() &&
                                           !f->piuColonne();
                                f->close();
                            }}});
    report::ui::MostraPaginaAnteprima(file);
    ASSERT_TRUE(copione.finito());
    EXPECT_EQ(pagine, 1);
    EXPECT_TRUE(nascoste);
}

}  // namespace

namespace {

// "Più pagine" takes the grid the view has: from one page column it shows one column and keeps
// "Colonne" and "Righe" hidden. The side panel has the panel colour under the gradient bar.
TEST_F(PaginaAnteprima, Issue88_ManyPagesFromOneColumnKeepTheBoxesHiddenOnAGradientPanel)
{
    const QString file = scriviTesto(u"lungo.txt"_s, 400);
    int pagine = 0;
    int colonne = 0;
    bool nascoste = false;
    QColor pannello;
    bool gradiente = false;
    CopioneModale copione({{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
                                auto* f = static_cast<TFormAnteprimaSt3*>(w);
                                // "Più pagine" is chosen straight from the opening page-width
                                // mode, which shows one page column.
                                pagine = f->pagine();
                                f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
                                emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
                                colonne =
                                    control<VistaPagine>(f, "JvPreviewDoc1")->colonneMostrate();
                                nascoste = f->udCols->isHidden() && f->udRows->isHidden() &&
                                           control<QLabel>(f, "LabelColonne")->isHidden();
                                auto* lato = control<QWidget>(f, "Panel1");
                                pannello = lato->palette().color(QPalette::Window);
                                // The gradient bar is looked up as a child of Panel1 and must be
                                // visible and exactly the panel's size.
                                const auto* barra = lato->findChild<base::ui::SfondoGradiente*>();
                                gradiente =
                                    barra && barra->isVisible() && barra->size() == lato->size();
                                f->close();
                            }}});
    report::ui::MostraPaginaAnteprima(file);
    ASSERT_TRUE(copione.finito());
    EXPECT_GE(pagine, 4);
    EXPECT_EQ(colonne, 1);
    EXPECT_TRUE(nascoste);
    // The panel's window colour must be the program's panel colour, converted by coloreQt.
    EXPECT_EQ(pannello, base::ui::coloreQt(shell::ColorePannelli));
    EXPECT_TRUE(gradiente);
}

}  // namespace
