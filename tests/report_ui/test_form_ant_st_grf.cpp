/*
 * Tests the table-print parameter dialog TFormAntStGrf, opened through
 * report::ui::ParametriStampaGriglia or report::AnteprimaStampaGriglia. The fixture builds on
 * TabelleTest: it fills ArgomentiStampaGriglia for the parameter file Ds_07 and supplies a caller
 * grid of one heading row and three amounts. CopioneModale scripts then hand each modal window to
 * its step, in order and by object name. Afterwards the tests read the shared state:
 * report::statoStampaGriglia(), base::ultima(), the CP1252 parameter or configuration files
 * written, and the messages recorded in m_rec. Steps that open a nested dialog post their click
 * from a zero-delay timer so that dialog's own event loop does not hold up the step. Helpers find
 * children by name, poll for a modal window, and snapshot every box's value.
 */
#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/ultima.h"
#include "copione_modale.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/tabelle_fixture.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/installa.h"
#include "shell/arrotondamento.h"
#include "shell/note.h"
#include "support/tab_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using report::ArgomentiStampaGriglia;
using report::GrigliaTesti;
using report::ui::TFormAntStGrf;
using testreport::CopioneModale;

namespace {

// Finds a child by object name and records a failure naming it when it is missing; the caller
// still gets the null pointer.
template <class T>
T* figlio(QWidget& finestra, const char* nome)
{
    T* w = finestra.findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The caller's grid has 3 columns and 4 rows, filled row by row: row 0 holds headings and rows 1
// to 3 data. The amounts add up to 500,00 + 80,00 + 40,00 = 620,00, the total several tests
// expect.
GrigliaTesti grigliaChiamante()
{
    GrigliaTesti g(3, 4);
    g.setRow(0, {u"N."_s, u"Descrizione"_s, u"Importo"_s});
    g.setRow(1, {u"1"_s, u"Affitto"_s, u"500,00"_s});
    g.setRow(2, {u"2"_s, u"Luce"_s, u"80,00"_s});
    g.setRow(3, {u"3"_s, u"Gas"_s, u"40,00"_s});
    return g;
}

// Gives an empty string for a cell with no item, so blank cells compare without a null check.
QString testo(QTableWidget* t, int riga, int colonna)
{
    const QTableWidgetItem* i = t->item(riga, colonna);
    return i ? i->text() : QString();
}

class FormAntStGrf : public tabelletest::TabelleTest {
protected:
    void SetUp() override
    {
        TabelleTest::SetUp();
        // The parameter file and the mail data file live in the user system folder, which must
        // exist before the dialog writes there.
        QDir().mkpath(base::CartellaSysUtente());
        // Every test reads and writes the same parameter file through this name; the header and
        // note codes of 3 are varied only by the header test.
        m_argomenti.nomeParametri = u"Ds_07"_s;
        m_argomenti.titolo = u"Saldi"_s;
        m_argomenti.codiceIntestazione = 3;
        m_argomenti.codiceNote = 3;
    }

    // The parameter file's path: name Ds_07 with extension .Dst in the user system folder.
    QString fileParametri() const { return base::NomeFileSysUtente(u"Ds_07"_s, u".Dst"_s); }

    // Opens the table print; azione runs on the dialog, which is then closed with "Chiudi"
    // when it is still open.
    void apri(const std::function<void(TFormAntStGrf&)>& azione)
    {
        // fatto shows the step ran. The assertion after the call fails the test when the dialog
        // never appeared.
        bool fatto = false;
        CopioneModale copione({{u"FormAntStGrf"_s, [&](QWidget* w) {
                                    auto* d = static_cast<TFormAntStGrf*>(w);
                                    azione(*d);
                                    fatto = true;
                                    // Some actions, such as switching to the text preview or
                                    // printing, close the dialog themselves; Chiudi is clicked
                                    // only while it is still shown.
                                    if (d->isVisible())
                                        figlio<QPushButton>(*d, "BitBtn_Chiudi")->click();
                                }}});
        GrigliaTesti g = grigliaChiamante();
        // Runs modally and returns only when the script has closed the dialog for good.
        report::ui::ParametriStampaGriglia(g, m_argomenti);
        ASSERT_TRUE(fatto);
    }

    // A parameter file keeping the column order 2, 0, 1 and the given header choice.
    void scriviParametri(bool stampaIntestazione)
    {
        // Builds the file layout these tests rely on: 73 setting lines with the version text in
        // entry 0, then 120 empty lines, then the closing text. joinCp1252Lines turns them into
        // the file's bytes.
        QStringList righe(73);
        righe[0] = u"Vesione291203"_s;
        // Entry 24 carries the header choice: "1" prints it, empty does not.
        righe[24] = stampaIntestazione ? u"1"_s : QString();
        // Entry 37 set to "1" together with entry 38 "2|0|1|" gives the saved column order. The
        // working grid then starts with source column 2 ("Importo"), then columns 0 and 1.
        righe[37] = u"1"_s;
        righe[38] = u"2|0|1|"_s;
        for (int i = 0; i < 120; ++i)
            righe.append(QString());
        righe.append(u"ScNfilVx9Ukj"_s);
        writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
    }

    ArgomentiStampaGriglia m_argomenti;
};

TEST_F(FormAntStGrf, ShowsSixTabsAndKeepsTheSavedColumnOrder)
{
    scriviParametri(false);
    apri([](TFormAntStGrf& d) {
        auto* schede = figlio<QTabWidget>(d, "PageControl1");
        // Six tabs, opening on the first; tab 1's caption keeps its surrounding blanks.
        ASSERT_EQ(schede->count(), 6);
        EXPECT_EQ(schede->currentIndex(), 0);
        EXPECT_EQ(schede->tabText(1), u" Dati "_s);
        EXPECT_TRUE(d.windowTitle().endsWith(u"Parametri di Stampa"_s));
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        // The working grid has one row more than the caller's: row 0 shows each column's source
        // index, row 1 the headings, rows 2 to 4 the data.
        EXPECT_EQ(griglia->rowCount(), 5);
        EXPECT_EQ(testo(griglia, 0, 0), u"2"_s);
        EXPECT_EQ(testo(griglia, 1, 0), u"Importo"_s);
        // Row 2, column 1 is source column 0 of the first data row, hence "1"; row 3, column 2 is
        // source column 1 of the second, hence "Luce".
        EXPECT_EQ(testo(griglia, 2, 1), u"1"_s);
        EXPECT_EQ(testo(griglia, 3, 2), u"Luce"_s);
        auto* lista = figlio<QListWidget>(d, "CheckListBox1");
        // The column list stays in the caller's order, unlike the reordered grid.
        ASSERT_EQ(lista->count(), 3);
        EXPECT_EQ(lista->item(1)->text(), u"Descrizione"_s);
        EXPECT_EQ(figlio<QLabel>(d, "Label_Nsel")->text(), u"3"_s);
        // Unticking updates the selected count at once. On Chiudi the string is written back in
        // source order, so the unticked source column 1 gives "SNS".
        lista->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(figlio<QLabel>(d, "Label_Nsel")->text(), u"2"_s);
    });
    EXPECT_EQ(m_argomenti.colonne, u"SNS"_s);
}

TEST_F(FormAntStGrf, OpensOnTheLeftMarginAndTabFollowsTheSettingRows)
{
    apri([](TFormAntStGrf& d) {
        QSpinBox* sinistro = figlio<QSpinBox>(d, "SpinEdit2");
        // Focus starts in SpinEdit2, the left margin box.
        EXPECT_EQ(d.focusWidget(), sinistro);
        // tabWalk presses Tab nine times from the left margin box; the names expected show the
        // order running along the settings rows.
        EXPECT_EQ(
            testsupport::tabWalk(sinistro, 9),
            (std::vector<std::string>{"SpinEdit3", "SpinEdit4", "SpinEdit5", "SpinEdit1", "Panel6",
                                      "ComboBox2", "SpinEdit6", "SpinEdit8", "RadioGroup3_0"}));
    });
}

TEST_F(FormAntStGrf, HeaderCodeDecidesWhetherTheHeaderPrints)
{
    struct Caso {
        int codice;
        bool nelFile;
        bool stampa;
    };
    // Code 3 follows the file, code 0 never prints the header, and code 2 prints it even when the
    // file says no.
    for (const Caso c :
         {Caso{3, true, true}, Caso{3, false, false}, Caso{0, true, false}, Caso{2, false, true}}) {
        // Packs code and file flag into one trace number: 31, for example, is code 3 with the
        // header kept in the file.
        SCOPED_TRACE(c.codice * 10 + int(c.nelFile));
        scriviParametri(c.nelFile);
        // Set after the file is written so each opening sees its own pair of code and file.
        m_argomenti.codiceIntestazione = c.codice;
        apri([&](TFormAntStGrf& d) {
            EXPECT_EQ(figlio<QCheckBox>(d, "CheckBox2")->isChecked(), c.stampa);
            // The header's own options show only while it prints.
            EXPECT_EQ(!figlio<QCheckBox>(d, "CheckBox3")->isHidden(), c.stampa);
        });
    }
}

TEST_F(FormAntStGrf, InsertsAndDeletesWorkingGridRows)
{
    apri([](TFormAntStGrf& d) {
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        auto* inserisci = figlio<QPushButton>(d, "Button_InsRiga");
        auto* cancella = figlio<QPushButton>(d, "Button_CancRiga");
        // Row 1 holds the headings, so inserting there is refused and the grid keeps 5 rows.
        griglia->setCurrentCell(1, 1);
        inserisci->click();  // the headings row is never edited
        EXPECT_EQ(griglia->rowCount(), 5);

        // Inserting at row 3 ("Luce") puts an empty row there and moves Luce down to 4, while the
        // current row stays 3.
        griglia->setCurrentCell(3, 1);
        inserisci->click();
        ASSERT_EQ(griglia->rowCount(), 6);
        EXPECT_EQ(testo(griglia, 3, 1), QString());
        EXPECT_EQ(testo(griglia, 4, 1), u"Luce"_s);
        EXPECT_EQ(griglia->currentRow(), 3);

        // With Rinumera on, deleting row 2 ("Affitto") leaves the empty row, Luce and Gas. Gas is
        // then the third data row, so its number becomes 3.
        figlio<QCheckBox>(d, "CheckBox_Rinumera")->setChecked(true);
        griglia->setCurrentCell(2, 1);
        cancella->click();
        ASSERT_EQ(griglia->rowCount(), 5);
        EXPECT_EQ(testo(griglia, 2, 1), QString());
        EXPECT_EQ(testo(griglia, 3, 1), u"Luce"_s);
        EXPECT_EQ(testo(griglia, 4, 0), u"3"_s);  // renumbered
    });
    // Closing hands the edited working grid back; the last row index it records is checked as 3.
    EXPECT_EQ(report::statoStampaGriglia().chiamata.ultimaRiga, 3);
}

TEST_F(FormAntStGrf, TagIsAppendedOnce)
{
    // The tag table holds one pair of lines: the tag and its description.
    writeBytes(archivi(u"Tab_Tag_St.tab"_s), "<Bold>\r\nGrassetto\r\n");
    // Stands in for the table chooser: it checks the caption, selects an entry and confirms, as
    // the user would.
    report::finestraTabella().mostra = [](const report::RichiestaTabella& r) {
        EXPECT_EQ(r.nomeVisualizzato, u"Tag personalizza stampa"_s);
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    apri([](TFormAntStGrf& d) {
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        griglia->setCurrentCell(2, 1);
        figlio<QPushButton>(d, "Button_Tag")->click();
        // The second click finds the tag already at the end of the cell and does not append it
        // again.
        figlio<QPushButton>(d, "Button_Tag")->click();
        EXPECT_EQ(testo(griglia, 2, 1), u"Affitto<Bold>"_s);
    });
    // The edit reaches the working grid in the shared state, addressed there as column, row.
    EXPECT_EQ(report::statoStampaGriglia().finestra.grigliaLavoro.cell(1, 2), u"Affitto<Bold>"_s);
}

TEST_F(FormAntStGrf, Issue20_RefusedExportRightKeepsTheDialogOpen)
{
    std::vector<int> moduli;
    // Records each module asked for and refuses every one. Each check must be read-only and show
    // its own message.
    base::serviziAvvio().AccessoModulo = [&](int modulo, bool modifica, bool messaggio) {
        moduli.push_back(modulo);
        EXPECT_FALSE(modifica);
        EXPECT_TRUE(messaggio);
        return false;
    };
    apri([](TFormAntStGrf& d) {
        // PDF and export are each refused by the check, and the dialog stays open.
        figlio<QPushButton>(d, "BitBtn_Pdf")->click();
        EXPECT_TRUE(d.isVisible());
        figlio<QPushButton>(d, "Button_exp")->click();
        EXPECT_TRUE(d.isVisible());
        // azioneRichiesta false means no print or export runs when the modal call returns.
        EXPECT_FALSE(d.azioneRichiesta());
        // No mail dialog exists yet: the e-mail commands stay off.
        EXPECT_FALSE(figlio<QPushButton>(d, "Button_Email")->isEnabled());
        EXPECT_FALSE(figlio<QCheckBox>(d, "CheckBox_MailAuto")->isEnabled());
    });
    // Two checks of the same module: one for PDF, one for export.
    EXPECT_EQ(moduli, (std::vector<int>{26, 26}));
}

TEST_F(FormAntStGrf, Issue20_EmailAndAutomaticEmailNeedTheExportRight)
{
    int aperte = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail&) { ++aperte; };
    std::vector<int> moduli;
    base::serviziAvvio().AccessoModulo = [&](int modulo, bool, bool) {
        moduli.push_back(modulo);
        return false;
    };
    // "Invio Email in modo automatico" kept in the parameter file.
    QStringList righe(73);
    righe[0] = u"Vesione291203"_s;
    // Entry 60 set to "1" keeps the automatic e-mail option ticked.
    righe[60] = u"1"_s;
    for (int i = 0; i < 120; ++i)
        righe.append(QString());
    righe.append(u"ScNfilVx9Ukj"_s);
    writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
    apri([&](TFormAntStGrf& d) {
        // The option is checked once while the dialog is prepared, before the step runs.
        EXPECT_EQ(moduli, std::vector<int>{26});  // the automatic e-mail, before showing
        auto* email = figlio<QPushButton>(d, "Button_Email");
        ASSERT_TRUE(email->isEnabled());
        EXPECT_TRUE(figlio<QCheckBox>(d, "CheckBox_MailAuto")->isChecked());
        email->click();
        EXPECT_TRUE(d.isVisible());
    });
    // The click on Email asks again and is refused too: no mail window opens, and the checks below
    // find no file in the exchange folder.
    EXPECT_EQ(moduli, (std::vector<int>{26, 26}));
    EXPECT_EQ(aperte, 0);
    EXPECT_TRUE(QDir(base::cartelle().CartellaScambio).entryList(QDir::Files).isEmpty());
}

TEST_F(FormAntStGrf, DefaultSaveWritesTheParameterFile)
{
    apri([](TFormAntStGrf& d) {
        figlio<QLineEdit>(d, "Edit1")->setText(u"Conto economico"_s);
        figlio<QCheckBox>(d, "CheckBox10")->setChecked(true);
        figlio<QPlainTextEdit>(d, "MemoIniz2")->setPlainText(u"Cliente\nRossi"_s);
        figlio<QPushButton>(d, "Button4_Def")->click();
    });
    const QStringList righe = platform::splitCp1252Lines(readBytes(fileParametri()));
    // The parts of the sum make up a 200-line file; the second memo's first line lands at entry
    // 196.
    ASSERT_EQ(righe.size(), 194 + 1 + 1 + 3 + 1);
    EXPECT_EQ(righe[0], u"Vesione291203"_s);
    // Entry 56 keeps CheckBox10's tick and entry 57 the title typed in Edit1.
    EXPECT_EQ(righe[56], u"1"_s);
    EXPECT_EQ(righe[57], u"Conto economico"_s);
    EXPECT_EQ(righe[196], u"Cliente"_s);

    // A different title from the caller shows that the saved title wins when the file exists.
    m_argomenti.titolo = u"Altro"_s;
    apri([](TFormAntStGrf& d) {
        EXPECT_EQ(figlio<QLineEdit>(d, "Edit1")->text(), u"Conto economico"_s);
        // Button4_DelDef deletes the file and records the message checked below.
        figlio<QPushButton>(d, "Button4_DelDef")->click();
    });
    EXPECT_FALSE(QFile::exists(fileParametri()));
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"File parametri cancellato"_s));
}

