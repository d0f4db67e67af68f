// The layout editor's commands on the shipped invoice layout, opened as the program opens it:
// the range commands, the row commands and the clipboard, the import of another layout, the
// cell choosers, the PDF twin and the tabs, each seen in the file written on "Conferma".

#include "base/cartelle.h"
#include "base/domanda.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/comandi_editor_layout.h"
#include "docprint/documenti_fixture.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/installa.h"
#include "docstore/stato_documenti.h"
#include "platform/save_file.h"
#include "report/scelta_file.h"
#include "report_ui/copione_modale.h"
#include "shell/archivio_documenti.h"
#include "support/control.h"
#include "support/test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace docprint;
using docprint::ui::TFormModPdP;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Each test starts from a fresh copy of the shipped invoice layout and keeps it, parsed, in
// m_prima as the before image. The test then checks what the editor wrote on Conferma against that
// image. The program's file dialog is replaced: every request is logged in m_richieste and
// answered from m_risposte.
class ComandiModPdP : public docprinttest::DocumentiTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, so the folders and services it prepares exist
        // before the layout is copied into them.
        DocumentiTest::SetUp();
        // Every archive is reported available, whatever number is asked for.
        cashbook::serviziCassa().ArchivioDisponibile = [](int) { return true; };
        docprint::ui::installa();
        QDir().mkpath(base::cartelle().CartellaDati + u"Archivi"_s);
        // QFile::copy does not overwrite, so this fails if a file of that name is already in the
        // parameters folder. The ASSERT stops the test before the editor opens on a missing
        // layout.
        ASSERT_TRUE(QFile::copy(testsupport::sourceRoot() + u"/data/Fattura Def.Pdp"_s, file()));
        // The copy may keep the source's permissions; owner read and write let the editor save
        // over it on Conferma.
        QFile(file()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Read before any command runs. Every expected value below is derived from this image.
        ASSERT_TRUE(LoadLayoutFileSenzaAvvisi(file(), *m_prima));
        // Answers are taken from the front of m_risposte, one per request. Once the list is empty
        // the dialog returns an empty path, which the import test treats as a cancel.
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste.push_back(r);
            return m_risposte.isEmpty() ? QString() : m_risposte.takeFirst();
        };
        // Tests using "Incolla" start from an empty clipboard, so nothing left by an earlier run
        // can enable it.
        QApplication::clipboard()->clear();
    }

    // The working copy the editor opens and the one letto() reads back.
    QString file() const { return base::cartelle().CartellaParametri + u"Fattura Def.Pdp"_s; }

    /// The editor as the document-model list opens it, the file named in another case;
    /// azione runs once it is shown.
    void modifica(const std::function<void(TFormModPdP*)>& azione,
                  std::vector<CopioneModale::Passo> dopo = {})
    {
        // The first step waits for the editor window. Further steps match the dialogs its commands
        // open, in the order they appear.
        std::vector<CopioneModale::Passo> passi{
            {u"FormModPdP"_s, [azione](QWidget* w) {
                 // Out of the script's own timer, which a chooser's wait would hold.
                 QTimer::singleShot(0, w, [azione, w] { azione(qobject_cast<TFormModPdP*>(w)); });
             }}};
        passi.insert(passi.end(), dopo.begin(), dopo.end());
        CopioneModale copione(std::move(passi));
        // This returns only after the editor has closed, so every scripted step has had its turn
        // by then.
        shell::serviziDocumenti().EditLayoutFile(u"FATTURA DEF"_s, u"Pdp"_s);
        // finito() is false if a scripted window never appeared; eseguiti() names the steps that
        // did run.
        EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    }

    // The layout as the editor left it on disk. A failed read only records a failure and returns
    // an empty layout, so the comparisons that follow fail as well.
    LayoutPdp letto() const
    {
        LayoutPdp l;
        EXPECT_TRUE(LoadLayoutFileSenzaAvvisi(file(), l));
        return l;
    }

    // OK writes the layout file and closes the editor.
    static void conferma(TFormModPdP* w) { control<QPushButton>(w, "BitBtnOk")->click(); }

    // riga is 1-based, as the grid numbers its rows, while colonna is the widget's 0-based column.
    // For example, cella(w, 1, 9, 3) selects item row 8, column 3 of grid 1. The page is switched
    // first so that the commands enable for the grid on screen.
    static void cella(TFormModPdP* w, int tipo, int riga, int colonna)
    {
        w->pagine()->setCurrentWidget(w->paginaGriglia(tipo));
        w->griglia(tipo)->setCurrentCell(riga - 1, colonna);
    }

    std::unique_ptr<LayoutPdp> m_prima = std::make_unique<LayoutPdp>();
    // The file-dialog requests the editor made, in order.
    std::vector<report::RichiestaFile> m_richieste;
    // Paths handed back to the file dialog, one per request.
    QStringList m_risposte;
};

