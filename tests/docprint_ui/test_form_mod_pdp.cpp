// The layout editor opened on a layout file as the document-model list opens it: the item
// under a point selected, a cell typed and confirmed into the file, Esc leaving the file
// as it was, a file confirmed unchanged written back byte for byte.

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/presenter.h"
#include "cashbook/servizi_cassa.h"
#include "docprint/editor_layout.h"
#include "docprint/file_layout.h"
#include "docprint/parametri_documento.h"
#include "docprint/print_layout.h"
#include "docprint/ui/form_mod_pdp.h"
#include "docprint/ui/installa.h"
#include "docprint/ui/legami_layout.h"
#include "docprint/ui/stampa_layout.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/scelta_file.h"
#include "report/ui/griglia_widget.h"
#include "shell/archivio_documenti.h"
#include "support/control.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <variant>

using namespace Qt::StringLiterals;
using namespace docprint;
using docprint::ui::TFormModPdP;
using testsupport::control;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty one compare equal; the tests below compare files byte for byte with it.
QByteArray leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder that serves as every program folder, with a layout
// written into it before the editor opens. Messages and questions go to the recording presenter,
// which the tests read back and answer.
class FormModPdP : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assertion in SetUp stops the test, so no test runs without its folder.
        ASSERT_TRUE(m_dir.isValid());
        // Called here and again in TearDown, so each test starts from the reset state and leaves
        // it behind, whatever an earlier test changed.
        platform::resetAllState();
        // From here on the program's messages are kept in m_rec instead of being shown. The tests
        // read them with texts() and entries and answer questions through answers. TearDown
        // removes the presenter before m_rec is destroyed.
        base::setPresenter(&m_rec);
        // The trailing slash matters because the folders are joined straight to file names:
        // Key_PdP.tab and FormModPdP.pos are looked for at m_dir plus the name.
        const QString root = m_dir.path() + u"/"_s;
        base::Cartelle& c = base::cartelle();
        c.CartellaParametri = root;
        c.CartellaDati = root;
        c.CartellaServer = root;
        c.CartellaTmp = root;
        c.CartellaDatiSys = root;
        // The document type whose settings file, NomeFileSysDoc(4, 0), the confirmation tests read
        // back.
        docstore::stato().TipoDocCorrente = 4;
        // Any archive number is reported as available. WithoutTheArchivesTheEditorDoesNotOpen
        // swaps this for false.
        cashbook::serviziCassa().ArchivioDisponibile = [](int) { return true; };

        // The smallest layout the editor tests need: a sheet of 210 by 297, one header item and
        // one drawing.
        LayoutPdp l;
        l.TitoloModulo = u"Fattura di prova"_s;
        l.LarghezzaFoglio = 210;
        l.AltezzaFoglio = 297;
        l.YInizioDettaglio = 90;
        l.YFineDettaglio = 240;
        l.PassoRighe = 5;
        RecParDoc2 numero;
        numero.x1 = 150;
        numero.y1 = 30;
        numero.Lung1 = 40;
        numero.Size1 = 10;
        numero.Cart1 = u"Arial"_s;
        // Header item 8 is row 8 of grid 1, where x1 = 150 shows in column 3 and Lung1 in column
        // 2.
        l.ParTestata[8] = numero;
        // The drawing's fifth and sixth fields, 10 and 200, are the horizontal extents the label
        // reports as "Min 10 Max 200". The fourth field, 1, is the line width shown in column 8 of
        // grid 7.
        l.Disegni[0] = {1, 0, 0, 1, 10, 200, 80, 245};
        // ScriviLayout gives the bytes of a layout file, so later readings of file() can be
        // compared with exactly what was written here.
        ASSERT_TRUE(platform::writeWholeFile(file(), ScriviLayout(l)).ok);
    }
    void TearDown() override
    {
        // Cleared before the reset so no later message reaches a destroyed recorder.
        base::setPresenter(nullptr);
        platform::resetAllState();
    }

    // The file that EditLayoutFile opens for the name "Fattura" and extension "Pdp".
    QString file() const { return m_dir.path() + u"/Fattura.Pdp"_s; }

    // Runs azione on the editor once it is shown.
    bool apri(const std::function<void(TFormModPdP*)>& azione, double x = 0, double y = 0)
    {
        // Set only inside the timer callback, so it stays false if the editor never became the
        // active modal widget.
        bool aperto = false;
        // A zero-delay timer fires only once an event loop runs, here the editor's own modal loop.
        // That lets azione act on the shown editor while EditLayoutFile below is still blocked.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget());
            // A failed assertion returns from this lambda only; the missing editor is then
            // reported through aperto.
            ASSERT_NE(w, nullptr);
            aperto = true;
            azione(w);
        });
        // Blocks until the editor closes. The result is true when the layout was confirmed and
        // written, false after Esc or reject, as the tests below expect.
        const bool salvato = ui::EditLayoutFile(u"Fattura"_s, u"Pdp"_s, 0, false, x, y);
        EXPECT_TRUE(aperto);
        return salvato;
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
};