TEST_F(FormAntStGrf, NextPrintSwitchHandsTheReportBack)
{
    base::ultima().ModoStampaTabellare = true;
    apri([](TFormAntStGrf& d) {
        // Picking the text preview closes the dialog at once and stores text mode.
        figlio<QRadioButton>(d, "RadioGroup_TpSt_0")->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_FALSE(base::ultima().ModoStampaTabellare);
}

TEST_F(FormAntStGrf, DraggedColumnMovesItsDataAndMarksColumnsMoved)
{
    apri([](TFormAntStGrf& d) {
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        // The dragged header is turned into a move of the cells: logical column 0 sits at visual
        // index 0 again, column 0 now holds source column 2's number and heading, and "N." has
        // shifted to column 1.
        griglia->horizontalHeader()->moveSection(2, 0);
        EXPECT_EQ(griglia->horizontalHeader()->visualIndex(0), 0);
        EXPECT_EQ(testo(griglia, 0, 0), u"2"_s);
        EXPECT_EQ(testo(griglia, 1, 0), u"Importo"_s);
        EXPECT_EQ(testo(griglia, 1, 1), u"N."_s);
        EXPECT_TRUE(report::statoStampaGriglia().finestra.colonneSpostate);
    });
    // The mapping from working column to source column remembers the move: column 0 now comes from
    // source column 2.
    EXPECT_EQ(report::ColonnaSorgente(report::statoStampaGriglia().finestra, 0), 2);
}

TEST_F(FormAntStGrf, DirectPdfShowsNoDialogAndChangesNothing)
{
    // With pdfDiretto the call writes the PDF straight away. The script below would note and close
    // a dialog if one were shown.
    m_argomenti.pdfDiretto = true;
    base::ultima().ModoStampaTabellare = true;
    bool mostrato = false;
    CopioneModale copione({{u"FormAntStGrf"_s, [&](QWidget* w) {
                                mostrato = true;
                                w->close();
                            }}});
    GrigliaTesti g = grigliaChiamante();
    report::ui::ParametriStampaGriglia(g, m_argomenti);
    EXPECT_FALSE(mostrato);
    // The PDF gets a generated name starting with "Pdf-". No column string is returned, and the
    // stored mode is left as it was.
    EXPECT_TRUE(report::statoStampaGriglia().chiamata.nomePdf.startsWith(u"Pdf-"_s));
    EXPECT_TRUE(m_argomenti.colonne.isEmpty());
    EXPECT_TRUE(base::ultima().ModoStampaTabellare);
}

TEST_F(FormAntStGrf, ReportApiReachesTheTablePrintAndComesBack)
{
    // Installs the real table print, so the report API can reach this dialog.
    report::ui::installaStampaGriglia();
    // Report 3 stored as table print: the table print opens first; switching to the text
    // preview there shows the text preview, which ends the report.
    base::ultima().ModiStampaReport = u"NNS"_s;
    int testi = 0;
    // Counts text-preview showings instead of showing a window.
    report::statoAnteprima().mostraFinestra = [&] { ++testi; };
    CopioneModale copione({{u"FormAntStGrf"_s, [](QWidget* w) {
                                figlio<QRadioButton>(*w, "RadioGroup_TpSt_0")->click();
                            }}});
    GrigliaTesti g = grigliaChiamante();
    QString colonne;
    // The API call for report 3; its third letter in ModiStampaReport is "S", so the table print
    // opens first.
    report::AnteprimaStampaGriglia(g, 3, 0, 2, 1, 3, -3, {}, {}, {}, false, colonne, u"Saldi"_s,
                                   QString());
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(testi, 1);
    // Switching in the dialog turns report 3's letter into "N" and shows the text preview once.
    EXPECT_EQ(base::ultima().ModiStampaReport, u"NNN"_s);
}

}  // namespace

namespace {

TEST_F(FormAntStGrf, FirstRowAndColumnBecomeEditableOnRequest)
{
    apri([](TFormAntStGrf& d) {
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        // Tells whether a cell of the working grid takes typing.
        auto modificabile = [&](int r, int c) {
            return bool(griglia->item(r, c)->flags() & Qt::ItemIsEditable);
        };
        // By default the headings row 1 and the number column 0 are locked, while data cells are
        // open.
        EXPECT_FALSE(modificabile(1, 1));
        EXPECT_FALSE(modificabile(2, 0));
        EXPECT_TRUE(modificabile(2, 1));
        // Ticking CheckBox_mnc opens the headings and the number column, but row 0 of source
        // indices stays locked.
        figlio<QCheckBox>(d, "CheckBox_mnc")->setChecked(true);
        EXPECT_TRUE(modificabile(1, 1));
        EXPECT_TRUE(modificabile(2, 0));
        EXPECT_FALSE(modificabile(0, 1));
        griglia->item(1, 1)->setText(u"Voce"_s);
    });
    const GrigliaTesti& g = report::statoStampaGriglia().finestra.grigliaLavoro;
    // The edited heading reaches the working grid at the same row and column index; the fixed-row
    // count stays 1.
    EXPECT_EQ(g.cell(1, 1), u"Voce"_s);
    EXPECT_EQ(g.fixedRows(), 1);
}

TEST_F(FormAntStGrf, ConfirmedPrinterRequestsAPrintoutAndTheDialogReturns)
{
    const QString pdf = m_root + u"stampa.pdf"_s;
    bool riaperto = false;
    CopioneModale copione({{u"FormAntStGrf"_s,
                            [&](QWidget* w) {
                                auto* d = static_cast<TFormAntStGrf*>(w);
                                // Sends the printout to a PDF in the test root, so no real printer
                                // is used. Returning true confirms the printer dialog.
                                d->dialogoStampa = [&](QPrinter& p) {
                                    p.setOutputFormat(QPrinter::PdfFormat);
                                    p.setOutputFileName(pdf);
                                    return true;
                                };
                                // The print button closes the dialog. The call runs the print and
                                // then shows the dialog again, which the second step answers.
                                figlio<QPushButton>(*d, "BitBtn2")->click();
                                EXPECT_FALSE(d->isVisible());
                            }},
                           {u"FormAntStGrf"_s, [&](QWidget* w) {
                                riaperto = true;
                                // At the second showing the print request is still marked as a
                                // printout.
                                EXPECT_TRUE(report::statoStampaGriglia().richiesta.stampa);
                                figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
                            }}});
    GrigliaTesti g = grigliaChiamante();
    report::ui::ParametriStampaGriglia(g, m_argomenti);
    EXPECT_TRUE(riaperto);  // shown again after the action
}

TEST_F(FormAntStGrf, TextPreviewSwitchOpensTheTablePrint)
{
    report::ui::installaStampaGriglia();
    // Report 1 starts in text mode, so the text preview opens first.
    base::ultima().ModiStampaReport = u"N"_s;
    // The user picks "Tabellare" in the text preview's parameters.
    report::statoAnteprima().mostraFinestra = [] { base::ultima().ModoStampaTabellare = true; };
    // Set when the table print's dialog shows after the text preview's choice; closing it stores
    // "S" for report 1.
    bool tabella = false;
    CopioneModale copione({{u"FormAntStGrf"_s, [&](QWidget* w) {
                                tabella = true;
                                figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
                            }}});
    GrigliaTesti g = grigliaChiamante();
    QString colonne;
    report::AnteprimaStampaGriglia(g, 1, 0, 2, 1, 3, -3, {}, {}, {}, false, colonne, u"Saldi"_s,
                                   QString());
    EXPECT_TRUE(tabella);
    EXPECT_EQ(base::ultima().ModiStampaReport, u"S"_s);
}

TEST_F(FormAntStGrf, FirmHeadingIsInsertedOnceAtTheTop)
{
    // Entries 0 and 2 of the firm heading are set and entry 1 is left empty.
    shell::statoNote().IntestazioneStudio[0] = u"Studio Rossi"_s;
    shell::statoNote().IntestazioneStudio[2] = u"Via Roma 1"_s;
    apri([](TFormAntStGrf& d) {
        auto* memo = figlio<QPlainTextEdit>(d, "MemoIniz1");
        memo->setPlainText(u"Nota"_s);
        auto* inserisci = figlio<QPushButton>(d, "Button_InsInt");
        // Inserting skips the empty heading line and puts the heading above the memo's own text.
        // It also ticks CheckBox2 and disables the button so the heading goes in only once.
        inserisci->click();
        EXPECT_EQ(memo->toPlainText(), u"Studio Rossi\nVia Roma 1\nNota"_s);
        EXPECT_TRUE(figlio<QCheckBox>(d, "CheckBox2")->isChecked());
        EXPECT_FALSE(inserisci->isEnabled());
    });
}

}  // namespace

namespace {

TEST_F(FormAntStGrf, RoundingCodeIsTypedIntoItsCellAndAmountTotalsKeepTheirCents)
{
    // Thousands separator on, so amounts keep a comma decimal part. A rounding type is set for
    // accounting amounts, but the totals below follow only the code typed for the column.
    base::impostazioni().SeparatoreMigliaia = 1;
    base::impostazioni().TipoArrImportiPN = 12;
    struct Caso {
        const char* digitato;
        QString codice;  // what the code cell shows afterwards
        QString totale;
    };
    // "x" is no code: the cell goes back to what it held and the total follows the cents.
    for (const Caso& c : {Caso{"", u"0"_s, u"620,00"_s}, Caso{"x", u"0"_s, u"620,00"_s},
                          Caso{"5", u"5"_s, u"620,00"_s}, Caso{"1", u"1"_s, u"620"_s}}) {
        // Cases: nothing typed keeps code 0 and cents; "x" is refused and the cell goes back to 0;
        // "5" keeps cents; "1" drops them, giving "620".
        SCOPED_TRACE(c.digitato);
        apri([&](TFormAntStGrf& d) {
            // Tab 4 holds the totals: CheckBox_StTot turns them on, and ticking entry 2 totals the
            // amount column.
            figlio<QTabWidget>(d, "PageControl1")->setCurrentIndex(4);
            figlio<QCheckBox>(d, "CheckBox_StTot")->setChecked(true);
            figlio<QListWidget>(d, "CheckListBox_Tot")->item(2)->setCheckState(Qt::Checked);
            auto* codici = figlio<QTableWidget>(d, "StringGrid_ArrTot");
            // The rounding grid has one row per caller column; row 2 with column 2 holds the
            // amount column's code.
            ASSERT_EQ(codici->rowCount(), 3);
            // The empty case types nothing and checks the cell as the dialog opened it.
            if (*c.digitato) {
                // The grid opens its editor from key presses only when the window is active and
                // the grid has focus.
                QApplication::setActiveWindow(&d);
                codici->setFocus();
                codici->setCurrentCell(2, 2);
                QTest::keyClicks(codici, QString::fromLatin1(c.digitato));
                auto* editor = codici->findChild<QLineEdit*>();
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->text(), QString::fromLatin1(c.digitato));
                // Return commits the editor. Processing events lets the commit and the dialog's
                // handling run before the cell is read.
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(testo(codici, 2, 2), c.codice);
            // The description beside the code stays empty exactly when the code is 0.
            EXPECT_EQ(testo(codici, 2, 1).isEmpty(), c.codice == u"0"_s);
            // The caption and descriptions are not typed over.
            EXPECT_FALSE(codici->item(2, 0)->flags() & Qt::ItemIsEditable);
            // Copies the controls into the shared state, which PreparaGrigliaStampa reads to build
            // the printed cells.
            d.LeggiValori();
            const report::GrigliaStampa g =
                report::PreparaGrigliaStampa(report::statoStampaGriglia());
            EXPECT_EQ(g.celle.cell(2, 4), c.totale);
            // The print grid gains a totals row, marked "#" in column 0, at row 4 under the three
            // data rows.
            EXPECT_EQ(g.celle.cell(0, 4), u"#"_s);
        });
    }
}

}  // namespace

namespace {

// The "Carattere" buttons choose the colour of the text too: the header's colour reaches the
// parameter file (line 19) through "Salva in Default".
TEST_F(FormAntStGrf, Issue88_TheFontButtonsChooseAColourToo)
{
    // Posts the click from a zero-delay timer so the step returns before the nested dialog starts
    // its own loop.
    const auto fuori = [](QWidget* w, const char* nome) {
        // Outside the step: the next dialog's own loop would hold it up.
        QTimer::singleShot(0, w, [w, nome] { figlio<QPushButton>(*w, nome)->click(); });
    };
    bool salvato = false;
    // Order of windows: the table dialog opens the header font dialog, which opens the colour
    // dialog; the colour is accepted, then the font; the table dialog is answered again.
    CopioneModale copione(
        {{u"FormAntStGrf"_s,
          [&](QWidget* w) {
              figlio<QCheckBox>(*w, "CheckBox2")->setChecked(true);
              fuori(w, "Button_CarInt");
          }},
         {u"FontDialog1"_s, [&](QWidget* w) { fuori(w, "Button_Colore"); }},
         {u"ColorDialog1"_s,
          [](QWidget* w) {
              auto* d = static_cast<QColorDialog*>(w);
              // Red 255 with no green or blue; the check below expects it as 0x0000FF, with red in
              // the low byte.
              d->setCurrentColor(QColor(255, 0, 0));
              d->accept();
          }},
         {u"FontDialog1"_s, [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }},
         {u"FormAntStGrf"_s, [&](QWidget* w) {
              auto* d = static_cast<TFormAntStGrf*>(w);
              EXPECT_EQ(report::statoStampaGriglia().finestra.carattereIntestazione.colore,
                        0x0000FFu);
              // The memo's text colour also follows the choice.
              EXPECT_EQ(figlio<QPlainTextEdit>(*d, "MemoIniz1")->palette().color(QPalette::Text),
                        QColor(255, 0, 0));
              // Saving in Default writes the colour's value, 255, to the parameter file at entry
              // 18.
              figlio<QPushButton>(*d, "Button4_Def")->click();
              salvato = true;
              figlio<QPushButton>(*d, "BitBtn_Chiudi")->click();
          }}});
    GrigliaTesti g = grigliaChiamante();
    report::ui::ParametriStampaGriglia(g, m_argomenti);
    ASSERT_TRUE(salvato);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(fileParametri(), righe).ok);
    ASSERT_GT(righe.size(), 18);
    EXPECT_EQ(righe[18], u"255"_s);
}

}  // namespace