// Issue 81: the transform group did not exist. "Trasla" over the heading block moves every item
// and drawing wholly inside it by the amounts, and nothing else.
TEST_F(ComandiModPdP, Issue81_TraslaOverARangeMovesExactlyTheItemsInIt)
{
    modifica([](TFormModPdP* w) {
        // The range is X 0 to 120 and Y 0 to 60, with both axes on.
        control<QCheckBox>(w, "CheckAsseX")->setChecked(true);
        control<QLineEdit>(w, "EditDaX")->setText(u"0"_s);
        control<QLineEdit>(w, "EditAX")->setText(u"120"_s);
        control<QCheckBox>(w, "CheckAsseY")->setChecked(true);
        control<QLineEdit>(w, "EditDaY")->setText(u"0"_s);
        control<QLineEdit>(w, "EditAY")->setText(u"60"_s);
        EXPECT_EQ(control<QLabel>(w, "LabelImportoX")->text(), u"trasla la X di"_s);
        EXPECT_EQ(control<QLabel>(w, "LabelImportoY")->text(), u"trasla la Y di"_s);
        control<QLineEdit>(w, "EditImportoX")->setText(u"10"_s);
        // The decimal comma is read as 2.5, so each Y in the range goes down by 2.5.
        control<QLineEdit>(w, "EditImportoY")->setText(u"-2,5"_s);
        QPushButton* comando = control<QPushButton>(w, "ButtonTrasforma");
        EXPECT_EQ(comando->text(), u"Trasla"_s);
        ASSERT_TRUE(comando->isEnabled());
        comando->click();
        EXPECT_TRUE(
            control<QLabel>(w, "LabelEsitoTrasforma")->text().startsWith(u"Voci cambiate"_s));
        conferma(w);
    });
    const LayoutPdp dopo = letto();
    // Mirrors the range typed in the editor, so membership is decided by the same test the command
    // uses.
    IntervalloPosizioni r;
    r.asseX = r.asseY = true;
    r.aX = 120;
    r.aY = 60;
    int spostate = 0;
    int ferme = 0;
    // Drawings are skipped here and checked separately against Disegni below.
    for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
        if (tipo == GrigliaSchema)
            continue;
        const auto prima = TabellaGriglia(std::as_const(*m_prima), tipo);
        const auto ora = TabellaGriglia(dopo, tipo);
        for (std::size_t i = 0; i < prima.size(); ++i) {
            SCOPED_TRACE(std::to_string(tipo) + "/" + std::to_string(i + 1));
            RecParDoc2 atteso = prima[i];
            // Membership is judged on the before image. Only the positions in use move: position 1
            // if Lung1 > 0, position 2 if Lung2 > 0, the barcode if hCodBar > 0. For example, x1
            // 50 and y1 30 become 60 and 27.5.
            if (VoceNellIntervallo(*m_prima, tipo, atteso, r)) {
                ++spostate;
                if (atteso.Lung1 > 0) {
                    atteso.x1 += 10;
                    atteso.y1 -= 2.5;
                }
                if (atteso.Lung2 > 0) {
                    atteso.x2 += 10;
                    atteso.y2 -= 2.5;
                }
                if (atteso.hCodBar > 0) {
                    atteso.xCodBar += 10;
                    atteso.yCodBar -= 2.5;
                }
            } else if (atteso.Lung1 > 0 || atteso.Lung2 > 0) {
                ++ferme;
            }
            EXPECT_EQ(ora[i], atteso);
        }
    }
    // At least three on each side proves the range really splits the shipped layout rather than
    // taking all of it or none.
    EXPECT_GE(spostate, 3);
    EXPECT_GE(ferme, 3);
    for (std::size_t i = 0; i < dopo.Disegni.size(); ++i) {
        RecDisegnoPdp atteso = m_prima->Disegni[i];
        // A drawing in the range moves both corners by the same amounts.
        if (DisegnoNellIntervallo(atteso, r)) {
            atteso.X1 += 10;
            atteso.X2 += 10;
            atteso.Y1 -= 2.5;
            atteso.Y2 -= 2.5;
        }
        EXPECT_EQ(dopo.Disegni[i], atteso) << i;
    }
    // The command touches positions only; the title stays.
    EXPECT_EQ(dopo.TitoloModulo, m_prima->TitoloModulo);
}

