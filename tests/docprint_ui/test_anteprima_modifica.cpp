// The printing dialog's preview as the program wires it: the caption with the page count,
// and a click on the page that opens the layout editor on the item under the pointer.

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/documenti_fixture.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/print_layout.h"
#include "docprint/ui/form_fatt_st.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/installa.h"
#include "docstore/archivio_doc.h"
#include "platform/save_file.h"
#include "report/ui/form_antp_st.h"
#include "report_ui/copione_modale.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace docprint;
using testreport::CopioneModale;

namespace {

// A layout item in Arial 10 at (x, y) mm with the given length. The tests place items at known
// points and then click on them.
RecParDoc2 voceAnteprima(double x, double y, double lung)
{
    RecParDoc2 v;
    v.Cart1 = u"Arial"_s;
    v.Size1 = 10;
    v.x1 = x;
    v.y1 = y;
    v.Lung1 = lung;
    return v;
}

class AnteprimaModificaTest : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        DocumentiTest::SetUp();
        // Every archive is reported as available, so the dialog can open on the document.
        cashbook::serviziCassa().ArchivioDisponibile = [](int) { return true; };
        docprint::ui::installa();
        // The layout has a left space of 4 and a top space of 6, which pixel() adds. Each slot
        // index shows as the editor row one higher: header slot 9 is row 10, detail slot 1 is row
        // 2, totals slot 4 is row 5 and drawing 0 is row 1.
        auto l = std::make_unique<LayoutPdp>();
        l->TitoloModulo = u"Fattura di prova"_s;
        l->LarghezzaFoglio = 210;
        l->AltezzaFoglio = 297;
        l->SpazioSinistro = 4;
        l->SpazioIniziale = 6;
        l->YInizioDettaglio = 100;
        l->YFineDettaglio = 200;
        l->PassoRighe = 6;
        l->ParTestata[9] = voceAnteprima(20, 30, 60);
        l->ParDettaglio[1] = voceAnteprima(20, 0, 100);
        // The total item at 150 with length 40 covers the click at 170.
        l->ParTotali[4] = voceAnteprima(150, 260, 40);
        // The last four numbers bound the drawing from 10 to 200 mm across and from 220 to 250 mm
        // down, so the click at (100, 250) lies on its bottom edge.
        l->Disegni[0] = {1, 0, 0, 1, 10, 200, 220, 250};
        ASSERT_TRUE(platform::writeWholeFile(base::cartelle().CartellaParametri + u"Fattura.Pdp"_s,
                                             ScriviLayout(*l)));
    }

    // The dialog on invoice n as the program opens it, with module 1 "Fattura".
    std::unique_ptr<ui::TFormFattSt> dialogo(int n)
    {
        ui::ContestoStampa c;
        c.tipo = 1;
        c.posizione = n;
        c.modo = 1;
        // The print services are set from the context before the year and the default module are
        // filled in.
        ui::ImpostaServiziStampa(c);
        c.anno = 2024;
        c.parametri.modelloDefault = u"Fattura"_s;
        c.parametri.numero[134] = 1;
        return std::make_unique<ui::TFormFattSt>(std::move(c));
    }

    // Pixel of the preview picture where the layout's point (mm) is drawn.
    static QPoint pixel(double x, double y)
    {
        // Adds the layout's 4 mm left and 6 mm top spaces, scales by ScalaX and ScalaY, rounds,
        // then adds MargineDisp. For example, x = 50 mm lands at round(54 × ScalaX) + MargineDisp.
        const StatoStampaLayout& s = statoStampaLayout();
        return {int(std::nearbyint((4 + x) * s.ScalaX)) + s.MargineDisp,
                int(std::nearbyint((6 + y) * s.ScalaY)) + s.MargineDisp};
    }
};