namespace {

// "Sfoglia..." asks through the program's file dialog, in the data-root folder the first time;
// a name without an extension gets "bmp".
TEST_F(FormAntStGrf, Issue88_TheLogoIsChosenThroughTheProgramsFileDialog)
{
    std::vector<report::RichiestaFile> richieste;
    // The chooser's answer is a name with no extension, so the dialog has to add one.
    const QString scelto = base::CartellaServerEspansa() + u"logo"_s;
    // Stands in for the program's file dialog: it records each request and returns the chosen
    // path.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return scelto;
    };
    QString logo;
    apri([&](TFormAntStGrf& d) {
        figlio<QCheckBox>(d, "CheckBoxIm2")->setChecked(true);
        figlio<QPushButton>(d, "Button_Sfoglia")->click();
        logo = figlio<QLineEdit>(d, "EditIm2")->text();
    });
    // One request only: the title, the data-root folder, the image filter in the program's
    // "text|patterns" form, and an open (not save) dialog.
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].titolo, u"File Immagine da inserire"_s);
    EXPECT_EQ(richieste[0].cartella, base::CartellaServerEspansa());
    EXPECT_EQ(richieste[0].filtro,
              u"File Immagine|*.jpg;*.jpeg;*.bmp;*.png|File jpeg|*.jpg;*.jpeg|"
              u"File PNG|*.png|File BitMap|*.bmp"_s);
    EXPECT_FALSE(richieste[0].salva);
    // A name without an extension gets ".bmp" appended.
    EXPECT_EQ(logo, scelto + u".bmp"_s);
}

}  // namespace