// Issue 81: the font-size group: the detail's fonts 20 % larger, in whole points, the other
// grids as they were; "Azzera" asks first and empties what lies in the range.
TEST_F(ComandiModPdP, Issue81_TheFontGroupAndAzzeraActOnTheChosenGrid)
{
    // The two Azzera clicks consume these answers in order. After "No", the totals must still be
    // as they were when "Si" empties them.
    m_rec.answers = {base::RispostaNo, base::RispostaSi};
    modifica([](TFormModPdP* w) {
        control<QComboBox>(w, "ComboTabelle")->setCurrentIndex(3);  // Dettaglio
        control<QRadioButton>(w, "RadioAumentaCaratteri")->setChecked(true);
        EXPECT_EQ(control<QPushButton>(w, "ButtonCaratteri")->text(), u"Aumenta"_s);
        control<QLineEdit>(w, "EditPercentoCaratteri")->setText(u"20"_s);
        // Only the grid chosen in ComboTabelle is enlarged; the heading is checked unchanged
        // below.
        control<QPushButton>(w, "ButtonCaratteri")->click();

        control<QComboBox>(w, "ComboTabelle")->setCurrentIndex(4);  // Totali
        control<QRadioButton>(w, "RadioAzzera")->setChecked(true);
        QPushButton* comando = control<QPushButton>(w, "ButtonTrasforma");
        EXPECT_EQ(comando->text(), u"Azzera"_s);
        EXPECT_TRUE(control<QLineEdit>(w, "EditImportoX")->isHidden());
        ASSERT_TRUE(comando->isEnabled());
        comando->click();  // "No"
        comando->click();  // "Si"
        conferma(w);
    });
    // Exactly the two Azzera questions: any other message raised by the commands fails here.
    ASSERT_EQ(m_rec.texts().size(), 2) << m_rec.texts().join(u" | "_s).toStdString();
    const LayoutPdp dopo = letto();
    for (std::size_t i = 0; i < dopo.ParDettaglio.size(); ++i) {
        // DimensioneVariata gives the expected enlarged size, so a 10-point font would be expected
        // at 12.
        EXPECT_EQ(dopo.ParDettaglio[i].Size1,
                  DimensioneVariata(m_prima->ParDettaglio[i].Size1, 20, true));
        // Sizes change, positions do not.
        EXPECT_EQ(dopo.ParDettaglio[i].x1, m_prima->ParDettaglio[i].x1);
    }
    // This guards against a vacuous pass in which every size was unchanged, for instance all
    // zeros.
    EXPECT_NE(dopo.ParDettaglio, m_prima->ParDettaglio);
    EXPECT_EQ(dopo.ParTestata, m_prima->ParTestata);
    // With no range typed, every totals item ends with both lengths zeroed.
    for (const RecParDoc2& v : dopo.ParTotali) {
        EXPECT_EQ(v.Lung1, 0);
        EXPECT_EQ(v.Lung2, 0);
    }
}