TEST_F(FormModPdP, OpensOnDimensionsWithTheSchemaExtentsAndTheFilesName)
{
    const bool salvato = apri([](TFormModPdP* w) {
        EXPECT_EQ(w->pagine()->currentIndex(), 0);
        EXPECT_TRUE(w->windowTitle().endsWith(u"Modifica File Parametri Fattura"_s));
        // The horizontal extents come from the drawing's 10 and 200 written in SetUp.
        EXPECT_EQ(control<QLabel>(w, "LabelSchemaX")->text(),
                  u"Dimensioni Schema: - Orizzontali Min 10   Max 200"_s);
        EXPECT_EQ(w->pagine()->count(), 14);
        EXPECT_EQ(w->pagine()->tabText(11), u"Immagini"_s);
        EXPECT_EQ(w->pagine()->tabText(5), u"Clienti "_s);
        EXPECT_EQ(w->griglia(2)->item(0, 0)->text(), u"1 - Pagamento"_s);
        // Column 3 of row 8 is the header item's x1, written as 150.
        EXPECT_EQ(w->griglia(1)->item(8, 3)->text(), u"150"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(salvato);
    // The key table is rewritten at every opening.
    EXPECT_TRUE(QFile::exists(m_dir.path() + u"/Key_PdP.tab"_s));
}

// Issue 92: the editor's grids were drawn by Qt's own look, not the program's grid look.
TEST_F(FormModPdP, Issue92_EveryGridTakesTheProgramsGridLook)
{
    (void)apri([](TFormModPdP* w) {
        // The editor's grids are numbered from 1; this checks the first ten.
        for (int tipo = 1; tipo <= 10; ++tipo) {
            SCOPED_TRACE(tipo);
            QTableWidget* g = w->griglia(tipo);
            ASSERT_NE(g, nullptr);
            // Issue 98: the editor draws no cells of its own.
            EXPECT_EQ(qobject_cast<report::ui::DelegatoGriglia*>(g->itemDelegate()), nullptr);
            // The look is checked through the header's style sheet, which must style the header
            // sections.
            EXPECT_TRUE(g->horizontalHeader()->styleSheet().contains(u"QHeaderView::section"_s));
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

// Issue 80: the editor's position file went into the working folder of the test run.
TEST_F(FormModPdP, Issue80_TheEditorWritesNothingIntoTheWorkingFolder)
{
    // The run is moved into an empty folder, so any file the editor writes relative to the working
    // folder would show up there.
    QTemporaryDir lavoro;
    const QString prima = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(lavoro.path()));
    (void)apri([](TFormModPdP* w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Restored before the checks, so a failed expectation below still leaves the later tests in
    // the original working folder.
    ASSERT_TRUE(QDir::setCurrent(prima));
    EXPECT_EQ(QDir(lavoro.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    // The position file belongs in the folder root set in SetUp.
    EXPECT_TRUE(QFile::exists(m_dir.path() + u"/FormModPdP.pos"_s));
}

TEST_F(FormModPdP, Issue83_OpeningPublishesTheContainerTagsOverAnEmptyTable)
{
    // The last print run left the containers of its document.
    docstore::stato().Testata.REC.sVuotiDoc = u"CASSA|10|4|1|2,5|"_s;
    // Fills the current tags from the container string, so that tag 2 reads "4" before the editor
    // opens.
    BuildEmptiesTags(TagCHCorrenti(), docstore::stato().Testata.REC.sVuotiDoc, {},
                     ServiziDocumento{});
    ASSERT_EQ(ValoreTagCH(TagCHCorrenti(), 2), u"4"_s);
    apri([](TFormModPdP* w) { w->reject(); });
    const TagPersonalizzati& t = TagCHCorrenti();
    // After opening, tags 2 and 28 no longer hold the print run's values, yet the names stay
    // published.
    EXPECT_EQ(ValoreTagCH(t, 2), QString());
    EXPECT_EQ(ValoreTagCH(t, 28), QString());
    EXPECT_TRUE(t.NomiTagCH.startsWith(u"QUANTITÀ TOTALE RIMANENZE INIZIALI|"_s))
        << t.NomiTagCH.left(80).toStdString();
    // 177 separators in the names list.
    EXPECT_EQ(t.NomiTagCH.count(u'|'), 177);
    // The key table names them for the editor's tag list.
    EXPECT_TRUE(leggi(m_dir.path() + u"/Key_PdP.tab"_s).contains("TV1-CODICE"));
}

// Issue 70: on a wide window the tabs took one width each and cut "Dimensioni" and
// "Dati Aggiuntivi" short.
// Issue 100: a thirteenth of the window a tab, whatever their number (14 here); the bar
// scrolls to the tabs past its end.
TEST_F(FormModPdP, Issue70_TabsKeepTheirCaptionsWholeAndTakeAThirteenthOfTheWindow)
{
    // 1020, 1069 and 1300 give a share of 77, 81 and 99, over 75; 900 gives 68 and takes the
    // narrow branch, where each tab need only fit its caption inside the bar.
    for (const int larghezza : {1020, 1069, 1300, 900}) {
        SCOPED_TRACE(larghezza);
        apri([larghezza](TFormModPdP* w) {
            w->resize(larghezza, 640);
            QApplication::processEvents();
            QTabBar* barra = w->pagine()->tabBar();
            const QFontMetrics fm = barra->fontMetrics();
            // Taken from the window's real width after resize rather than from larghezza, so a
            // clamped window size still gives the right share. For example 1020 / 13 - 1 = 77.
            const int quota = w->width() / 13 - 1;
            int somma = 0;
            for (int i = 0; i < barra->count(); ++i) {
                SCOPED_TRACE(barra->tabText(i).toStdString());
                // Captions are trimmed because some carry a trailing space, such as "Clienti ".
                const int testo = fm.horizontalAdvance(barra->tabText(i).trimmed());
                const int tab = barra->tabRect(i).width();
                somma += tab;
                // Each tab is wider than its caption, so no caption is cut.
                EXPECT_GT(tab, testo);
                if (quota > 75) {
                    // Only a caption that needs more than the share keeps its own width.
                    EXPECT_GE(tab, quota);
                    if (tab > quota) {
                        EXPECT_LT(tab, testo + 40);
                    }
                } else {
                    // In a narrow window every tab must end inside the bar.
                    EXPECT_LE(barra->tabRect(i).right(), barra->width());
                    EXPECT_LT(tab, testo + 40);
                }
            }
            if (quota > 75) {
                // "Totali" is short enough to take exactly the share.
                EXPECT_EQ(barra->tabRect(4).width(), quota);  // "Totali"
                // With 14 tabs at 77 or more, against 13 shares of the width, the tabs overflow
                // the bar, which is why the last tab is reached by scrolling.
                EXPECT_GT(somma, barra->width());
                // The last tab is reached through the bar's scrolling.
                barra->setCurrentIndex(barra->count() - 1);
                QApplication::processEvents();
                EXPECT_LE(barra->tabRect(barra->count() - 1).right(), barra->width());
                EXPECT_GE(barra->tabRect(barra->count() - 1).left(), 0);
            }
            w->reject();
        });
    }
}

// Issue 80: the grids' columns were fitted to the layout's own values, so a heading had no room
// around it and a measure with decimals or a longer font name typed later was cut.
TEST_F(FormModPdP, Issue80_EveryColumnOfTheGridsFitsItsHeadingAndATypicalValue)
{
    // Typical values per column heading. Headings not listed here are checked against their
    // heading text alone.
    const std::map<QString, QString> tipici = {{u"N."_s, u"150"_s},
                                               {u"L1"_s, u"158,75"_s},
                                               {u"X1"_s, u"158,75"_s},
                                               {u"Y1"_s, u"158,75"_s},
                                               {u"S1"_s, u"158,75"_s},
                                               {u"X2"_s, u"158,75"_s},
                                               {u"H cb"_s, u"158,75"_s},
                                               {u"Spessore"_s, u"0,75"_s},
                                               {u"Carattere-1"_s, u"Courier New"_s},
                                               {u"Carattere-2"_s, u"Courier New"_s},
                                               {u"Colore-1"_s, u"16777215"_s},
                                               {u"Col.Sfondo."_s, u"16777215"_s},
                                               {u"Allinea-1"_s, u"103"_s},
                                               {u"Dim-1"_s, u"14"_s},
                                               {u"Prefisso"_s, u"Totale merce"_s}};
    apri([&](TFormModPdP* w) {
        // Every grid is checked, not only the ten checked for their look above.
        for (int tipo = 1; tipo <= NumGriglieEditor; ++tipo) {
            const QTableWidget* g = w->griglia(tipo);
            ASSERT_NE(g, nullptr) << tipo;
            const QFontMetrics fm = g->fontMetrics();
            const QFontMetrics testata = g->horizontalHeader()->fontMetrics();
            for (int c = 0; c < g->columnCount(); ++c) {
                const QString titolo = g->horizontalHeaderItem(c)->text();
                SCOPED_TRACE(QString::number(tipo).toStdString() + " " + titolo.toStdString());
                const int larghezza = g->columnWidth(c);
                // The heading plus two average characters, one each side.
                EXPECT_GE(larghezza, testata.horizontalAdvance(titolo) + 2 * fm.averageCharWidth());
                if (const auto t = tipici.find(titolo); t != tipici.end()) {
                    // The typical value plus one average character, so a value typed later, such
                    // as "158,75" or "Courier New", fits as well as the file's own.
                    EXPECT_GE(larghezza, fm.horizontalAdvance(t->second) + fm.averageCharWidth());
                }
            }
        }
        w->reject();
    });
}

TEST_F(FormModPdP, ThePointGivenSelectsTheItemUnderIt)
{
    apri(
        [](TFormModPdP* w) {
            // The point (170, 31) lies 20 to the right of header item 8's x1 of 150, within its
            // Lung1 of 40, and 1 below its y1 of 30, so grid 1 is the page shown.
            EXPECT_EQ(w->pagine()->currentWidget(), w->griglia(1));
            // Row 8 is header item 8.
            EXPECT_EQ(w->griglia(1)->currentRow(), 8);
            EXPECT_EQ(control<QPushButton>(w, "ButtonAttiva")->text(), u"Disattiva"_s);
            w->reject();
        },
        170, 31);
}

TEST_F(FormModPdP, ATypedCellIsConfirmedIntoTheFileAndEscLeavesItAsItWas)
{
    // Taken before the editor opens, to prove that Esc writes nothing.
    const QByteArray prima = leggi(file());
    EXPECT_FALSE(apri([](TFormModPdP* w) {
        // Only the cell is changed; Esc must drop it.
        w->griglia(1)->item(8, 3)->setText(u"120"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    }));
    EXPECT_EQ(leggi(file()), prima);

    EXPECT_TRUE(apri([](TFormModPdP* w) {
        // The editor reads a comma as the decimal point: "120,5" is read back as 120.5.
        w->griglia(1)->item(8, 3)->setText(u"120,5"_s);
        w->griglia(2)->item(3, 1)->setText(u"Agente di zona"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    LayoutPdp letto;
    ASSERT_NE(LeggiLayout(leggi(file()), letto).formato, FormatoLayout::Sconosciuto);
    // x1 = 120.5 comes from "120,5".
    EXPECT_EQ(letto.ParTestata[8].x1, 120.5);
    EXPECT_EQ(letto.NomiDatiAgg[3], u"Agente di zona"_s);
    // The type's settings take the additional-data names.
    const ParametriDocumento p =
        LeggiParametriDocumento(docstore::NomeFileSysDoc(4, 0), contestoParametriCorrente());
    // The same additional-data name also goes into the document type's settings, not only into the
    // layout.
    EXPECT_EQ(p.doc.NomiDatiAggDoc[3], u"Agente di zona"_s);
    // A clean confirmation shows no message at all.
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

// Issue 100: with the type's parameters file emptied (a write cut short) the editor read its
// "Old" copy, and its "Conferma" then copied the empty file over that copy and a new "Sv".
TEST_F(FormModPdP, Issue100_ConfirmingOverAnEmptyParametersFileKeepsItsBackup)
{
    // The settings file of the current type, 4, and its "Old" copy beside it.
    const QString sys = docstore::NomeFileSysDoc(4, 0);
    const QString old = base::CambiaEstensione(sys, u"Old"_s);
    ParametriDocumento p;
    ImpostaDefaultParametriDocumento(p, contestoParametriCorrente());
    p.doc.titolo = u"Preventivo dal backup"_s;
    p.modelloPrincipale = u"Fattura"_s;
    ASSERT_TRUE(SalvaParametriDocumento(sys, p).ok);
    // The good settings become the "Old" copy, and then an empty file is left in the real file's
    // place.
    ASSERT_TRUE(QFile::rename(sys, old));
    // An empty file stands for a write that was cut short.
    ASSERT_TRUE(platform::writeWholeFile(sys, QByteArray()).ok);
    const QByteArray backup = leggi(old);
    const QDir cartella = QFileInfo(sys).dir();
    // Matches any "Sv" copy of the settings file in its folder.
    const QStringList filtroSv{QFileInfo(sys).completeBaseName() + u".Sv*"_s};

    // The first confirmation must not copy the empty file over the backup, nor make an "Sv" copy
    // of it.
    EXPECT_TRUE(apri([](TFormModPdP* w) { control<QPushButton>(w, "BitBtnOk")->click(); }));
    // The backup is still the settings saved before the rename.
    EXPECT_EQ(leggi(old), backup);
    EXPECT_TRUE(cartella.entryList(filtroSv, QDir::Files).isEmpty());
    const QByteArray riscritto = leggi(sys);
    // The settings written back carry the backup's title, so the editor worked from the "Old"
    // copy.
    EXPECT_EQ(LeggiParametriDocumento(sys, contestoParametriCorrente()).doc.titolo,
              u"Preventivo dal backup"_s);

    // The file read back whole: the next confirmation copies it first.
    EXPECT_TRUE(apri([](TFormModPdP* w) { control<QPushButton>(w, "BitBtnOk")->click(); }));
    // Once the settings file reads whole, confirming again copies it to "Old" before writing.
    EXPECT_EQ(leggi(old), riscritto);
    const QStringList sv = cartella.entryList(filtroSv, QDir::Files);
    ASSERT_EQ(sv.size(), 1);
    // That same content also makes the single "Sv" copy.
    EXPECT_EQ(leggi(cartella.filePath(sv[0])), riscritto);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormModPdP, ALayoutConfirmedUnchangedIsWrittenBackByteForByte)
{
    const QByteArray prima = leggi(file());
    // Reading the layout and writing it back unchanged gives the same bytes.
    EXPECT_TRUE(apri([](TFormModPdP* w) { control<QPushButton>(w, "BitBtnOk")->click(); }));
    EXPECT_EQ(leggi(file()), prima);
}

TEST_F(FormModPdP, ThePageSizeBoxSetsTheSwitchOfThePrintRunsNotTheLayout)
{
    const QByteArray prima = leggi(file());
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        // The box sets the print runs' switch, which lives outside the layout file.
        control<QCheckBox>(w, "CheckRilevaFoglio")->setChecked(true);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    // The switch is set in the print state, while the layout bytes stay as they were.
    EXPECT_TRUE(statoStampaLayout().RilevaFoglioOk);
    EXPECT_EQ(leggi(file()), prima);
    // The print state is not reset between the two openings, so the editor reads the switch back
    // from there.
    apri([](TFormModPdP* w) {
        EXPECT_TRUE(control<QCheckBox>(w, "CheckRilevaFoglio")->isChecked());
        w->reject();
    });
}

// Issue 107 changed this test: the file was written all the same with the bad number as 0. The
// number is refused where it stands, the message names it once, and nothing is written until it
// reads.
TEST_F(FormModPdP, Issue107_ABadNumberIsReportedOnceAndRefusedWhereItStands)
{
    const QByteArray prima = leggi(file());
    EXPECT_TRUE(apri([&](TFormModPdP* w) {
        // Row 0, column 2 of grid 4 is the first total's L1; the message names it as "riga 1".
        w->griglia(4)->item(0, 2)->setText(u"largo"_s);
        // A valid edit made before the refusal must survive it and reach the file in the end.
        w->griglia(1)->item(8, 2)->setText(u"44"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
        // A refused confirmation leaves the editor open, so the user can correct the value.
        ASSERT_TRUE(w->isVisible()) << "the editor stays open";
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_EQ(m_rec.texts()[0],
                  u"Errore: Dati numerici errati -> Totali, riga 1, L1 [largo]"_s);
        // The editor moves to the page and cell of the bad value; the tab caption ends in a space.
        EXPECT_EQ(w->pagine()->tabText(w->pagine()->currentIndex()), u"Totali "_s);
        EXPECT_EQ(w->griglia(4)->currentRow(), 0);
        EXPECT_EQ(w->griglia(4)->currentColumn(), 2);
        EXPECT_EQ(w->griglia(4)->item(0, 2)->text(), u"largo"_s);
        EXPECT_EQ(leggi(file()), prima);
        // Correcting the cell shows the next bad value, a settings box, on the following
        // confirmation.
        w->griglia(4)->item(0, 2)->setText(u"12,5"_s);
        // A box of the settings likewise, named by its caption.
        auto* passo = control<QLineEdit>(w, "PassoRighe");
        passo->setText(u"4,x"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
        ASSERT_TRUE(w->isVisible());
        // Exactly one new message per refused confirmation.
        ASSERT_EQ(m_rec.texts().size(), 2);
        EXPECT_EQ(m_rec.texts()[1],
                  u"Errore: Dati numerici errati -> Dimensioni, Passo righe (mm) [4,x]"_s);
        EXPECT_EQ(passo->text(), u"4,x"_s);
        passo->setText(u"4,5"_s);
        // With both values correct the confirmation closes the editor.
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    // The final confirmation adds no message.
    ASSERT_EQ(m_rec.texts().size(), 2);
    LayoutPdp letto;
    (void)LeggiLayout(leggi(file()), letto);
    // 44 comes from the edit made before the first refusal, and 12.5 from "12,5".
    EXPECT_EQ(letto.ParTestata[8].Lung1, 44);
    EXPECT_EQ(letto.ParTotali[0].Lung1, 12.5);
}

TEST_F(FormModPdP, WithoutTheArchivesTheEditorDoesNotOpen)
{
    // With no archive available the editor must not open at all; no timer is set to close it.
    cashbook::serviziCassa().ArchivioDisponibile = [](int) { return false; };
    EXPECT_FALSE(ui::EditLayoutFile(u"Fattura"_s, u"Pdp"_s, 0, false, 0, 0));
}

TEST_F(FormModPdP, TheModelListReachesTheEditorAndItsAuxiliaryList)
{
    // Registers the editor and the auxiliary list with the documents' services used below.
    ui::installa();
    const shell::ServiziDocumenti& s = shell::serviziDocumenti();
    ASSERT_TRUE(s.EditLayoutFile);
    ASSERT_TRUE(s.SalvaComboAusiliario);
    bool aperto = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        aperto = true;
        w->reject();
    });
    // The two-argument call of the service opens the editor on the same layout.
    s.EditLayoutFile(u"Fattura"_s, u"Pdp"_s);
    EXPECT_TRUE(aperto);
    // Writes ComboBox1_Aus.txt in the data folder, which is m_dir here.
    s.SalvaComboAusiliario();
    const QByteArray aus = leggi(m_dir.path() + u"/ComboBox1_Aus.txt"_s);
    // Only the start of the list is checked.
    EXPECT_TRUE(aus.startsWith("[TS1]  -  ")) << aus.left(40).toStdString();
}

// The picture key opened Qt's file dialog itself: no program filter or folder, nothing a test
// could answer. It asks the program's file service now; the answer reaches the layout as the
// bare name when the picture is in the parameters folder, otherwise (or with the full-path
// tick) as the whole path, and a cancel leaves the name alone.
TEST_F(FormModPdP, Issue71_ThePictureKeyAsksTheFileServiceAndTheChoiceReachesTheLayout)
{
    ui::installa();
    QTemporaryDir altrove;
    ASSERT_TRUE(altrove.isValid());
    const QString nellaCartella = m_dir.filePath(u"logo.png"_s);
    const QString fuori = altrove.filePath(u"marchio.png"_s);
    struct Caso {
        QString risposta;  ///< empty: cancelled
        bool percorsoCompleto;
        QString atteso;
    };
    const std::vector<Caso> casi = {
        {nellaCartella, false, u"logo.png"_s},
        {fuori, false, fuori},
        {nellaCartella, true, nellaCartella},
        {QString(), false, u"prima.png"_s},
    };
    // The cases run in turn on the same file, each starting over from "prima.png" with the
    // full-path tick off.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.risposta.toStdString() + (c.percorsoCompleto ? " completo" : ""));
        LayoutPdp l;
        ASSERT_NE(LeggiLayout(leggi(file()), l).formato, FormatoLayout::Sconosciuto);
        // The name a cancel must leave in place.
        l.Immagini[0].NomeFile = u"prima.png"_s;
        l.PercorsoCompletoOk = false;
        ASSERT_TRUE(platform::writeWholeFile(file(), ScriviLayout(l)).ok);
        std::vector<report::RichiestaFile> richieste;
        // Replaces the program's file dialog with a recorder that gives back the case's answer at
        // once; an empty answer stands for a cancel.
        report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
            richieste.push_back(r);
            return c.risposta;
        };
        bool aperto = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            aperto = true;
            control<QCheckBox>(w, "PercorsoCompletoOk")->setChecked(c.percorsoCompleto);
            // A dialog of Qt's own would wait for a user: closed, it fails the checks below.
            QTimer::singleShot(500, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    d && !qobject_cast<TFormModPdP*>(d))
                    d->reject();
            });
            control<QPushButton>(w, "ButtonSfoglia1")->click();
            // The click runs the file service synchronously, so the name can be checked right
            // after it.
            EXPECT_EQ(control<QLineEdit>(w, "Immagine1_NomeFile")->text(), c.atteso);
            control<QPushButton>(w, "BitBtnOk")->click();
        });
        shell::serviziDocumenti().EditLayoutFile(u"Fattura"_s, u"Pdp"_s);
        EXPECT_TRUE(aperto);
        // The picture key asks the file service exactly once per press.
        ASSERT_EQ(richieste.size(), 1u);
        EXPECT_EQ(richieste[0].titolo, u"File immagine"_s);
        // The request starts from the parameters folder, compared as absolute paths.
        EXPECT_EQ(QDir(richieste[0].cartella).absolutePath(), QDir(m_dir.path()).absolutePath());
        EXPECT_TRUE(richieste[0].filtro.contains(u"*.png"_s)) << richieste[0].filtro.toStdString();
        EXPECT_FALSE(richieste[0].salva);
        LayoutPdp letto;
        ASSERT_NE(LeggiLayout(leggi(file()), letto).formato, FormatoLayout::Sconosciuto);
        EXPECT_EQ(letto.Immagini[0].NomeFile, c.atteso);
    }
}

}  // namespace

namespace {

using MembroLayout = std::variant<QString LayoutPdp::*, std::int32_t LayoutPdp::*,
                                  double LayoutPdp::*, bool LayoutPdp::*>;

// A page setting: its value in the file and the value typed over it in the editor.
struct ImpostazioneLayout {
    // Both the objectName of the setting's control in the editor and the label in failure
    // messages.
    const char* nome;
    // The LayoutPdp field the setting is stored in, held as a pointer to member of one of four
    // types.
    MembroLayout membro;
    // Written into the file before opening; secondo differs from it in every entry, so a value
    // that was not taken back shows up.
    QVariant primo;
    QVariant secondo;
};

// Every page setting of a layout, in the order the file keeps them.
const std::vector<ImpostazioneLayout>& impostazioniLayout()
{
    using L = LayoutPdp;
    // Built once on the first call. EveryPageSettingIsShownAndWrittenBackUnchanged expects 72
    // entries.
    static const std::vector<ImpostazioneLayout> tutte{
        {"TitoloModulo", &L::TitoloModulo, u"Fattura di prova"_s, u"Fattura nuova"_s},
        {"AltezzaFoglio", &L::AltezzaFoglio, 297, 280},
        {"LarghezzaFoglio", &L::LarghezzaFoglio, 210, 200},
        {"YInizioDettaglio", &L::YInizioDettaglio, 90, 95},
        {"YFineDettaglio", &L::YFineDettaglio, 240, 230},
        {"PassoRighe", &L::PassoRighe, 5.0, 4.5},
        {"SpazioIniziale", &L::SpazioIniziale, 3, 4},
        {"SpazioSinistro", &L::SpazioSinistro, 2, 5},
        {"PiedeManualeOk", &L::PiedeManualeOk, true, false},
        {"XPiede", &L::XPiede, 10, 12},
        {"YPiede", &L::YPiede, 285, 280},
        {"CampoAggDettaglio", &L::CampoAggDettaglio, u"Ubicazione"_s, u"Marca"_s},
        {"StampaDoppiaVertOk", &L::StampaDoppiaVertOk, true, false},
        {"StretchDrawOk", &L::StretchDrawOk, true, false},
        {"StampaDoppiaOrizOk", &L::StampaDoppiaOrizOk, true, false},
        {"StampaSerieOk", &L::StampaSerieOk, true, false},
        {"ImportiIvaCompresaOk", &L::ImportiIvaCompresaOk, true, false},
        {"FotoOk", &L::FotoOk, true, false},
        {"FotoX1", &L::FotoX1, 5, 6},
        {"FotoX2", &L::FotoX2, 25, 30},
        {"FotoSpazioSopra", &L::FotoSpazioSopra, 1, 2},
        {"FotoAltezza", &L::FotoAltezza, 12, 14},
        {"CodiceSenzaLottoOk", &L::CodiceSenzaLottoOk, true, false},
        {"RigaSepOk", &L::RigaSepOk, true, false},
        {"RigaSepX1", &L::RigaSepX1, 10.5, 11.0},
        {"RigaSepX2", &L::RigaSepX2, 199.25, 190.0},
        {"RigaSepSpazio", &L::RigaSepSpazio, 1.2, 1.5},
        {"RigaSepColore", &L::RigaSepColore, 8421504, 255},
        {"VariazioneCarStampa", &L::VariazioneCarStampa, -2, 1},
        {"TipoCategorie", &L::TipoCategorie, 2, 1},
        {"StampaAnnoOk", &L::StampaAnnoOk, true, false},
        {"StampaPrefissoNumOk", &L::StampaPrefissoNumOk, true, false},
        {"CifreMinNumDoc", &L::CifreMinNumDoc, 4, 6},
        {"CodBarRigaOk", &L::CodBarRigaOk, true, false},
        {"CodBarRigaCifreOk", &L::CodBarRigaCifreOk, true, false},
        {"CodBarRigaX", &L::CodBarRigaX, 150.0, 140.0},
        {"CodBarRigaSopra", &L::CodBarRigaSopra, 0.5, 1.0},
        {"CodBarRigaAltezza", &L::CodBarRigaAltezza, 8.0, 9.0},
        {"CodBarRigaModulo", &L::CodBarRigaModulo, 0.33, 0.25},
        {"RiduzioneModuloPerc", &L::RiduzioneModuloPerc, 15, 30},
        {"RiduciCaratteriOk", &L::RiduciCaratteriOk, false, true},
        {"ModuloCodBarDefault", &L::ModuloCodBarDefault, 0.25, 0.3},
        {"LungMaxCodBar", &L::LungMaxCodBar, 13, 20},
        {"PassoAnnotazioni", &L::PassoAnnotazioni, 3.5, 4.0},
        {"PassoAnnotazioniOk", &L::PassoAnnotazioniOk, true, false},
        {"DettaglioColonneOk", &L::DettaglioColonneOk, true, false},
        {"NumColonne", &L::NumColonne, 2, 3},
        {"LarghezzaColonna", &L::LarghezzaColonna, 95.5, 60.0},
        {"SoloIvaEsenteOk", &L::SoloIvaEsenteOk, false, true},
        {"DividiDescrizioniOk", &L::DividiDescrizioniOk, false, true},
        {"EliminaPiedeOk", &L::EliminaPiedeOk, true, false},
        {"RigaSepImportiOk", &L::RigaSepImportiOk, true, false},
        {"RigaCostSplitPayment", &L::RigaCostSplitPayment, 12, 20},
        {"RigaSepDopoOk", &L::RigaSepDopoOk, true, false},
        {"FotoPassoDiversoOk", &L::FotoPassoDiversoOk, true, false},
        {"FotoPasso", &L::FotoPasso, 18.0, 20.0},
        {"PaginaFinaleOk", &L::PaginaFinaleOk, true, false},
        {"ColoreRigheScure", &L::ColoreRigheScure, 15790320, 12632256},
        {"RigheScureX1", &L::RigheScureX1, 10.0, 12.0},
        {"RigheScureX2", &L::RigheScureX2, 200.0, 198.0},
        {"RigheChiareScureOk", &L::RigheChiareScureOk, true, false},
        {"RigaSepVuoteOk", &L::RigaSepVuoteOk, true, false},
        {"VariazioneCarPdf", &L::VariazioneCarPdf, 1, -1},
        {"DatoAggCambio", &L::DatoAggCambio, 5, 7},
        {"FonteImmagine3", &L::FonteImmagine3, 1, 3},
        {"RigheDaStampare", &L::RigheDaStampare, u"ABC"_s, u"AB"_s},
        {"ScrittaSconto100", &L::ScrittaSconto100, u"Omaggio"_s, u"Gratis"_s},
        {"PercorsoCompletoOk", &L::PercorsoCompletoOk, true, false},
        {"Orientamento", &L::Orientamento, 1, 2},
        {"FonteImmagine4", &L::FonteImmagine4, 2, 0},
        {"UsaFoto2Ok", &L::UsaFoto2Ok, true, false},
        {"SdoppiaBarraOk", &L::SdoppiaBarraOk, true, false},
    };
    return tutte;
}

// Stores v in the field m points to, converting it to the field's own type. The std::int32_t
// fields fall to the last branch and take toInt().
void impostaMembro(LayoutPdp& l, const MembroLayout& m, const QVariant& v)
{
    std::visit(
        [&](auto membro) {
            using T = std::remove_reference_t<decltype(l.*membro)>;
            // The branch is chosen at compile time from the field's type, so each member pointer
            // gets only an assignment that fits its field.
            if constexpr (std::is_same_v<T, QString>)
                l.*membro = v.toString();
            else if constexpr (std::is_same_v<T, double>)
                l.*membro = v.toDouble();
            else if constexpr (std::is_same_v<T, bool>)
                l.*membro = v.toBool();
            else
                l.*membro = v.toInt();
        },
        m);
}

// Wraps the field's value in a QVariant of the field's own type, so two layouts compare field by
// field with the same type on both sides.
QVariant valoreMembro(const LayoutPdp& l, const MembroLayout& m)
{
    return std::visit([&](auto membro) { return QVariant::fromValue(l.*membro); }, m);
}

// Puts v into the setting's control as a user would leave it there.
void scriviControllo(QWidget* editor, const ImpostazioneLayout& k, const QVariant& v)
{
    // The control carries the setting's name as its objectName.
    const QString nome = QString::fromLatin1(k.nome);
    QWidget* w = editor->findChild<QWidget*>(nome);
    ASSERT_NE(w, nullptr) << k.nome;
    // The control's class picks how the value is entered. A group box takes the click on its radio
    // named with the value, such as "Orientamento_2"; a colour button takes the colour through
    // ImpostaColorePannello.
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(v.toInt());
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(v.toBool());
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(v.toString());
    else if (auto* gruppo = qobject_cast<QGroupBox*>(w))
        gruppo->findChild<QRadioButton*>(nome + u"_"_s + QString::number(v.toInt()))->click();
    else if (auto* colore = qobject_cast<QPushButton*>(w))
        ui::ImpostaColorePannello(colore, v.toInt());
    else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Fields of type double are written with a comma decimal, as the editor reads them: 4.5
        // becomes "4,5" and 11.0 becomes "11". Other values go in as plain text.
        const bool reale = std::holds_alternative<double LayoutPdp::*>(k.membro);
        edit->setText(reale ? QString::number(v.toDouble()).replace(u'.', u',') : v.toString());
    } else
        FAIL() << k.nome;
}

// Overwrites the base fixture's layout with one that holds every page setting's first value, plus
// one picture and two printed codes.
class FormModPdPImpostazioni : public FormModPdP {
protected:
    void SetUp() override
    {
        // The base SetUp prepares the folders and state; its layout file is then replaced below.
        FormModPdP::SetUp();
        LayoutPdp& l = *m_layout;
        // Starts from a cleared layout, so only the settings listed and the records below are set.
        ClearLayout(l);
        for (const ImpostazioneLayout& k : impostazioniLayout())
            impostaMembro(l, k.membro, k.primo);
        l.ParTestata[8].x1 = 150;
        l.ParTestata[8].y1 = 30;
        l.ParTestata[8].Lung1 = 40;
        l.Disegni[0] = {1, 0, 0, 1, 10, 200, 80, 245};
        // The first picture, shown in the controls named Immagine1_*.
        l.Immagini[0] = {true, u"logo.png"_s, 10, 60, 5, 25, false, true};
        // Code 1 shows in Codice2_*. Its text keeps one line per "<i>"-ended part, and the editor
        // shows these as lines: "riga1\nriga2".
        l.Codici[1] = {true, 150, 20, 30, 30, 1, u"riga1<i>riga2<i>"_s};
        // Code 5 shows in Codice6_*. Its text is a list of "<i>"-ended fields, and Codice6_Testo2
        // shows the second one.
        l.Codici[5] = {true,
                       160,
                       240,
                       30,
                       30,
                       0,
                       u"Ditta<i>IT60X0542811101000000123456<i>BPMOIT22<i>122,00<i>Fattura 1<i>"_s};
        ASSERT_TRUE(platform::writeWholeFile(file(), ScriviLayout(l)).ok);
    }

    // Kept so the tests can compare what they read back against the layout that was written.
    std::unique_ptr<LayoutPdp> m_layout = std::make_unique<LayoutPdp>();
};

TEST_F(FormModPdPImpostazioni, EveryPageSettingIsShownAndWrittenBackUnchanged)
{
    // Guards the list: a setting added to LayoutPdp without an entry here changes this count.
    ASSERT_EQ(impostazioniLayout().size(), 72u);
    const QByteArray prima = leggi(file());
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        // The SEPA code is printed: its page is the one shown.
        EXPECT_EQ(w->pagineCodici()->currentIndex(), 5);
        EXPECT_EQ(control<QLineEdit>(w, "Codice6_Testo2")->text(),
                  u"IT60X0542811101000000123456"_s);
        EXPECT_EQ(control<QPlainTextEdit>(w, "Codice2_Testo")->toPlainText(), u"riga1\nriga2"_s);
        EXPECT_EQ(control<QLineEdit>(w, "Immagine1_NomeFile")->text(), u"logo.png"_s);
        // The double 5.0 shows as "5".
        EXPECT_EQ(control<QLineEdit>(w, "PassoRighe")->text(), u"5"_s);
        EXPECT_TRUE(control<QRadioButton>(w, "Orientamento_1")->isChecked());
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    // Confirming every setting unchanged gives back the same bytes.
    EXPECT_EQ(leggi(file()), prima);
    LayoutPdp letto;
    ASSERT_NE(LeggiLayout(leggi(file()), letto).formato, FormatoLayout::Sconosciuto);
    // Compared setting by setting too, so a failure names the setting at fault.
    for (const ImpostazioneLayout& k : impostazioniLayout())
        EXPECT_EQ(valoreMembro(letto, k.membro), valoreMembro(*m_layout, k.membro)) << k.nome;
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

TEST_F(FormModPdPImpostazioni, EveryPageSettingTypedInTheEditorReachesTheFile)
{
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        // Every control receives its second value as a user would enter it, before the single
        // confirmation.
        for (const ImpostazioneLayout& k : impostazioniLayout())
            scriviControllo(w, k, k.secondo);
        control<QLineEdit>(w, "Immagine1_NomeFile")->setText(u"marchio.png"_s);
        control<QSpinBox>(w, "Immagine1_X1")->setValue(12);
        control<QCheckBox>(w, "Immagine2_Inserire")->setChecked(true);
        control<QPlainTextEdit>(w, "Codice2_Testo")->setPlainText(u"uno\ndue\ntre"_s);
        // Index 3 of the code type box is read back as TipoCodice 3.
        control<QComboBox>(w, "Codice2_TipoCodice")->setCurrentIndex(3);
        control<QLineEdit>(w, "Codice6_Testo3")->setText(u"BPMOIT33"_s);
        control<QLineEdit>(w, "Codice6_X")->setText(u"150,5"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    LayoutPdp letto;
    ASSERT_NE(LeggiLayout(leggi(file()), letto).formato, FormatoLayout::Sconosciuto);
    for (const ImpostazioneLayout& k : impostazioniLayout()) {
        // The expected value goes through impostaMembro first, so an int literal given for a
        // double field, for example, is compared as the field's type.
        const QVariant atteso = valoreMembro(
            [&] {
                LayoutPdp l;
                impostaMembro(l, k.membro, k.secondo);
                return l;
            }(),
            k.membro);
        EXPECT_EQ(valoreMembro(letto, k.membro), atteso) << k.nome;
    }
    EXPECT_EQ(letto.Immagini[0].NomeFile, u"marchio.png"_s);
    EXPECT_EQ(letto.Immagini[0].X1, 12);
    EXPECT_TRUE(letto.Immagini[1].Inserire);
    // The three lines typed come back as three "<i>"-ended parts.
    EXPECT_EQ(letto.Codici[1].Testo, u"uno<i>due<i>tre<i>"_s);
    EXPECT_EQ(letto.Codici[1].TipoCodice, 3);
    EXPECT_EQ(letto.Codici[5].Testo,
              u"Ditta<i>IT60X0542811101000000123456<i>BPMOIT33<i>122,00<i>Fattura 1<i>"_s);
    EXPECT_EQ(letto.Codici[5].X, 150.5);
}

TEST_F(FormModPdP, OptionBoxesShowTheirControlsAndTheRangeSectionsArePrefilled)
{
    // The fixture's layout has no photo, no manual footer and no separator, so each option row
    // starts hidden.
    apri([](TFormModPdP* w) {
        // A setting's row is its control's parent widget, which hides and shows as a whole.
        auto riga = [&](const char* nome) { return control<QWidget>(w, nome)->parentWidget(); };
        // No photo: its box alone.
        EXPECT_TRUE(riga("FotoX1")->isHidden());
        control<QCheckBox>(w, "FotoOk")->setChecked(true);
        EXPECT_FALSE(riga("FotoX1")->isHidden());
        EXPECT_TRUE(riga("FotoPasso")->isHidden());
        control<QCheckBox>(w, "FotoPassoDiversoOk")->setChecked(true);
        EXPECT_FALSE(riga("FotoPasso")->isHidden());
        // The schema has a drawn bottom: the footer goes under it unless placed by hand.
        EXPECT_TRUE(riga("XPiede")->isHidden());
        control<QCheckBox>(w, "PiedeManualeOk")->setChecked(true);
        EXPECT_FALSE(riga("XPiede")->isHidden());
        // The separator and the shaded band start from the schema's extents (10 to 200).
        EXPECT_TRUE(riga("RigaSepX1")->isHidden());
        control<QCheckBox>(w, "RigaSepOk")->setChecked(true);
        EXPECT_FALSE(riga("RigaSepX1")->isHidden());
        // The separator starts at 11 and 199, one inside the schema's 10 and 200, while the shaded
        // band below takes 10 and 200 themselves.
        EXPECT_EQ(control<QLineEdit>(w, "RigaSepX1")->text(), u"11"_s);
        EXPECT_EQ(control<QLineEdit>(w, "RigaSepX2")->text(), u"199"_s);
        EXPECT_EQ(control<QLineEdit>(w, "RigaSepSpazio")->text(), u"1,2"_s);
        control<QCheckBox>(w, "RigheChiareScureOk")->setChecked(true);
        EXPECT_EQ(control<QLineEdit>(w, "RigheScureX1")->text(), u"10"_s);
        EXPECT_EQ(control<QLineEdit>(w, "RigheScureX2")->text(), u"200"_s);
        // A range already set is left as it is.
        control<QCheckBox>(w, "RigaSepOk")->setChecked(false);
        // Changed while the option is off, then kept when it is turned on again.
        control<QLineEdit>(w, "RigaSepX1")->setText(u"30"_s);
        control<QCheckBox>(w, "RigaSepOk")->setChecked(true);
        EXPECT_EQ(control<QLineEdit>(w, "RigaSepX1")->text(), u"30"_s);
        // The picture source says what it prints.
        control<QRadioButton>(w, "FonteImmagine3_1")->click();
        EXPECT_EQ(control<QGroupBox>(w, "FonteImmagine3")->toolTip(),
                  u"Consente di stampare, se esiste, l'allegato al documento di tipo jpg"_s);
        control<QRadioButton>(w, "FonteImmagine3_2")->click();
        EXPECT_EQ(control<QGroupBox>(w, "FonteImmagine3")->toolTip(),
                  u"Consente di stampare la Firma grafica"_s);
        // Without the SEPA code the first code page is shown.
        EXPECT_EQ(w->pagineCodici()->currentIndex(), 0);
        w->reject();
    });
}

TEST_F(FormModPdP, EveryCellOfTheGridsIsEditableAndTakenBack)
{
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        QTableWidget* g = w->griglia(4);
        // Columns 0 and 1 are left out; from column 2 on, each cell of total 6 must be editable.
        for (int c = 2; c < ColonneGrigliaVoci; ++c) {
            SCOPED_TRACE(c);
            ASSERT_TRUE(g->item(6, c)->flags() & Qt::ItemIsEditable);
        }
        // One text per column from 2 on: "S" sets a flag, "260,5" uses a comma decimal, and the
        // spaces around "€ " and " *" are dropped on reading.
        const QStringList celle{u"40"_s,    u"150"_s, u"260,5"_s,       u"Arial"_s, u"1"_s,
                                u"9"_s,     u"255"_s, u"3"_s,           u"S"_s,     u"20"_s,
                                u"10"_s,    u"270"_s, u"Courier New"_s, u"2"_s,     u"8"_s,
                                u"65280"_s, u"103"_s, u"12"_s,          u"140"_s,   u"280"_s,
                                u"0,3"_s,   u"S"_s,   u"€ "_s,          u" *"_s};
        for (int c = 2; c < ColonneGrigliaVoci; ++c)
            g->item(6, c)->setText(celle[c - 2]);
        QTableWidget* d = w->griglia(7);
        // Column 1 of grid 7 is the drawing's note; columns 2 to 9 are its numbers.
        const QStringList disegno{u"Riquadro"_s, u"1"_s,   u"5"_s, u"6"_s,    u"100"_s,
                                  u"50"_s,       u"255"_s, u"2"_s, u"65535"_s};
        for (int c = 1; c < ColonneGrigliaDisegni; ++c) {
            ASSERT_TRUE(d->item(1, c)->flags() & Qt::ItemIsEditable);
            d->item(1, c)->setText(disegno[c - 1]);
        }
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    LayoutPdp l;
    ASSERT_NE(LeggiLayout(leggi(file()), l).formato, FormatoLayout::Sconosciuto);
    RecParDoc2 v;
    v.Lung1 = 40;
    v.x1 = 150;
    v.y1 = 260.5;
    v.Cart1 = u"Arial"_s;
    v.Styl1t = 1;
    v.Size1 = 9;
    v.Colr1 = 255;
    v.Alln1 = 3;
    v.DisParamOk = true;
    v.Lung2 = 20;
    v.x2 = 10;
    v.y2 = 270;
    v.Cart2 = u"Courier New"_s;
    v.Styl2t = 2;
    v.Size2 = 8;
    v.Colr2 = 65280;
    v.Alln2 = 103;
    v.hCodBar = 12;
    v.xCodBar = 140;
    v.yCodBar = 280;
    v.sCodBar = 0.3;
    v.DisCodBarOk = true;
    // The prefix and suffix come back trimmed.
    v.Prefisso = u"€"_s;
    v.Suffisso = u"*"_s;
    // One comparison of the whole record covers every column.
    EXPECT_EQ(l.ParTotali[6], v);
    EXPECT_EQ(l.NoteDisegni[1], u"Riquadro"_s);
    // Columns 2 to 9 hold "1", "5", "6", "100", "50", "255", "2" and "65535", which land in the
    // record's fields 0, 4, 6, 5, 7, 1, 3 and 2.
    EXPECT_EQ(l.Disegni[1], (RecDisegnoPdp{1, 255, 65535, 2, 5, 100, 6, 50}));
}

// Issue 108: the second position's style, size, colour and alignment and the drawings'
// colours and width showed a blank for 0, where they are plain numbers; the first position's
// keep their blank.
TEST_F(FormModPdP, Issue108_TheSecondPositionAndTheDrawingsShowZeroAsANumber)
{
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        QTableWidget* g = w->griglia(1);
        // The number item: a first position only, every other integer 0.
        for (int c : {15, 16, 17, 18}) {
            SCOPED_TRACE(c);
            EXPECT_EQ(g->item(8, c)->text(), u"0"_s);
        }
        // Columns 6, 8 and 9 are the first position's style, colour and alignment, which show a
        // blank for 0.
        for (int c : {6, 8, 9}) {
            SCOPED_TRACE(c);
            EXPECT_EQ(g->item(8, c)->text(), QString());
        }
        // Size1 was written as 10.
        EXPECT_EQ(g->item(8, 7)->text(), u"10"_s);
        // The frame: black lines, black background, width 1; an unused drawing reads 0 too.
        QTableWidget* d = w->griglia(7);
        // Columns 7, 8 and 9 of the frame are its line colour, width and background colour.
        EXPECT_EQ(d->item(0, 7)->text(), u"0"_s);
        EXPECT_EQ(d->item(0, 8)->text(), u"1"_s);
        EXPECT_EQ(d->item(0, 9)->text(), u"0"_s);
        EXPECT_EQ(d->item(1, 8)->text(), u"1"_s);
        // Width 0 is typed as a number and must be accepted without a message.
        d->item(0, 8)->setText(u"0"_s);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u" | "_s).toStdString();
    LayoutPdp l;
    ASSERT_NE(LeggiLayout(leggi(file()), l).formato, FormatoLayout::Sconosciuto);
    // Only the width, the fourth field, changed to 0.
    EXPECT_EQ(l.Disegni[0], (RecDisegnoPdp{1, 0, 0, 0, 10, 200, 80, 245}));
    EXPECT_EQ(l.ParTestata[8].Size2, 0);
    EXPECT_EQ(l.ParTestata[8].Size1, 10);
}

// Issue 106 (kind): a layout file that is no layout, or cannot be read, opened the editor
// empty, and its confirm wrote the emptiness over the file; a file read only in part was written
// back without a word.
TEST_F(FormModPdP, Issue106_AFileTheEditorCannotReadWholeIsNotWrittenOverUnasked)
{
    const QByteArray valido = leggi(file());
    // The sheet's width, line 3, does not read.
    QList<QByteArray> righe = valido.split('\n');
    // Layout files keep "\r\n" line ends, so the split leaves "\r" on each line.
    ASSERT_EQ(righe[3], QByteArray("210\r"));
    // A letter O in place of the zero leaves the line unreadable as a number.
    righe[3] = "21O\r";
    const QByteArray inParte = righe.join('\n');
    struct Caso {
        const char* nome;
        QByteArray contenuto;
        bool editor;   ///< the editor opens
        int risposta;  ///< to the question on confirm; -1: none asked
        bool riscritto;
    };
    // A file that is no layout keeps the editor shut and is never rewritten. One read only in part
    // asks once on confirmation, and the answer decides whether it is replaced.
    const std::vector<Caso> casi = {
        {"no layout", QByteArray("questo non e' un file parametri\r\n"), false, -1, false},
        {"read in part, kept", inParte, true, base::RispostaNo, false},
        {"read in part, replaced", inParte, true, base::RispostaSi, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ASSERT_TRUE(platform::writeWholeFile(file(), k.contenuto).ok);
        m_rec.clear();
        // Queues the answer to the one question expected on confirmation.
        if (k.risposta >= 0)
            m_rec.answers = {k.risposta};
        bool aperto = false;
        // Fires every 5 ms until stopped and clicks OK on the editor whenever it is the active
        // modal, so it works whenever the editor opens, or does nothing when it never does.
        QTimer chiudi;
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<TFormModPdP*>(QApplication::activeModalWidget())) {
                aperto = true;
                control<QPushButton>(w, "BitBtnOk")->click();
            }
        });
        chiudi.start(5);
        const bool salvato = ui::EditLayoutFile(u"Fattura"_s, u"Pdp"_s, 0, false, 0, 0);
        chiudi.stop();
        EXPECT_EQ(aperto, k.editor);
        EXPECT_EQ(salvato, k.riscritto);
        // Only the presenter's questions are counted, not its other messages.
        const QStringList domande = [&] {
            QStringList d;
            for (const auto& e : m_rec.entries)
                if (e.kind == base::RecordingPresenter::Kind::Question)
                    d << e.text;
            return d;
        }();
        EXPECT_EQ(domande.size(), k.risposta >= 0 ? 1 : 0)
            << m_rec.texts().join(u" | "_s).toStdString();
        if (k.risposta >= 0 && !domande.isEmpty()) {
            EXPECT_TRUE(domande.first().contains(u"letto solo in parte"_s));
        }
        // The file's bytes change exactly when the layout was rewritten.
        EXPECT_EQ(leggi(file()) != k.contenuto, k.riscritto);
    }
}

TEST_F(FormModPdP, ALogoAddedInTheEditorIsDrawnInTheLayoutsPdf)
{
    // The pictures in the PDF are counted with the external pdfimages tool.
    if (QStandardPaths::findExecutable(u"pdfimages"_s).isEmpty())
        GTEST_SKIP() << "pdfimages missing";
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(m_dir.filePath(u"logo.png"_s)));
    // Prints the layout to fattura.pdf and returns the number of pictures pdfimages lists in it.
    auto immagini = [&] {
        const QString pdf = m_dir.filePath(u"fattura.pdf"_s);
        // Removed first, so a PDF left by the previous print is not counted again.
        QFile::remove(pdf);
        statoStampaLayout().PercorsoPdfStampa = pdf;
        OpzioniLayout o;
        o.CartellaParametri = m_dir.path() + u"/"_s;
        ServiziDocumento servizi;
        o.servizi = &servizi;
        EXPECT_TRUE(ui::PrintLayoutDocument(u"Fattura.Pdp"_s, false, true, true, false,
                                            DocumentoLayout{}, o));
        QProcess p;
        p.start(u"pdfimages"_s, {u"-list"_s, pdf});
        EXPECT_TRUE(p.waitForFinished(30000));
        // Two heading lines, then one line per picture.
        return int(p.readAllStandardOutput().trimmed().split('\n').size()) - 2;
    };
    // The layout as written in SetUp prints no picture.
    EXPECT_EQ(immagini(), 0);
    EXPECT_TRUE(apri([](TFormModPdP* w) {
        control<QCheckBox>(w, "Immagine1_Inserire")->setChecked(true);
        control<QLineEdit>(w, "Immagine1_NomeFile")->setText(u"logo.png"_s);
        control<QSpinBox>(w, "Immagine1_X1")->setValue(10);
        control<QSpinBox>(w, "Immagine1_Y1")->setValue(10);
        control<QSpinBox>(w, "Immagine1_X2")->setValue(50);
        control<QSpinBox>(w, "Immagine1_Y2")->setValue(30);
        control<QPushButton>(w, "BitBtnOk")->click();
    }));
    // After the logo is enabled, the same print draws exactly one picture.
    EXPECT_EQ(immagini(), 1);
}

}  // namespace