TEST_F(FormAntStGrf, TickingStampareMovesNoControlUnderTheMouse)
{
    apri([](TFormAntStGrf& d) {
        // A fixed size gives the layout room, so only a real move would change a geometry.
        d.resize(1000, 700);
        auto* tab = figlio<QTabWidget>(d, "PageControl1");
        // For each page: the page's tab, its "Stampare" box, and the controls that must not move
        // when it is ticked.
        for (const auto& [pagina, spunta, altri] :
             {std::tuple{3, "CheckBox1",
                         std::vector<const char*>{"CheckBox_Elimina", "Button_CancNote",
                                                  "Button_CancDatiNote"}},
              std::tuple{2, "CheckBox2",
                         std::vector<const char*>{"Button_InsInt", "Button_CancInt",
                                                  "Button_CancDatiInt"}}}) {
            SCOPED_TRACE(spunta);
            tab->setCurrentIndex(pagina);
            // Processing events lets the new page lay itself out before the geometries are
            // recorded.
            QCoreApplication::processEvents();
            QCheckBox* stampare = figlio<QCheckBox>(d, spunta);
            std::vector<QRect> prima;
            for (const char* nome : altri)
                prima.push_back(figlio<QWidget>(d, nome)->geometry());
            stampare->click();
            // Forces the layout to recompute now, so any move caused by showing or hiding controls
            // shows up in the geometries compared below.
            d.layout()->activate();
            QCoreApplication::processEvents();
            for (std::size_t i = 0; i < altri.size(); ++i)
                EXPECT_EQ(figlio<QWidget>(d, altri[i])->geometry(), prima[i]) << altri[i];
        }
    });
}