// Issue 81: a row cut from the constants is pasted into the names, text included; rows of
// items never paste into the drawings.
TEST_F(ComandiModPdP, Issue81_ARowCutFromOneGridIsPastedIntoAnother)
{
    // A constant of the shipped layout that prints.
    int riga = 0;
    // The first constant with both a length and a text; riga stays 0 if there is none, which the
    // ASSERT catches.
    for (std::size_t i = 0; i < m_prima->ParCostanti.size() && riga == 0; ++i) {
        if (m_prima->ParCostanti[i].Lung1 > 0 && !m_prima->TestiCostanti[i].isEmpty())
            riga = int(i) + 1;
    }
    ASSERT_GT(riga, 0);
    modifica([riga](TFormModPdP* w) {
        QPushButton* incolla = control<QPushButton>(w, "ButtonIncollaRighe");
        // Grid 6 holds the constants, as the checks on ParCostanti below show. "Incolla" stays off
        // while nothing has been cut or copied.
        cella(w, 6, riga, 3);
        EXPECT_FALSE(incolla->isEnabled());
        // The tick turns "Copia riga" into "Taglia riga".
        control<QCheckBox>(w, "CheckBoxTaglia")->setChecked(true);
        QPushButton* taglia = control<QPushButton>(w, "ButtonCopiaRiga");
        EXPECT_EQ(taglia->text(), u"Taglia riga"_s);
        taglia->click();
        // After the cut, the row's text column is empty at once on screen.
        EXPECT_TRUE(w->griglia(6)->item(riga - 1, 1)->text().isEmpty());
        // An item row on the clipboard cannot go into the drawings grid.
        cella(w, GrigliaSchema, 3, 3);
        EXPECT_FALSE(incolla->isEnabled());
        // Grid 8 row 5 is ParNomi[4] in the file.
        cella(w, 8, 5, 3);
        ASSERT_TRUE(incolla->isEnabled());
        incolla->click();
        conferma(w);
    });
    const LayoutPdp dopo = letto();
    EXPECT_EQ(dopo.ParNomi[4], m_prima->ParCostanti[std::size_t(riga - 1)]);
    EXPECT_EQ(dopo.TestiNomi[4], m_prima->TestiCostanti[std::size_t(riga - 1)]);
    // The cut row is left as a default record with an empty text.
    EXPECT_EQ(dopo.ParCostanti[std::size_t(riga - 1)], RecParDoc2{});
    EXPECT_TRUE(dopo.TestiCostanti[std::size_t(riga - 1)].isEmpty());
    EXPECT_EQ(dopo.Disegni, m_prima->Disegni);
}

// Issue 81: duplicate, delete, activate and deactivate a row, each enabled by the grid.
TEST_F(ComandiModPdP, Issue81_DuplicateDeleteActivateAndDeactivateARow)
{
    modifica([](TFormModPdP* w) {
        QPushButton* duplica = control<QPushButton>(w, "ButtonDuplicaRiga");
        QPushButton* attiva = control<QPushButton>(w, "ButtonAttiva");
        // Row 9 of grid 1 is ParTestata[8]. Item grids offer activation but not duplication.
        cella(w, 1, 9, 3);
        EXPECT_FALSE(duplica->isEnabled());
        EXPECT_TRUE(attiva->isEnabled());
        // In the drawings grid, column 8 enables neither command while column 3 enables
        // duplication; the commands depend on the column as well as the grid.
        cella(w, GrigliaSchema, 1, 8);
        EXPECT_FALSE(duplica->isEnabled());
        EXPECT_FALSE(attiva->isEnabled());
        cella(w, GrigliaSchema, 1, 3);
        ASSERT_TRUE(duplica->isEnabled());
        duplica->click();
        // Grid 4 row 1 is ParTotali[0]; deleting it zeroes its length and position.
        cella(w, 4, 1, 3);
        control<QPushButton>(w, "ButtonCancellaRiga")->click();
        // ParTestata[8] starts with DisParamOk false, and the button offers "Disattiva". Clicking
        // it sets the flag true and flips the caption to "Attiva".
        cella(w, 1, 9, 3);
        EXPECT_EQ(attiva->text(), u"Disattiva"_s);
        attiva->click();
        EXPECT_EQ(attiva->text(), u"Attiva"_s);
        conferma(w);
    });
    const LayoutPdp dopo = letto();
    int copie = 0;
    for (const RecDisegnoPdp& d : dopo.Disegni)
        copie += d == m_prima->Disegni[0] ? 1 : 0;
    // Exactly two: the first drawing and its duplicate, with nothing else matching it.
    EXPECT_EQ(copie, 2);
    EXPECT_EQ(dopo.ParTotali[0].Lung1, 0);
    EXPECT_EQ(dopo.ParTotali[0].x1, 0);
    EXPECT_TRUE(dopo.ParTestata[8].DisParamOk);
    EXPECT_FALSE(m_prima->ParTestata[8].DisParamOk);
}