TEST_F(AnteprimaModificaTest, AClickOnThePreviewOpensTheEditorOnTheItemUnderIt)
{
    scriviFattura(1);
    struct Caso {
        const char* cosa;
        double x, y;
        int tipo, riga;
    };
    // The detail area starts at 100 with a 6 mm step, so y = 103 falls in the first detail row. x
    // = 60 lies within that column's span of 20 to 120, and x = 50 within the header item's span
    // of 20 to 80.
    for (const Caso& k : {Caso{"header field", 50, 30, 1, 10}, Caso{"detail column", 60, 103, 3, 2},
                          Caso{"total", 170, 260, 4, 5}, Caso{"drawing edge", 100, 250, 7, 1}}) {
        SCOPED_TRACE(k.cosa);
        std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
        QString titolo;
        // riga starts at -1 so that an editor showing no grid leaves it distinct from any real
        // row.
        int tipo = 0, riga = -1;
        // The script answers the preview and then the editor by object name. The preview gets a
        // release and a double click at the point. The editor records its current grid and row,
        // then is dismissed.
        CopioneModale copione(
            {{u"FormAntpSt"_s,
              [&](QWidget* w) {
                  titolo = w->windowTitle();
                  auto* immagine = w->findChild<QLabel*>(u"Image1"_s);
                  ASSERT_NE(immagine, nullptr);
                  QTest::mouseRelease(immagine, Qt::LeftButton, {}, pixel(k.x, k.y));
                  QTest::mouseDClick(immagine, Qt::LeftButton, {}, pixel(k.x, k.y));
              }},
             {u"FormModPdP"_s, [&](QWidget* w) {
                  auto* e = qobject_cast<ui::TFormModPdP*>(w);
                  ASSERT_NE(e, nullptr);
                  // The grids are numbered from 1 to NumGriglieEditor. The one that is the current
                  // page is the grid the editor opened on, and currentRow is 0-based, so 1 is
                  // added.
                  for (int t = 1; t <= NumGriglieEditor; ++t) {
                      if (e->pagine()->currentWidget() == e->griglia(t)) {
                          tipo = t;
                          riga = e->griglia(t)->currentRow() + 1;
                      }
                  }
                  e->reject();
              }}});
        f->findChild<QPushButton*>(u"BitBtn8_Ant"_s)->click();
        EXPECT_TRUE(copione.finito());
        EXPECT_TRUE(titolo.endsWith(u"Fattura 0001-0024"_s)) << titolo.toStdString();
        // The clicked point is read back in whole millimetres of the layout, the pixel converted
        // back through the same scale.
        EXPECT_EQ(report::ui::statoAntpSt().PuntoAnteprimaX, int(k.x));
        EXPECT_EQ(report::ui::statoAntpSt().PuntoAnteprimaY, int(k.y));
        EXPECT_EQ(tipo, k.tipo);
        EXPECT_EQ(riga, k.riga);
    }
}

// A drawing whose kind is not chosen yet (0) is a row of the drawings grid with its corners
// all the same: a click on its edge found nothing, so the editor opened on no row at all.
TEST_F(AnteprimaModificaTest, Issue109_AClickOnTheEdgeOfADrawingOfNoKindOpensTheEditorOnItsRow)
{
    scriviFattura(1);
    const QString file = base::cartelle().CartellaParametri + u"Fattura.Pdp"_s;
    LayoutPdp l;
    ASSERT_NE(LeggiLayout(testsupport::readBytes(file), l).formato, FormatoLayout::Sconosciuto);
    // Kind 0, spanning 120 to 180 across and 60 to 90 down. Slot 1 shows as row 2 of the drawings
    // grid.
    l.Disegni[1] = {0, 0, 0, 1, 120, 180, 60, 90};
    ASSERT_TRUE(platform::writeWholeFile(file, ScriviLayout(l)));
    struct Caso {
        const char* cosa;
        double x, y;
        int tipo, riga;
    };
    // (150, 91) is 1 mm below the bottom edge at 90 and still counts as on it. The centre and the
    // sheet's corner, where drawings with zero bounds lie, must match nothing.
    for (const Caso& k : {Caso{"left edge", 120, 75, 7, 2}, Caso{"bottom edge", 150, 91, 7, 2},
                          Caso{"inside, off its edges", 150, 75, 0, -1},
                          Caso{"the sheet's corner, where unused drawings lie", 1, 1, 0, -1}}) {
        SCOPED_TRACE(k.cosa);
        std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
        int tipo = 0, riga = -1;
        bool aperto = false;
        CopioneModale copione(
            {{u"FormAntpSt"_s,
              [&](QWidget* w) {
                  auto* immagine = w->findChild<QLabel*>(u"Image1"_s);
                  ASSERT_NE(immagine, nullptr);
                  QTest::mouseRelease(immagine, Qt::LeftButton, {}, pixel(k.x, k.y));
                  QTest::mouseDClick(immagine, Qt::LeftButton, {}, pixel(k.x, k.y));
              }},
             {u"FormModPdP"_s, [&](QWidget* w) {
                  auto* e = qobject_cast<ui::TFormModPdP*>(w);
                  ASSERT_NE(e, nullptr);
                  aperto = true;
                  for (int t = 1; t <= NumGriglieEditor; ++t) {
                      if (e->pagine()->currentWidget() == e->griglia(t)) {
                          tipo = t;
                          riga = e->griglia(t)->currentRow() + 1;
                      }
                  }
                  e->reject();
              }}});
        f->findChild<QPushButton*>(u"BitBtn8_Ant"_s)->click();
        EXPECT_TRUE(copione.finito());
        // The editor opens in every case, including those that match nothing, where no grid
        // becomes the current page.
        EXPECT_TRUE(aperto);
        EXPECT_EQ(tipo, k.tipo);
        EXPECT_EQ(riga, k.riga);
    }
}