namespace {

// The dialog names no default button: Enter in a field starts no print, preview or PDF, and the
// line spacing typed stays out of the list of choices.
TEST_F(FormAntStGrf, Issue98_EnterInAFieldPressesNoButton)
{
    apri([](TFormAntStGrf& d) {
        // No button may be the default, or Enter in any field would press it.
        for (QPushButton* b : d.findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        auto* schede = figlio<QTabWidget>(d, "PageControl1");
        auto* interlinea = figlio<QComboBox>(d, "ComboBox2");
        // The combo's item count before Enter, to show a typed spacing is not added as a new
        // choice.
        const int voci = interlinea->count();
        QApplication::setActiveWindow(&d);
        for (const auto& [pagina, nome] :
             {std::pair{0, "SpinEdit2"}, std::pair{0, "ComboBox2"}, std::pair{0, "SpinEdit8"},
              std::pair{0, "CheckListBox1"}, std::pair{2, "Edit1"}, std::pair{4, "Edit_Tot"},
              std::pair{4, "SpinEdit_ColTot"}}) {
            SCOPED_TRACE(nome);
            schede->setCurrentIndex(pagina);
            QWidget* campo = figlio<QWidget>(d, nome);
            campo->setFocus();
            // In spin boxes and editable combos, focus can land on an inner editor. The key goes
            // to whatever Qt reports focused, falling back to the field itself.
            QWidget* destinatario =
                QApplication::focusWidget() ? QApplication::focusWidget() : campo;
            if (nome == std::string("ComboBox2"))
                interlinea->lineEdit()->setText(u"1,30"_s);
            // After each Enter the dialog must still be shown with no print, preview or PDF
            // requested.
            QTest::keyClick(destinatario, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(d.azioneRichiesta());
        }
        // The typed "1,30" stays as the combo's text without becoming an item.
        EXPECT_EQ(interlinea->count(), voci);
        EXPECT_EQ(interlinea->currentText(), u"1,30"_s);
    });
}

// The title's buttons carry no hint of their own.
TEST_F(FormAntStGrf, Issue98_TheTitleControlsHaveNoInventedHint)
{
    apri([](TFormAntStGrf& d) {
        // These controls' tooltips must stay empty.
        for (const char* nome : {"Edit1", "CheckBox10", "JvXPButton8", "JvXPButton9"})
            EXPECT_TRUE(figlio<QWidget>(d, nome)->toolTip().isEmpty()) << nome;
    });
}

// A rounding code typed into its cell counts as typed, also when the cell was never left:
// "Salva in Default" keeps it in the parameter file and the print rounds by it.
TEST_F(FormAntStGrf, Issue98_ARoundingCodeTypedIsUsedWithoutLeavingTheCell)
{
    // Thousands separator on, so cents show unless the code drops them.
    base::impostazioni().SeparatoreMigliaia = 1;
    apri([](TFormAntStGrf& d) {
        figlio<QTabWidget>(d, "PageControl1")->setCurrentIndex(4);
        figlio<QCheckBox>(d, "CheckBox_StTot")->setChecked(true);
        figlio<QListWidget>(d, "CheckListBox_Tot")->item(2)->setCheckState(Qt::Checked);
        auto* codici = figlio<QTableWidget>(d, "StringGrid_ArrTot");
        QApplication::setActiveWindow(&d);
        codici->setFocus();
        codici->setCurrentCell(2, 2);
        // Typing "1" opens the editor, and the cell is left in editing when Salva in Default is
        // pressed.
        QTest::keyClicks(codici, u"1"_s);
        ASSERT_NE(codici->findChild<QLineEdit*>(), nullptr);
        // The save must take the code still in the open editor, both for the print below and for
        // the file.
        figlio<QPushButton>(d, "Button4_Def")->click();
        const report::GrigliaStampa g = report::PreparaGrigliaStampa(report::statoStampaGriglia());
        // Code 1 drops the cents from the 620,00 total.
        EXPECT_EQ(g.celle.cell(2, 4), u"620"_s);
    });
    const QStringList righe = platform::splitCp1252Lines(readBytes(fileParametri()));
    // Entry 40 keeps one code per column, with "|" after each: columns 0 and 1 have 0, and column
    // 2 has the typed 1.
    EXPECT_EQ(righe.value(40), u"0|0|1|"_s);
}

// The mail data of the table print is "EmailSt_" + the parameter file's name, with ".dat".
TEST_F(FormAntStGrf, Issue98_TheMailDataFileHasTheDatExtension)
{
    report::RichiestaEmail vista;
    int aperte = 0;
    report::serviziEmail().ApriPostaElettronica = [&](const report::RichiestaEmail& r) {
        vista = r;
        ++aperte;
    };
    // All rights granted, so Email goes on to the stubbed mail window.
    base::serviziAvvio().AccessoModulo = [](int, bool, bool) { return true; };
    apri([](TFormAntStGrf& d) { figlio<QPushButton>(d, "Button_Email")->click(); });
    ASSERT_EQ(aperte, 1);
    // The mail data file sits in the user system folder, named from the parameter file with the
    // .dat extension.
    EXPECT_EQ(vista.fileDati, base::CartellaSysUtente() + u"EmailSt_Ds_07.dat"_s);
}

// Enlarged windows: the columns are fitted to the enlarged texts, so no heading is cut.
TEST_F(FormAntStGrf, Issue98_EveryColumnIsAsWideAsItsHeadingAlsoInAnEnlargedWindow)
{
    // Checked at normal size and at 150 percent enlargement.
    for (const int scala : {100, 150}) {
        SCOPED_TRACE(scala);
        base::impostazioni().ScalaFinestreOk = true;
        base::impostazioni().ScalaFinestre = scala;
        apri([](TFormAntStGrf& d) {
            auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
            const QFontMetrics misure(griglia->font());
            // Each column must be wider than its heading (row 1), measured in the grid's own font.
            for (int c = 0; c < griglia->columnCount(); ++c)
                EXPECT_GT(griglia->columnWidth(c), misure.horizontalAdvance(testo(griglia, 1, c)))
                    << testo(griglia, 1, c).toStdString();
        });
    }
}

// A width the user gives a column stays with it: a dragged column takes it along, and choosing
// a rounding code fits only the rounding grid.
TEST_F(FormAntStGrf, Issue98_AColumnKeepsTheWidthTheUserGaveIt)
{
    apri([](TFormAntStGrf& d) {
        auto* griglia = figlio<QTableWidget>(d, "StringGridVis");
        // User widths of 200 and 150 on the heading and amount columns; column 0 keeps its fitted
        // width.
        griglia->setColumnWidth(1, 200);
        griglia->setColumnWidth(2, 150);
        const int numero = griglia->columnWidth(0);
        // Dragging Descrizione to the front must carry its 200 along, while "N." takes its own
        // width to column 1.
        griglia->horizontalHeader()->moveSection(1, 0);
        EXPECT_EQ(testo(griglia, 1, 0), u"Descrizione"_s);
        EXPECT_EQ(griglia->columnWidth(0), 200);
        EXPECT_EQ(griglia->columnWidth(1), numero);

        figlio<QTabWidget>(d, "PageControl1")->setCurrentIndex(4);
        auto* codici = figlio<QTableWidget>(d, "StringGrid_ArrTot");
        QApplication::setActiveWindow(&d);
        codici->setFocus();
        codici->setCurrentCell(2, 2);
        // Committing a rounding code refits only the rounding grid; the working grid's widths stay
        // as set.
        QTest::keyClicks(codici, u"5"_s);
        QTest::keyClick(codici->findChild<QLineEdit*>(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(testo(codici, 2, 2), u"5"_s);
        EXPECT_EQ(griglia->columnWidth(0), 200);
        EXPECT_EQ(griglia->columnWidth(2), 150);
        d.LeggiValori();
        // The widths reach the shared state in display order: 200 for Descrizione, the number
        // column's width, then 150.
        EXPECT_EQ(report::statoStampaGriglia().finestra.larghezzeColonne,
                  (std::vector<int>{200, numero, 150}));
    });
}

// Whole numbers read from the parameter file are shown and saved as they are; only the preview
// zoom is kept to its track.
TEST_F(FormAntStGrf, Issue98_NumbersOfTheParameterFileAreNotCutToARange)
{
    struct Caso {
        int riga;  // 0-based line of the parameter file
        const char* controllo;
        int valore;
    };
    // Each case sets one file entry to a value outside the box's usual range, or negative, to show
    // no clamping on reading.
    const std::vector<Caso> casi = {{44, "SpinEdit1", 1500},     {45, "SpinEdit2", 250},
                                    {48, "SpinEdit5", 300},      {49, "SpinEdit6", 999},
                                    {50, "SpinEdit8", -30},      {31, "SpinEdit_MaxCar", 1200},
                                    {43, "SpinEdit_ColTot", 300}};
    QStringList righe(73);
    righe[0] = u"Vesione291203"_s;
    for (const Caso& c : casi)
        righe[c.riga] = QString::number(c.valore);
    // Entry 30 holds the preview zoom; 25 is expected to show as 10 on its slider.
    righe[30] = u"25"_s;
    for (int i = 0; i < 120; ++i)
        righe.append(QString());
    righe.append(u"ScNfilVx9Ukj"_s);
    writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
    apri([&](TFormAntStGrf& d) {
        for (const Caso& c : casi)
            EXPECT_EQ(figlio<QSpinBox>(d, c.controllo)->value(), c.valore) << c.controllo;
        EXPECT_EQ(figlio<QSlider>(d, "TrackBar1")->value(), 10);
        figlio<QPushButton>(d, "Button4_Def")->click();
    });
    const QStringList salvate = platform::splitCp1252Lines(readBytes(fileParametri()));
    // Saving writes each value back unchanged, so no clamping happens on writing either.
    for (const Caso& c : casi)
        EXPECT_EQ(salvate.value(c.riga), QString::number(c.valore)) << c.controllo;
}

// An enlarged dialog has one height at every showing: after each action in one call, and at
// the next call.
TEST_F(FormAntStGrf, Issue98_TheDialogKeepsItsHeightAtEveryShowing)
{
    // Windows enlarged to 150 percent, where a height change would show.
    base::impostazioni().ScalaFinestreOk = true;
    base::impostazioni().ScalaFinestre = 150;
    const QString pdf = m_root + u"stampa.pdf"_s;
    std::vector<QSize> misure;
    auto stampa = [&](QWidget* w) {
        auto* d = static_cast<TFormAntStGrf*>(w);
        // Records the size at each showing, before acting.
        misure.push_back(d->size());
        d->dialogoStampa = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        // Printing closes the dialog and the call shows it again, so each call has three showings:
        // two prints and a close.
        figlio<QPushButton>(*d, "BitBtn2")->click();
    };
    auto chiudi = [&](QWidget* w) {
        misure.push_back(w->size());
        figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
    };
    for (int chiamata = 0; chiamata < 2; ++chiamata) {
        CopioneModale copione({{u"FormAntStGrf"_s, stampa},
                               {u"FormAntStGrf"_s, stampa},
                               {u"FormAntStGrf"_s, chiudi}});
        GrigliaTesti g = grigliaChiamante();
        report::ui::ParametriStampaGriglia(g, m_argomenti);
    }
    // Two calls of three showings each give six sizes, and all must equal the first.
    ASSERT_EQ(misure.size(), 6u);
    for (const QSize& m : misure)
        EXPECT_EQ(m, misure.front());
}

}  // namespace

namespace {

// The logo's millimetres of a parameter file or a named configuration are saved back as they
// were read when the user leaves them alone.
TEST_F(FormAntStGrf, Issue98_LogoMillimetresAreSavedBackAsRead)
{
    // Comma decimals as the file keeps them. The last has more decimals than the box shows, so
    // only a saved-as-read text can survive.
    const QList<QByteArray> valori = {"12,25", "150,75", "0,05", "2,12345678"};
    // Reads four lines from index prima as raw bytes, dropping a trailing carriage return, so the
    // comparison is textual.
    const auto righeLogo = [](const QString& file, int prima) {
        const QList<QByteArray> righe = readBytes(file).split('\n');
        QList<QByteArray> logo;
        for (int i = prima; i < prima + 4 && i < righe.size(); ++i)
            logo.append(righe[i].chopped(righe[i].endsWith('\r') ? 1 : 0));
        return logo;
    };
    // Overwrites four lines of an existing file with the test values. It keeps the CRLF ending and
    // asserts the file is long enough.
    const auto conValori = [&](const QString& file, int prima) {
        QList<QByteArray> righe = readBytes(file).split('\n');
        ASSERT_GT(righe.size(), prima + 4);
        for (int i = 0; i < 4; ++i)
            righe[prima + i] = valori[i] + '\r';
        writeBytes(file, righe.join('\n'));
    };

    // The parameter file: lines 68-71.
    QStringList righe(73);
    righe[0] = u"Vesione291203"_s;
    // Entry 64 set to "1", with the four millimetre values from entry 67.
    righe[64] = u"1"_s;
    for (int i = 0; i < 4; ++i)
        righe[67 + i] = QString::fromLatin1(valori[i]);
    for (int i = 0; i < 120; ++i)
        righe.append(QString());
    righe.append(u"ScNfilVx9Ukj"_s);
    writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
    apri([](TFormAntStGrf& d) {
        // The box shows the value as a number; saving must still write the four original texts.
        EXPECT_DOUBLE_EQ(d.findChild<QDoubleSpinBox*>(u"Edit_X1"_s)->value(), 12.25);
        figlio<QPushButton>(d, "Button4_Def")->click();
    });
    EXPECT_EQ(righeLogo(fileParametri(), 67), valori);

    // A named configuration: lines 58-61.
    QString nome;
    // Stands in for the configurations window: confirms, and returns whatever nome holds when it
    // is called, so the name can change between clicks.
    report::finestraConfigurazioni() = [&](const report::RichiestaConfigurazioni&) {
        report::statoConfigurazioni().EsitoConfigurazioni = 1;
        report::statoConfigurazioni().nomeScelto = nome;
    };
    nome = u"Logo"_s;
    apri([](TFormAntStGrf& d) { figlio<QPushButton>(d, "Button_Salva")->click(); });
    const QString letta = report::FileConfigurazione(u"Logo"_s);
    // The configuration saved as "Logo" gets the test values in its logo lines from index 57.
    // Carica then reads them, and saving as "Copia" must reproduce them.
    conValori(letta, 57);
    apri([&](TFormAntStGrf& d) {
        figlio<QPushButton>(d, "Button_Carica")->click();
        nome = u"Copia"_s;
        figlio<QPushButton>(d, "Button_Salva")->click();
    });
    const QString scritta = report::FileConfigurazione(u"Copia"_s);
    EXPECT_EQ(righeLogo(scritta, 57), valori);
    // The whole copy must equal the loaded file byte for byte, so nothing else changes either.
    EXPECT_EQ(readBytes(scritta), readBytes(letta));
}

// A bigger table font refits the working grid's columns: no heading is cut.
TEST_F(FormAntStGrf, Issue98_TheTableFontRefitsTheColumns)
{
    bool visto = false;
    CopioneModale copione(
        {{u"FormAntStGrf"_s,
          [](QWidget* w) {
              figlio<QTabWidget>(*w, "PageControl1")->setCurrentIndex(1);
              // Outside the step: the font dialog's own loop would hold it up.
              QTimer::singleShot(0, w, [w] { figlio<QPushButton>(*w, "Button_CarTab")->click(); });
          }},
         {u"FontDialog1"_s,
          [](QWidget* w) {
              auto* d = static_cast<QFontDialog*>(w);
              QFont grande = d->currentFont();
              // Only the size changes; the font dialog is accepted with 20 points.
              grande.setPointSize(20);
              d->setCurrentFont(grande);
              d->accept();
          }},
         {u"FormAntStGrf"_s, [&](QWidget* w) {
              auto* griglia = figlio<QTableWidget>(*w, "StringGridVis");
              EXPECT_EQ(griglia->font().pointSize(), 20);
              const QFontMetrics misure(griglia->font());
              // After the refit every column is wider than its heading in the 20-point font.
              for (int c = 0; c < griglia->columnCount(); ++c)
                  EXPECT_GT(griglia->columnWidth(c), misure.horizontalAdvance(testo(griglia, 1, c)))
                      << testo(griglia, 1, c).toStdString();
              visto = true;
              figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
          }}});
    GrigliaTesti g = grigliaChiamante();
    report::ui::ParametriStampaGriglia(g, m_argomenti);
    EXPECT_TRUE(visto);
}

}  // namespace

namespace {

/// Runs azione on the modal window named nome once it is shown, on a timer of its own, so
/// that it can answer a window opened from inside another step.
void quandoApertaSt(const QString& nome, std::function<void(QWidget*)> azione, int tentativi = 400)
{
    // Checks every 5 ms for the active modal window of that name. It tries up to 401 times and
    // then gives up without acting or failing.
    QTimer::singleShot(5, [nome, azione, tentativi] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome)
            azione(w);
        else if (tentativi > 0)
            quandoApertaSt(nome, azione, tentativi - 1);
    });
}

/// Every value the dialog's boxes show, by control name.
QStringList valoriDialogo(QWidget& d)
{
    // A sorted list of "name=value" for every spin box, check box and named line edit. Two
    // snapshots compare equal whatever the child order.
    QStringList v;
    for (const QSpinBox* s : d.findChildren<QSpinBox*>())
        v << s->objectName() + u'=' + QString::number(s->value());
    for (const QDoubleSpinBox* s : d.findChildren<QDoubleSpinBox*>())
        v << s->objectName() + u'=' + QString::number(s->value());
    for (const QCheckBox* c : d.findChildren<QCheckBox*>())
        v << c->objectName() + u'=' + QString::number(c->isChecked());
    // Ticks are written as 1 or 0.
    for (const QLineEdit* e : d.findChildren<QLineEdit*>())
        if (!e->objectName().isEmpty())
            v << e->objectName() + u'=' + e->text();
    v.sort();
    return v;
}

}  // namespace

// A named configuration without data (a file of 0 bytes, or of blank lines) read as every
// setting 0 or off: margins, columns, fonts of the dialog emptied, ready for "Salva in
// Default". It now changes nothing and says so.
TEST_F(FormAntStGrf, Issue106_ACaricaOfAConfigurationWithoutDataChangesNothing)
{
    // Installs the real windows, among them the configuration chooser FormScNfil answered below.
    report::ui::installa();
    // A file of 0 bytes and a file of blank lines: neither holds any setting.
    const std::vector<std::pair<QString, QByteArray>> casi = {
        {u"vuota"_s, QByteArray()},
        {u"bianca"_s, QByteArray("\r\n  \r\n\r\n")},
    };
    for (const auto& [nome, contenuto] : casi) {
        SCOPED_TRACE(nome.toStdString());
        // The configuration file is written in the user data folder under the case's name with the
        // extension .~16.
        const QString file = base::CartellaDatiUtente() + nome + u".~16"_s;
        writeBytes(file, contenuto);
        // Clears the recorded messages so only this case's message is counted.
        m_rec.clear();
        QStringList prima;
        QStringList dopo;
        bool aperto = false;
        apri([&](TFormAntStGrf& d) {
            prima = valoriDialogo(d);
            // Set before Carica, whose chooser is modal inside this step; the poll answers it from
            // the timer. The match ignores letter case.
            quandoApertaSt(u"FormScNfil"_s, [nome](QWidget* w) {
                auto* lista = figlio<QListWidget>(*w, "ListBox1");
                const QList<QListWidgetItem*> voci = lista->findItems(nome, Qt::MatchFixedString);
                ASSERT_EQ(voci.size(), 1);
                lista->setCurrentItem(voci.first());
                figlio<QPushButton>(*w, "BitBtn1")->click();
            });
            figlio<QPushButton>(d, "Button_Carica")->click();
            dopo = valoriDialogo(d);
            aperto = d.isVisible();
        });
        EXPECT_TRUE(aperto);
        // Carica must leave every box as it was and the dialog open, recording exactly the one
        // error naming the file.
        EXPECT_EQ(dopo, prima);
        ASSERT_EQ(m_rec.texts().size(), 1) << m_rec.texts().join(u'\n').toStdString();
        EXPECT_EQ(m_rec.texts().first(),
                  u"Errore: Il file ["_s + file +
                      u"] non contiene dati: le impostazioni restano com'erano"_s);
    }
}

// A report's parameter file of 0 bytes read as every setting 0: the dialog opened with no
// margins and no columns. It counts as not there, as the program's other parameter files do.
TEST_F(FormAntStGrf, Issue106_AnEmptyParameterFileLeavesTheSettingsOfTheRun)
{
    // A snapshot with no parameter file, then one with a 0-byte file; the two must match, with no
    // message recorded.
    QStringList senzaFile;
    apri([&](TFormAntStGrf& d) { senzaFile = valoriDialogo(d); });
    writeBytes(fileParametri(), QByteArray());
    QStringList conFileVuoto;
    apri([&](TFormAntStGrf& d) { conFileVuoto = valoriDialogo(d); });
    EXPECT_EQ(conFileVuoto, senzaFile);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
}

namespace {

/// The working grid's rows from row 2 on, each as "column 0|amount".
QStringList righeConImporto(const GrigliaTesti& g)
{
    // Data rows whose number and amount are both empty are skipped, so an inserted blank row with
    // no number does not appear.
    QStringList righe;
    for (int r = 2; r < g.rowCount(); ++r)
        if (!g.cell(0, r).isEmpty() || !g.cell(2, r).isEmpty())
            righe << g.cell(0, r) + u'|' + g.cell(2, r);
    return righe;
}

}  // namespace

// A sort, an insert or delete with "Rinumera", or a dragged column took the "#" totals row the
// last print left into the data: the next print summed it and doubled the totals. The totals
// row stays out of the data, and each print has one, under the data.
TEST_F(FormAntStGrf, Issue109_ASortOrARenumberingKeepsTheTotalsRowOutOfTheData)
{
    report::ui::installa();
    // No thousands separator, so totals read "620,00" without a separator.
    base::impostazioni().SeparatoreMigliaia = 0;
    // Posts the click from a zero-delay timer so the step returns before the nested window's loop
    // starts.
    const auto fuori = [](QWidget* w, const char* nome) {
        QTimer::singleShot(0, w, [w, nome] { figlio<QPushButton>(*w, nome)->click(); });
    };
    // A step for the sort window: pick the first sort type, then the direction, then Ordina.
    const auto ordina = [](const char* verso) {
        return CopioneModale::Passo{u"FormTabOrd"_s, [verso](QWidget* w) {
                                        figlio<QRadioButton>(*w, "RadioGroup_Tp1")->click();
                                        figlio<QRadioButton>(*w, verso)->click();
                                        figlio<QPushButton>(*w, "BitBtnOrdina")->click();
                                    }};
    };
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> modifica;
        std::vector<CopioneModale::Passo> finestre;
        QStringList righe;  // after the second print
    };
    // Each case lists the rows after the second print. The data must hold exactly one "#" row,
    // placed last, whose amount sums only the data.
    const std::vector<Caso> casi = {
        {"sort, descending",
         [&](QWidget* w) {
             // The current cell sits in the amount column of a data row when the sort starts.
             figlio<QTableWidget>(*w, "StringGridVis")->setCurrentCell(3, 2);
             fuori(w, "Button_Ordina");
         },
         {ordina("RadioGroup_Cre0")},
         {u"1|500,00"_s, u"2|80,00"_s, u"3|40,00"_s, u"#|620,00"_s}},
        {"sort, ascending",
         [&](QWidget* w) {
             figlio<QTableWidget>(*w, "StringGridVis")->setCurrentCell(3, 2);
             fuori(w, "Button_Ordina");
         },
         {ordina("RadioGroup_Cre1")},
         {u"3|40,00"_s, u"2|80,00"_s, u"1|500,00"_s, u"#|620,00"_s}},
        {"insert with Rinumera",
         [](QWidget* w) {
             // Inserting before Luce with Rinumera on numbers the blank row 2 and moves Luce and
             // Gas to 3 and 4; the total stays 620,00.
             figlio<QCheckBox>(*w, "CheckBox_Rinumera")->setChecked(true);
             figlio<QTableWidget>(*w, "StringGridVis")->setCurrentCell(3, 1);
             figlio<QPushButton>(*w, "Button_InsRiga")->click();
         },
         {},
         {u"1|500,00"_s, u"2|"_s, u"3|80,00"_s, u"4|40,00"_s, u"#|620,00"_s}},
        {"delete with Rinumera",
         [](QWidget* w) {
             // Deleting Affitto with Rinumera on leaves Luce and Gas as 1 and 2; the total becomes
             // 80,00 + 40,00 = 120,00.
             figlio<QCheckBox>(*w, "CheckBox_Rinumera")->setChecked(true);
             figlio<QTableWidget>(*w, "StringGridVis")->setCurrentCell(2, 1);
             figlio<QPushButton>(*w, "Button_CancRiga")->click();
         },
         {},
         {u"1|80,00"_s, u"2|40,00"_s, u"#|120,00"_s}},
    };
    // Each case is one call of the dialog, which goes through two previews.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<CopioneModale::Passo> passi = {
            {u"FormAntStGrf"_s,
             [&](QWidget* w) {
                 // Totals on for the amount column before the first preview, so that preview
                 // leaves its totals row behind.
                 figlio<QCheckBox>(*w, "CheckBox_StTot")->setChecked(true);
                 figlio<QListWidget>(*w, "CheckListBox_Tot")->item(2)->setCheckState(Qt::Checked);
                 fuori(w, "BitBtn1_Ant");
             }},
            {u"FormAntpSt"_s, [](QWidget* w) { w->close(); }},
            {u"FormAntStGrf"_s, [&](QWidget* w) { c.modifica(w); }},
        };
        // Any sort window steps go between the change and the second preview.
        passi.insert(passi.end(), c.finestre.begin(), c.finestre.end());
        passi.push_back({u"FormAntStGrf"_s, [&](QWidget* w) { fuori(w, "BitBtn1_Ant"); }});
        passi.push_back({u"FormAntpSt"_s, [](QWidget* w) { w->close(); }});
        QStringList dopo;
        passi.push_back({u"FormAntStGrf"_s, [&](QWidget* w) {
                             dopo = righeConImporto(
                                 report::statoStampaGriglia().finestra.grigliaLavoro);
                             figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
                         }});
        // Moves the steps into the script, which answers windows in this order.
        CopioneModale copione(std::move(passi));
        GrigliaTesti g = grigliaChiamante();
        report::ui::ParametriStampaGriglia(g, m_argomenti);
        // eseguiti tells how far the script got when it did not finish.
        EXPECT_TRUE(copione.finito()) << copione.eseguiti();
        EXPECT_EQ(dopo, c.righe);
    }
}