// Issue 81: "Importa" copies the tables and drawings of a layout chosen through the program's
// file service, after "Si"; "Importa P" looks in the personal modules folder.
TEST_F(ComandiModPdP, Issue81_ImportCopiesTheItemsOfAnotherLayoutAfterConfirmation)
{
    // A layout that differs from the shipped one in its title, sheet width, one heading item, one
    // constant text and the first drawing.
    auto altro = std::make_unique<LayoutPdp>();
    altro->TitoloModulo = u"Altro"_s;
    altro->LarghezzaFoglio = 148;
    altro->ParTestata[0].x1 = 33;
    altro->ParTestata[0].Lung1 = 20;
    altro->TestiCostanti[0] = u"Importato"_s;
    altro->Disegni[0] = {2, 0, 0, 1, 10, 100, 50, 50};
    const QString personali = base::cartelle().CartellaBase + u"Personali/"_s;
    // Written in both folders for the two kinds of import tested below.
    for (const QString& cartella : {base::cartelle().CartellaParametri, personali}) {
        QDir().mkpath(cartella);
        ASSERT_TRUE(platform::writeWholeFile(cartella + u"Altro.Pdp"_s, ScriviLayout(*altro)));
    }
    // "No" first: nothing changes.
    m_rec.answers = {base::RispostaNo, base::RispostaSi};
    // One path per click. The path is chosen before the question, so the "No" click uses one too,
    // which is why two requests are expected at the end.
    m_risposte = {base::cartelle().CartellaParametri + u"Altro.Pdp"_s,
                  base::cartelle().CartellaParametri + u"Altro.Pdp"_s};
    modifica([](TFormModPdP* w) {
        QPushButton* importa = control<QPushButton>(w, "ButtonImporta");
        EXPECT_EQ(importa->text(), u"Importa"_s);
        EXPECT_EQ(importa->toolTip(), u"Copia i dati da un altro file parametri"_s);
        // The text of the first constant, used to see whether the import reached the grid.
        const QString prima = w->griglia(6)->item(0, 1)->text();
        importa->click();
        EXPECT_EQ(w->griglia(6)->item(0, 1)->text(), prima);
        importa->click();
        EXPECT_EQ(w->griglia(6)->item(0, 1)->text(), u"Importato"_s);
        conferma(w);
    });
    LayoutPdp dopo = letto();
    // The tables and drawings come from the imported layout, while the title and sheet width stay
    // those of the file being edited.
    EXPECT_EQ(dopo.ParTestata, altro->ParTestata);
    EXPECT_EQ(dopo.Disegni, altro->Disegni);
    EXPECT_EQ(dopo.TitoloModulo, m_prima->TitoloModulo);
    EXPECT_EQ(dopo.LarghezzaFoglio, m_prima->LarghezzaFoglio);
    ASSERT_EQ(m_richieste.size(), 2u);
    EXPECT_TRUE(m_richieste[0].filtro.contains(u"*.Pdp"_s));

    // With personal modules on, the button becomes "Importa P" and the chooser starts in that
    // folder.
    moduliPersonalizzati() = {true, personali};
    m_richieste.clear();
    modifica([](TFormModPdP* w) {
        QPushButton* importa = control<QPushButton>(w, "ButtonImporta");
        EXPECT_EQ(importa->text(), u"Importa P"_s);
        EXPECT_EQ(importa->toolTip(),
                  u"Copia i dati da un altro file parametri contenuto nella "
                  u"cartella dei Moduli Personalizzati"_s);
        importa->click();
        // m_risposte is empty by now, so the chooser returns an empty path. The editor is then
        // closed without writing.
        w->reject();
    });
    ASSERT_EQ(m_richieste.size(), 1u);
    // Absolute paths are compared so that a trailing slash makes no difference.
    EXPECT_EQ(QDir(m_richieste[0].cartella).absolutePath(), QDir(personali).absolutePath());
}