// Issue 70: the program keeps the parameters folder relative to the data folder (".Archivi");
// the editor looked for the layout beside the working directory, showed an empty one and
// saved it there.
TEST_F(AnteprimaModificaTest, Issue70_TheEditorOpensAndSavesTheLayoutOfAFolderKeptRelative)
{
    scriviFattura(1);
    base::Cartelle& c = base::cartelle();
    const QString param = c.CartellaParametri;
    // CartellaDati becomes the parent of the parameters folder and the parameters folder becomes
    // the relative ".Param/". The assertion checks that CartellaODati resolves it back to the same
    // absolute folder.
    c.CartellaDati = QFileInfo(param.chopped(1)).path() + u"/"_s;
    c.CartellaParametri = u".Param/"_s;
    ASSERT_EQ(base::CartellaODati(c.CartellaParametri), param);
    // The working directory is kept to check at the end that no .Param folder was created beside
    // it.
    const QDir lavoro = QDir::current();
    std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
    int inizio = -1;
    CopioneModale copione({{u"FormAntpSt"_s,
                            [](QWidget* w) {
                                auto* immagine = w->findChild<QLabel*>(u"Image1"_s);
                                QTest::mouseRelease(immagine, Qt::LeftButton, {}, pixel(50, 30));
                                QTest::mouseDClick(immagine, Qt::LeftButton, {}, pixel(50, 30));
                            }},
                           {u"FormModPdP"_s, [&inizio](QWidget* w) {
                                auto* y = w->findChild<QSpinBox*>(u"YInizioDettaglio"_s);
                                ASSERT_NE(y, nullptr);
                                // The editor must show the 100 saved in SetUp, which proves it
                                // read the layout from the resolved folder. It then saves 110
                                // through OK.
                                inizio = y->value();
                                y->setValue(110);
                                w->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
                            }}});
    f->findChild<QPushButton*>(u"BitBtn8_Ant"_s)->click();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(inizio, 100);
    LayoutPdp l;
    ASSERT_NE(LeggiLayout(testsupport::readBytes(param + u"Fattura.Pdp"_s), l).formato,
              FormatoLayout::Sconosciuto);
    EXPECT_EQ(l.YInizioDettaglio, 110);
    // The title surviving the save shows that the editor saved the layout it read, not an empty
    // one.
    EXPECT_EQ(l.TitoloModulo, u"Fattura di prova"_s);
    EXPECT_FALSE(lavoro.exists(u".Param"_s));
}

