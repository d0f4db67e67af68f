/*
 * Tests the text report preview window by driving its modal windows with CopioneModale scripts,
 * where each step is matched to a window by object name and runs while that window is open. The
 * fixture points the temporary, system-data and exchange folders at one temporary directory and
 * installs the preview window. It also replaces the page-view hook with a recorder, so tests can
 * inspect files, texts and calls after the window has closed. Questions and error boxes go to a
 * RecordingPresenter whose queued answers stand in for the user's replies. The last helpers read
 * printed PDFs back through pdftotext to check where each line lands between half-inch margins.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/ultima.h"
#include "copione_modale.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/scelta_file.h"
#include "report/ui/form_an_st_parametri.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_anteprima_st3.h"
#include "report/ui/scelta_file_qt.h"
#include "shell/accessi.h"
#include "shell/note.h"
#include "support/control.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using report::ui::TFormAnteprimaSt;
using testreport::CopioneModale;
using testsupport::control;

namespace {

// Builds the account grid the report tests share: a header row, two accounts and a total row whose
// account cell is empty. Each setRow fills one of rows 0 to 3 with three cells, matching the 3 and
// 4 given to the constructor.
report::GrigliaTesti grigliaConti()
{
    report::GrigliaTesti g(3, 4);
    g.setRow(0, {u"Conto"_s, u"Descrizione"_s, u"Saldo"_s});
    g.setRow(1, {u"01"_s, u"Cassa"_s, u"1 200,00"_s});
    g.setRow(2, {u"02"_s, u"Banca di credito"_s, u"15 000,50"_s});
    g.setRow(3, {QString(), u"Totale"_s, u"16 200,50"_s});
    return g;
}

// Returns an empty array when the file cannot be opened. Tests can then call startsWith or compare
// bytes directly: a missing PDF gives false for startsWith("%PDF") instead of an error.
QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh preview form, a private temporary directory for every folder the preview
// writes to, and a presenter that records messages instead of showing them.
class FormAnteprima : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every folder below points into this directory, so the test stops here if it could not be
        // created.
        ASSERT_TRUE(m_dir.isValid());
        // Clears shared program state left by an earlier test before the access layer and the
        // folders are set again.
        platform::resetAllState();
        // The access layer as the program installs it: with access control off, all allowed.
        shell::registraAccessi();
        // The trailing separator lets file names be appended directly: the page-view test expects
        // Anteprima.rtf right inside the temporary directory.
        base::cartelle().CartellaTmp = m_dir.path() + u"/"_s;
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::cartelle().CartellaScambio = m_dir.path() + u"/"_s;
        // The window is installed before the form is created; m_proprieta owns the form, and
        // m_form is a plain pointer for the tests' convenience.
        report::ui::installaFinestraAnteprima();
        m_proprieta = report::ui::CreaFormAnteprimaSt();
        m_form = m_proprieta.get();
        // The page view is replaced by a recorder, so clicking the page-view button opens no
        // window and only appends the file it was given to pagine.
        m_form->paginaAnteprima = [this](const QString& file) { pagine.push_back(file); };
    }
    void TearDown() override
    {
        // The form is destroyed first, so the check below shows that destroying it leaves the
        // shared preview state without a way to show the window. The check runs before the reset
        // so the reset cannot hide a leftover.
        m_proprieta.reset();
        EXPECT_FALSE(report::statoAnteprima().mostraFinestra);
        platform::resetAllState();
        // The preview printer is a shared object that outlives the form. Clearing its output file
        // keeps a later test from printing into an earlier test's PDF path.
        QPrinter& p = report::ui::stampanteAnteprima();
        p.setOutputFileName(QString());
    }

    // Shows the current text of the preview as MostraAnteprimaDati does.
    void mostra(std::vector<CopioneModale::Passo> passi)
    {
        CopioneModale copione(std::move(passi));
        report::statoAnteprima().mostraFinestra();
        EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    }

    // Builds a path inside the temporary directory for a PDF a test will print.
    QString pdf(const QString& nome) const { return m_dir.filePath(nome); }
    // Switching to PDF output with a file name makes a print write that file, which the tests then
    // read back.
    void suPdf(QPrinter& p, const QString& file)
    {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
    }

    // Declared first, so it is destroyed last, after the form that may still write into it.
    QTemporaryDir m_dir;
    std::unique_ptr<TFormAnteprimaSt> m_proprieta;
    TFormAnteprimaSt* m_form = nullptr;
    base::RecordingPresenter m_presenter;
    // Constructed after m_presenter and destroyed before it, so the presenter stays installed only
    // while it exists.
    base::ScopedPresenter m_guard{&m_presenter};
    std::vector<QString> pagine;
};

// Runs a full cycle. The first step checks the initial text and hands over to the parameters
// dialog. The dialog sets 10 points, ticks CheckBox4 and unticks column 1. The rebuilt preview is
// then printed to a PDF and closed.
TEST_F(FormAnteprima, ReportIsShownRebuiltWithNewParametersAndPrintedToPdf)
{
    // A twelve-letter mode string that the test expects to find unchanged at the end, after the
    // parameters were applied.
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSN"_s;
    report::GrigliaTesti g = grigliaConti();
    QString colonne;
    QString primo;
    QString secondo;
    QString etichetta;
    int punti = 0;
    bool salvaNascosto = false;
    const QString filePdf = pdf(u"report.pdf"_s);
    CopioneModale copione({
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             // The save button BitBtn4 must be hidden while BitBtn3 is shown; BitBtn3 is the
             // button that opens the parameters.
             auto* f = static_cast<TFormAnteprimaSt*>(w);
             primo = control<QTextEdit>(f, "Editor")->toPlainText();
             etichetta = control<QLabel>(f, "Label1")->text();
             salvaNascosto = control<QPushButton>(f, "BitBtn4")->isHidden() &&
                             !control<QPushButton>(f, "BitBtn3")->isHidden();
             control<QPushButton>(f, "BitBtn3")->click();
         }},
        {u"FormAnStParametri"_s,
         [&](QWidget* w) {
             auto* d = static_cast<report::ui::TFormAnStParametri*>(w);
             control<QSpinBox>(d, "SpinEdit2")->setValue(10);
             control<QCheckBox>(d, "CheckBox4")->setChecked(true);
             // Item 1 is the Descrizione column. Unticking it turns the column letters into "SNS":
             // one letter per grid column, with N for the dropped middle one.
             control<QListWidget>(d, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
             control<QPushButton>(d, "BitBtnOk")->click();
         }},
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             auto* f = static_cast<TFormAnteprimaSt*>(w);
             secondo = control<QTextEdit>(f, "Editor")->toPlainText();
             punti = control<QTextEdit>(f, "Editor")->document()->defaultFont().pointSize();
             // Replaces the print dialog with one that aims the printer at filePdf and reports
             // acceptance, so printing runs without a real dialog.
             f->dialogoStampa = [&](QPrinter& p) {
                 suPdf(p, filePdf);
                 return true;
             };
             control<QPushButton>(f, "BitBtnStampa")->click();
             control<QPushButton>(f, "BitBtnEsci")->click();
         }},
    });
    report::AnteprimaStampaGriglia(g, 12, 0, -1, 0, -1, 0, {0, 1}, {2}, {}, false, colonne,
                                   u"Lista conti"_s, u"Nota finale"_s);
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();

    // Row 0 is the title, with the report's two leading spaces. Row 3 is the header and row 5 the
    // first account, so at least ten rows are needed to index them safely.
    const QStringList righe = primo.split(u'\n');
    ASSERT_GE(righe.size(), 10);
    EXPECT_EQ(righe[0], u"  Lista conti"_s);
    EXPECT_EQ(righe[3], u"  Conto Descrizione          Saldo "_s);
    EXPECT_EQ(righe[5], u"  01    Cassa             1 200,00 "_s);
    // The closing note given to AnteprimaStampaGriglia ends the text.
    EXPECT_TRUE(primo.endsWith(u" Nota finale"_s));
    EXPECT_EQ(etichetta, u"Larghezza stampa car. 33 / 100"_s);
    EXPECT_TRUE(salvaNascosto);

    // Rebuilt: column 1 dropped, vertical rules, 10 points.
    EXPECT_FALSE(secondo.contains(u"Descrizione"_s));
    // With vertical rules each column is closed by "|". Saldo is right-aligned in 9 characters,
    // the width of "16 200,50", so it shows as "    Saldo". Conto keeps width 5, since "01" and
    // "02" are shorter than its header.
    EXPECT_TRUE(secondo.contains(u" |Conto|    Saldo|"_s)) << secondo.toStdString();
    EXPECT_EQ(punti, 10);
    // The remaining checks show the choices made in the dialog stored in the settings: 10 points
    // and vertical rules. The mode string is not changed by them.
    EXPECT_EQ(colonne, u"SNS"_s);
    EXPECT_EQ(base::impostazioni().CarattereAnteprima, 10);
    EXPECT_TRUE(base::ultima().RigaSepVerticaleOk);
    EXPECT_EQ(base::ultima().ModiStampaReport, u"SSSSSSSSSSSN"_s);
    EXPECT_TRUE(leggi(filePdf).startsWith("%PDF"));
    EXPECT_TRUE(
        control<QTextEdit>(m_form, "Editor")->toPlainText().isEmpty());  // emptied on closing
    // The preview must not leave its temporary note file in the temporary folder.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"Note2StGraf.tmp"_s)));
}

// A click on the print kind already chosen in " Prossima stampa " closed the parameters as
// "Annulla" and ended the preview, dropping the font size typed. Only another kind closes.
TEST_F(FormAnteprima, Issue106_AClickOnThePrintKindAlreadyChosenKeepsWhatWasTyped)
{
    struct Caso {
        const char* nome;
        std::function<void(QRadioButton*)> scegli;
    };
    const std::vector<Caso> casi = {
        {"mouse", [](QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton); }},
        {"space bar",
         [](QRadioButton* r) {
             r->setFocus();
             QTest::keyClick(r, Qt::Key_Space);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Settings are reset inside the loop, so the second case does not start from the 12 saved
        // by the first.
        base::ultima().ModiStampaReport = u"SSSSSSSSSSSN"_s;
        base::impostazioni().CarattereAnteprima = 9;
        report::GrigliaTesti g = grigliaConti();
        QString colonne;
        bool apertoDopoIlClic = false;
        int punti = 0;
        CopioneModale copione({
            {u"FormAnteprimaSt"_s, [](QWidget* w) { control<QPushButton>(w, "BitBtn3")->click(); }},
            {u"FormAnStParametri"_s,
             [&](QWidget* w) {
                 // Types into the spin box through key events rather than setValue, so the value
                 // is only text being edited when the radio button is clicked.
                 auto* casella = control<QSpinBox>(w, "SpinEdit2");
                 casella->setFocus();
                 casella->selectAll();
                 QTest::keyClicks(casella, u"12"_s);
                 auto* testo = control<QRadioButton>(w, "RadioTesto");
                 ASSERT_TRUE(testo->isChecked());
                 // Choosing the already checked RadioTesto must keep the dialog open. OK is
                 // clicked only if it is still visible, so a dialog closed by the click is not
                 // touched again.
                 c.scegli(testo);
                 apertoDopoIlClic = w->isVisible();
                 if (w->isVisible())
                     control<QPushButton>(w, "BitBtnOk")->click();
             }},
            {u"FormAnteprimaSt"_s,
             [&](QWidget* w) {
                 punti = control<QTextEdit>(w, "Editor")->document()->defaultFont().pointSize();
                 control<QPushButton>(w, "BitBtnEsci")->click();
             }},
        });
        report::AnteprimaStampaGriglia(g, 12, 0, -1, 0, -1, 0, {0, 1}, {2}, {}, false, colonne,
                                       u"Lista conti"_s, QString());
        EXPECT_TRUE(copione.finito()) << copione.eseguiti();
        EXPECT_TRUE(apertoDopoIlClic);
        // The typed size survives the click, reaches the editor's font and is saved as the
        // preview's font size.
        EXPECT_EQ(punti, 12);
        EXPECT_EQ(base::impostazioni().CarattereAnteprima, 12);
        EXPECT_EQ(base::ultima().ModiStampaReport, u"SSSSSSSSSSSN"_s);
    }
}

// Four clicks on Esci take the four queued answers in turn. Sì with a cancelled chooser, Annulla,
// and Sì with a save into a missing folder each leave the window open. Only the last Sì, after the
// folder exists, saves and closes.
TEST_F(FormAnteprima, Issue12YesClosesOnlyAfterASuccessfulSave)
{
    report::statoAnteprima().righe = {u" riga uno"_s, u" riga due"_s};
    // The folder "manca" does not exist yet, so the first save to this path fails.
    const QString percorso = m_dir.filePath(u"manca/salvato.rtf"_s);
    m_presenter.answers = {base::RispostaSi, base::RispostaAnnulla, base::RispostaSi,
                           base::RispostaSi};
    std::vector<bool> aperta;
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 control<QTextEdit>(m_form, "Editor")->append(u"aggiunta"_s);
                 // An empty name from the chooser stands for a cancelled save dialog.
                 m_form->sceltaFileSalva = [](const QString&) { return QString(); };
                 control<QPushButton>(m_form, "BitBtnEsci")
                     ->click();  // Sì, then the save dialog is cancelled
                 aperta.push_back(m_form->isVisible());
                 control<QPushButton>(m_form, "BitBtnEsci")->click();  // Annulla
                 aperta.push_back(m_form->isVisible());
                 m_form->sceltaFileSalva = [&](const QString&) { return percorso; };
                 control<QPushButton>(m_form, "BitBtnEsci")
                     ->click();  // Sì, the folder is missing: the save fails
                 aperta.push_back(m_form->isVisible());
                 // Creating the folder lets the next save succeed.
                 QDir().mkpath(QFileInfo(percorso).absolutePath());
                 control<QPushButton>(m_form, "BitBtnEsci")->click();  // Sì, saved: closes
             }}});
    EXPECT_EQ(aperta, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(m_form->isVisible());
    const QStringList testi = m_presenter.texts();
    // The first three questions name SenzaNome and the fourth names the path. So the failed save
    // still gave the document the chosen name, and the shown error names that path.
    EXPECT_EQ(testi.count(u"Salvare le modifiche SenzaNome?"_s), 3);
    EXPECT_EQ(testi.count(u"Salvare le modifiche "_s + percorso + u"?"_s), 1);
    EXPECT_TRUE(testi.join(u'|').contains(u"Errore: Nel salvataggio "_s + percorso));
    EXPECT_TRUE(leggi(percorso).startsWith("{\\rtf"));
}

// The first show changes nothing, so Esci asks no question and the queued No is still unused. The
// second show appends a line, so Esci asks once, takes No and closes without saving.
TEST_F(FormAnteprima, NoClosesWithoutSavingAndAnUnchangedTextIsNotAsked)
{
    report::statoAnteprima().righe = {u" testo"_s};
    m_presenter.answers = {base::RispostaNo};
    mostra({{u"FormAnteprimaSt"_s,
             [&](QWidget*) { control<QPushButton>(m_form, "BitBtnEsci")->click(); }}});
    EXPECT_TRUE(m_presenter.entries.empty());
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 control<QTextEdit>(m_form, "Editor")->append(u"x"_s);
                 control<QPushButton>(m_form, "BitBtnEsci")->click();
             }}});
    EXPECT_EQ(m_presenter.entries.size(), 1u);
    EXPECT_FALSE(m_form->isVisible());
}

// Saving writes rich text whatever extension was chosen; opening reads it back as rich text.
TEST_F(FormAnteprima, Issue98_SavesRichTextUnderAnyNameAndOpensItAgain)
{
    report::statoAnteprima().righe = {u" Città  1 200,00"_s, u" fine"_s};
    struct Caso {
        QString nome;
        QString file;
        QByteArray inizio;
    };
    const std::vector<Caso> casi{
        {u"testo.txt"_s, u"testo.txt"_s, QByteArray("{\\rtf")},
        {u"ricco"_s, u"ricco.rtf"_s, QByteArray("{\\rtf")},
        {u"altro.doc"_s, u"altro.doc"_s, QByteArray("{\\rtf")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        const QString scelto = m_dir.filePath(c.nome);
        mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                     m_form->sceltaFileSalva = [&](const QString&) { return scelto; };
                     // The save goes through the menu action and the stubbed chooser. Closing
                     // afterwards asks nothing, because the text was just saved.
                     control<QAction>(m_form, "SalvaConNome1")->trigger();
                     m_form->close();
                 }}});
        EXPECT_TRUE(leggi(m_dir.filePath(c.file)).startsWith(c.inizio));
        EXPECT_TRUE(m_form->Open(scelto).ok);
        EXPECT_EQ(control<QTextEdit>(m_form, "Editor")->toPlainText(),
                  u" Città  1 200,00\n fine"_s);
        EXPECT_FALSE(control<QTextEdit>(m_form, "Editor")->document()->isModified());
        EXPECT_TRUE(m_form->windowTitle().endsWith(QFileInfo(scelto).fileName()));
    }
}

// "Apri" on a file that cannot be read still took its name and cleared the modified mark: the
// next "Salva" wrote the report over that file without asking. The text, its name and its
// mark stay as they were, and "Salva" still asks for a name.
TEST_F(FormAnteprima, Issue106_AFileThatCannotBeOpenedLeavesTheTextAndItsName)
{
    // Installs the Qt-based file services, so the open and save choosers appear as real dialogs
    // named OpenDialog and SaveDialog that the script steps can answer.
    report::ui::installaServiziFileQt();
    const QString rotto = m_dir.filePath(u"rotto.rtf"_s);
    // The group opened by "{\b" is never closed, so reading this file fails with a message about
    // an unclosed RTF group.
    const QByteArray bytesRotti = "{\\rtf1{\\b tagliato";
    {
        QFile f(rotto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytesRotti);
    }
    // Starts the preview from an empty text holding one line, so the text before and after the
    // failed open is known.
    report::PulisciAnteprima();
    report::ScriviRigaAnteprima(u"Saldo di cassa"_s);
    QString testoPrima;
    QString testoDopo;
    QString titoloPrima;
    QString titoloDopo;
    bool modificatoDopo = false;
    bool chiestoIlNome = false;
    mostra({{u"FormAnteprimaSt"_s,
             [&](QWidget* w) {
                 auto* editor = control<QTextEdit>(w, "Editor");
                 editor->moveCursor(QTextCursor::End);
                 editor->insertPlainText(u" e banca"_s);
                 testoPrima = editor->toPlainText();
                 titoloPrima = w->windowTitle();
                 // Outside the step: the chooser's own loop would hold it up.
                 QTimer::singleShot(0, w, [w] { control<QAction>(w, "Apri1")->trigger(); });
             }},
            {u"OpenDialog"_s,
             [&](QWidget* w) {
                 auto* d = static_cast<QFileDialog*>(w);
                 d->selectFile(rotto);
                 static_cast<QDialog*>(d)->accept();
             }},
            {u"FormAnteprimaSt"_s,
             [&](QWidget* w) {
                 auto* editor = control<QTextEdit>(w, "Editor");
                 testoDopo = editor->toPlainText();
                 titoloDopo = w->windowTitle();
                 modificatoDopo = editor->document()->isModified();
                 // Salva is scheduled for the same reason as Apri. The SaveDialog step that
                 // follows shows the form still has no file name.
                 QTimer::singleShot(0, w, [w] { control<QAction>(w, "Salva1")->trigger(); });
             }},
            {u"SaveDialog"_s,
             [&](QWidget* w) {
                 chiestoIlNome = true;
                 static_cast<QDialog*>(w)->reject();
             }},
            {u"FormAnteprimaSt"_s, [](QWidget* w) {
                 // Clears the mark, so leaving does not ask to save, since no answer is queued for
                 // that question.
                 control<QTextEdit>(w, "Editor")->document()->setModified(false);
                 control<QPushButton>(w, "BitBtnEsci")->click();
             }}});
    EXPECT_TRUE(testoPrima.endsWith(u"Saldo di cassa e banca"_s)) << testoPrima.toStdString();
    EXPECT_EQ(testoDopo, testoPrima);
    EXPECT_EQ(titoloDopo, titoloPrima);
    EXPECT_TRUE(modificatoDopo);
    EXPECT_TRUE(chiestoIlNome);
    // The broken file is byte for byte as written, and the document name is still SenzaNome.
    EXPECT_EQ(leggi(rotto), bytesRotti);
    EXPECT_EQ(report::statoAnteprima().NomeDocumento, u"SenzaNome"_s);
    ASSERT_FALSE(m_presenter.texts().isEmpty());
    EXPECT_TRUE(m_presenter.texts().first().contains(u"Gruppo RTF non chiuso"_s))
        << m_presenter.texts().join(u'\n').toStdString();
}

// The access stub refuses and records each module asked for. Both salva and salvaConNome must ask
// for module 26 once, for reading only and with a message, and give up before the name chooser is
// called.
TEST_F(FormAnteprima, SavingNeedsTheExportRight)
{
    std::vector<int> moduli;
    base::serviziAvvio().AccessoModulo = [&](int modulo, bool modifica, bool messaggio) {
        moduli.push_back(modulo);
        EXPECT_FALSE(modifica);
        EXPECT_TRUE(messaggio);
        return false;
    };
    bool chiesto = false;
    m_form->sceltaFileSalva = [&](const QString&) {
        chiesto = true;
        return m_dir.filePath(u"x.rtf"_s);
    };
    EXPECT_FALSE(m_form->salva());
    EXPECT_FALSE(m_form->salvaConNome());
    EXPECT_FALSE(chiesto);
    EXPECT_EQ(moduli, (std::vector<int>{26, 26}));
}

// With no access function installed, both save paths must return false without asking for a name
// or writing a file.
TEST_F(FormAnteprima, WithoutAnAccessLayerNothingIsSaved)
{
    base::serviziAvvio().AccessoModulo = nullptr;
    bool chiesto = false;
    m_form->sceltaFileSalva = [&](const QString&) {
        chiesto = true;
        return m_dir.filePath(u"x.rtf"_s);
    };
    EXPECT_FALSE(m_form->salva());
    EXPECT_FALSE(m_form->salvaConNome());
    EXPECT_FALSE(chiesto);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"x.rtf"_s)));
}

// Prints straight through stampaSu without showing the window. A PDF target in the missing folder
// "manca" must fail with the error box. A target in the existing directory must then write a real
// PDF.
TEST_F(FormAnteprima, Issue12PrintingFailureShowsTheErrorBox)
{
    report::statoAnteprima().righe = {u" qualcosa"_s};
    control<QTextEdit>(m_form, "Editor")->setPlainText(u"qualcosa"_s);
    QPrinter stampante(QPrinter::HighResolution);
    suPdf(stampante, m_dir.filePath(u"manca/stampa.pdf"_s));
    EXPECT_FALSE(m_form->stampaSu(stampante));
    EXPECT_TRUE(m_presenter.texts().join(u'|').contains(u"Errore: Stampa non riuscita"_s));

    QPrinter buona(QPrinter::HighResolution);
    suPdf(buona, m_dir.filePath(u"stampa.pdf"_s));
    EXPECT_TRUE(m_form->stampaSu(buona));
    EXPECT_TRUE(leggi(m_dir.filePath(u"stampa.pdf"_s)).startsWith("%PDF"));
}

// The page-view button saves the text as RTF, under Anteprima.rtf in the temporary folder, and
// passes that path to the recording hook.
TEST_F(FormAnteprima, PageViewGetsTheTextSavedInTheTemporaryFolder)
{
    report::statoAnteprima().righe = {u" pagina"_s};
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 control<QPushButton>(m_form, "BitBtnVisPag")->click();
                 m_form->close();
             }}});
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0], m_dir.filePath(u"Anteprima.rtf"_s));
    EXPECT_TRUE(leggi(pagine[0]).startsWith("{\\rtf"));
}

// Emitting aboutToShow by hand updates the Edit menu as opening it would. With nothing selected
// Copia is off, while text on the clipboard turns Incolla on. Once SelezionaCopia has selected
// everything, Copia and Cancella are on.
TEST_F(FormAnteprima, EditMenuFollowsSelectionAndClipboardAndMailIsOff)
{
    report::statoAnteprima().righe = {u" abc"_s};
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 QApplication::clipboard()->setText(u"incolla"_s);
                 emit control<QMenu>(m_form, "MenuModifica")->aboutToShow();
                 EXPECT_FALSE(control<QAction>(m_form, "Copia1")->isEnabled());
                 EXPECT_TRUE(control<QAction>(m_form, "Incolla1")->isEnabled());
                 control<QAction>(m_form, "SelezionaCopia1")->trigger();
                 EXPECT_EQ(QApplication::clipboard()->text(), u" abc"_s);
                 emit control<QMenu>(m_form, "MenuModifica")->aboutToShow();
                 EXPECT_TRUE(control<QAction>(m_form, "Copia1")->isEnabled());
                 EXPECT_TRUE(control<QAction>(m_form, "Cancella1")->isEnabled());
                 control<QAction>(m_form, "Cancella1")->trigger();
                 EXPECT_TRUE(control<QTextEdit>(m_form, "Editor")->toPlainText().isEmpty());
                 EXPECT_FALSE(control<QAction>(m_form, "Email1")->isEnabled());
                 // Cancella changed the text, so closing asks to save, and No lets the window
                 // close.
                 m_presenter.answers = {base::RispostaNo};
                 m_form->close();
             }}});
}

// A text file written elsewhere still opens as plain text.
TEST_F(FormAnteprima, APlainTextFileStillOpensAsText)
{
    const QString file = m_dir.filePath(u"nota.txt"_s);
    ASSERT_TRUE(platform::writeTextLines(file, {u" Città"_s, u" fine"_s}).ok);
    EXPECT_TRUE(m_form->Open(file).ok);
    EXPECT_EQ(control<QTextEdit>(m_form, "Editor")->toPlainText(), u" Città\n fine"_s);
}

// F5 in the text selects it all and copies it, as the menu command does.
TEST_F(FormAnteprima, Issue98_F5SelectsAndCopiesTheWholeText)
{
    report::statoAnteprima().righe = {u" prima"_s, u" seconda"_s};
    QString copiato;
    bool tuttoSelezionato = false;
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 QApplication::clipboard()->setText(u"prima del tasto"_s);
                 auto* editor = control<QTextEdit>(m_form, "Editor");
                 editor->setFocus();
                 // The window is activated and events are processed, so the key event reaches the
                 // focused editor as a real key press would.
                 m_form->activateWindow();
                 QApplication::processEvents();
                 QTest::keyClick(editor, Qt::Key_F5);
                 copiato = QApplication::clipboard()->text();
                 tuttoSelezionato =
                     editor->textCursor().selectedText().size() == editor->toPlainText().size();
                 m_form->close();
             }}});
    EXPECT_EQ(copiato, u" prima\n seconda"_s);
    EXPECT_TRUE(tuttoSelezionato);
}

// While the file is missing, the pane shows the path it looked for, ending in Nota02.rtf for the
// name "Nota" and number 2. The test then writes a small RTF file at that very path. A -1 call
// shows the file's three paragraphs, with the pane's background set to the tooltip colour.
TEST_F(FormAnteprima, InformationPaneShowsTheFileOrItsPath)
{
    // The information files are looked for under this folder, which here is the temporary
    // directory.
    base::cartelle().CartellaAltri = m_dir.path() + u"/"_s;
    QTextEdit pannello;
    report::ui::CaricaInfoRichEdit(&pannello, 1, u"Nota"_s, 2);
    EXPECT_TRUE(pannello.toPlainText().endsWith(u"Nota02.rtf"_s));
    const QString percorso = pannello.toPlainText();
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Titolo\\par (Locale)\\par testo}");
    f.close();
    report::ui::CaricaInfoRichEdit(&pannello, 1, u"Nota"_s, 2);  // same number: nothing
    EXPECT_TRUE(pannello.toPlainText().endsWith(u"Nota02.rtf"_s));
    report::ui::CaricaInfoJvRichEdit(&pannello, 1, u"Nota"_s, -1);
    EXPECT_EQ(pannello.toPlainText(), u"Titolo\n(Locale)\ntesto"_s);
    EXPECT_EQ(pannello.palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::ToolTipBase));
}

}  // namespace

namespace {

// "Salva con nome" proposes the document's name in the exchange folder, which the program
// keeps without a final separator; "Apri" starts in that folder too.
TEST_F(FormAnteprima, Issue88_SaveAsProposesTheDocumentNameInTheExchangeFolder)
{
    // The exchange folder is set without a final separator. The proposed name must still be joined
    // to it with one.
    base::cartelle().CartellaScambio = m_dir.path() + u"/Archivi/Pdf"_s;
    std::vector<report::RichiestaFile> richieste;
    // The stub records every file request and returns an empty name, which the form treats as
    // cancelled, so neither command goes further.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        richieste.push_back(r);
        return QString();
    };
    EXPECT_FALSE(m_form->salvaConNome());
    m_form->findChild<QAction*>(u"Apri1"_s)->trigger();
    ASSERT_EQ(richieste.size(), 2u);
    EXPECT_EQ(richieste[0].titolo, u"Salva con nome"_s);
    EXPECT_TRUE(richieste[0].salva);
    // The save request must propose SenzaNome inside the exchange folder, with a filter made of
    // description and pattern pairs separated by "|".
    EXPECT_EQ(QDir(richieste[0].cartella).filePath(richieste[0].nome),
              m_dir.path() + u"/Archivi/Pdf/SenzaNome"_s);
    EXPECT_EQ(richieste[0].filtro,
              u"Rich text files (*.rtf)|*.rtf|Files di testo (*.txt)|*.txt|Tutti i files|*.*"_s);
    EXPECT_FALSE(richieste[1].salva);
    // The open request is not a save and starts in the same exchange folder.
    EXPECT_EQ(QDir(richieste[1].cartella).absolutePath(), m_dir.path() + u"/Archivi/Pdf"_s);
}

}  // namespace

namespace {

// "Font..." gives the selected text the chosen font and its colour.
TEST_F(FormAnteprima, Issue88_TheFontCommandGivesTheSelectedTextAColourToo)
{
    // The whole word is selected, so the colour chosen must reach every character, checked here at
    // position 2.
    auto* editor = control<QTextEdit>(m_form, "Editor");
    editor->setPlainText(u"rosso"_s);
    editor->selectAll();
    // Clicks the button from the event loop after the step returns. The colour dialog then runs
    // its own loop outside the font dialog's step instead of nested inside it.
    const auto fuori = [](QWidget* w, const char* nome) {
        QTimer::singleShot(0, w, [w, nome] { control<QPushButton>(w, nome)->click(); });
    };
    // FontDialog1 appears twice in the script: once before the colour dialog, and once again after
    // it closes, when it is accepted.
    testreport::CopioneModale copione(
        {{u"FontDialog1"_s, [&](QWidget* w) { fuori(w, "Button_Colore"); }},
         {u"ColorDialog1"_s,
          [](QWidget* w) {
              auto* d = static_cast<QColorDialog*>(w);
              d->setCurrentColor(QColor(255, 0, 0));
              d->accept();
          }},
         {u"FontDialog1"_s, [](QWidget* w) { static_cast<QDialog*>(w)->accept(); }}});
    m_form->findChild<QAction*>(u"Font1"_s)->trigger();
    EXPECT_TRUE(copione.finito());
    QTextCursor c(editor->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
}

}  // namespace

namespace {

// A word of a PDF page as pdftotext reads it back, in points from the page's top-left corner.
struct ParolaPdf {
    int pagina = 0;
    double x0 = 0, y0 = 0, x1 = 0;
    QString testo;
};

// The width of the last page read, together with every word of the file in the order the reader
// gave.
struct TestoPdf {
    double larghezzaPagina = 0;
    std::vector<ParolaPdf> parole;
};

// Runs pdftotext with -bbox, writing its HTML to standard output, and waits up to 60 seconds. One
// pattern matches either a page element or a word element. A page match fills group 1, updates the
// width and moves to the next page number. A word match fills groups 2 to 5 with xMin, yMin, xMax
// and the text.
TestoPdf leggiPdf(const QString& file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    TestoPdf t;
    static const QRegularExpression elemento(
        uR"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)")re"
        uR"re( yMax="[\d.]+">([^<]*)</word>)re"_s);
    int pagina = 0;
    for (const QRegularExpressionMatch& m : elemento.globalMatch(html)) {
        if (m.capturedLength(1) > 0) {
            t.larghezzaPagina = m.captured(1).toDouble();
            ++pagina;
            continue;
        }
        t.parole.push_back({pagina, m.captured(2).toDouble(), m.captured(3).toDouble(),
                            m.captured(4).toDouble(), m.captured(5)});
    }
    return t;
}

// A printed line: its words in order, from the left end of its first to the right end of its
// last.
struct RigaPdf {
    QString testo;
    double sinistra = 0;
    double destra = 0;
};

// Words within one point of each other's top belong to the same line. Sorting by page, then top,
// then left puts each line's words together from left to right.
std::vector<RigaPdf> righePdf(TestoPdf t)
{
    // Words come in the reader's order of text blocks: a line is the words at one height.
    std::stable_sort(t.parole.begin(), t.parole.end(), [](const ParolaPdf& a, const ParolaPdf& b) {
        if (a.pagina != b.pagina)
            return a.pagina < b.pagina;
        if (std::abs(a.y0 - b.y0) > 1)
            return a.y0 < b.y0;
        return a.x0 < b.x0;
    });
    std::vector<RigaPdf> righe;
    const ParolaPdf* prima = nullptr;
    for (const ParolaPdf& p : t.parole) {
        // A word starts a new line when the page changes or its top is more than one point from
        // that of the line's first word. Otherwise it joins the current line and moves the line's
        // right edge. Joining with one space turns runs of spaces into one, which is why the
        // expected lines are simplified.
        if (!prima || p.pagina != prima->pagina || std::abs(p.y0 - prima->y0) > 1) {
            righe.push_back({p.testo, p.x0, p.x1});
            prima = &p;
            continue;
        }
        RigaPdf& r = righe.back();
        r.testo += u' ' + p.testo;
        r.destra = p.x1;
    }
    return righe;
}

// A report of 101 characters a line prints whole, each line on one line of the page inside the
// margins of half an inch, from the text preview's "Stampa" and from the page view's "Stampa";
// the page view shows the pages the print makes. Before, the preview's print cut each line at
// the page's edge and the page view wrapped it.
TEST_F(FormAnteprima, Issue101_AFullWidthReportPrintsEveryLineWhole)
{
    // The PDF check needs pdftotext on the path; without it the test is skipped instead of
    // failing.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    report::PulisciAnteprima();
    QStringList attese;
    // A line written after the pending blank and the separator: 99 characters give 101.
    const auto riga = [&](const QString& testo) {
        report::ScriviRigaAnteprima(testo);
        attese << testo.simplified();
    };
    riga(u"Cassa - Dicembre"_s.leftJustified(99, u' '));
    for (int i = 1; i <= 90; ++i) {
        const QString giorno = u"%1/12/2026 "_s.arg(i % 28 + 1, 2, 10, QChar(u'0'));
        const QString descrizione =
            u"Riga %1 pagamento fornitore via Roma 1"_s.arg(i, 3, 10, QChar(u'0'));
        // Each detail line is 11 + 69 + 19 = 99 characters. For example, i = 1 gives "02/12/2026
        // ", then "Riga 001 pagamento fornitore via Roma 1" padded to 69, then "1 234,56"
        // right-aligned in 19.
        riga(giorno + descrizione.leftJustified(69, u' ') + u"1 234,56"_s.rightJustified(19, u' '));
    }
    ASSERT_EQ(report::statoAnteprima().righe.last().size(), 101);

    // Uses the real page view instead of the recorder, so FormAnteprimaSt3 opens and can print and
    // report its page count.
    m_form->paginaAnteprima = [](const QString& file) { report::ui::MostraPaginaAnteprima(file); };
    const QString daAnteprima = pdf(u"anteprima.pdf"_s);
    const QString daPagine = pdf(u"pagine.pdf"_s);
    int pagineVista = 0;
    mostra({{u"FormAnteprimaSt"_s,
             [&](QWidget* w) {
                 auto* f = static_cast<TFormAnteprimaSt*>(w);
                 f->dialogoStampa = [&](QPrinter& p) {
                     suPdf(p, daAnteprima);
                     return true;
                 };
                 control<QPushButton>(f, "BitBtnStampa")->click();
                 // Outside the step: the page view's own loop would hold it up.
                 QTimer::singleShot(0, f,
                                    [f] { control<QPushButton>(f, "BitBtnVisPag")->click(); });
             }},
            {u"FormAnteprimaSt3"_s,
             [&](QWidget* w) {
                 auto* f = static_cast<report::ui::TFormAnteprimaSt3*>(w);
                 // The page count the page view shows. Both PDFs must place the last word on that
                 // page.
                 pagineVista = f->pagine();
                 // Replaces the page view's print dialog, sending its printer to the second PDF.
                 f->eseguiDialogoStampa = [&](QPrintDialog& d) {
                     suPdf(*d.printer(), daPagine);
                     return true;
                 };
                 control<QPushButton>(f, "BitBtnStampa")->click();
                 control<QPushButton>(f, "BitBtnEsci")->click();
             }},
            {u"FormAnteprimaSt"_s,
             [](QWidget* w) { control<QPushButton>(w, "BitBtnEsci")->click(); }}});

    for (const QString& file : {daAnteprima, daPagine}) {
        SCOPED_TRACE(file.toStdString());
        const TestoPdf t = leggiPdf(file);
        ASSERT_GT(t.larghezzaPagina, 0);
        const std::vector<RigaPdf> righe = righePdf(t);
        // Both PDFs must give exactly 91 lines, the title plus 90 detail lines. A cut or wrapped
        // line would change that count.
        ASSERT_EQ(righe.size(), std::size_t(attese.size()));
        EXPECT_EQ(t.parole.back().pagina, pagineVista);
        for (std::size_t i = 0; i < righe.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(righe[i].testo, attese[int(i)]);
            // Every line starts within half a point of the first one and at least 35.5 points from
            // the left edge. It also ends at least 35.5 points before the right edge.
            EXPECT_NEAR(righe[i].sinistra, righe[0].sinistra, 0.5);
            EXPECT_GE(righe[i].sinistra, 36 - 0.5);
            EXPECT_LE(righe[i].destra, t.larghezzaPagina - 36 + 0.5);
        }
        // The widest line fills the width between the margins.
        EXPECT_GT(righe[1].destra, t.larghezzaPagina - 36 - 20);
    }
}

}  // namespace

namespace {

// "Parametri" refused with "Annulla" at the save question left its request pending: leaving
// later with "Esci" opened the parameters dialog anyway. Only a close that happens carries it.
TEST_F(FormAnteprima, Issue109_ACloseRefusedWithAnnullaDropsTheParametriRequest)
{
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSN"_s;
    report::GrigliaTesti g = grigliaConti();
    QString colonne;
    // One answer is used for each question: Annulla for the Parametri click and No for Esci.
    m_presenter.answers = {base::RispostaAnnulla, base::RispostaNo};
    bool apertaDopoAnnulla = false;
    bool parametriAperti = false;
    CopioneModale copione({
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             control<QTextEdit>(w, "Editor")->append(u"aggiunta"_s);
             control<QPushButton>(w, "BitBtn3")->click();  // Annulla to the save question
             apertaDopoAnnulla = w->isVisible();
             control<QPushButton>(w, "BitBtnEsci")->click();  // No: leaves without saving
         }},
        {u"FormAnStParametri"_s,
         [&](QWidget* w) {
             parametriAperti = true;
             w->close();
         }},
    });
    report::AnteprimaStampaGriglia(g, 12, 0, -1, 0, -1, 0, {0, 1}, {2}, {}, false, colonne,
                                   u"Lista conti"_s, QString());
    EXPECT_EQ(copione.eseguiti(), 1u);
    EXPECT_TRUE(apertaDopoAnnulla);
    EXPECT_FALSE(parametriAperti);
    EXPECT_EQ(m_presenter.texts(), QStringList({u"Salvare le modifiche SenzaNome?"_s,
                                                u"Salvare le modifiche SenzaNome?"_s}));
}

// The document name lasted the whole run: the next report asked to save "…/rep1.rtf" and
// "Sì" wrote it over the first report without a dialog. Each report starts without a name.
TEST_F(FormAnteprima, Issue109_EachReportStartsWithoutADocumentName)
{
    const QString primo = m_dir.filePath(u"rep1.rtf"_s);
    const QString secondo = m_dir.filePath(u"rep2.rtf"_s);
    report::statoAnteprima().righe = {u" primo report"_s};
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 m_form->sceltaFileSalva = [&](const QString&) { return primo; };
                 control<QAction>(m_form, "SalvaConNome1")->trigger();
                 m_form->close();
             }}});
    const QByteArray salvato = leggi(primo);
    ASSERT_TRUE(salvato.startsWith("{\\rtf"));

    report::statoAnteprima().righe = {u" secondo report"_s};
    m_presenter.answers = {base::RispostaSi};
    std::vector<QString> proposti;
    QString titolo;
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 titolo = m_form->windowTitle();
                 control<QTextEdit>(m_form, "Editor")->append(u"aggiunta"_s);
                 m_form->sceltaFileSalva = [&](const QString& proposto) {
                     proposti.push_back(proposto);
                     return secondo;
                 };
                 control<QPushButton>(m_form, "BitBtnEsci")->click();
             }}});
    EXPECT_FALSE(titolo.contains(u"rep1"_s));
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Salvare le modifiche SenzaNome?"_s});
    ASSERT_EQ(proposti.size(), 1u);
    EXPECT_TRUE(proposti[0].endsWith(u"SenzaNome"_s));
    EXPECT_EQ(leggi(primo), salvato);
    EXPECT_TRUE(leggi(secondo).contains("secondo report"));
}

// "Font..." opened on another family, "Courier New" being only an alias on the desktop, and on
// the family's first style, the translated style name matching none: a new size alone turned
// the report proportional, bold and italic, and the file named that family. Family and style
// stay, the family under its own name.
TEST_F(FormAnteprima, Issue109_ANewSizeAloneKeepsTheReportFont)
{
    report::statoAnteprima().righe = {u" 01    Cassa      1 200,00"_s,
                                      u" 02    Banca        500,00"_s};
    const QString file = m_dir.filePath(u"font.rtf"_s);
    QString famigliaNelDialogo;
    QTextCharFormat formato;
    mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                 auto* editor = control<QTextEdit>(m_form, "Editor");
                 editor->selectAll();
                 // A nested script for the font dialog alone. It reads the font the dialog opened
                 // with, changes only the point size to 11 and accepts.
                 testreport::CopioneModale font({{u"FontDialog1"_s, [&](QWidget* w) {
                                                      auto* d = static_cast<QFontDialog*>(w);
                                                      QFont f = d->currentFont();
                                                      famigliaNelDialogo = f.family();
                                                      f.setPointSize(11);
                                                      d->setCurrentFont(f);
                                                      d->accept();
                                                  }}});
                 control<QAction>(m_form, "Font1")->trigger();
                 EXPECT_TRUE(font.finito());
                 QTextCursor c(editor->document());
                 // Position 3 lies inside the selected first line, so its format shows what the
                 // font command applied.
                 c.setPosition(3);
                 formato = c.charFormat();
                 m_form->sceltaFileSalva = [&](const QString&) { return file; };
                 control<QAction>(m_form, "SalvaConNome1")->trigger();
                 m_form->close();
             }}});
    EXPECT_EQ(famigliaNelDialogo, QFontInfo(QFont(u"Courier New"_s)).family());
    EXPECT_EQ(formato.font().family(), u"Courier New"_s);
    EXPECT_EQ(formato.font().pointSize(), 11);
    EXPECT_FALSE(formato.font().bold());
    EXPECT_FALSE(formato.font().italic());
    EXPECT_TRUE(QFontInfo(formato.font()).fixedPitch());
    const QByteArray rtf = leggi(file);
    EXPECT_TRUE(rtf.contains("Courier New")) << rtf.left(300).toStdString();
}

// With every column unticked the status line kept the figures of the layout before. It gives
// those of the empty layout, with the width the new settings give.
TEST_F(FormAnteprima, Issue109_WithEveryColumnUntickedTheStatusLineHasNoOldFigures)
{
    base::ultima().ModiStampaReport = u"SSSSSSSSSSSN"_s;
    base::impostazioni().CarattereAnteprima = 9;
    report::GrigliaTesti g = grigliaConti();
    QString colonne;
    QStringList etichette;
    CopioneModale copione({
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             etichette << control<QLabel>(w, "Label1")->text();
             control<QPushButton>(w, "BitBtn3")->click();
         }},
        {u"FormAnStParametri"_s,
         [](QWidget* w) {
             control<QSpinBox>(w, "SpinEdit2")->setValue(10);
             control<QPushButton>(w, "BitBtnNessuno")->click();
             control<QPushButton>(w, "BitBtnOk")->click();
         }},
        {u"FormAnteprimaSt"_s,
         [&](QWidget* w) {
             etichette << control<QLabel>(w, "Label1")->text();
             control<QPushButton>(w, "BitBtnEsci")->click();
         }},
    });
    report::AnteprimaStampaGriglia(g, 12, 0, -1, 0, -1, 0, {0, 1}, {2}, {}, false, colonne,
                                   u"Lista conti"_s, QString());
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    EXPECT_EQ(colonne, u"NNN"_s);
    EXPECT_EQ(etichette, QStringList({u"Larghezza stampa car. 33 / 100"_s,
                                      u"Larghezza stampa car. 00 / 90"_s}));
}

}  // namespace

namespace {

// The edit commands follow the selection: once a menu was opened with nothing selected, a
// selection made afterwards is still cut, copied or deleted by the keys, from the text or from
// another control of the window.
TEST_F(FormAnteprima, Issue109_TheEditKeysFollowTheSelectionMadeAfterTheMenuOpened)
{
    struct Caso {
        const char* nome;
        const char* fuoco;  // the control the key is pressed in
        QKeySequence tasto;
        QString testoDopo;
        QString appunti;
    };
    const QString testo = u" riga uno\n riga due"_s;
    // The delete cases leave the clipboard at "prima" and the text empty. Copy keeps the text and
    // puts it on the clipboard. Cut empties the text and puts it on the clipboard.
    const std::vector<Caso> casi = {
        {"Cancella nel testo", "Editor", QKeySequence(u"Ctrl+D"_s), QString(), u"prima"_s},
        {"Cancella da un pulsante", "BitBtnStampa", QKeySequence(u"Ctrl+D"_s), QString(),
         u"prima"_s},
        {"Copia da un pulsante", "BitBtnStampa", QKeySequence(u"Ctrl+C"_s), testo, testo},
        {"Taglia da un pulsante", "BitBtnStampa", QKeySequence(u"Ctrl+X"_s), QString(), testo},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        report::statoAnteprima().righe = {u" riga uno"_s, u" riga due"_s};
        QString dopo;
        bool cancellaAttiva = false;
        bool copiaAttiva = false;
        QString appunti;
        mostra({{u"FormAnteprimaSt"_s, [&](QWidget*) {
                     QApplication::clipboard()->setText(u"prima"_s);
                     auto* editor = control<QTextEdit>(m_form, "Editor");
                     m_form->activateWindow();
                     editor->setFocus();
                     QApplication::processEvents();
                     emit control<QMenu>(m_form, "MenuModifica")->aboutToShow();
                     EXPECT_FALSE(control<QAction>(m_form, "Cancella1")->isEnabled());
                     QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                     // Read right after Ctrl+A, before focus moves, so the actions are checked as
                     // the selection changed them and not as the earlier menu left them.
                     cancellaAttiva = control<QAction>(m_form, "Cancella1")->isEnabled();
                     copiaAttiva = control<QAction>(m_form, "Copia1")->isEnabled() &&
                                   control<QAction>(m_form, "Taglia1")->isEnabled();
                     QWidget* fuoco = control<QWidget>(m_form, c.fuoco);
                     fuoco->setFocus();
                     QApplication::processEvents();
                     // Splits the first key of the sequence into key and modifiers, since
                     // QTest::keyClick takes them apart. The key is sent to the control that holds
                     // the focus.
                     QTest::keyClick(fuoco, c.tasto[0].key(), c.tasto[0].keyboardModifiers());
                     dopo = editor->toPlainText();
                     appunti = QApplication::clipboard()->text();
                     // The delete and cut cases change the text, so closing asks to save; No lets
                     // the window close without saving.
                     m_presenter.answers = {base::RispostaNo};
                     m_form->close();
                 }}});
        EXPECT_TRUE(cancellaAttiva);
        EXPECT_TRUE(copiaAttiva);
        EXPECT_EQ(dopo, c.testoDopo);
        EXPECT_EQ(appunti, c.appunti);
    }
}

}  // namespace