// Issue 81: each chooser writes the number the layout file then holds.
TEST_F(ComandiModPdP, Issue81_EachChooserWritesTheNumberTheFileHolds)
{
    // A family the system has, as the font chooser lists it.
    QString famiglia;
    // The first family whose name carries no bracketed foundry.
    for (const QString& f : QFontDatabase::families()) {
        if (!f.contains(u'[') && famiglia.isEmpty())
            famiglia = f;
    }
    QFont scelto;
    // Builds a dialog step that clicks the named button and then OK.
    auto clic = [](const QString& nome) {
        return [nome](QWidget* d) {
            d->findChild<QAbstractButton*>(nome)->click();
            d->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
        };
    };
    modifica(
        [](TFormModPdP* w) {
            // Style: double click on the cell.
            cella(w, 1, 9, 6);
            QTableWidget* g = w->griglia(1);
            // A double click on the style cell of item row 8 opens DialogoStile.
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                               g->visualItemRect(g->item(8, 6)).center());
            // Alignment: F4.
            cella(w, 1, 9, 9);
            // F4 on column 9 opens DialogoAllineamento.
            QTest::keyClick(g, Qt::Key_F4);
            // Colour and font of position 2 (given a width, so that the file keeps it), drawing
            // kind: the command.
            g->item(8, 11)->setText(u"30"_s);
            cella(w, 1, 9, 17);
            control<QPushButton>(w, "ButtonScegli")->click();
            // The colour 0x123456 chosen below is stored with red in the low byte: 0x563412, which
            // is 5649426.
            EXPECT_EQ(g->item(8, 17)->text(), u"5649426"_s);
            cella(w, 1, 9, 14);
            control<QPushButton>(w, "ButtonScegli")->click();
            // The font chosen from column 14 writes its size into column 16.
            EXPECT_EQ(g->item(8, 16)->text(), u"14"_s);
            cella(w, GrigliaSchema, 1, 2);
            // Column 2 of the drawings grid opens DialogoTipoDisegno; RadioDisegno_4 gives TipoDis
            // 4.
            control<QPushButton>(w, "ButtonScegli")->click();
            conferma(w);
        },
        {{u"DialogoStile"_s,
          [](QWidget* d) {
              // The boxes are cleared first, so only bold and underline remain, which the file
              // stores as style 5.
              for (const char* n :
                   {"CheckGrassetto", "CheckCorsivo", "CheckSottolineato", "CheckBarrato"})
                  d->findChild<QCheckBox*>(QString::fromLatin1(n))->setChecked(false);
              d->findChild<QCheckBox*>(u"CheckGrassetto"_s)->setChecked(true);
              d->findChild<QCheckBox*>(u"CheckSottolineato"_s)->setChecked(true);
              d->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
          }},
         {u"DialogoAllineamento"_s,
          [](QWidget* d) {
              d->findChild<QCheckBox*>(u"CheckDidascalia"_s)->setChecked(true);
              // The caption tick together with this alignment is what the item stores as 103.
              d->findChild<QRadioButton*>(u"RadioAllinea_3"_s)->click();
              d->findChild<QPushButton*>(u"BitBtnOk"_s)->click();
          }},
         {u"ColorDialog1"_s,
          [](QWidget* d) {
              auto* c = qobject_cast<QColorDialog*>(d);
              c->setCurrentColor(QColor(0x12, 0x34, 0x56));
              c->accept();
          }},
         {u"FontDialog"_s,
          [famiglia, &scelto](QWidget* d) {
              auto* f = qobject_cast<QFontDialog*>(d);
              QFont font(famiglia, 14);
              font.setBold(true);
              f->setCurrentFont(font);
              f->accept();
              // Read after accept, so the expected style is the font the dialog actually returns,
              // which may differ from the bold font that was set.
              scelto = f->selectedFont();
          }},
         {u"DialogoTipoDisegno"_s, clic(u"RadioDisegno_4"_s)}});
    const LayoutPdp dopo = letto();
    const RecParDoc2& v = dopo.ParTestata[8];
    // Checks the stored value each chooser produced on ParTestata[8], the item of grid row 9.
    EXPECT_EQ(v.Styl1t, 5);
    EXPECT_EQ(v.Alln1, 103);
    EXPECT_EQ(v.Colr2, 0x563412);
    EXPECT_EQ(v.Cart2, famiglia);
    EXPECT_EQ(v.Size2, 14);
    EXPECT_EQ(v.Styl2t, NumeroStile({scelto.bold(), scelto.italic(), false, false}));
    EXPECT_EQ(dopo.Disegni[0].TipoDis, 4);
}

