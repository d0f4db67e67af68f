#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_anteprima_st3.h"
#include "support/control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::ui::TFormAnteprimaSt3;
using testreport::CopioneModale;
using testsupport::control;

namespace {

class PaginaAnteprima : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    }
    void TearDown() override
    {
        platform::resetAllState();
        report::ui::stampanteAnteprima().setOutputFileName(QString());
    }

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
    CopioneModale copione(
        {{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
              auto* f = static_cast<TFormAnteprimaSt3*>(w);
              titolo = f->windowTitle();
              pagine = f->pagine();
              conteggio = control<QLabel>(f, "LabelPagine")->text();
              impostaNascosto = control<QPushButton>(f, "BitBtnImposta")->isHidden();
              EXPECT_EQ(f->cbScaleMode->currentText(), u"Larghezza"_s);
              EXPECT_EQ(control<QTabWidget>(f, "PageControl1")->currentIndex(), 1);

              f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::Zoom);
              emit f->cbScaleMode->activated(TFormAnteprimaSt3::Zoom);
              zoomVisibile =
                  !f->udZoom->isHidden() && control<QLabel>(f, "LabelColonne")->isHidden();
              f->udZoom->setValue(150);
              EXPECT_NEAR(control<QPrintPreviewWidget>(f, "JvPreviewDoc1")->zoomFactor(), 1.5,
                          0.01);

              f->cbScaleMode->setCurrentIndex(TFormAnteprimaSt3::PiuPagine);
              emit f->cbScaleMode->activated(TFormAnteprimaSt3::PiuPagine);
              colonneVisibili =
                  !f->udCols->isHidden() && !f->udRows->isHidden() && f->udZoom->isHidden();
              EXPECT_TRUE(f->piuColonne());
              EXPECT_EQ(f->cbScaleMode->currentText(), u"Più pagine"_s);

              f->mnuMargins->setChecked(true);
              EXPECT_EQ(f->pagine(), pagine);

              f->eseguiDialogoStampa = [&](QPrintDialog& d) {
                  minimo = d.minPage();
                  massimo = d.maxPage();
                  d.printer()->setOutputFormat(QPrinter::PdfFormat);
                  d.printer()->setOutputFileName(pdf);
                  return true;
              };
              control<QPushButton>(f, "BitBtnStampa")->click();
              control<QPushButton>(f, "BitBtnEsci")->click();
          }}});
    report::ui::MostraPaginaAnteprima(file);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(titolo, u"Anteprima di stampa - lungo.txt"_s);
    EXPECT_GE(pagine, 2);
    EXPECT_EQ(conteggio, u"Pag. "_s + QString::number(pagine));
    EXPECT_TRUE(impostaNascosto);
    EXPECT_TRUE(zoomVisibile);
    EXPECT_TRUE(colonneVisibili);
    EXPECT_EQ(minimo, 1);
    EXPECT_EQ(massimo, pagine);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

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

TEST_F(PaginaAnteprima, Issue19_PageViewOpensAtTheTopOfTheFirstPage)
{
    const QString file = scriviTesto(u"lungo.txt"_s, 400);
    int valore = -1;
    int minimo = 0;
    int massimo = 0;
    CopioneModale copione(
        {{u"FormAnteprimaSt3"_s, [&](QWidget* w) {
              auto* f = static_cast<TFormAnteprimaSt3*>(w);
              QCoreApplication::processEvents();
              const auto* vista =
                  control<QPrintPreviewWidget>(f, "JvPreviewDoc1")->findChild<QGraphicsView*>();
              ASSERT_NE(vista, nullptr);
              const QScrollBar* barra = vista->verticalScrollBar();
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

TEST_F(PaginaAnteprima, MarginsAreAtLeastHalfAnInch)
{
    QPrinter& p = report::ui::stampanteAnteprima();
    p.setPageMargins(QMarginsF(10, 50, 10, 10), QPageLayout::Point);
    TFormAnteprimaSt3 finestra;
    const QMarginsF m = p.pageLayout().margins(QPageLayout::Point);
    EXPECT_NEAR(m.left(), 36, 0.5);
    EXPECT_NEAR(m.top(), 50, 0.5);
    EXPECT_NEAR(m.right(), 36, 0.5);
    EXPECT_NEAR(m.bottom(), 36, 0.5);
}

}  // namespace