// "Carica" of a named configuration goes through the read check: the start log names the
// file it loads, and a file gone meanwhile leaves its error line and changes nothing.
TEST_F(FormAntStGrf, Issue109_CaricaLogsTheLoadThroughTheReadCheck)
{
    report::ui::installa();
    // Diagnostic mode makes the read check write its error line, as the check on the error file
    // expects.
    base::statoLogIO().diagnosticMode = true;
    struct Caso {
        const char* nome;
        bool spariscePrima;
        int margineSalvato;
    };
    // The saved margin differs per case (12 and 15), so each load can be told from the other.
    for (const Caso& c : {Caso{"a file that is there", false, 12}, Caso{"a file gone", true, 15}}) {
        SCOPED_TRACE(c.nome);
        // Turns the start log on and resets its start, so each case writes the start log the
        // checks read.
        base::statoLogIO().StartLogOk = true;
        base::statoLogIO().StartLogInizio = {};
        const QString file = base::CartellaDatiUtente() + u"Conf1.~16"_s;
        int prima = -1;
        int dopo = -1;
        apri([&](TFormAntStGrf& d) {
            d.LeggiValori();
            prima = figlio<QSpinBox>(d, "SpinEdit2")->value();
            // Edits a copy of the shared state, so the dialog stays as it was until Carica.
            report::FinestraStampaGriglia w = report::statoStampaGriglia().finestra;
            w.valori.margineSx = c.margineSalvato;
            ASSERT_TRUE(report::SalvaConfigurazioneStampa(file, w).ok);
            quandoApertaSt(u"FormScNfil"_s, [&](QWidget* s) {
                auto* lista = figlio<QListWidget>(*s, "ListBox1");
                const QList<QListWidgetItem*> voci = lista->findItems(u"Conf1"_s, Qt::MatchExactly);
                ASSERT_EQ(voci.size(), 1);
                lista->setCurrentItem(voci.first());
                // The file is removed after it was listed but before the choice is confirmed.
                if (c.spariscePrima)  // another workstation deletes it
                    QFile::remove(file);
                figlio<QPushButton>(*s, "BitBtn1")->click();
            });
            figlio<QPushButton>(d, "Button_Carica")->click();
            dopo = figlio<QSpinBox>(d, "SpinEdit2")->value();
        });
        // The margin shown before Carica differs from the saved one, so a real load is visible.
        EXPECT_NE(prima, c.margineSalvato);
        EXPECT_EQ(dopo, c.spariscePrima ? prima : c.margineSalvato);
        const QString avvio = QString::fromLatin1(readBytes(base::PercorsoSys(u"L_Avvio.txt"_s)));
        const QString voce = u"CaricaDa >>> "_s + file;
        // A load that works ends its start-log line with a carriage return; a file gone gets the
        // failure marker instead.
        EXPECT_TRUE(
            avvio.contains(c.spariscePrima ? voce + u" <<< Ok3=false <<<"_s : voce + u"\r"_s))
            << avvio.toStdString();
        // The error file carries the read check's line only when the file is gone.
        const QString errori = QString::fromLatin1(readBytes(base::PercorsoSys(u"ErrDebug.dat"_s)));
        EXPECT_EQ(errori.contains(u"@ read "_s + voce + u" Errore IO  = 2"_s), c.spariscePrima)
            << errori.toStdString();
    }
}