// Issue 109: the font chooser opened on another family where the cell's family is only an
// alias on the desktop ("Arial", "Courier New"), so a new size alone changed the family.
TEST_F(ComandiModPdP, Issue109_ANewSizeAloneKeepsTheItemsFontFamilyAndStyle)
{
    struct Caso {
        QString famiglia;
        int stile;
    };
    // Each family is checked with a different style: plain, then bold.
    for (const Caso& k : {Caso{u"Arial"_s, 0}, Caso{u"Courier New"_s, 1}}) {
        SCOPED_TRACE(k.famiglia.toStdString());
        QString nelDialogo;
        bool grassetto = false;
        modifica(
            [k](TFormModPdP* w) {
                QTableWidget* g = w->griglia(1);
                // Row 8 is given the family, style and size 10 before the chooser opens on it.
                g->item(8, 5)->setText(k.famiglia);
                g->item(8, 6)->setText(QString::number(k.stile));
                g->item(8, 7)->setText(u"10"_s);
                cella(w, 1, 9, 5);
                control<QPushButton>(w, "ButtonScegli")->click();
                EXPECT_EQ(g->item(8, 5)->text(), k.famiglia);
                EXPECT_EQ(g->item(8, 6)->text().toInt(), k.stile);  // 0 shows empty
                EXPECT_EQ(g->item(8, 7)->text(), u"14"_s);
                conferma(w);
            },
            {{u"FontDialog"_s, [&](QWidget* d) {
                  auto* f = qobject_cast<QFontDialog*>(d);
                  QFont font = f->currentFont();
                  nelDialogo = font.family();
                  grassetto = font.bold();
                  font.setPointSize(14);
                  f->setCurrentFont(font);
                  f->accept();
              }}});
        // The dialog must open on the family Qt resolves the name to on this desktop, which may
        // differ from the name typed in the cell.
        EXPECT_EQ(nelDialogo, QFontInfo(QFont(k.famiglia)).family());
        EXPECT_EQ(grassetto, k.stile == 1);
        const RecParDoc2& v = letto().ParTestata[8];
        // The file keeps the family as typed, not the name Qt resolved it to.
        EXPECT_EQ(v.Cart1, k.famiglia);
        EXPECT_EQ(v.Size1, 14);
        EXPECT_EQ(v.Styl1t, k.stile);
    }
}