TEST_F(AnteprimaModificaTest, APreviewOfSeveralPagesSaysHowManyInItsCaption)
{
    scriviFattura(1);
    // Sixty rows over a detail area of sixteen.
    docstore::ImpostazioniArchivio imp;
    imp.attesaBloccoMs = 200;
    docstore::LetturaDocumento l = docstore::LeggiDocumento(m_a, 1, imp);
    ASSERT_TRUE(l.doc.esito.ok);
    docstore::FileRec_TestFatt2v testata = l.doc.testata;
    docstore::RigheDoc righe;
    // Sixty rows over a detail area from 100 to 200 with a 6 mm step, which holds 16 rows, fill
    // 3.75 pages, so the caption must say 4.
    for (int i = 1; i <= 60; ++i) {
        docstore::ARTC r;
        r.REC.DSCR = u"Riga "_s + QString::number(i);
        righe.push_back(r);
    }
    // The document is written back with its own header and key and only the rows replaced.
    ASSERT_TRUE(docstore::SalvaDocumento(m_a, 1, testata, l.doc.key, righe,
                                         docstore::ParteDoc::Tutto, true, imp)
                    .esito.ok);
    std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
    QString titolo;
    CopioneModale copione({{u"FormAntpSt"_s, [&](QWidget* w) {
                                titolo = w->windowTitle();
                                w->close();
                            }}});
    f->findChild<QPushButton*>(u"BitBtn8_Ant"_s)->click();
    ASSERT_TRUE(copione.finito());
    EXPECT_TRUE(titolo.endsWith(u"Anteprima di Stampa (Totale Pagine 4)"_s))
        << titolo.toStdString();
    // The picture saved from it is proposed under the document's name.
    EXPECT_EQ(report::ui::statoAntpSt().NomeImmagineProposto, u"Fattura 0001-0024"_s);
    // Closing the preview without a click leaves the flag that asks for a layout edit off.
    EXPECT_FALSE(report::ui::statoAntpSt().ModificaModuloOk);
}

TEST_F(AnteprimaModificaTest, TheLayoutsWarningsAreShownOnceForAPreview)
{
    scriviFattura(1);
    LayoutPdp l;
    const QString file = base::cartelle().CartellaParametri + u"Fattura.Pdp"_s;
    ASSERT_NE(LeggiLayout(testsupport::readBytes(file), l).formato, FormatoLayout::Sconosciuto);
    // An extra-data name is added to the layout. The test name treats it as a source of warnings,
    // and exactly one recorded text is allowed for the whole preview.
    l.NomiDatiAgg[0] = u"Codice GDO"_s;
    ASSERT_TRUE(platform::writeWholeFile(file, ScriviLayout(l)));
    std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
    CopioneModale copione({{u"FormAntpSt"_s, [](QWidget* w) { w->close(); }}});
    f->findChild<QPushButton*>(u"BitBtn8_Ant"_s)->click();
    ASSERT_TRUE(copione.finito());
    EXPECT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u" | "_s).toStdString();
}

}  // namespace

namespace {

// Issue 81: the editor's box for the maximum data size shows the printing dialog's
// "Visualizza la dimensione max dei dati", and after "Modifica" the dialog's box follows
// what the editor left, cancelled or confirmed; the next print takes it.
TEST_F(AnteprimaModificaTest, Issue81_TheMaxDataSizeBoxRoundTripsThroughTheEditor)
{
    scriviFattura(1);
    std::unique_ptr<ui::TFormFattSt> f = dialogo(1);
    auto* casella = f->findChild<QCheckBox*>(u"CheckBox7"_s);
    ASSERT_NE(casella, nullptr);
    EXPECT_FALSE(casella->isChecked());
    struct Giro {
        bool atteso;  ///< the editor's box when it opens
        bool conferma;
    };
    // Each round flips the editor's box. Round 1 opens it unchecked and cancels, yet the dialog's
    // box must end checked. Round 2 opens it checked, unchecks it and confirms. Round 3 repeats
    // round 1. The dialog's box and LeggiOpzioniStampa follow what the editor left, whether it was
    // confirmed or cancelled.
    for (const Giro g : {Giro{false, false}, Giro{true, true}, Giro{false, false}}) {
        SCOPED_TRACE(std::to_string(g.atteso) + (g.conferma ? " Conferma" : " Annulla"));
        // mostrato starts as the opposite of the expected value, so a round in which the editor
        // never opens fails the check.
        bool mostrato = !g.atteso;
        CopioneModale copione({{u"FormModPdP"_s, [&](QWidget* w) {
                                    auto* box =
                                        w->findChild<QCheckBox*>(u"CheckBoxDimensioneMax"_s);
                                    mostrato = box->isChecked();
                                    box->setChecked(!mostrato);
                                    if (g.conferma)
                                        w->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
                                    else
                                        QTest::keyClick(w, Qt::Key_Escape);
                                }}});
        // This button opens the layout editor directly, without going through the preview.
        f->findChild<QPushButton*>(u"BitBtn3"_s)->click();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(mostrato, g.atteso);
        EXPECT_EQ(casella->isChecked(), !g.atteso);
        EXPECT_EQ(f->LeggiOpzioniStampa().mostraDimensioneMax, !g.atteso);
    }
}

}  // namespace