// "Carattere" of the table opened the font dialog on another family, "Arial" being only an
// alias on the desktop: a new size alone switched the table to that family. The family stays,
// under its own name, in the dialog and in the parameter file.
TEST_F(FormAntStGrf, Issue109_ANewSizeAloneKeepsTheTableFontFamily)
{
    // Installs the real windows, so Button_CarTab opens the font dialog.
    report::ui::installa();
    QString famigliaNelDialogo;
    CopioneModale copione(
        {{u"FormAntStGrf"_s,
          [](QWidget* w) {
              QTimer::singleShot(0, w, [w] { figlio<QPushButton>(*w, "Button_CarTab")->click(); });
          }},
         {u"FontDialog1"_s,
          [&](QWidget* w) {
              auto* d = static_cast<QFontDialog*>(w);
              QFont f = d->currentFont();
              // Records the family the dialog opened on; then only the size changes, to 14.
              famigliaNelDialogo = f.family();
              f.setPointSize(14);
              d->setCurrentFont(f);
              d->accept();
          }},
         {u"FormAntStGrf"_s, [](QWidget* w) {
              figlio<QPushButton>(*w, "Button4_Def")->click();
              figlio<QPushButton>(*w, "BitBtn_Chiudi")->click();
          }}});
    GrigliaTesti g = grigliaChiamante();
    report::ui::ParametriStampaGriglia(g, m_argomenti);
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    // The dialog opens on the family that "Arial" resolves to on this system, which can differ
    // from the name.
    EXPECT_EQ(famigliaNelDialogo, QFontInfo(QFont(u"Arial"_s)).family());
    const report::CarattereStampa& c = report::statoStampaGriglia().finestra.carattereTabella;
    // The stored font keeps the name "Arial", size 14, plain style. The file's entry 11 keeps the
    // name and entry 13 the size.
    EXPECT_EQ(c.nome, u"Arial"_s);
    EXPECT_EQ(c.dimensione, 14);
    EXPECT_EQ(c.stile, 0);
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(fileParametri(), righe).ok);
    ASSERT_GT(righe.size(), 14);
    EXPECT_EQ(righe[11], u"Arial"_s);
    EXPECT_EQ(righe[13], u"14"_s);
}