// Issue 81: the customers' grid sits in its group, the title field's hint is the file's first
// word, and a layout with a PDF twin offers it: confirmed, the editor goes on with the twin.
TEST_F(ComandiModPdP, Issue81_TheCustomersGroupTheHintAndThePdfTwin)
{
    modifica([](TFormModPdP* w) {
        EXPECT_EQ(control<QGroupBox>(w, "GroupAnagrafica")->title(),
                  u"Campi dell'anagrafica Clienti  da stampare nel documento"_s);
        // Page 5's caption keeps its trailing blank.
        EXPECT_EQ(w->pagine()->tabText(5), u"Clienti "_s);
        EXPECT_EQ(control<QLineEdit>(w, "TitoloModulo")->toolTip(), u"Fattura"_s);
        // No twin file exists yet, so the twin button is hidden.
        EXPECT_TRUE(control<QPushButton>(w, "ButtonModuloPdf")->isHidden());
        w->reject();
    });
    // Document type 5 makes the group name the suppliers' archive.
    docstore::stato().TipoDocCorrente = 5;
    // The twin is the layout's name with "_PDF.PDP" added; here it is a copy of the layout itself.
    ASSERT_TRUE(QFile::copy(file(), base::cartelle().CartellaParametri + u"FATTURA DEF_PDF.PDP"_s));
    modifica(
        [](TFormModPdP* w) {
            EXPECT_EQ(control<QGroupBox>(w, "GroupAnagrafica")->title(),
                      u"Campi dell'anagrafica Fornitori da stampare nel documento"_s);
            QPushButton* gemello = control<QPushButton>(w, "ButtonModuloPdf");
            ASSERT_FALSE(gemello->isHidden());
            // This value reaches the main file (checked at the end). Going to the twin writes the
            // open editor's changes first.
            w->griglia(1)->item(8, 3)->setText(u"77"_s);
            gemello->click();
        },
        {{u"FormModPdP"_s, [](QWidget* w) {
              // The second editor is the twin's, which has no twin of its own to offer.
              EXPECT_TRUE(w->windowTitle().endsWith(u"Modifica File Parametri FATTURA DEF_PDF"_s))
                  << w->windowTitle().toStdString();
              EXPECT_TRUE(control<QPushButton>(w, "ButtonModuloPdf")->isHidden());
              qobject_cast<TFormModPdP*>(w)->reject();
          }}});
    EXPECT_EQ(letto().ParTestata[8].x1, 77);
}

// Issue 81: fourteen tabs in the 1,000-pixel window cut "Immag" and hid "Codici" and
// "Preferenze". Every tab shows its caption whole; since issue 100 the tabs take a thirteenth
// of the window each, so the last ones are reached through the bar's arrows.
TEST_F(ComandiModPdP, Issue81_EveryTabShowsItsCaptionWholeAndIsReached)
{
    // The narrow window, which used to cut and hide tabs, and a wider one.
    for (const int larghezza : {1000, 1366}) {
        SCOPED_TRACE(larghezza);
        modifica([larghezza](TFormModPdP* w) {
            w->resize(larghezza, 640);
            // Lets the resize lay the tab bar out before it is measured.
            QApplication::processEvents();
            QTabBar* barra = w->pagine()->tabBar();
            EXPECT_EQ(barra->count(), 14);
            const QFontMetrics fm = barra->fontMetrics();
            for (int i = 0; i < barra->count(); ++i) {
                SCOPED_TRACE(barra->tabText(i).toStdString());
                // Selecting each tab scrolls the bar to it, so its rectangle can be checked
                // against the bar's width.
                barra->setCurrentIndex(i);
                QApplication::processEvents();
                // The tab is at least as wide as its caption's text.
                EXPECT_GE(barra->tabRect(i).width(), fm.horizontalAdvance(barra->tabText(i)));
                EXPECT_LE(barra->tabRect(i).right(), barra->width());
                EXPECT_GE(barra->tabRect(i).left(), 0);
            }
            w->reject();
        });
    }
}

}  // namespace