namespace {

// The tab of the page that holds w, made current.
void mostraPaginaDi(TFormAntStGrf& d, QWidget* w)
{
    // Makes current the tab whose page contains w, so the box is shown and can take focus and
    // keys.
    auto* pagine = figlio<QTabWidget>(d, "PageControl1");
    for (int i = 0; i < pagine->count(); ++i)
        if (pagine->widget(i)->isAncestorOf(w))
            pagine->setCurrentIndex(i);
}

// The logo's millimetres keep what is typed until it is taken: a text that is no number is
// refused with the program's message, never read as the digits it holds, and the box shows
// its value again, also when another tab is clicked; a "Salva in Default" that finds such a
// text in any number box of the dialog writes nothing.
TEST_F(FormAntStGrf, Issue109_ALogoMillimetreThatIsNoNumberIsRefusedAndNeverSaved)
{
    // Ways the typed text is taken: Return, focus moving away, a click on Salva in Default, or a
    // click on another tab.
    enum class Presa { Invio, Uscita, Comando, Pagina };
    struct Caso {
        const char* casella;
        const char* digitato;
        Presa presa;
        bool rifiutato;
        QList<QByteArray> righe;  // lines 68-71 of the parameter file after Salva in Default
    };
    // The four logo millimetres the file starts with, in the order X1, X2, Y1, Y2.
    const QList<QByteArray> prima = {"12,25", "150,75", "0,05", "2,5"};
    // Dates and fragments are refused and leave the saved values as they were. "12,5" in X2 and
    // "7" in Y1 are taken and saved. The two SpinEdit2 cases show a refusal in a box outside the
    // logo keeps the logo unchanged.
    const std::vector<Caso> casi = {
        {"Edit_X1", "1x/05/2026", Presa::Invio, true, prima},
        {"Edit_Y2", "03/2026", Presa::Invio, true, prima},
        {"Edit_X1", "1x/05/2026", Presa::Uscita, true, prima},
        {"Edit_X2", "03/2026", Presa::Comando, true, prima},
        {"Edit_X2", "12,5", Presa::Invio, false, {"12,25", "12,5", "0,05", "2,5"}},
        {"Edit_Y1", "7", Presa::Comando, false, {"12,25", "150,75", "7", "2,5"}},
        {"SpinEdit2", "1x", Presa::Comando, true, prima},
        {"Edit_Y2", "03/2026", Presa::Pagina, true, prima},
        {"SpinEdit2", "1x", Presa::Pagina, true, prima},
    };
    // The four logo entries of the parameter file, from 67 to 70, as Latin-1 bytes.
    const auto righeLogo = [this] {
        const QStringList righe = platform::splitCp1252Lines(readBytes(fileParametri()));
        QList<QByteArray> logo;
        for (int i = 67; i < 71; ++i)
            logo.append(righe.value(i).toLatin1());
        return logo;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.casella) + " " + c.digitato);
        QStringList righe(73);
        righe[0] = u"Vesione291203"_s;
        righe[64] = u"1"_s;
        for (int i = 0; i < 4; ++i)
            righe[67 + i] = QString::fromLatin1(prima[i]);
        for (int i = 0; i < 120; ++i)
            righe.append(QString());
        righe.append(u"ScNfilVx9Ukj"_s);
        writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
        // The file's bytes before the step, to show a refusal writes nothing.
        const QByteArray scritto = readBytes(fileParametri());
        m_rec.clear();
        apri([&](TFormAntStGrf& d) {
            auto* casella = figlio<QAbstractSpinBox>(d, c.casella);
            const QString mostrato = casella->text();
            mostraPaginaDi(d, casella);
            QApplication::setActiveWindow(&d);
            casella->setFocus();
            // Selecting all first makes the typed text replace the shown value.
            casella->selectAll();
            QTest::keyClicks(casella, QString::fromLatin1(c.digitato));
            EXPECT_EQ(casella->text(), QString::fromLatin1(c.digitato));
            switch (c.presa) {
                case Presa::Invio:
                    QTest::keyClick(casella, Qt::Key_Return);
                    break;
                case Presa::Uscita:
                    figlio<QWidget>(d, "EditIm2")->setFocus();
                    break;
                case Presa::Comando:
                    figlio<QPushButton>(d, "Button4_Def")->click();
                    break;
                case Presa::Pagina: {
                    // A click on another tab, which takes no focus itself.
                    QTabBar* linguette = figlio<QTabWidget>(d, "PageControl1")->tabBar();
                    // Picks a tab other than the current one: 5 when on tab 4, otherwise 4.
                    const int altra = linguette->currentIndex() == 4 ? 5 : 4;
                    QTest::mouseClick(linguette, Qt::LeftButton, {},
                                      linguette->tabRect(altra).center());
                    break;
                }
            }
            // A refusal records exactly one message quoting the text, and the box shows its
            // earlier text again.
            if (c.rifiutato) {
                EXPECT_EQ(m_rec.texts(),
                          QStringList{u"Errore: Numero \""_s + QString::fromLatin1(c.digitato) +
                                      u"\" errato"_s});
                EXPECT_EQ(casella->text(), mostrato);
                // Right after a refusal the file is byte-for-byte as written, even when the
                // refusal came from the Salva click itself.
                EXPECT_EQ(readBytes(fileParametri()), scritto);
            } else {
                EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
            }
            // A second save after each case writes what the boxes now hold: the original values
            // after a refusal, the typed one when taken.
            figlio<QPushButton>(d, "Button4_Def")->click();
        });
        EXPECT_EQ(righeLogo(), c.righe);
    }
}

// A rounding code typed into its cell is taken only when it is a code the chooser offers; any
// other text is refused with the program's message and the cell shows the code it had. An
// empty cell is no rounding.
TEST_F(FormAntStGrf, Issue109_ARoundingCodeTypedMustBeOneTheChooserOffers)
{
    struct Caso {
        const char* digitato;
        bool rifiutato;
        QString codice;  // the cell and the parameter file's code afterwards
    };
    // Codes the chooser does not offer are refused and code 5 stays. An accepted code may carry a
    // leading plus, and a lone blank means no rounding, 0.
    const std::vector<Caso> casi = {
        {"1x", true, u"5"_s},
        {"999", true, u"5"_s},
        {"20", true, u"5"_s},
        {"12", false, u"12"_s},
        {"41", false, u"41"_s},
        {"-100", false, u"-100"_s},
        {" ", false, u"0"_s},
        // One number, never worked out: a date, a decimal or a sum is no code.
        {"31/02", true, u"5"_s},
        {"12.5", true, u"5"_s},
        {"10+2", true, u"5"_s},
        {"03/2026", true, u"5"_s},
        {"5,0", true, u"5"_s},
        {"1.000", true, u"5"_s},
        {"1 2", true, u"5"_s},
        {"+12", false, u"12"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        QStringList righe(73);
        righe[0] = u"Vesione291203"_s;
        // Entry 40 starts with code 5 for column 2 and 0 for the others.
        righe[40] = u"0|0|5|"_s;
        for (int i = 0; i < 120; ++i)
            righe.append(QString());
        righe.append(u"ScNfilVx9Ukj"_s);
        writeBytes(fileParametri(), platform::joinCp1252Lines(righe));
        // Clears the messages so a refusal's single message can be compared exactly.
        m_rec.clear();
        QString descrizione;
        apri([&](TFormAntStGrf& d) {
            figlio<QTabWidget>(d, "PageControl1")->setCurrentIndex(4);
            auto* codici = figlio<QTableWidget>(d, "StringGrid_ArrTot");
            ASSERT_EQ(testo(codici, 2, 2), u"5"_s);
            QApplication::setActiveWindow(&d);
            codici->setFocus();
            codici->setCurrentCell(2, 2);
            // The first key opens the editor, the others go into it.
            const QString digitato = QString::fromLatin1(c.digitato);
            QTest::keyClicks(codici, digitato.left(1));
            auto* editor = codici->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            // The rest of the text goes into the open editor, which must then hold the whole text.
            QTest::keyClicks(editor, digitato.mid(1));
            EXPECT_EQ(editor->text(), digitato);
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            // After Return the cell shows the accepted code, the kept 5, or 0 for a blank.
            EXPECT_EQ(testo(codici, 2, 2), c.codice);
            descrizione = testo(codici, 2, 1);
            if (c.rifiutato)
                EXPECT_EQ(m_rec.texts(),
                          QStringList{u"Errore: Numero \""_s + QString::fromLatin1(c.digitato) +
                                      u"\" errato"_s});
            else
                EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'\n').toStdString();
            // Saving writes the cell's code into entry 40.
            figlio<QPushButton>(d, "Button4_Def")->click();
        });
        QString atteso;
        // The description the chooser gives for the final code, as expected beside the cell.
        shell::DescrizioneArrotondamento(c.codice.toInt(), atteso);
        // A multiple of "Altro" shows no description, as no rounding does.
        EXPECT_EQ(descrizione, c.codice.toInt() <= 0 ? QString() : atteso);
        // Entry 40 keeps 0 for columns 0 and 1 and the final code for column 2, each followed by
        // "|".
        EXPECT_EQ(platform::splitCp1252Lines(readBytes(fileParametri())).value(40),
                  u"0|0|"_s + c.codice + u"|"_s);
    }
}

}  // namespace
