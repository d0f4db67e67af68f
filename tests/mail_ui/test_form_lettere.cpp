/*
 * Exercises the letters editor and the letters list end to end: filling models into letters and
 * e-mail bodies, the question and table dialogs, the RTF round trip of every format command,
 * printing and PDF output, find and replace, and the editor's keys and messages. The FormLettere
 * fixture builds on LettereTest, moves the parameter and exchange folders under the base folder,
 * installs the mail UI and routes every file dialog to m_file while logging each request in
 * m_richieste. Each modal window is driven by a CopioneModale script whose steps are matched, in
 * order, to the object name of the window that opens; finito() confirms that every step ran.
 * Models are written as RTF by modello and read back through platform::readRtf, so the checks
 * compare runs and paragraphs rather than raw editor state. A step that must open a further modal
 * window clicks through a zero timer, so that the click runs only after the step has returned.
 */
#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/ui/testo_rtf.h"
#include "mail/domande_lettere.h"
#include "mail/lettere_fixture.h"
#include "mail/metafile_fixture.h"
#include "mail/stato_email.h"
#include "mail/ui/form_editor_lettere.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/installa.h"
#include "mail/ui/righello_testo.h"
#include "platform/rtf.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "report/ui/form_tabell.h"
#include "report/ui/griglia_widget.h"
#include "report/ui/installa.h"
#include "report_ui/copione_modale.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/form_paragrafo.h"
#include "shell/ui/gruppo_radio.h"
#include "support/child_process.h"
#include "support/control.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;
using testreport::CopioneModale;
using testsupport::control;

namespace {

/// A model with a bold key, saved as RTF.
QByteArray modello(const QStringList& righe, bool grassetto = true)
{
    // Builds one RTF paragraph per string. Each string is split at its first "{{": the text before
    // it goes into a plain run, and everything from the "{{" to the end goes into a second run
    // that is bold unless grassetto is false. For example, "Gentile {{203*X}}," gives the runs
    // "Gentile " and "{{203*X}},", so the trailing comma shares the key's format. A string with no
    // "{{" gives a single plain run.
    platform::RtfDocument doc;
    for (const QString& r : righe) {
        platform::RtfParagraph p;
        // The index is -1 when the string has no key, and then the whole string becomes the first
        // run. Only the first "{{" splits the string, so any later keys on the same line stay
        // inside the second run.
        const qsizetype k = r.indexOf(u"{{"_s);
        platform::RtfRun prima;
        prima.text = k < 0 ? r : r.left(k);
        p.runs.push_back(prima);
        if (k >= 0) {
            platform::RtfRun chiave;
            chiave.text = r.mid(k);
            chiave.bold = grassetto;
            p.runs.push_back(chiave);
        }
        doc.paragraphs.push_back(p);
    }
    // The result is the writer's own byte output. Tests compare a model file against a fresh call
    // with the same lines, so any write over the model file makes that comparison fail.
    return platform::writeRtf(doc);
}

// Fixture shared by every test below. Besides its own hooks, it relies on the base class for
// prepara, archivi, writeBytes, readBytes, m_dir, m_arc and m_rec; tests queue answers in
// m_rec.answers and read the messages shown back through m_rec.texts().
class FormLettere : public letteretest::LettereTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the folder changes below start from the CartellaBase
        // that it prepares.
        LettereTest::SetUp();
        base::Cartelle& c = base::cartelle();
        c.CartellaParametri = c.CartellaBase + u"Par/"_s;
        c.CartellaScambio = c.CartellaBase + u"Scambio/"_s;
        // The folders are created before any test runs, so that position files and exchange files
        // written during a test have somewhere to go.
        QDir().mkpath(c.CartellaParametri);
        QDir().mkpath(c.CartellaScambio);
        mail::statoEmail().AnnoInviiPosta = 2024;
        mail::ui::installa();
        // Replaces the file dialog. Every request is recorded in m_richieste, and the answer is
        // whatever m_file holds when the dialog is asked. A test therefore sets m_file before the
        // action that asks for a file, and reads m_richieste to see whether a dialog was asked for
        // at all and with which options.
        report::serviziFile().dialogoFile = [this](const report::RichiestaFile& r) {
            m_richieste.push_back(r);
            return m_file;
        };
    }
    void TearDown() override
    {
        // The editor is released before the base teardown, which undoes the set-up in the reverse
        // order.
        mail::ui::LiberaEditorLettere();
        LettereTest::TearDown();
    }

    QString scriviModello(const QString& nome, const QStringList& righe)
    {
        // The model bytes come from modello, so each key is bold and ends up in its own run.
        writeBytes(archivi(nome), modello(righe));
        return archivi(nome);
    }

    // Flattens each paragraph to its plain text by joining its runs, so callers compare words
    // without formats. A parse failure is flagged as a non-fatal failure, and the function still
    // returns whatever paragraphs were read.
    static QStringList paragrafi(const QByteArray& rtf)
    {
        platform::RtfDocument doc;
        EXPECT_TRUE(platform::readRtf(rtf, doc).ok);
        QStringList r;
        for (const auto& p : doc.paragraphs) {
            QString t;
            for (const auto& run : p.runs)
                t += run.text;
            r.append(t);
        }
        return r;
    }

    // Every file-dialog request since SetUp, in order. Tests check how many there were and whether
    // each was a save request or offered read-only.
    std::vector<report::RichiestaFile> m_richieste;
    // The path the file dialog hook returns for every request.
    QString m_file;
};

// With these arguments the model is filled for an e-mail body and the window is never shown. The
// filled text joins the model's paragraphs with "\n", each key is replaced by the selected
// record's data, and the document stays untitled.
TEST_F(FormLettere, FillForAMailRunsWithoutShowingTheWindow)
{
    prepara(0);
    const QString m = scriviModello(
        u"Sollecito.mlc"_s, {u"Gentile {{203*Ragione_Sociale}},"_s, u"{{401*Data_Odierna}}"_s});
    mail::ui::ApriEditorLettere(m, u"rossi@example.com"_s, true, false, false, false, false, 2);
    const mail::StatoLettere& s = mail::statoLettere();
    EXPECT_TRUE(s.testoCompilatoOk);
    EXPECT_EQ(s.testoCompilato, u"Gentile Rossi Srl,\n03/02/2024"_s);
    EXPECT_FALSE(mail::ui::editorLettere().isVisible());
    EXPECT_EQ(mail::ui::editorLettere().nomeDocumento(), u"SenzaNome"_s);
}

// Covers a filled model of binder C. Salva must ask for a new file instead of writing over the
// model. The letter it writes keeps the key run's bold on the value that replaced the key, and
// reading that letter back and writing it again gives identical bytes.
TEST_F(FormLettere, AFilledLetterRoundTripsThroughRtfWithItsFormat)
{
    prepara(1);
    const QString m = scriviModello(u"Offerta.m2c"_s, {u"Spett. {{203*Ragione_Sociale}}"_s});
    // Set before the editor opens, so that the save dialog triggered by Salva1 answers with this
    // path.
    m_file = m_dir.filePath(u"lettera.rtf"_s);
    // The step runs when EditorMainForm opens modally. Chiudi1 closes the window, and only then
    // does ApriEditorLettere return.
    CopioneModale copione(
        {{u"EditorMainForm"_s, [](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              EXPECT_EQ(e->windowTitle(), u"SenzaNome - Varidiro Veziz Orur"_s);
              // A filled model of binder C is no model any more: Salva asks
              // for a new name instead of writing over it.
              e->azione(u"Salva1"_s)->trigger();
              static_cast<mail::ui::TEditorMainForm*>(w)->azione(u"Chiudi1"_s)->trigger();
          }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 0);
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(m_richieste.size(), 1u);
    // Exactly one request, and a save request: the filled letter is not written silently over its
    // model.
    EXPECT_TRUE(m_richieste[0].salva);
    // Regenerating the model from the same lines must give the same bytes, which shows the model
    // file was left untouched.
    EXPECT_EQ(readBytes(m), modello({u"Spett. {{203*Ragione_Sociale}}"_s}));
    const QByteArray salvato = readBytes(m_file);
    EXPECT_EQ(paragrafi(salvato), QStringList{u"Spett. Verdi & C. Sas"_s});
    platform::RtfDocument doc;
    ASSERT_TRUE(platform::readRtf(salvato, doc).ok);
    // Two runs: the plain "Spett. " and the filled value, which kept the bold format of the key it
    // replaced.
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u);
    EXPECT_TRUE(doc.paragraphs[0].runs[1].bold);
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, u"Verdi & C. Sas"_s);
    // Read back into the editor and written again: the same bytes.
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    ASSERT_TRUE(e.caricaFile(m_file));
    ASSERT_TRUE(e.scriviFile(m_file + u"2"_s, false));
    EXPECT_EQ(readBytes(m_file + u"2"_s), salvato);
}

// Printing a letter whose model has the progressive key raises ProgressivoLettere by one. Closing
// without printing, or printing a model without that key, leaves the number alone. prepara's third
// argument seeds the number, since the case that does not print expects it unchanged at 10.
TEST_F(FormLettere, PrintingALetterWithTheProgressiveKeyRaisesTheNumber)
{
    const QString pdf = m_dir.filePath(u"stampa.pdf"_s);
    // Stands in for the print dialog: the printer is pointed at a PDF file, and returning true
    // lets the print go ahead. Every printing case writes to the same file.
    mail::ui::serviziEditorLettere().dialogoStampa = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    struct Caso {
        const char16_t* riga;
        bool stampa;
        int atteso;
    };
    for (const Caso& c :
         {Caso{u"N. {{402*Numero_Progressivo}}", true, 11},
          Caso{u"N. {{402*Numero_Progressivo}}", false, 10}, Caso{u"{{201*Codice}}", true, 10}}) {
        SCOPED_TRACE(QString::fromUtf16(c.riga).toStdString());
        // prepara runs again for each case, so every case starts from the same number.
        prepara(0, u"10/02/2024"_s, 10);
        const QString m = scriviModello(u"Prot.mlc"_s, {QString::fromUtf16(c.riga)});
        const bool stampa = c.stampa;
        CopioneModale copione({{u"EditorMainForm"_s, [stampa](QWidget* w) {
                                    auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                    if (stampa)
                                        e->azione(u"Stampa1"_s)->trigger();
                                    e->azione(u"Chiudi1"_s)->trigger();
                                }}});
        mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 0);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(mail::statoLettere().ProgressivoLettere, c.atteso);
    }
    // Only checks that some printing case actually produced output.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// A question key opens FormWriDomande before filling. The answer typed into the grid replaces the
// key, and a key with an empty label is filled from the record. Escape cancels the filling:
// testoCompilatoOk turns false and the text keeps its keys unfilled.
TEST_F(FormLettere, QuestionsAreAnsweredBeforeFillingAndCancelKeepsTheKeys)
{
    prepara(0);
    const QString m =
        scriviModello(u"Copie.mlc"_s, {u"Copie: {{305*Numero_di_copie}} per {{203*}}"_s});
    CopioneModale copione({{u"FormWriDomande"_s, [](QWidget* w) {
                                auto* g = control<QTableWidget>(w, "StringGrid1");
                                // The question's label is shown with blanks for underscores, in
                                // the row the grid gives that question. Rows with no question,
                                // such as the first one here, stay empty.
                                EXPECT_EQ(g->item(4, 0)->text(), u"Numero di copie"_s);
                                EXPECT_TRUE(g->item(0, 0)->text().isEmpty());
                                // The answer goes into column 1 of the question's row; OK then
                                // fills the model with it.
                                g->item(4, 1)->setText(u"3"_s);
                                control<QPushButton>(w, "BitBtn1_OK")->click();
                            }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(mail::statoLettere().testoCompilato, u"Copie: 3 per Rossi Srl"_s);

    CopioneModale annulla(
        {{u"FormWriDomande"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
    EXPECT_TRUE(annulla.finito());
    EXPECT_FALSE(mail::statoLettere().testoCompilatoOk);
    EXPECT_EQ(mail::statoLettere().testoCompilato,
              u"Copie: {{305*Numero_di_copie}} per {{203*}}"_s);
}

// Issue 72: with one question the window was 132 pixels high and its grid showed one and
// a half rows; a saved size smaller than the window's own is not taken back. Issue 90: the
// height follows the questions, up and down (form + last question x row - grid + heading,
// at least 132): every row up to the last question is seen whole, and no more than that
// unless the minimum asks for it; the saved width stays.
// "Dati" opens the question's table as an ordinary pick with its value column headed "Valore":
// a table not there yet opens ready for typing, with the comment and add choices; the value
// chosen fills the answer, "Annulla" leaves the answer as typed.
TEST_F(FormLettere, Issue109_DatiOpensTheQuestionsTableAsAnOrdinaryPick)
{
    // The script alternates between the questions window and the table window, two rounds. In the
    // first round "Dati" opens the table and BitBtn2 leaves it, so the typed answer must survive
    // unchanged. In the second round a row is picked with BitBtn1, and the answer must become the
    // text of the value cell up to " | ".
    prepara(0);
    // The report UI is installed as well, because "Dati" opens FormTabell from it.
    report::ui::installa();
    const QString m = scriviModello(u"Consegna.mlc"_s, {u"Consegna: {{301*Data_consegna}}"_s});
    bool modifica = false;
    bool scelte = false;
    QString intestazione;
    QStringList risposte;
    // Types the answer, makes its cell the current one so that "Dati" acts on this question, and
    // clicks on a zero timer. The table window is modal, so the click has to run after the step
    // has returned.
    auto dati = [](QWidget* w, const QString& risposta) {
        auto* g = control<QTableWidget>(w, "StringGrid1");
        g->item(0, 1)->setText(risposta);
        g->setCurrentCell(0, 1);
        QTimer::singleShot(0, control<QPushButton>(w, "BitBtn3_Dati"), &QPushButton::click);
    };
    CopioneModale copione({
        {u"FormWriDomande"_s, [&](QWidget* w) { dati(w, u"A | B"_s); }},
        {u"FormTabell"_s,
         [&](QWidget* w) {
             auto& f = *static_cast<report::ui::TFormTabell*>(w);
             // Read while the table is open, which shows that it was opened for editing.
             modifica = report::statoTabella().ModificaTabellaOk;
             // Both choices must be on screen. isHidden checks only the widget's own flag,
             // whatever its ancestors are doing.
             scelte = !control<QCheckBox>(w, "CheckBox_Integra")->isHidden() &&
                      !control<QCheckBox>(w, "CheckBox_RipComm")->isHidden();
             // Cell (0,0) of the table's grid holds the heading of the value column.
             intestazione = f.griglia().cell(0, 0);
             control<QPushButton>(w, "BitBtn2")->click();
         }},
        {u"FormWriDomande"_s,
         [&](QWidget* w) {
             // Read at the start of the next questions round, so it holds the answer as the table
             // left it.
             risposte << control<QTableWidget>(w, "StringGrid1")->item(0, 1)->text();
             dati(w, u"subito"_s);
         }},
        {u"FormTabell"_s,
         [&](QWidget* w) {
             auto& f = *static_cast<report::ui::TFormTabell*>(w);
             // A value with a " | " part: only the text before it is expected in the answer.
             f.griglia().setCell(0, 1, u"Lunedì | mattina"_s);
             f.griglia().setCurrent(0, 1);
             control<QPushButton>(w, "BitBtn1")->click();
         }},
        {u"FormWriDomande"_s,
         [&](QWidget* w) {
             risposte << control<QTableWidget>(w, "StringGrid1")->item(0, 1)->text();
             control<QPushButton>(w, "BitBtn1_OK")->click();
         }},
    });
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
    // On failure, eseguiti() reports which steps ran.
    EXPECT_TRUE(copione.finito()) << copione.eseguiti();
    EXPECT_TRUE(modifica);
    EXPECT_TRUE(scelte);
    EXPECT_EQ(intestazione, u"Valore"_s);
    EXPECT_EQ(risposte, (QStringList{u"A | B"_s, u"Lunedì"_s}));
    EXPECT_EQ(mail::statoLettere().testoCompilato, u"Consegna: Lunedì"_s);
}

// Sizing of the questions window. With no saved file, and with a saved size smaller than the
// window's own (400 x 132), the width is 560. A larger saved width, 640, is kept. The grid shows
// at least every row up to the last question, and when the window is taller than its 132 minimum
// it shows no more rows than that.
TEST_F(FormLettere, Issue72_TheQuestionsWindowKeepsItsHeightAndASavedSizeOnlyWhenLarger)
{
    prepara(0);
    const QString pos = shell::NomeFilePosForm(u"FormWriDomande"_s);
    struct Caso {
        QStringList righe;
        int ultima;            // the last question
        int larghezzaSalvata;  // 0: no position file
        int altezzaSalvata;
        int larghezza;
    };
    const QStringList una = {u"Rif. {{301*Riferimento}}"_s};
    const QStringList dodici = {u"Rif. {{301*Riferimento}} {{312*Copie}}"_s};
    for (const Caso& c : {Caso{una, 1, 0, 0, 560}, Caso{una, 1, 400, 132, 560},
                          Caso{una, 1, 640, 420, 640}, Caso{dodici, 12, 640, 200, 640}}) {
        // Puts both values into one trace number: for example, 12 questions with a saved height of
        // 200 give 12200.
        SCOPED_TRACE(c.ultima * 1000 + c.altezzaSalvata);
        const QString m = scriviModello(u"Rif.mlc"_s, c.righe);
        // Removed before every case, so that only the cases that write a position file have a
        // saved size.
        QFile::remove(pos);
        if (c.larghezzaSalvata > 0) {
            ASSERT_TRUE(
                shell::scriviFilePosizione(pos, {c.larghezzaSalvata, c.altezzaSalvata, 40, 40}).ok);
        }
        QSize vista;
        int righeIntere = 0;
        int altezzaRiga = 0;
        CopioneModale copione({{u"FormWriDomande"_s, [&](QWidget* w) {
                                    vista = w->size();
                                    auto* g = control<QTableWidget>(w, "StringGrid1");
                                    altezzaRiga = g->rowHeight(0);
                                    // Integer division counts only the rows that fit whole. For
                                    // example, a 100-pixel viewport with 30-pixel rows gives 3.
                                    righeIntere = g->viewport()->height() / altezzaRiga;
                                    QTest::keyClick(w, Qt::Key_Escape);
                                }}});
        mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 2);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(vista.width(), c.larghezza);
        EXPECT_GE(righeIntere, c.ultima);
        // At the minimum height there may be room for extra rows, so the exact count is checked
        // only above it.
        if (vista.height() > 132) {
            EXPECT_EQ(righeIntere, c.ultima) << "no taller than the questions";
        }
    }
}

// Opened for editing a model, the key menus are in play. d303 carries the field's name, and
// actions outside the archive's fields are hidden. First d303 inserts the key text; after
// InserisciDati1 the same d304 inserts the record's data instead. Saving asks for confirmation,
// and the file then holds keys and data as typed.
TEST_F(FormLettere, EditingAModelInsertsKeysFromTheMenu)
{
    prepara(0);
    const QString m = scriviModello(u"Nuova.mlc"_s, {u"Testo"_s});
    CopioneModale copione({{u"EditorMainForm"_s, [](QWidget* w) {
                                auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                EXPECT_EQ(e->azione(u"d303"_s)->text(), u"Ragione Sociale"_s);
                                EXPECT_FALSE(e->azione(u"d320"_s)->isVisible());
                                EXPECT_TRUE(e->azione(u"d303"_s)->isVisible());
                                // The caret is moved to the end so that the inserts follow the
                                // existing text.
                                e->editor()->moveCursor(QTextCursor::End);
                                e->azione(u"d303"_s)->trigger();
                                e->azione(u"InserisciDati1"_s)->trigger();
                                e->azione(u"d304"_s)->trigger();
                                EXPECT_EQ(e->editor()->toPlainText(),
                                          u"Testo{{203*Ragione_Sociale}}Milano"_s);
                                e->azione(u"Salva1"_s)->trigger();
                                e->azione(u"Chiudi1"_s)->trigger();
                            }}});
    // Queued before opening, so the confirmation that Salva1 raises takes this answer and the save
    // goes ahead.
    m_rec.answers = {1};  // "Confermi scrittura Modello"
    mail::ui::ApriEditorLettere(m, {}, true, false, true, false, false, 0);
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Confermi scrittura Modello"_s));
    EXPECT_EQ(paragrafi(readBytes(m)), QStringList{u"Testo{{203*Ragione_Sociale}}Milano"_s});
}

// Every occurrence is counted, and the replacement text, which contains the searched word, is not
// searched again. That gives 3 replacements, not an endless loop. A single undo restores all
// three, because the replacements form one undo step.
TEST_F(FormLettere, ReplaceAllIsOneStepToUndo)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.editor()->setPlainText(u"Rossi e Rossi\nRossi"_s);
    EXPECT_EQ(e.SostituisciTesto(u"Rossi"_s, u"Bianchi Rossi"_s), 3);
    EXPECT_EQ(e.editor()->toPlainText(), u"Bianchi Rossi e Bianchi Rossi\nBianchi Rossi"_s);
    e.editor()->undo();
    EXPECT_EQ(e.editor()->toPlainText(), u"Rossi e Rossi\nRossi"_s);
    // Objects have nothing behind them here and are not offered (special paste is, see
    // Issue90_SpecialPasteOffersTheClipboardsFormats).
    EXPECT_EQ(e.findChild<QAction*>(u"Oggetto1"_s), nullptr);
}

// "Incolla Speciale..." offers the forms the clipboard holds (formatted text, plain text,
// picture) and pastes the one chosen; "Annulla" pastes nothing.
TEST_F(FormLettere, Issue90_SpecialPasteOffersTheClipboardsFormats)
{
    // For each case the clipboard holds HTML, plain text and a picture together. The dialog must
    // list the three forms in that fixed order, and the chosen form decides what is pasted: bold
    // text, plain text, or one image character. Rejecting the dialog pastes nothing.
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    QAction* speciale = e.azione(u"IncollaSpeciale1"_s);
    ASSERT_NE(speciale, nullptr);
    EXPECT_EQ(speciale->text(), u"Incolla &Speciale..."_s);
    QImage figura(8, 6, QImage::Format_RGB32);
    figura.fill(Qt::red);
    struct Caso {
        const char* voce;  // nullptr: "Annulla"
        QString testo;
        bool grassetto;
        int immagini;
    };
    const std::vector<Caso> casi = {
        {"Testo formattato", u"Ciao"_s, true, 0},
        {"Testo semplice", u"Ciao"_s, false, 0},
        {"Immagine", QString(QChar::ObjectReplacementCharacter), false, 1},
        {nullptr, QString(), false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce ? c.voce : "Annulla");
        // A new QMimeData each time, because QClipboard::setMimeData takes ownership of the object
        // it is given.
        auto* dati = new QMimeData;
        dati->setHtml(u"<b>Ciao</b>"_s);
        dati->setText(u"Ciao"_s);
        dati->setImageData(figura);
        QApplication::clipboard()->setMimeData(dati);
        // The text and the current character format are both reset, so that the bold of one case
        // cannot carry into the next paste.
        e.editor()->clear();
        e.editor()->setCurrentCharFormat(QTextCharFormat());
        ASSERT_TRUE(speciale->isEnabled());
        QStringList voci;
        CopioneModale copione({{u"FormIncollaSpeciale"_s, [&](QWidget* w) {
                                    auto* d = static_cast<QInputDialog*>(w);
                                    voci = d->comboBoxItems();
                                    if (!c.voce) {
                                        d->reject();
                                        return;
                                    }
                                    d->setTextValue(QString::fromUtf8(c.voce));
                                    d->accept();
                                }}});
        speciale->trigger();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(voci, (QStringList{u"Testo formattato"_s, u"Testo semplice"_s, u"Immagine"_s}));
        EXPECT_EQ(e.editor()->toPlainText(), c.testo);
        QTextCursor cursore(e.editor()->document());
        // The cursor is moved past the first character, because charFormat reports the format of
        // the character before the cursor.
        cursore.movePosition(QTextCursor::NextCharacter);
        EXPECT_EQ(cursore.charFormat().fontWeight() == QFont::Bold, c.grassetto);
        EXPECT_EQ(cursore.charFormat().isImageFormat() ? 1 : 0, c.immagini);
    }
    QApplication::clipboard()->clear();
    // The clipboard's content decides whether the command is enabled.
    EXPECT_FALSE(speciale->isEnabled()) << "an empty clipboard has nothing to paste";
}

// A failed write must leave the previous file as it was.
TEST_F(FormLettere, FullDiskKeepsTheOldLetter)
{
    const QString p = m_dir.filePath(u"lettera.rtf"_s);
    const QByteArray vecchio = modello({u"vecchia"_s});
    writeBytes(p, vecchio);
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    // Roughly 52,000 characters: 2000 copies of a 26-character line, enough to go past the limit
    // the child process runs under.
    e.editor()->setPlainText(QString(u"una riga lunga di lettera\n"_s).repeated(2000));
    const testsupport::ChildOutcome esito =
        testsupport::runInChild([&](QByteArray&) { return e.scriviFile(p, false) ? 0 : 3; }, 4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 3);
    // The old bytes must still be there after the failed write.
    EXPECT_EQ(readBytes(p), vecchio);
}

TEST_F(FormLettere, ListShowsTheBinderModelsAndWritesOneLetterPerSelectedRecord)
{
    // The ".M2C" and ".m2c" models are listed and the ".mlc" one is not, which shows the extension
    // is matched without regard to case. Titles drop the extension and start each word with a
    // capital.
    scriviModello(u"offerta estate.M2C"_s, {u"Offerta per {{203*}}"_s});
    scriviModello(u"Auguri.m2c"_s, {u"Auguri"_s});
    scriviModello(u"Altro.mlc"_s, {u"x"_s});
    // Every record is selected, so the preview writes one letter for each selected record until
    // "Esci".
    for (archive::ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    // The current record is set to the first one, and it must be the same once the list has walked
    // the selection.
    m_arc->PElemtr = m_arc->PE;
    // The list reads this stored value back: the test expects the binder-C list and the "3
    // Clienti" preview choice checked, and RaccoglitoreLettere() is expected to be 2 at the end.
    base::ultima().numeroRiga[376] = 2;
    int aperti = 0;
    QStringList testi;
    // One editor step per letter. It counts the letter, keeps its text and checks that, in this
    // mode, Chiudi1 reads "S&uccessivo". It then moves on with Chiudi1, or stops the run with
    // Esci1.
    auto editorPasso = [&](bool esci) {
        return CopioneModale::Passo{u"EditorMainForm"_s, [&, esci](QWidget* w) {
                                        auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                        ++aperti;
                                        testi.append(e->editor()->toPlainText());
                                        EXPECT_EQ(e->azione(u"Chiudi1"_s)->text(),
                                                  u"S&uccessivo"_s);
                                        e->azione(esci ? u"Esci1"_s : u"Chiudi1"_s)->trigger();
                                    }};
    };
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [](QWidget* w) {
              auto* lista = control<QListWidget>(w, "ListBox1");
              EXPECT_EQ(w->findChild<QGroupBox*>(u"GroupBox1"_s)->title(),
                        u" Modelli raccoglitore C "_s);
              ASSERT_EQ(lista->count(), 3);
              EXPECT_EQ(lista->item(0)->text(), u"<< Nuovo Modello >>"_s);
              EXPECT_EQ(lista->item(2)->text(), u"Offerta Estate"_s);
              EXPECT_FALSE(control<QPushButton>(w, "BitBtn_Anteprima")->isEnabled());
              auto* ant = control<QRadioButton>(w, "RadioGroup_Ant_1");
              EXPECT_EQ(ant->text(), u"3 Clienti"_s);
              EXPECT_TRUE(ant->isChecked());
              // Typing filters the list to "<< Nuovo Modello >>" plus the matching models, and the
              // filter is kept as ultimaRicerca.
              QTest::keyClicks(control<QLineEdit>(w, "Edit_Cerca"), u"offer"_s);
              EXPECT_EQ(lista->count(), 2);
              lista->setCurrentRow(1);
              // The next window is modal: the click runs once this step is over.
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                 &QPushButton::click);
          }},
         editorPasso(false),
         editorPasso(true),
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    // The list closed with Escape returns false.
    EXPECT_FALSE(
        mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, false, false, false, false));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(aperti, 2);  // "Esci" in the second letter stops before the third
    EXPECT_EQ(testi, (QStringList{u"Offerta per Rossi Srl"_s, u"Offerta per Verdi & C. Sas"_s}));
    // The walk over the selection puts the current record back where it was.
    EXPECT_EQ(m_arc->PElemtr, m_arc->PE);
    EXPECT_EQ(mail::statoModelliLettere().ultimaRicerca, u"offer"_s);
    EXPECT_EQ(mail::RaccoglitoreLettere(), 2);
}

// A double click on "<< Nuovo Modello >>" writes as "Anteprima di Stampa" does with that item:
// the editor opens on an empty new document, filling no model.
TEST_F(FormLettere, Issue90_DoubleClickOnNewModelOpensAnEmptyDocument)
{
    // A single click followed by a double click on row 0, the new-model entry, must open the
    // editor on an empty, untitled document, just as "Anteprima di Stampa" would with that row.
    scriviModello(u"Auguri.mlc"_s, {u"Auguri {{203*}}"_s});
    m_arc->PElemtr = m_arc->PE;
    bool aperto = false;
    QString testo = u"?"_s;
    QString titolo;
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [](QWidget* w) {
              auto* lista = control<QListWidget>(w, "ListBox1");
              ASSERT_EQ(lista->currentRow(), 0);
              const QPoint punto = lista->visualItemRect(lista->item(0)).center();
              // The point and the list are captured by value, because the timer fires after the
              // step's locals are gone. The clicks go to the viewport, where QListWidget takes
              // mouse input.
              QTimer::singleShot(0, lista, [lista, punto] {
                  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
                  QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, punto);
              });
          }},
         {u"EditorMainForm"_s,
          [&](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              aperto = true;
              testo = e->editor()->toPlainText();
              titolo = w->windowTitle();
              e->azione(u"Chiudi1"_s)->trigger();
          }},
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    EXPECT_FALSE(
        mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false));
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(testo.isEmpty()) << testo.toStdString();
    EXPECT_TRUE(titolo.startsWith(u"SenzaNome"_s)) << titolo.toStdString();
}

// A model's default font (\deff0 and its font table entry) and size were dropped on reading:
// the editor showed its text in the system font and saved it back as Arial, and a new model
// started at the window's size. The editor now shows and saves the model's own font and size
// (RTF's 12 pt when the model gives none), and a new model starts in Arial at 12 pt.
TEST_F(FormLettere, Issue71_AModelKeepsItsDefaultFontAndSizeAndANewOneStartsAtTwelvePoints)
{
    // The apri helper opens the list, picks a row and clicks "Modifica Modello" on a zero timer.
    // In the editor it runs prima, then records the format at the caret, the size box's text and
    // the family of the second paragraph's first fragment, and finally saves and leaves with
    // Esci1.
    m_arc->PElemtr = m_arc->PE;
    struct Visto {
        QString famiglia;
        double punti = 0;
        QString casella;  ///< the size box
        QString firma;    ///< the family of the run in a font of its own
    };
    // The format of the text after the caret's block and column, and the size box, in the
    // editor the letters list opened for the selected row.
    auto apri = [this](int riga, const std::function<void(mail::ui::TEditorMainForm*)>& prima,
                       Visto& visto) {
        CopioneModale copione(
            {{u"FormWriteDoc"_s,
              [riga](QWidget* w) {
                  control<QListWidget>(w, "ListBox1")->setCurrentRow(riga);
                  QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Modifica"),
                                     &QPushButton::click);
              }},
             {u"EditorMainForm"_s,
              [&](QWidget* w) {
                  auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                  prima(e);
                  const QTextCharFormat f = e->editor()->textCursor().charFormat();
                  visto.famiglia = f.fontFamilies().toStringList().value(0);
                  visto.punti = f.fontPointSize();
                  visto.casella = e->findChild<QComboBox*>(u"FontSize"_s)->currentText();
                  // The second block holds the signature, written in font f1 in the hand-made RTF.
                  const QTextBlock seconda = e->editor()->document()->begin().next();
                  // An empty block has no fragment to read, so the family is read only when the
                  // block holds text.
                  if (seconda.isValid() && seconda.begin() != seconda.end())
                      visto.firma = seconda.begin()
                                        .fragment()
                                        .charFormat()
                                        .fontFamilies()
                                        .toStringList()
                                        .value(0);
                  e->azione(u"Salva1"_s)->trigger();
                  e->azione(u"Esci1"_s)->trigger();
              }},
             {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
        (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
        EXPECT_TRUE(copione.finito());
    };
    struct Caso {
        QByteArray font;
        QByteArray dimensione;  ///< the size at document level, if any
        double punti;
    };
    // Arial with \fs20 at document level gives 20 half points, that is 10 pt. Courier New with no
    // size falls back to 12 pt.
    for (const Caso& c : {Caso{"Arial", "\\fs20", 10}, Caso{"Courier New", "", 12}}) {
        SCOPED_TRACE(c.font.toStdString());
        const QString m = archivi(u"Intestata.mlc"_s);
        // Hand-written so that the default font comes only from \deff0 and its font table entry,
        // with the size set before the first \pard. The braces of the key are escaped so they stay
        // literal text.
        writeBytes(m, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                          c.font + ";}{\\f1\\froman Times New Roman;}}\r\n\\viewkind4\\uc1" +
                          c.dimensione +
                          "\r\n\\pard Gentile \\{\\{203*Ragione_Sociale\\}\\}\\par\r\n"
                          "\\pard{\\f1 Il titolare}\\par\r\n}");
        // Earlier messages are cleared, and one answer is queued for the save confirmation.
        m_rec.entries.clear();
        m_rec.answers = {1};  // "Confermi scrittura Modello"
        Visto visto;
        apri(
            1, [](mail::ui::TEditorMainForm* e) { e->editor()->moveCursor(QTextCursor::Right); },
            visto);
        EXPECT_EQ(visto.famiglia, QString::fromLatin1(c.font));
        EXPECT_EQ(visto.punti, c.punti);
        EXPECT_EQ(visto.casella, QString::number(c.punti));
        EXPECT_EQ(visto.firma, u"Times New Roman"_s);
        const QByteArray salvato = readBytes(m);
        // On saving, the font table is rewritten with \fnil for every entry and keeps the family
        // names.
        EXPECT_TRUE(
            salvato.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil"
                               "\\fcharset0 " +
                               c.font + ";}{\\f1\\fnil\\fcharset0 Times New Roman;}}"))
            << salvato.toStdString();
        // The document-level size is written as twice the points: 10 pt gives "\fs20" and 12 pt
        // gives "\fs24".
        EXPECT_TRUE(salvato.contains("\\uc1\\fs" + QByteArray::number(int(c.punti * 2)) + "\r\n"))
            << salvato.toStdString();
        // The text in the default font and size states neither; the signature its own font.
        EXPECT_TRUE(salvato.contains("{Gentile \\{\\{203*Ragione_Sociale\\}\\}}"))
            << salvato.toStdString();
        EXPECT_TRUE(salvato.contains("{\\f1 Il titolare}")) << salvato.toStdString();
    }

    // The path that the save dialog of the new model will receive.
    m_file = archivi(u"Nuovo.mlc"_s);
    Visto nuovo;
    apri(
        0, [](mail::ui::TEditorMainForm* e) { QTest::keyClicks(e->editor(), u"Ciao"_s); }, nuovo);
    EXPECT_EQ(nuovo.famiglia, u"Arial"_s);
    EXPECT_EQ(nuovo.punti, 12);
    EXPECT_EQ(nuovo.casella, u"12"_s);
    const QByteArray salvato = readBytes(m_file);
    EXPECT_TRUE(
        salvato.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                           "Arial;}}\\uc1\\fs24\r\n"))
        << salvato.toStdString();
    EXPECT_TRUE(salvato.contains("{Ciao}")) << salvato.toStdString();
}

TEST_F(FormLettere, ModelsAreFoundInAnArchiveFolderKeptRelativeToTheData)
{
    // The model is written through archivi() before the folder setting becomes relative. The list
    // must still find it, so the relative folder has to resolve to the same place.
    scriviModello(u"Auguri.mlc"_s, {u"x"_s});
    base::cartelle().CartellaArchivi = u".Archivi/"_s;
    m_arc->PElemtr = m_arc->PE;
    QStringList voci;
    CopioneModale copione({{u"FormWriteDoc"_s, [&](QWidget* w) {
                                auto* lista = control<QListWidget>(w, "ListBox1");
                                for (int i = 0; i < lista->count(); ++i)
                                    voci.append(lista->item(i)->text());
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(voci, (QStringList{u"<< Nuovo Modello >>"_s, u"Auguri"_s}));
}

TEST_F(FormLettere, DeletingAModelWithoutConfirmation)
{
    // With CheckBox_Conferma cleared, "Cancella" removes the chosen model at once. No message is
    // recorded, the list drops to the new-model entry alone, and the file is gone.
    const QString m = scriviModello(u"Vecchio.mlc"_s, {u"x"_s});
    m_arc->PElemtr = m_arc->PE;
    CopioneModale copione({{u"FormWriteDoc"_s, [](QWidget* w) {
                                control<QCheckBox>(w, "CheckBox_Conferma")->setChecked(false);
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                control<QPushButton>(w, "BitBtn_Cancella")->click();
                                EXPECT_EQ(control<QListWidget>(w, "ListBox1")->count(), 1);
                                control<QPushButton>(w, "BitBtn_Chiudi")->click();
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_FALSE(QFileInfo::exists(m));
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FormLettere, RecordEditorEmailThenModelliFillsTheBodyFromTheAddressee)
{
    // A model with a record key and a studio key. The second one is filled from
    // IntestazioneStudio[0], as the expected body shows.
    scriviModello(u"Sollecito.mlc"_s, {u"Gentile {{202*Nome}}, da {{801*Studio_Nome}}"_s});
    shell::statoNote().IntestazioneStudio[0] = u"Ditta Bianchi"_s;
    // The e-mail is opened for the second record while only the first is selected. The expected
    // body uses the second record's data, and the selection must be the same afterwards.
    archive::ELEM* verdi = m_arc->PE->Psucc;
    m_arc->PE->ValidoSel = true;
    QString corpo;
    QString a;
    CopioneModale copione({{u"FormEmail"_s,
                            [](QWidget* w) {
                                auto* modelli = control<QPushButton>(w, "Button_Modelli");
                                EXPECT_TRUE(modelli->isVisible());
                                EXPECT_EQ(
                                    modelli->toolTip(),
                                    u"Modelli di email parametrizzabili con i dati del Cliente"_s);
                                // FormWriteDoc opens modally from this click, so it runs on a zero
                                // timer once the step has returned.
                                QTimer::singleShot(0, modelli, &QPushButton::click);
                            }},
                           {u"FormWriteDoc"_s,
                            [](QWidget* w) {
                                auto* email = control<QPushButton>(w, "BitBtn_Email");
                                EXPECT_TRUE(email->isVisible());
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                // BitBtn_Email fills the chosen model into the e-mail body and
                                // hands it back to the FormEmail that is open.
                                email->click();
                            }},
                           {u"FormEmail"_s, [&](QWidget* w) {
                                corpo = control<QTextEdit>(w, "Editor_TestoEmail")->toPlainText();
                                a = control<QLineEdit>(w, "Edit_A")->text();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    // The hook is installed by the mail UI in SetUp; without it the test cannot open the e-mail.
    ASSERT_TRUE(archive::serviziArchivio().ApriEmailElemento);
    archive::serviziArchivio().ApriEmailElemento(m_arc.get(), verdi);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(corpo, u"Gentile Verdi, da Ditta Bianchi"_s);
    EXPECT_EQ(a, u"verdi@example.com"_s);
    // The archive's selection is as it was.
    EXPECT_TRUE(m_arc->PE->ValidoSel);
    EXPECT_FALSE(verdi->ValidoSel);
}

// The record editor's "Email" has no saved-mail file: "Default" would have nothing to write.
TEST_F(FormLettere, Issue109_TheRecordEditorsEmailOffersNoDefault)
{
    // The answer is queued so that a question, if one were shown, could not block the test; the
    // last check shows none was asked about saving.
    m_rec.answers = {1};
    bool disponibile = true;
    CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                auto* predefinito = control<QPushButton>(w, "Button_Default");
                                disponibile = predefinito->isEnabled();
                                predefinito->click();
                                control<QPushButton>(w, "BitBtn2")->click();
                            }}});
    archive::serviziArchivio().ApriEmailElemento(m_arc.get(), m_arc->PE->Psucc);
    EXPECT_TRUE(copione.finito());
    EXPECT_FALSE(disponibile);
    EXPECT_FALSE(m_rec.texts().join(u'|').contains(u"Confermi il salvataggio"_s));
}

TEST_F(FormLettere, MainMenuEntryChoosesTheRecipientsFirst)
{
    ASSERT_TRUE(shell::serviziPrincipale().ApriLettereDocumenti);
    // The customers' archive takes over m_arc, since the menu entry uses the archive kept in
    // statoArchivi.
    archive::statoArchivi().ArchClienti = std::move(m_arc);
    // The search comes first; leaving it without a choice opens no list.
    CopioneModale copione({{u"FormRicer"_s, [](QWidget* w) {
                                EXPECT_TRUE(w->windowTitle().endsWith(u"Clienti da stampare"_s));
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    shell::serviziPrincipale().ApriLettereDocumenti();
    EXPECT_TRUE(copione.finito());
    // Escape on the search leaves no modal window open, so the letters list never opened.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

namespace {

// Runs pdftotext in layout mode, writing to standard output. If it cannot start or does not finish
// within 30 seconds, the result is empty, so the text checks fail instead of hanging.
QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Printed letters take consecutive numbers. The list starts at 10 (SpinEdit_Progr), the three
// selected records print as 10, 11 and 12, and afterwards the box shows 13, the next free number.
TEST_F(FormLettere, PrintedLettersOfTheSelectedRecordsTakeOneNumberAfterTheOther)
{
    const QString pdf = m_dir.filePath(u"stampa.pdf"_s);
    // Printing goes to a PDF with no dialog shown; returning true lets each print go ahead.
    mail::ui::serviziEditorLettere().dialogoStampa = [pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    scriviModello(u"Protocollo.mlc"_s,
                  {u"Prot. {{402*Numero_Progressivo}} per {{203*Ragione_Sociale}}"_s});
    for (archive::ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    m_arc->PElemtr = m_arc->PE;
    base::ultima().numeroRiga[376] = 0;
    QStringList testi;
    int dopo = -1;
    // The same step serves all three letters. It captures testi by reference, so each letter's
    // text is added in order.
    const CopioneModale::Passo lettera{u"EditorMainForm"_s, [&testi](QWidget* w) {
                                           auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                           testi.append(e->editor()->toPlainText());
                                           e->azione(u"Stampa1"_s)->trigger();
                                           e->azione(u"Chiudi1"_s)->trigger();
                                       }};
    CopioneModale copione({{u"FormWriteDoc"_s,
                            [](QWidget* w) {
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                // Set in the list before the preview, so the first letter takes
                                // this number.
                                control<QSpinBox>(w, "SpinEdit_Progr")->setValue(10);
                                QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                                   &QPushButton::click);
                            }},
                           lettera,
                           lettera,
                           lettera,
                           {u"FormWriteDoc"_s, [&dopo](QWidget* w) {
                                dopo = control<QSpinBox>(w, "SpinEdit_Progr")->value();
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, false, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(testi, (QStringList{u"Prot. 10 per Rossi Srl"_s, u"Prot. 11 per Verdi & C. Sas"_s,
                                  u"Prot. 12 per Neri Spa"_s}));
    EXPECT_EQ(dopo, 13);
}

// The list's keys are the ones it names: none writes the letters into a PDF of its own.
TEST_F(FormLettere, Issue99_TheListHasNoKeyThatSavesInPdf)
{
    // None of the visible buttons may mention PDF in its text or tooltip, and no BitBtn_Pdf
    // exists. The three keys the list names must all be there, whether found by their text or by
    // their tooltip.
    scriviModello(u"Protocollo.mlc"_s, {u"Prot. {{402*Numero_Progressivo}}"_s});
    QStringList tasti;
    bool senzaPdf = false;
    CopioneModale copione({{u"FormWriteDoc"_s, [&](QWidget* w) {
                                control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                                senzaPdf = w->findChild<QPushButton*>(u"BitBtn_Pdf"_s) == nullptr;
                                // isVisibleTo(w) counts the buttons that show whenever the window
                                // shows, whatever the window's own state.
                                for (QPushButton* b : w->findChildren<QPushButton*>())
                                    if (b->isVisibleTo(w) && !b->toolTip().isEmpty())
                                        tasti.append(b->toolTip());
                                for (QPushButton* b : w->findChildren<QPushButton*>())
                                    if (b->isVisibleTo(w))
                                        tasti.append(b->text());
                                QTest::keyClick(w, Qt::Key_Escape);
                            }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, false, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(senzaPdf);
    EXPECT_FALSE(tasti.join(u'|').contains(u"Pdf"_s, Qt::CaseInsensitive))
        << tasti.join(u'|').toStdString();
    for (const QString& t : {u"Modifica Modello"_s, u"Anteprima di Stampa"_s, u"Chiudi"_s})
        EXPECT_TRUE(tasti.contains(t)) << t.toStdString();
}

namespace {

/// A 40 x 20 picture of one colour in the given file format.
QString scriviImmagine(const QString& percorso, const char* formato, QColor colore = Qt::red)
{
    // For GIF, a fixed byte sequence is written as is, because Qt has no GIF writer. The literal's
    // terminating NUL is left out of the write. Every other format is drawn in a single colour and
    // saved through QImage.
    if (QByteArray(formato) == "GIF") {
        // Qt reads GIF but does not write it: a 1 x 1 picture.
        static const char gif[] =
            "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00"
            "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gif, sizeof gif - 1);
        return percorso;
    }
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(colore);
    // Fails the test if Qt has no writer for the format asked for.
    EXPECT_TRUE(img.save(percorso, formato));
    return percorso;
}

/// The editor holding "Uno due tre" with "due" selected.
QTextEdit* preparaTesto(mail::ui::TEditorMainForm& e)
{
    // Starts a new document and types the text. Positions 4 to 7 select "due", since "Uno " takes
    // positions 0 to 3.
    e.NuovoClick();
    QTextEdit* ed = e.editor();
    QTest::keyClicks(ed, u"Uno due tre"_s);
    QTextCursor c = ed->textCursor();
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);
    ed->setTextCursor(c);
    return ed;
}

const platform::RtfRun* runDue(const platform::RtfParagraph& p)
{
    for (const platform::RtfRun& r : p.runs) {
        if (r.text == u"due"_s || r.pictureKind != platform::RtfPictureKind::None)
            return &r;
    }
    return nullptr;
}

}  // namespace

// Each case types the text, applies one command to "due", saves, and checks the first paragraph
// through verifica. It then reopens the saved file and saves it again, and the bytes must match,
// so every format survives a round trip.
TEST_F(FormLettere, EveryFormatCommandSurvivesSaveAndReopen)
{
    using platform::RtfParagraph;
    using platform::RtfRun;
    struct Caso {
        const char* nome;
        std::function<void(mail::ui::TEditorMainForm&)> comando;
        std::function<bool(const RtfParagraph&, const RtfRun*)> verifica;
    };
    // A command that only triggers the named action.
    auto attiva = [](const char16_t* nome) {
        return
            [nome](mail::ui::TEditorMainForm& e) { e.azione(QString::fromUtf16(nome))->trigger(); };
    };
    // A command that opens a dialog. Caratteri1 opens FontDialog and anything else opens
    // ParagraphFormatForm, and the given step drives the dialog.
    auto conDialogo = [](const char16_t* nome, std::function<void(QWidget*)> passo) {
        return [nome, passo](mail::ui::TEditorMainForm& e) {
            CopioneModale copione(
                {{QString::fromUtf16(nome) == u"Caratteri1"_s ? u"FontDialog"_s
                                                              : u"ParagraphFormatForm"_s,
                  passo}});
            e.azione(QString::fromUtf16(nome))->trigger();
            EXPECT_TRUE(copione.finito());
        };
    };
    // Writes a picture file and triggers Immagine1. The open dialog receives that path from
    // m_file.
    auto immagine = [this](const char* formato, const char* estensione) {
        return [this, formato, estensione](mail::ui::TEditorMainForm& e) {
            m_file = scriviImmagine(m_dir.filePath(u"logo."_s + QString::fromLatin1(estensione)),
                                    formato);
            e.azione(u"Immagine1"_s)->trigger();
        };
    };
    const std::vector<Caso> casi = {
        {"Caratteri... with its family",
         conDialogo(u"Caratteri1",
                    [](QWidget* w) {
                        auto* d = static_cast<QFontDialog*>(w);
                        QFont f(u"Liberation Mono"_s);
                        f.setPointSize(16);
                        d->setCurrentFont(f);
                        d->accept();
                    }),
         [](const RtfParagraph&, const RtfRun* r) {
             // 16 pt is stored as 32 half points.
             return r && r->font == u"Liberation Mono"_s && r->halfPoints == 32;
         }},
        {"font name box",
         [](mail::ui::TEditorMainForm& e) {
             auto* box = e.findChild<QFontComboBox*>(u"FontName"_s);
             box->setCurrentFont(QFont(u"Liberation Serif"_s));
             // setCurrentFont alone does not emit activated, which Qt emits only for a user's
             // choice, so the signal is sent by hand as a user's pick would send it.
             emit box->activated(box->currentIndex());
         },
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->font == u"Liberation Serif"_s;
         }},
        {"font size box",
         [](mail::ui::TEditorMainForm& e) {
             auto* box = e.findChild<QComboBox*>(u"FontSize"_s);
             box->setCurrentIndex(box->findText(u"18"_s));
             emit box->activated(box->currentIndex());
         },
         [](const RtfParagraph&, const RtfRun* r) { return r && r->halfPoints == 36; }},
        {"text colour", attiva(u"red"),
         [](const RtfParagraph&, const RtfRun* r) {
             // The colour value keeps red in its lowest byte, so "red" is 0x0000FF, and yellow,
             // red plus green, is 0x00FFFF.
             return r && r->hasColor && r->color == 0x0000FFu;
         }},
        {"background colour", attiva(u"Sfondoyellow"),
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->hasBackground && r->background == 0x00FFFFu;
         }},
        {"background Automatic",
         [](mail::ui::TEditorMainForm& e) {
             e.azione(u"Sfondoyellow"_s)->trigger();
             e.azione(u"SfondoAutomatic"_s)->trigger();
         },
         [](const RtfParagraph& p, const RtfRun*) {
             // Clearing the background after setting it must merge the text back into a single run
             // with no background.
             return p.runs.size() == 1 && !p.runs[0].hasBackground;
         }},
        {"superscript", attiva(u"Apice1"),
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->script == platform::RtfScript::Super;
         }},
        {"subscript", attiva(u"Pedice1"),
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->script == platform::RtfScript::Sub;
         }},
        {"bullets", attiva(u"Elenco1"),
         [](const RtfParagraph& p, const RtfRun*) { return p.bullet && p.leftIndent > 0; }},
        {"Paragrafo...",
         conDialogo(u"Paragrafo1",
                    [](QWidget* w) {
                        // The spin boxes are in points and the RTF values in twips, 20 per point.
                        // 36 gives 720, 72 gives 1440, -36 gives -720, 6 gives 120, 12 gives 240,
                        // and a line of 15 gives an exact 300. Button 1 of the alignment group is
                        // right alignment.
                        control<QSpinBox>(w, "LeftIndent")->setValue(36);
                        control<QSpinBox>(w, "RightIndent")->setValue(72);
                        control<QSpinBox>(w, "FirstIndent")->setValue(-36);
                        control<QSpinBox>(w, "SpaceBefore")->setValue(6);
                        control<QSpinBox>(w, "SpaceAfter")->setValue(12);
                        control<QSpinBox>(w, "LineSpacing")->setValue(15);
                        control<shell::ui::GruppoRadio>(w, "Alignment")->pulsante(1)->click();
                        control<QPushButton>(w, "ButtonOk")->click();
                    }),
         [](const RtfParagraph& p, const RtfRun*) {
             return p.leftIndent == 720 && p.rightIndent == 1440 && p.firstIndent == -720 &&
                    p.spaceBefore == 120 && p.spaceAfter == 240 && p.lineSpacing == 300 &&
                    !p.lineMultiple && p.align == platform::RtfAlign::Right;
         }},
        {"bitmap picture", immagine("BMP", "bmp"),
         [](const RtfParagraph&, const RtfRun* r) {
             // A bitmap is stored as PNG. Its 40 x 20 pixels become 600 x 300 twips, 15 twips for
             // each pixel at 96 per inch.
             return r && r->pictureKind == platform::RtfPictureKind::Png &&
                    r->pictureWidth == 600 && r->pictureHeight == 300;
         }},
        {"metafile picture",
         [this](mail::ui::TEditorMainForm& e) {
             // Named in another case than the one on disk.
             writeBytes(m_dir.filePath(u"logo.wmf"_s), metafiletest::wmfMetaRossa());
             // The dialog answers with the name in another case than the file written on disk, and
             // the picture is still expected to load and to be stored as PNG.
             m_file = m_dir.filePath(u"LOGO.WMF"_s);
             e.azione(u"Immagine1"_s)->trigger();
         },
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->pictureKind == platform::RtfPictureKind::Png &&
                    r->pictureWidth == 1440 && r->pictureHeight == 720;
         }},
        {"JPEG picture", immagine("JPEG", "jpg"),
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->pictureKind == platform::RtfPictureKind::Jpeg;
         }},
        {"GIF picture", immagine("GIF", "gif"),
         [](const RtfParagraph&, const RtfRun* r) {
             // GIF is stored as PNG, while JPEG keeps its own kind.
             return r && r->pictureKind == platform::RtfPictureKind::Png;
         }},
        {"PNG picture", immagine("PNG", "png"),
         [](const RtfParagraph&, const RtfRun* r) {
             return r && r->pictureKind == platform::RtfPictureKind::Png;
         }},
        {"protected", attiva(u"Protetto1"),
         [](const RtfParagraph&, const RtfRun* r) { return r && r->protect; }},
        {"disabled", attiva(u"Disabled1"),
         [](const RtfParagraph&, const RtfRun* r) { return r && r->disabled; }},
        {"hidden", attiva(u"Nascosto1"),
         [](const RtfParagraph&, const RtfRun* r) { return r && r->hidden; }},
    };
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        preparaTesto(e);
        c.comando(e);
        const QString file = m_dir.filePath(u"formato.rtf"_s);
        ASSERT_TRUE(e.scriviFile(file, false));
        const QByteArray salvato = readBytes(file);
        platform::RtfDocument doc;
        ASSERT_TRUE(platform::readRtf(salvato, doc).ok);
        ASSERT_FALSE(doc.paragraphs.empty());
        EXPECT_TRUE(c.verifica(doc.paragraphs[0], runDue(doc.paragraphs[0]))) << salvato.data();
        // Reopened, the letter writes back the same bytes.
        ASSERT_TRUE(e.caricaFile(file));
        ASSERT_TRUE(e.scriviFile(file + u"2"_s, false));
        EXPECT_EQ(readBytes(file + u"2"_s), salvato);
    }
}

// A line spacing left at 0 is single spacing, also over a 1.5-line or an exact spacing of the
// model, which the dialog shows as 0; a paragraph outside the selection keeps its own.
TEST_F(FormLettere, Issue100_ParagraphConfirmedAtZeroSpacingMakesSingleSpacing)
{
    // Three paragraphs: one with a proportional spacing of 360, one with an exact spacing of -300,
    // and one with 360 again. The editor shows the first as 150 per cent, since 360 over 240 is
    // 1.5. The dialog shows 0 for the first two, and confirming 0 saves them as single spacing,
    // while the third keeps its own.
    struct Spaziatura {
        const char* testo;
        int lineSpacing;
        bool lineMultiple;
    };
    const std::vector<Spaziatura> righe{
        {"Una riga e mezza", 360, true}, {"Esatta", -300, false}, {"Fuori", 360, true}};
    platform::RtfDocument lettera;
    for (const Spaziatura& r : righe) {
        platform::RtfParagraph p;
        platform::RtfRun run;
        run.text = QString::fromLatin1(r.testo);
        p.runs.push_back(run);
        p.lineSpacing = r.lineSpacing;
        p.lineMultiple = r.lineMultiple;
        lettera.paragraphs.push_back(p);
    }
    const QString origine = m_dir.filePath(u"interlinea.rtf"_s);
    writeBytes(origine, platform::writeRtf(lettera));
    m_file = m_dir.filePath(u"salvata.rtf"_s);
    // The editor step runs only once, so exactly one entry is expected.
    std::vector<std::pair<int, int>> prima;  // line height type and value of the first block
    QList<int> mostrate;
    CopioneModale editor(
        {{u"EditorMainForm"_s, [&](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              const QTextBlockFormat f = e->editor()->document()->firstBlock().blockFormat();
              prima.emplace_back(f.lineHeightType(), int(f.lineHeight()));
              // The first two paragraphs, one after the other.
              for (int blocco = 0; blocco < 2; ++blocco) {
                  QTextCursor cur(e->editor()->document()->findBlockByNumber(blocco));
                  e->editor()->setTextCursor(cur);
                  e->azione(u"Paragrafo1"_s)->trigger();
              }
              e->azione(u"Salva1"_s)->trigger();
              static_cast<mail::ui::TEditorMainForm*>(w)->azione(u"Chiudi1"_s)->trigger();
          }}});
    // Records what the dialog shows and confirms it unchanged.
    const auto conferma = [&mostrate](QWidget* d) {
        mostrate << control<QSpinBox>(d, "LineSpacing")->value();
        control<QPushButton>(d, "ButtonOk")->click();
    };
    // Created alongside the editor's script. A timer does not fire again inside its own slot, so
    // the dialogs opened from within the editor step need a script of their own.
    CopioneModale copione(
        {{u"ParagraphFormatForm"_s, conferma}, {u"ParagraphFormatForm"_s, conferma}});
    mail::ui::ApriEditorLettere(origine, {}, true, false, false, false, false, 0);
    EXPECT_TRUE(editor.finito());
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(prima.size(), 1u);
    EXPECT_EQ(prima[0].first, int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(prima[0].second, 150);
    EXPECT_EQ(mostrate, (QList<int>{0, 0}));
    platform::RtfDocument doc;
    ASSERT_TRUE(platform::readRtf(readBytes(m_file), doc).ok);
    ASSERT_EQ(doc.paragraphs.size(), righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(righe[i].testo);
        const bool scelto = i < 2;
        EXPECT_EQ(doc.paragraphs[i].lineSpacing, scelto ? 0 : righe[i].lineSpacing);
        EXPECT_EQ(doc.paragraphs[i].lineMultiple, scelto ? false : righe[i].lineMultiple);
    }
}

// Selecting from position 1 to 5 spans "Uno" and "Due", so the dialog acts on both paragraphs and
// leaves "Tre" alone. Its left indent shows 36 points, which is 720 twips. OK and Enter apply the
// values set: 72 gives 1440, -18 gives -360, 6 gives 120, 12 gives 240, a line of 15 gives 300,
// and button 2 centres the text. Annulla and Esc change nothing.
TEST_F(FormLettere, Issue88_ParagraphCommandOpensParagrafoOnTheSelectedParagraphs)
{
    // Three paragraphs; the first two, indented by 36 points, are selected.
    platform::RtfDocument lettera;
    for (const QString& t : {u"Uno"_s, u"Due"_s, u"Tre"_s}) {
        platform::RtfParagraph p;
        platform::RtfRun r;
        r.text = t;
        p.runs.push_back(r);
        p.leftIndent = t == u"Tre"_s ? 0 : 720;
        lettera.paragraphs.push_back(p);
    }
    const QString origine = m_dir.filePath(u"paragrafi.rtf"_s);
    writeBytes(origine, platform::writeRtf(lettera));
    struct Caso {
        const char* nome;
        std::function<void(QWidget*)> chiudi;
        bool confermato;
    };
    auto tasto = [](Qt::Key k) {
        // The key goes to the focused child if there is one, so that Return reaches the control a
        // user would be typing in.
        return [k](QWidget* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, k); };
    };
    auto pulsante = [](const char* nome) {
        return [nome](QWidget* d) { control<QPushButton>(d, nome)->click(); };
    };
    const std::vector<Caso> casi = {{"OK", pulsante("ButtonOk"), true},
                                    {"Enter", tasto(Qt::Key_Return), true},
                                    {"Annulla", pulsante("ButtonAnnulla"), false},
                                    {"Esc", tasto(Qt::Key_Escape), false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        m_file = m_dir.filePath(QString::fromLatin1(c.nome) + u".rtf"_s);
        QString classe, titolo;
        QStringList scritte;
        int sinistraMostrata = -1;
        // A timer does not fire again inside its own slot: the dialog gets a script of its own.
        CopioneModale editor(
            {{u"EditorMainForm"_s, [](QWidget* w) {
                  auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                  QTextCursor cur = e->editor()->textCursor();
                  cur.setPosition(1);
                  cur.setPosition(5, QTextCursor::KeepAnchor);
                  e->editor()->setTextCursor(cur);
                  e->azione(u"Paragrafo1"_s)->trigger();
                  e->azione(u"Salva1"_s)->trigger();
                  static_cast<mail::ui::TEditorMainForm*>(w)->azione(u"Chiudi1"_s)->trigger();
              }}});
        CopioneModale copione(
            {{u"ParagraphFormatForm"_s, [&](QWidget* d) {
                  // Read before the dialog closes: the class name, the caption and every group
                  // title, label and button text.
                  classe = QString::fromLatin1(d->metaObject()->className());
                  titolo = d->windowTitle();
                  for (auto* g : d->findChildren<QGroupBox*>())
                      scritte << g->title();
                  for (auto* l : d->findChildren<QLabel*>())
                      scritte << l->text();
                  for (auto* b : d->findChildren<QAbstractButton*>())
                      scritte << b->text();
                  sinistraMostrata = control<QSpinBox>(d, "LeftIndent")->value();
                  control<QSpinBox>(d, "RightIndent")->setValue(72);
                  control<QSpinBox>(d, "FirstIndent")->setValue(-18);
                  control<QSpinBox>(d, "SpaceBefore")->setValue(6);
                  control<QSpinBox>(d, "SpaceAfter")->setValue(12);
                  control<QSpinBox>(d, "LineSpacing")->setValue(15);
                  control<shell::ui::GruppoRadio>(d, "Alignment")->pulsante(2)->click();
                  c.chiudi(d);
              }}});
        mail::ui::ApriEditorLettere(origine, {}, true, false, false, false, false, 0);
        EXPECT_TRUE(editor.finito());
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(classe, u"shell::ui::TParagraphFormatForm"_s);
        EXPECT_EQ(titolo, u"Paragrafo"_s);
        for (const QString& t :
             {u" Rientri "_s, u"&Sinistra: "_s, u"&Destra: "_s, u"Spazio &Iniziale: "_s,
              u" Alineamento "_s, u"a sinistra"_s, u"a destra"_s, u"centrale"_s, u" Spaziatura  "_s,
              u"&Prima: "_s, u"D&opo: "_s, u"&Riga: "_s, u"OK"_s, u"Annulla"_s})
            EXPECT_TRUE(scritte.contains(t)) << t.toStdString();
        // Shows that the dialog opens on the selection's own values.
        EXPECT_EQ(sinistraMostrata, 36);
        platform::RtfDocument doc;
        ASSERT_TRUE(platform::readRtf(readBytes(m_file), doc).ok);
        ASSERT_EQ(doc.paragraphs.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const platform::RtfParagraph& p = doc.paragraphs[std::size_t(i)];
            const bool cambia = c.confermato && i < 2;
            // The left indent is never touched in the dialog, so it keeps its original values,
            // confirmed or not.
            EXPECT_EQ(p.leftIndent, i < 2 ? 720 : 0);
            EXPECT_EQ(p.rightIndent, cambia ? 1440 : 0);
            EXPECT_EQ(p.firstIndent, cambia ? -360 : 0);
            EXPECT_EQ(p.spaceBefore, cambia ? 120 : 0);
            EXPECT_EQ(p.spaceAfter, cambia ? 240 : 0);
            EXPECT_EQ(p.lineSpacing, cambia ? 300 : 0);
            EXPECT_FALSE(p.lineMultiple);
            EXPECT_EQ(p.align, cambia ? platform::RtfAlign::Center : platform::RtfAlign::Left);
        }
    }
}

// Skipped unless the three Poppler tools are on the path. The letter has a red run, a hidden run,
// a run on a yellow background and a monospaced run, all at 20 pt, in a bulleted paragraph with a
// hanging indent, followed by a blue picture. Both the saved PDF and the printed one must show the
// visible words, the colours, the picture and the font, and must leave the hidden word out.
TEST_F(FormLettere, PrintAndPdfShowColoursFontsAndPicturesAndLeaveHiddenTextOut)
{
    for (const char* programma : {"pdftotext", "pdftoppm", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(programma)).isEmpty())
            GTEST_SKIP() << programma << " not installed";
    }
    platform::RtfDocument doc;
    platform::RtfParagraph p;
    // Appends a 20 pt run, 40 half points, and returns it so the caller can set one more field on
    // it.
    auto testo = [&p](const QString& t) -> platform::RtfRun& {
        platform::RtfRun r;
        r.text = t;
        r.halfPoints = 40;
        p.runs.push_back(r);
        return p.runs.back();
    };
    testo(u"Rosso "_s).hasColor = true;
    p.runs.back().color = 0x0000FF;
    testo(u"segreto"_s).hidden = true;
    // The reference is used before the next call to testo, because push_back may move the runs and
    // leave it dangling.
    platform::RtfRun& sfondo = testo(u" Evidenziato "_s);
    sfondo.hasBackground = true;
    sfondo.background = 0x00FFFF;
    testo(u"Mono"_s).font = u"Liberation Mono"_s;
    p.bullet = true;
    p.leftIndent = 720;
    p.firstIndent = -360;
    doc.paragraphs.push_back(p);
    platform::RtfParagraph immagine;
    platform::RtfRun logo;
    // The object replacement character stands for the picture in the run's text.
    logo.text = QString(QChar(0xFFFC));
    logo.pictureKind = platform::RtfPictureKind::Png;
    {
        QImage blu(80, 40, QImage::Format_RGB32);
        blu.fill(Qt::blue);
        // The PNG bytes are written straight into the run's picture field.
        QBuffer b(&logo.picture);
        b.open(QIODevice::WriteOnly);
        blu.save(&b, "PNG");
    }
    // Twips, at 1440 per inch: 1200 by 600 shows the picture at 5/6 by 5/12 of an inch.
    logo.pictureWidth = 1200;
    logo.pictureHeight = 600;
    immagine.runs.push_back(logo);
    doc.paragraphs.push_back(immagine);
    const QString lettera = m_dir.filePath(u"lettera.rtf"_s);
    writeBytes(lettera, platform::writeRtf(doc));

    const QString stampa = m_dir.filePath(u"stampa.pdf"_s);
    mail::ui::serviziEditorLettere().dialogoStampa = [stampa](QPrinter& pr) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(stampa);
        return true;
    };
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    ASSERT_TRUE(e.caricaFile(lettera));
    m_file = m_dir.filePath(u"salvato.pdf"_s);
    // PdfClick writes to m_file through the dialog hook; StampaClick goes through dialogoStampa.
    ASSERT_TRUE(e.PdfClick());
    ASSERT_TRUE(e.StampaClick());
    for (const QString& pdf : {m_file, stampa}) {
        SCOPED_TRACE(pdf.toStdString());
        const QString t = testoPdf(pdf);
        EXPECT_TRUE(t.contains(u"Rosso"_s)) << t.toStdString();
        EXPECT_TRUE(t.contains(u"Evidenziato"_s));
        EXPECT_FALSE(t.contains(u"segreto"_s));
        QProcess fonti;
        fonti.start(u"pdffonts"_s, {pdf});
        ASSERT_TRUE(fonti.waitForFinished(30000));
        EXPECT_TRUE(fonti.readAllStandardOutput().contains("LiberationMono"));
        QProcess ppm;
        const QString png = m_dir.filePath(u"pagina"_s);
        // At 40 dpi, with -singlefile, the page is written to the given name plus ".png".
        ppm.start(u"pdftoppm"_s, {u"-r"_s, u"40"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
        ASSERT_TRUE(ppm.waitForFinished(30000));
        const QImage pagina(png + u".png"_s);
        ASSERT_FALSE(pagina.isNull());
        int rosso = 0, giallo = 0, blu = 0;
        for (int y = 0; y < pagina.height(); ++y) {
            for (int x = 0; x < pagina.width(); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                // Each comparison adds 1 or 0. The thresholds count nearly pure red, yellow and
                // blue pixels, so that anti-aliased edges do not count.
                rosso += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                giallo += c.red() > 200 && c.green() > 200 && c.blue() < 60;
                blu += c.red() < 60 && c.green() < 60 && c.blue() > 200;
            }
        }
        EXPECT_GT(rosso, 5);
        EXPECT_GT(giallo, 50);
        EXPECT_GT(blu, 50);
    }
}

// Each undo entry carries the name of the operation that made it: typing, deleting, cut, paste and
// drag and drop. After an undo, the redo command takes that name. A format change has no name and
// leaves the label as "&Annulla ".
TEST_F(FormLettere, UndoAndRedoNameTheOperation)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.NuovoClick();
    QTextEdit* ed = e.editor();
    QAction* annulla = e.azione(u"Annulla1"_s);
    QAction* ripristina = e.azione(u"Ripristina1"_s);
    QTest::keyClicks(ed, u"abc def"_s);
    EXPECT_EQ(annulla->text(), u"&Annulla digitazione"_s);
    QTest::keyClick(ed, Qt::Key_Backspace);
    EXPECT_EQ(annulla->text(), u"&Annulla cancellazione"_s);
    annulla->trigger();
    EXPECT_EQ(ed->toPlainText(), u"abc def"_s);
    EXPECT_EQ(ripristina->text(), u"&Ripristina cancellazione"_s);
    EXPECT_EQ(annulla->text(), u"&Annulla digitazione"_s);
    ripristina->trigger();
    EXPECT_EQ(ripristina->text(), u"&Ripristina "_s);
    ed->selectAll();
    e.azione(u"Taglia1"_s)->trigger();
    EXPECT_EQ(annulla->text(), u"&Annulla taglia"_s);
    e.azione(u"Incolla1"_s)->trigger();
    EXPECT_EQ(annulla->text(), u"&Annulla incolla"_s);
    // Ctrl+Z undoes just as the Annulla command does.
    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ripristina->text(), u"&Ripristina incolla"_s);
    QTest::keyClicks(ed, u"xy"_s);
    ed->selectAll();
    e.azione(u"Grassetto1"_s)->trigger();
    EXPECT_EQ(annulla->text(), u"&Annulla "_s);  // no name for a format
    QMimeData dati;
    dati.setText(u"trascinato"_s);
    // The enter event is sent first, as a real drag would send it, and then the drop, both to the
    // viewport, where QTextEdit handles drag and drop.
    QDragEnterEvent entra(QPoint(2, 2), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &entra);
    QDropEvent lascia(QPointF(2, 2), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &lascia);
    EXPECT_TRUE(ed->toPlainText().contains(u"trascinato"_s));
    EXPECT_EQ(annulla->text(), u"&Annulla drag and drop"_s);
}

TEST_F(FormLettere, ProtectedTextRefusesEditsAndTheRestStaysEditable)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    // "due", at positions 4 to 7, becomes protected.
    QTextEdit* ed = preparaTesto(e);
    e.azione(u"Protetto1"_s)->trigger();
    QTextCursor c = ed->textCursor();
    // Position 6 is inside the protected word. Typing, Backspace and Delete there must all be
    // refused.
    c.setPosition(6);
    ed->setTextCursor(c);
    QTest::keyClicks(ed, u"x"_s);
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Delete);
    c.setPosition(3);
    // From 3 to 8 the cut overlaps the protected word, so none of it is cut and the text stays
    // whole.
    c.setPosition(8, QTextCursor::KeepAnchor);
    ed->setTextCursor(c);
    e.azione(u"Taglia1"_s)->trigger();
    EXPECT_EQ(ed->toPlainText(), u"Uno due tre"_s);
    c.movePosition(QTextCursor::End);
    ed->setTextCursor(c);
    // At the end, outside the protected word, typing still works.
    QTest::keyClicks(ed, u"!"_s);
    EXPECT_EQ(ed->toPlainText(), u"Uno due tre!"_s);
}

TEST_F(FormLettere, RulerDragsTheParagraphIndents)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    // Shown and given time to lay out, so the ruler has real geometry to drag on.
    e.resize(1000, 600);
    e.show();
    QApplication::processEvents();
    preparaTesto(e);
    auto* righello = e.findChild<mail::ui::RighelloTesto*>(u"Righello"_s);
    ASSERT_TRUE(righello);
    using Segno = mail::ui::RighelloTesto::Segno;
    // Presses on the marker, moves halfway and releases at the full distance, so the drag passes
    // through a move event.
    auto trascina = [righello](Segno s, int dx) {
        const QPoint da = righello->posizione(s);
        QTest::mousePress(righello, Qt::LeftButton, {}, da);
        QTest::mouseMove(righello, da + QPoint(dx / 2, 0));
        QTest::mouseRelease(righello, Qt::LeftButton, {}, da + QPoint(dx, 0));
    };
    // At 96 pixels per inch, 96 pixels are 72 points, 48 pixels are 36 points and 64 pixels are 48
    // points. The block format keeps pixels, while the file keeps twips: 1440, -720 and 960.
    trascina(Segno::Sinistro, 96);    // 72 points
    trascina(Segno::PrimaRiga, -48);  // hanging by 36 points
    trascina(Segno::Destro, -64);     // 48 points
    const QTextBlockFormat f = e.editor()->textCursor().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 96);
    EXPECT_DOUBLE_EQ(f.textIndent(), -48);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 64);
    // The first-line marker must be drawn 48 pixels left of the left marker, which matches the
    // hanging indent.
    EXPECT_EQ(righello->posizione(Segno::Sinistro).x() - righello->posizione(Segno::PrimaRiga).x(),
              48);
    const QString file = m_dir.filePath(u"rientri.rtf"_s);
    ASSERT_TRUE(e.scriviFile(file, false));
    EXPECT_TRUE(readBytes(file).contains("\\fi-720\\li1440\\ri960"));
    e.hide();
}

TEST_F(FormLettere, StatusBarLinksAndDroppedFiles)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.resize(1000, 600);
    e.show();
    QApplication::processEvents();
    e.NuovoClick();
    QTextEdit* ed = e.editor();
    QTest::keyClicks(ed, u"abc"_s);
    QTest::keyClick(ed, Qt::Key_Return);
    QTest::keyClicks(ed, u"de"_s);
    EXPECT_EQ(control<QLabel>(&e, "StatusLine")->text(), u"Line:   2  Col:   3"_s);
    EXPECT_EQ(control<QLabel>(&e, "StatusModified")->text(), u"Modificato"_s);
    QWidget* grassetto =
        e.findChild<QToolBar*>(u"ToolBar"_s)->widgetForAction(e.azione(u"Grassetto1"_s));
    // Simulates hovering over the bold tool button; its hint then shows in the status bar.
    QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(grassetto, &entra);
    EXPECT_EQ(control<QLabel>(&e, "StatusHint")->text(), u"Grassetto"_s);

    // A click on a link opens it through the desktop.
    std::vector<QUrl> aperti;
    // Opening a link goes through this hook, which records the address instead of opening a
    // browser.
    report::serviziFile().apriUrl = [&aperti](const QUrl& u) {
        aperti.push_back(u);
        return true;
    };
    const QString lettera = m_dir.filePath(u"link.rtf"_s);
    writeBytes(lettera, modello({u"Visita www.esempio.it oggi"_s}));
    ASSERT_TRUE(e.caricaFile(lettera));
    QTextCursor c(ed->document());
    c.setPosition(10);
    // Position 10 is inside the address, which starts after the seven characters of "Visita ". The
    // small shift to the right lands on a character, not on the gap before it.
    const QPoint punto = ed->cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, punto);
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0], QUrl(u"http://www.esempio.it"_s));

    // A dropped file opens after the question on unsaved changes.
    mail::statoLettere().ModificaModelloOk = true;
    QTest::keyClicks(ed, u"modifica"_s);
    const QString altro = scriviModello(u"Altro.rtf"_s, {u"Testo caduto"_s});
    QMimeData dati;
    dati.setUrls({QUrl::fromLocalFile(altro)});
    m_rec.answers = {base::RispostaNo};
    QDragEnterEvent trascina(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &trascina);
    QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed->viewport(), &lascia);
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Salvare le modifiche di link.rtf?"_s))
        << m_rec.texts().join(u'|').toStdString();
    EXPECT_EQ(ed->toPlainText(), u"Testo caduto"_s);
    e.hide();
}

// A new installation copies the starting data, which must include both models. A customers'
// archive with its standard fields and one record is then filled through the list and its e-mail
// button, and the letter must carry the studio's heading, the record's name, address, postal code,
// city and province, a signature and a date line. No key may be left, and no message may be shown.
TEST_F(FormLettere, ANewInstallationHasALetterModelForCustomersAndArticles)
{
    base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;
    base::cartelle().CartellaContiPN = base::cartelle().CartellaBase + u"PN/"_s;
    (void)base::copyStartingData();
    EXPECT_TRUE(QFileInfo::exists(archivi(u"Offerta articolo.mla"_s)));
    ASSERT_TRUE(QFileInfo::exists(archivi(u"Lettera commerciale.mlc"_s)));

    // The customers archive with its standard fields.
    m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    archiviotest::impostaCampi(*m_arc, {{"Ragione Sociale", 30},
                                        {"Continuazione Rag. Soc.", 30},
                                        {"Indirizzo", 30},
                                        {"Citt\u00e0", 20},
                                        {"Provincia", 2},
                                        {"CAP", 5}});
    // Cleared because the archive was just replaced and has no records until aggiungi adds one.
    m_ultimo = nullptr;
    m_arc->PElemtr = nullptr;
    aggiungi({"Bianchi Srl", "Forniture", "Via Po 3", "Torino", "TO", "10100"});
    shell::statoNote().IntestazioneStudio[0] = u"Studio Rossi"_s;
    QStringList titoli;
    CopioneModale copione({{u"FormWriteDoc"_s, [&titoli](QWidget* w) {
                                auto* lista = control<QListWidget>(w, "ListBox1");
                                for (int i = 0; i < lista->count(); ++i)
                                    titoli.append(lista->item(i)->text());
                                lista->setCurrentRow(1);
                                control<QPushButton>(w, "BitBtn_Email")->click();
                            }}});
    // Leaving the list through its e-mail button returns true, unlike the lists closed with Escape
    // above.
    EXPECT_TRUE(mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, true, false));
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(titoli, (QStringList{u"<< Nuovo Modello >>"_s, u"Lettera Commerciale"_s}));
    const QString lettera = mail::statoLettere().testoCompilato;
    for (const QString& atteso : {u"Studio Rossi"_s, u"Bianchi Srl Forniture"_s, u"Via Po 3"_s,
                                  u"10100 Torino (TO)"_s, u"Il titolare"_s})
        EXPECT_TRUE(lettera.contains(atteso)) << atteso.toStdString() << "\n"
                                              << lettera.toStdString();
    // The date must sit on a line of its own, in dd/mm/yyyy form.
    EXPECT_TRUE(lettera.contains(QRegularExpression(u"\\n\\d\\d/\\d\\d/\\d{4}\\n"_s)));
    EXPECT_FALSE(lettera.contains(u"{{"_s));
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
}

namespace {

/// The editor of the letter the list opened: the model holds no keys, so it opens as it is.
template <typename Azione>
void conEditorLettere(const QString& modello, Azione azione)
{
    // Runs azione inside the editor's modal step and then always closes the editor with Chiudi1.
    // azione is captured by reference, which is fine because the script is local and finishes
    // before this function returns.
    CopioneModale copione(
        {{u"EditorMainForm"_s, [&azione](QWidget* w) {
              azione(*static_cast<mail::ui::TEditorMainForm*>(w));
              static_cast<mail::ui::TEditorMainForm*>(w)->azione(u"Chiudi1"_s)->trigger();
          }}});
    mail::ui::ApriEditorLettere(modello, {}, true, false, false, false, false, 0);
    EXPECT_TRUE(copione.finito());
}

void trovaSpunta(QWidget* dialogo, const char* nome, bool si)
{
    // Clicks only when the box is not already as wanted, so it ends in that state through a real
    // click, which sends the signals a user's click would.
    auto* c = control<QCheckBox>(dialogo, nome);
    if (c->isChecked() != si)
        c->click();
}

}  // namespace

// The text has matches at 0 ("Rossi"), 15 ("rossi"), 22 (the start of "Rossini") and 32 ("ROSSI").
// No options find all four. Match case keeps only 15, whole words drops 22, both together keep
// only 0, and searching up finds them in reverse.
TEST_F(FormLettere, FindDialogFindsByWholeWordCaseAndDirection)
{
    const QString m = scriviModello(u"Trova.mlc"_s, {u"Rossi scrive a rossi: Rossini e ROSSI."_s});
    struct Caso {
        const char16_t* cerca;
        bool paroleIntere;
        bool maiuscole;
        bool su;
        std::vector<int> trovati;
    };
    const std::vector<Caso> casi = {
        {u"rossi", false, false, false, {0, 15, 22, 32}}, {u"rossi", false, true, false, {15}},
        {u"Rossi", true, false, false, {0, 15, 32}},      {u"Rossi", true, true, false, {0}},
        {u"rossi", false, false, true, {32, 22, 15, 0}},
    };
    conEditorLettere(m, [&](mail::ui::TEditorMainForm& e) {
        QTextEdit* ed = e.editor();
        for (const Caso& c : casi) {
            const QString cerca = QString::fromUtf16(c.cerca);
            SCOPED_TRACE(cerca.toStdString() + (c.paroleIntere ? " parole" : "") +
                         (c.maiuscole ? " maiuscole" : "") + (c.su ? " su" : ""));
            // The caret starts at the end when searching up and at the start when searching down.
            ed->moveCursor(c.su ? QTextCursor::End : QTextCursor::Start);
            e.azione(u"Trova1"_s)->trigger();
            auto* d = e.findChild<QDialog*>(u"FindDialog1"_s);
            ASSERT_TRUE(d);
            EXPECT_TRUE(d->isVisible());
            // The dialog is not modal, so the test drives it directly without a script.
            EXPECT_FALSE(d->isModal());
            EXPECT_EQ(d->windowTitle(), u"Trova"_s);
            auto* testo = control<QLineEdit>(d, "Edit_Trova");
            testo->clear();
            // "Trova Successivo" stays disabled while the search box is empty.
            EXPECT_FALSE(control<QPushButton>(d, "Button_TrovaSuccessivo")->isEnabled());
            QTest::keyClicks(testo, cerca);
            trovaSpunta(d, "Check_ParoleIntere", c.paroleIntere);
            trovaSpunta(d, "Check_Maiuscole", c.maiuscole);
            control<QRadioButton>(d, c.su ? "Radio_Su" : "Radio_Giu")->click();
            // The log is cleared so that finding the matches must record nothing. One more search
            // after the last match must record the "not found" message.
            m_rec.clear();
            for (int atteso : c.trovati) {
                control<QPushButton>(d, "Button_TrovaSuccessivo")->click();
                EXPECT_EQ(ed->textCursor().selectionStart(), atteso);
                EXPECT_EQ(ed->textCursor().selectedText().toUpper(), cerca.toUpper());
            }
            EXPECT_TRUE(m_rec.texts().isEmpty());
            control<QPushButton>(d, "Button_TrovaSuccessivo")->click();
            EXPECT_EQ(m_rec.texts(),
                      QStringList{u"Attenzione: Text \""_s + cerca + u"\" not found."_s});
            // "Trova Successivo" goes on with the same options: past the last one, a beep.
            ed->moveCursor(c.su ? QTextCursor::End : QTextCursor::Start);
            m_rec.clear();
            e.azione(u"TrovaSuccessivo1"_s)->trigger();
            EXPECT_EQ(ed->textCursor().selectionStart(), c.trovati.front());
            EXPECT_EQ(e.azione(u"TrovaSuccessivo1"_s)->shortcut(), QKeySequence(Qt::Key_F3));
            for (std::size_t i = 1; i < c.trovati.size(); ++i)
                e.azione(u"TrovaSuccessivo1"_s)->trigger();
            EXPECT_EQ(ed->textCursor().selectionStart(), c.trovati.back());
            EXPECT_EQ(m_rec.beeps, 0);
            e.azione(u"TrovaSuccessivo1"_s)->trigger();
            EXPECT_EQ(m_rec.beeps, 1);
            EXPECT_TRUE(m_rec.texts().isEmpty());
            control<QPushButton>(d, "Button_Annulla")->click();
            EXPECT_FALSE(d->isVisible());
        }
        // A word selected in the text is what the dialog offers to find.
        QTextCursor sel = ed->textCursor();
        // Positions 6 to 12 select "scrive", which the dialog must offer as its search text.
        sel.setPosition(6);
        sel.setPosition(12, QTextCursor::KeepAnchor);
        ed->setTextCursor(sel);
        e.azione(u"Trova1"_s)->trigger();
        auto* d = e.findChild<QDialog*>(u"FindDialog1"_s);
        EXPECT_EQ(control<QLineEdit>(d, "Edit_Trova")->text(), u"scrive"_s);
        EXPECT_TRUE(d->isVisible());
    });
    // Closing the letter closes the dialog that searched it.
    auto* d = mail::ui::editorLettere().findChild<QDialog*>(u"FindDialog1"_s);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(FormLettere, ReplaceDialogReplacesOneByOneOrAllAsOneStepToUndo)
{
    // "Rossi e rossi; Rossini. Rossi" has "Rossi" at 0, "rossi" at 8, "Rossini" at 15 and "Rossi"
    // again at 24.
    const QString m = scriviModello(u"Sostituisci.mlc"_s, {u"Rossi e rossi; Rossini. Rossi"_s});
    struct Caso {
        bool paroleIntere;
        bool maiuscole;
        const char16_t* risultato;
    };
    const std::vector<Caso> casi = {
        {false, false, u"Verdi e Verdi; Verdini. Verdi"},
        {true, false, u"Verdi e Verdi; Rossini. Verdi"},
        {true, true, u"Verdi e rossi; Rossini. Verdi"},
        {false, true, u"Verdi e rossi; Verdini. Verdi"},
    };
    conEditorLettere(m, [&](mail::ui::TEditorMainForm& e) {
        QTextEdit* ed = e.editor();
        const QString prima = ed->toPlainText();
        // The first word bold: what replaces it keeps the look.
        QTextCursor c = ed->textCursor();
        // "Rossi", from 0 to 5, becomes bold. Whatever replaces it must keep the bold, which is
        // checked at position 1.
        c.setPosition(0);
        c.setPosition(5, QTextCursor::KeepAnchor);
        ed->setTextCursor(c);
        e.azione(u"Grassetto1"_s)->trigger();
        ed->moveCursor(QTextCursor::End);
        // Typing and deleting a character leaves named entries on the undo stack, so the empty
        // label seen later belongs to the replace-all step.
        QTest::keyClicks(ed, u"!"_s);
        ASSERT_EQ(e.azione(u"Annulla1"_s)->text(), u"&Annulla digitazione"_s);
        QTest::keyClick(ed, Qt::Key_Backspace);
        ed->moveCursor(QTextCursor::Start);
        e.azione(u"Sostituisci1"_s)->trigger();
        auto* d = e.findChild<QDialog*>(u"ReplaceDialog1"_s);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->windowTitle(), u"Sostituisci"_s);
        // The replace dialog has no search direction.
        EXPECT_EQ(d->findChild<QRadioButton*>(u"Radio_Su"_s), nullptr);
        // Each key of the dialog answers to a letter of its own.
        QStringList lettere;
        for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
            lettere << b->text();
        for (const QLabel* l : d->findChildren<QLabel*>())
            lettere << l->text();
        // Every mnemonic letter must be used only once, ignoring case. Texts with no '&', or with
        // '&' as their last character, are skipped.
        QSet<QChar> viste;
        for (const QString& t : lettere) {
            const qsizetype i = t.indexOf(u'&');
            if (i < 0 || i + 1 >= t.size())
                continue;
            EXPECT_FALSE(viste.contains(t.at(i + 1).toLower())) << t.toStdString();
            viste.insert(t.at(i + 1).toLower());
        }
        QTest::keyClicks(control<QLineEdit>(d, "Edit_Trova"), u"Rossi"_s);
        QTest::keyClicks(control<QLineEdit>(d, "Edit_Sostituisci"), u"Verdi"_s);
        // All four combinations of whole words and match case. After each replace-all, one undo
        // restores the text from before, so every case starts from the same text.
        for (const Caso& k : casi) {
            SCOPED_TRACE(QString::fromUtf16(k.risultato).toStdString());
            trovaSpunta(d, "Check_ParoleIntere", k.paroleIntere);
            trovaSpunta(d, "Check_Maiuscole", k.maiuscole);
            m_rec.clear();
            control<QPushButton>(d, "Button_SostituisciTutto")->click();
            EXPECT_EQ(ed->toPlainText(), QString::fromUtf16(k.risultato));
            EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
            QTextCursor primo(ed->document());
            primo.setPosition(1);
            EXPECT_EQ(primo.charFormat().fontWeight(), QFont::Bold);
            EXPECT_EQ(e.azione(u"Annulla1"_s)->text(), u"&Annulla "_s);
            e.azione(u"Annulla1"_s)->trigger();
            EXPECT_EQ(ed->toPlainText(), prima);
            EXPECT_EQ(e.azione(u"Ripristina1"_s)->text(), u"&Ripristina "_s);
        }
        m_rec.clear();
        // A search with no match shows the "not found" message and changes nothing.
        control<QLineEdit>(d, "Edit_Trova")->setText(u"Bianchi"_s);
        control<QPushButton>(d, "Button_SostituisciTutto")->click();
        EXPECT_EQ(m_rec.texts(), QStringList{u"Attenzione: Text \"Bianchi\" not found."_s});
        EXPECT_EQ(ed->toPlainText(), prima);

        // One by one: "Trova successivo" selects, "Sostituisci" replaces and goes on.
        control<QLineEdit>(d, "Edit_Trova")->setText(u"Rossi"_s);
        trovaSpunta(d, "Check_ParoleIntere", true);
        trovaSpunta(d, "Check_Maiuscole", true);
        ed->moveCursor(QTextCursor::Start);
        m_rec.clear();
        control<QPushButton>(d, "Button_TrovaSuccessivo")->click();
        EXPECT_EQ(ed->textCursor().selectionStart(), 0);
        EXPECT_EQ(ed->toPlainText(), prima);
        // Replaces the selected first "Rossi" and moves to the next match. With both options on,
        // that is the last "Rossi", at 24, because the replacement kept the same length.
        control<QPushButton>(d, "Button_Sostituisci")->click();
        EXPECT_EQ(ed->toPlainText(), u"Verdi e rossi; Rossini. Rossi"_s);
        EXPECT_EQ(ed->textCursor().selectionStart(), 24);
        EXPECT_TRUE(m_rec.texts().isEmpty());
        // The second replacement finds no further match and says so.
        control<QPushButton>(d, "Button_Sostituisci")->click();
        EXPECT_EQ(ed->toPlainText(), u"Verdi e rossi; Rossini. Verdi"_s);
        EXPECT_EQ(m_rec.texts(), QStringList{u"Attenzione: Text \"Rossi\" not found."_s});
        // Undo takes back only the last single replacement.
        e.azione(u"Annulla1"_s)->trigger();
        EXPECT_EQ(ed->toPlainText(), u"Verdi e rossi; Rossini. Rossi"_s);

        // Protected text is never replaced.
        c.setPosition(24);
        c.setPosition(29, QTextCursor::KeepAnchor);
        ed->setTextCursor(c);
        e.azione(u"Protetto1"_s)->trigger();
        m_rec.clear();
        control<QPushButton>(d, "Button_Sostituisci")->click();
        EXPECT_EQ(ed->toPlainText(), u"Verdi e rossi; Rossini. Rossi"_s);
        control<QLineEdit>(d, "Edit_Sostituisci")->setText(u"Neri"_s);
        trovaSpunta(d, "Check_Maiuscole", false);
        m_rec.clear();
        // Without match case, only "rossi" at 8 is replaced. "Rossini" is not a whole word, and
        // the last "Rossi" is protected.
        control<QPushButton>(d, "Button_SostituisciTutto")->click();
        EXPECT_EQ(ed->toPlainText(), u"Verdi e Neri; Rossini. Rossi"_s);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        d->close();
    });
}

// Issue 70: the list dated the letters with the clock's date, not the working date.
TEST_F(FormLettere, Issue70_TheListDatesTheLettersWithTheWorkingDate)
{
    // The clock's date is fixed to another day, and both date keys must still give the working
    // date that the fixture sets and the list shows.
    base::statoDate().oggiFisso = QDate(2025, 6, 15);
    scriviModello(u"Datata.mlc"_s, {u"Milano, {{403*Data}} ({{401*Data_Odierna}})"_s});
    base::ultima().numeroRiga[376] = 0;
    QDate mostrata;
    QString testo;
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [&mostrata](QWidget* w) {
              control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
              mostrata = control<QDateEdit>(w, "DateTimePicker1")->date();
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                 &QPushButton::click);
          }},
         {u"EditorMainForm"_s,
          [&testo](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              testo = e->editor()->toPlainText();
              e->azione(u"Chiudi1"_s)->trigger();
          }},
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(mostrata, QDate(2024, 2, 3));
    EXPECT_EQ(testo, u"Milano, 03/02/2024 (03/02/2024)"_s);
}

// Key 403 writes the date chosen in the list as the system's short date: with "Anno a due cifre"
// its year has two digits.
TEST_F(FormLettere, Issue109_TheChosenDateIsWrittenAsTheSystemsShortDate)
{
    scriviModello(u"Datata.mlc"_s, {u"Milano, {{403*Data}}"_s});
    base::ultima().numeroRiga[376] = 0;
    for (const bool dueCifre : {false, true}) {
        SCOPED_TRACE(dueCifre);
        // With a two-digit year the date is 20/12/23; otherwise it is 20/12/2023.
        base::impostazioni().AnnoDueCifreOk = dueCifre;
        QString testo;
        CopioneModale copione(
            {{u"FormWriteDoc"_s,
              [](QWidget* w) {
                  control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
                  control<QDateEdit>(w, "DateTimePicker1")->setDate(QDate(2023, 12, 20));
                  QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                     &QPushButton::click);
              }},
             {u"EditorMainForm"_s,
              [&testo](QWidget* w) {
                  auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                  testo = e->editor()->toPlainText();
                  e->azione(u"Chiudi1"_s)->trigger();
              }},
             {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
        (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(testo, dueCifre ? u"Milano, 20/12/23"_s : u"Milano, 20/12/2023"_s);
    }
}

namespace {

/// Where pdftotext -bbox puts each word of the first page: xMin, yMin, xMax, yMax in points.
std::map<QString, QRectF> paroleLettera(const QString& pdf)
{
    // Reads the first page only. pdftotext's -bbox output gives every word as an XML element with
    // its box, and the pattern captures the four coordinates and the word.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    std::map<QString, QRectF> parole;
    // Returns an empty map if the tool cannot start or does not finish within 30 seconds.
    if (!p.waitForFinished(30000))
        return parole;
    static const QRegularExpression parola(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = parola.globalMatch(testo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // emplace leaves an existing entry alone, so a word that appears twice keeps its first
        // box.
        parole.emplace(m.captured(5),
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return parole;
}

}  // namespace

// Issue 70: the letters' PDF had a margin of a few millimetres.
TEST_F(FormLettere, Issue70_PrintAndPdfLeaveTwoCentimetresOfPaperAround)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext not installed";
    // A left-aligned, a right-aligned and a bulleted paragraph indented by 2 cm.
    platform::RtfDocument doc;
    // 1134 twips are 2.0 cm, since 1134 / 1440 × 2.54 = 2.0003.
    for (const auto& [testo, allinea, rientro] :
         {std::tuple{u"Inizio {{203*Ragione_Sociale}}"_s, platform::RtfAlign::Left, 0},
          std::tuple{u"Fine"_s, platform::RtfAlign::Right, 0},
          std::tuple{u"Rientro"_s, platform::RtfAlign::Left, 1134}}) {
        platform::RtfParagraph p;
        platform::RtfRun r;
        r.text = testo;
        p.runs.push_back(r);
        p.align = allinea;
        p.leftIndent = rientro;
        p.bullet = rientro > 0;
        doc.paragraphs.push_back(p);
    }
    const QString m = archivi(u"Margini.mlc"_s);
    writeBytes(m, platform::writeRtf(doc));
    const QString stampa = m_dir.filePath(u"stampa.pdf"_s);
    mail::ui::serviziEditorLettere().dialogoStampa = [stampa](QPrinter& pr) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(stampa);
        return true;
    };
    const QString editorPdf = m_dir.filePath(u"editor.pdf"_s);
    // The path the PDF command's save dialog will receive.
    m_file = editorPdf;
    prepara(0);
    conEditorLettere(m, [](mail::ui::TEditorMainForm& e) {
        e.azione(u"Pdf1"_s)->trigger();
        e.azione(u"Stampa1"_s)->trigger();
    });

    // An A4 page is 595.3 points wide, so the right-aligned word must end at 595.3 − 56.7 = 538.6,
    // and the indented one must start at 2 × 56.7 = 113.4, the margin plus the indent.
    const double margine = 20 / 25.4 * 72;  // 56.7 points
    const double larghezza = 210 / 25.4 * 72;
    for (const QString& pdf : {editorPdf, stampa}) {
        SCOPED_TRACE(pdf.toStdString());
        const std::map<QString, QRectF> parole = paroleLettera(pdf);
        ASSERT_TRUE(parole.count(u"Inizio"_s)) << parole.size();
        const QRectF inizio = parole.at(u"Inizio"_s);
        EXPECT_NEAR(inizio.left(), margine, 1.5);
        // The word's box starts a little below the margin, because the line's ascent sits above
        // the letters. Up to 6 points of that gap is allowed.
        EXPECT_GT(inizio.top(), margine - 1);
        EXPECT_LT(inizio.top(), margine + 6);
        ASSERT_TRUE(parole.count(u"Fine"_s));
        EXPECT_NEAR(parole.at(u"Fine"_s).right(), larghezza - margine, 1.5);
        // The indent keeps its 2 cm on paper, whatever the device's resolution.
        ASSERT_TRUE(parole.count(u"Rientro"_s));
        EXPECT_NEAR(parole.at(u"Rientro"_s).left(), 2 * margine, 1.5);
    }
}

// After a new installation, the main menu's entry opens the list on the shipped model even though
// the customers' archive has no files. Previewing reports that the archive is missing and opens
// nothing. "Modifica Modello" opens the model with its keys and asks for no file.
TEST_F(FormLettere, Issue72_ANewInstallationOpensTheLettersListOnItsModelsFromTheMenu)
{
    base::statoAvvio().startingData = testsupport::sourceRoot() + u"/data"_s;
    base::cartelle().CartellaContiPN = base::cartelle().CartellaBase + u"PN/"_s;
    (void)base::copyStartingData();
    // No archive ships: the customers' descriptor as the start-up makes it, with no files.
    archive::statoArchivi().ArchClienti =
        archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    ASSERT_TRUE(shell::serviziPrincipale().ApriLettereDocumenti);
    QStringList titoli;
    QStringList dopoAnteprima;
    QString modello;
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [&](QWidget* w) {
              auto* lista = control<QListWidget>(w, "ListBox1");
              for (int i = 0; i < lista->count(); ++i)
                  titoli.append(lista->item(i)->text());
              lista->setCurrentRow(1);
              // A letter needs a customer: the archive is said to be missing, nothing opens.
              control<QPushButton>(w, "BitBtn_Anteprima")->click();
              dopoAnteprima = m_rec.texts();
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Modifica"),
                                 &QPushButton::click);
          }},
         {u"EditorMainForm"_s,
          [&modello](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              modello = e->editor()->toPlainText();
              e->azione(u"Esci1"_s)->trigger();
          }},
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    shell::serviziPrincipale().ApriLettereDocumenti();
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(titoli, (QStringList{u"<< Nuovo Modello >>"_s, u"Lettera Commerciale"_s}));
    EXPECT_EQ(dopoAnteprima, QStringList{u"Errore: Archivio Clienti non trovato"_s});
    EXPECT_TRUE(m_richieste.empty());
    // The model opens with its keys.
    EXPECT_TRUE(modello.contains(u"{{201*Ragione_Sociale}}"_s)) << modello.toStdString();
    // The same error again within seconds is not shown twice; the editor says nothing.
    EXPECT_EQ(m_rec.texts(), dopoAnteprima);
}

// Issue 81: the open dialog's read-only choice was not offered, and a letter opened so could
// be typed over, formatted, filled and pasted into. Opened read-only it refuses every edit and
// keeps find and copy; the next opening is editable again.
TEST_F(FormLettere, Issue81_ALetterOpenedReadOnlyRefusesEdits)
{
    const QString lettera = scriviModello(u"Lettera.rtf"_s, {u"Gentile cliente"_s});
    bool solaLettura = true;
    // When the request offers a read-only choice, the hook answers it with the test's flag, so the
    // same hook serves both openings.
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        m_richieste.push_back(r);
        if (r.solaLettura)
            *r.solaLettura = solaLettura;
        return lettera;
    };
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.NuovoClick();
    // NuovoClick first, so that the open has no unsaved change to ask about.
    ASSERT_TRUE(e.ApriClick());
    ASSERT_EQ(m_richieste.size(), 1u);
    EXPECT_NE(m_richieste[0].solaLettura, nullptr);
    QTextEdit* ed = e.editor();
    EXPECT_TRUE(ed->isReadOnly());
    EXPECT_EQ(control<QLabel>(&e, "StatusModified")->text(), QString());
    QApplication::clipboard()->setText(u"incollato"_s);
    ed->selectAll();
    // Typing over the selection and pressing Delete must both be refused.
    QTest::keyClicks(ed, u"x"_s);
    QTest::keyClick(ed, Qt::Key_Delete);
    for (const QString& n : {u"Incolla1"_s, u"Taglia1"_s, u"Grassetto1"_s, u"Nascosto1"_s,
                             u"Immagine1"_s, u"SostituisciChiavi1"_s, u"DataOdierna1"_s}) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_FALSE(e.azione(n)->isEnabled());
        // Each command must be disabled, and triggering it anyway must change nothing, as the
        // checks on the text below show.
        e.azione(n)->trigger();
    }
    EXPECT_EQ(e.SostituisciTesto(u"cliente"_s, u"fornitore"_s), 0);
    EXPECT_EQ(ed->toPlainText(), u"Gentile cliente"_s);
    EXPECT_FALSE(ed->document()->isModified());
    EXPECT_TRUE(e.azione(u"Copia1"_s)->isEnabled());
    EXPECT_TRUE(e.azione(u"Trova1"_s)->isEnabled());

    // The next opening answers editable, and edits are accepted again.
    solaLettura = false;
    ASSERT_TRUE(e.ApriClick());
    EXPECT_FALSE(ed->isReadOnly());
    EXPECT_TRUE(e.azione(u"Incolla1"_s)->isEnabled());
    QTest::keyClicks(ed, u"x"_s);
    EXPECT_EQ(ed->toPlainText(), u"xGentile cliente"_s);
}

// Issue 81: the paste commands follow what the clipboard holds.
TEST_F(FormLettere, Issue81_PasteIsEnabledByTheClipboardsContent)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.NuovoClick();
    // Paste follows the clipboard: disabled when it is empty, enabled as soon as it holds text,
    // and disabled again once it is cleared.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(e.azione(u"Incolla1"_s)->isEnabled());
    QApplication::clipboard()->setText(u"testo"_s);
    EXPECT_TRUE(e.azione(u"Incolla1"_s)->isEnabled());
    e.azione(u"Incolla1"_s)->trigger();
    EXPECT_EQ(e.editor()->toPlainText(), u"testo"_s);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(e.azione(u"Incolla1"_s)->isEnabled());
}

// Issue 81: hidden and disabled text looked like any other while editing, and a web address
// typed stayed text. Now hidden text is dotted and grey, disabled text grey, a typed address
// a link, coloured and underlined; only the screen shows it, the file keeps the formats.
TEST_F(FormLettere, Issue81_HiddenDisabledAndLinksLookDifferentWhileEditing)
{
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.NuovoClick();
    QTextEdit* ed = e.editor();
    QTest::keyClicks(ed, u"Uno due tre"_s);
    auto seleziona = [ed](int da, int a) {
        QTextCursor c = ed->textCursor();
        c.setPosition(da);
        c.setPosition(a, QTextCursor::KeepAnchor);
        ed->setTextCursor(c);
    };
    // "Uno", from 0 to 3, becomes hidden, and "due", from 4 to 7, disabled.
    seleziona(0, 3);
    e.azione(u"Nascosto1"_s)->trigger();
    seleziona(4, 7);
    e.azione(u"Disabled1"_s)->trigger();
    ed->moveCursor(QTextCursor::End);
    QTest::keyClicks(ed, u" vedi www.esempio.it."_s);
    // The space after the typed address is what turns it into a link. The full stop just before
    // the space stays plain.
    QTest::keyClick(ed, Qt::Key_Space);
    QTest::keyClicks(ed, u"fine"_s);

    QTextCursor c(ed->document());
    // The address runs from 17 to 30, after the eleven characters of "Uno due tre" and the six of
    // " vedi ". charFormat reports the character before the cursor, so position 20 reads the link
    // and position 32 reads the full stop at 31.
    c.setPosition(20);
    EXPECT_TRUE(c.charFormat().isAnchor());
    EXPECT_EQ(c.charFormat().anchorHref(), u"http://www.esempio.it"_s);
    // characterCount includes the final paragraph separator, so count − 2 reads a character of
    // "fine".
    c.setPosition(ed->document()->characterCount() - 2);
    EXPECT_FALSE(c.charFormat().isAnchor());  // "fine"
    c.setPosition(32);
    EXPECT_FALSE(c.charFormat().isAnchor());  // the full stop

    // What the screen draws over the document's formats.
    const QList<QTextLayout::FormatRange> aspetto = ed->document()->begin().layout()->formats();
    // Returns the overlay range that covers a character position within the block, or an empty
    // format if none does.
    auto su = [&aspetto](int pos) -> QTextCharFormat {
        for (const QTextLayout::FormatRange& r : aspetto) {
            if (pos >= r.start && pos < r.start + r.length)
                return r.format;
        }
        return {};
    };
    EXPECT_EQ(su(1).underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(su(1).foreground().color(), QColor(Qt::gray));
    EXPECT_EQ(su(5).foreground().color(), QColor(Qt::gray));
    EXPECT_NE(su(5).underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(su(20).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(su(20).underlineStyle(), QTextCharFormat::SingleUnderline);
    // "tre" has no overlay colour at all.
    EXPECT_FALSE(su(9).foreground().style() != Qt::NoBrush);

    // The file keeps hidden, disabled and the link, and none of the screen's colours.
    const QString file = m_dir.filePath(u"aspetto.rtf"_s);
    ASSERT_TRUE(e.scriviFile(file, false));
    platform::RtfDocument doc;
    ASSERT_TRUE(platform::readRtf(readBytes(file), doc).ok);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    bool nascosto = false, disabilitato = false, collegamento = false;
    for (const platform::RtfRun& r : doc.paragraphs[0].runs) {
        nascosto = nascosto || (r.hidden && r.text == u"Uno"_s);
        disabilitato = disabilitato || (r.disabled && r.text == u"due"_s);
        collegamento =
            collegamento || (r.link == u"http://www.esempio.it"_s && r.text == u"www.esempio.it"_s);
        // None of the screen's colours may reach the file.
        EXPECT_FALSE(r.hasColor) << r.text.toStdString();
    }
    EXPECT_TRUE(nascosto);
    EXPECT_TRUE(disabilitato);
    EXPECT_TRUE(collegamento);
}

// "&Nuovo" (menu and tool bar) on a changed model asks to save it first: "Annulla" keeps the
// text, "No" drops it, "Si" writes it to its file before the new document.
TEST_F(FormLettere, Issue109_NuovoOnAChangedModelAsksToSaveFirst)
{
    // For each answer the file is rewritten, loaded and changed, and then Nuovo1 asks about the
    // change. Annulla keeps the text, No empties the editor, and Si writes the change to the file
    // before the new document starts.
    mail::statoLettere().ModificaModelloOk = true;
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.show();
    QApplication::processEvents();
    struct Caso {
        const char* nome;
        int risposta;
        bool tenuto;
        bool scritto;
    };
    const std::vector<Caso> casi = {{"Annulla", base::RispostaAnnulla, true, false},
                                    {"No", base::RispostaNo, false, false},
                                    {"Si", base::RispostaSi, false, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = scriviModello(u"Avviso.rtf"_s, {u"Gentile cliente"_s});
        ASSERT_TRUE(e.caricaFile(file));
        QTextEdit* ed = e.editor();
        ed->moveCursor(QTextCursor::End);
        QTest::keyClicks(ed, u" e fornitore"_s);
        m_rec.clear();
        m_rec.answers = {c.risposta};
        e.azione(u"Nuovo1"_s)->trigger();
        EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche di Avviso.rtf?"_s});
        EXPECT_EQ(ed->toPlainText(), c.tenuto ? u"Gentile cliente e fornitore"_s : QString());
        EXPECT_EQ(readBytes(file).contains("fornitore"), c.scritto);
    }
    // An unchanged document gives way without a question.
    m_rec.clear();
    // After the last case the editor holds a new, unchanged document, so no question is expected.
    e.azione(u"Nuovo1"_s)->trigger();
    EXPECT_TRUE(m_rec.texts().isEmpty());
    e.hide();
}

// "Caratteri..." opens on the font in use: a family the desktop knows only as an alias
// ("Courier New", "Arial") and a regular style are found in the dialog, so a new size alone
// keeps the family under its own name and the text regular.
TEST_F(FormLettere, Issue109_ANewSizeAloneKeepsTheFamilyAndTheStyle)
{
    // Each family is written at 12 pt, 24 half points, and selected. The font dialog must open on
    // the family the desktop resolves that name to, not bold. Changing only the size to 14 pt must
    // save 28 half points, the original family name and no bold or italic.
    mail::statoLettere().ModificaModelloOk = true;
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.show();
    QApplication::processEvents();
    for (const QString& famiglia : {u"Courier New"_s, u"Arial"_s, u"Liberation Serif"_s}) {
        SCOPED_TRACE(famiglia.toStdString());
        platform::RtfDocument doc;
        platform::RtfParagraph p;
        platform::RtfRun r;
        r.text = u"Gentile cliente"_s;
        r.font = famiglia;
        r.halfPoints = 24;
        p.runs.push_back(r);
        doc.paragraphs.push_back(p);
        const QString file = m_dir.filePath(u"caratteri.rtf"_s);
        writeBytes(file, platform::writeRtf(doc));
        ASSERT_TRUE(e.caricaFile(file));
        e.editor()->selectAll();
        QString nelDialogo;
        bool grassettoNelDialogo = true;
        CopioneModale copione({{u"FontDialog"_s, [&](QWidget* w) {
                                    auto* d = static_cast<QFontDialog*>(w);
                                    QFont f = d->currentFont();
                                    nelDialogo = f.family();
                                    grassettoNelDialogo = f.bold();
                                    f.setPointSize(14);
                                    d->setCurrentFont(f);
                                    d->accept();
                                }}});
        e.azione(u"Caratteri1"_s)->trigger();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(nelDialogo, QFontInfo(QFont(famiglia)).family());
        EXPECT_FALSE(grassettoNelDialogo);
        ASSERT_TRUE(e.scriviFile(file, false));
        platform::RtfDocument letto;
        ASSERT_TRUE(platform::readRtf(readBytes(file), letto).ok);
        ASSERT_FALSE(letto.paragraphs.empty());
        ASSERT_FALSE(letto.paragraphs[0].runs.empty());
        const platform::RtfRun& scritto = letto.paragraphs[0].runs[0];
        // The run may leave its family to the document's default font, so either place counts.
        EXPECT_EQ(scritto.font.isEmpty() ? letto.defaultFont : scritto.font, famiglia);
        EXPECT_EQ(scritto.halfPoints, 28);
        EXPECT_FALSE(scritto.bold);
        EXPECT_FALSE(scritto.italic);
    }
    // Marked unchanged, so that hiding the window raises no save question.
    e.editor()->document()->setModified(false);
    e.hide();
}

// The window's close (its caption's button) on a changed model asks to save it first.
TEST_F(FormLettere, Issue87_ClosingAModifiedModelAsksToSave)
{
    // A changed model asks before the window closes. Annulla makes close() return false and keeps
    // the text and its changed state. No closes the window without saving. No save dialog is asked
    // for in either case.
    mail::statoLettere().ModificaModelloOk = true;
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.show();
    QApplication::processEvents();
    e.NuovoClick();
    QTextEdit* ed = e.editor();
    QTest::keyClicks(ed, u"Gentile cliente"_s);

    // "Annulla" keeps the window open with the text typed.
    m_rec.answers = {base::RispostaAnnulla};
    EXPECT_FALSE(e.close());
    QApplication::processEvents();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(ed->toPlainText(), u"Gentile cliente"_s);
    EXPECT_TRUE(ed->document()->isModified());
    EXPECT_TRUE(m_richieste.empty());

    // "No" closes it without saving.
    m_rec.clear();
    m_rec.answers = {base::RispostaNo};
    EXPECT_TRUE(e.close());
    QApplication::processEvents();
    EXPECT_EQ(m_rec.texts(), QStringList{u"Salvare le modifiche"_s});
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(m_richieste.empty());
}

// Esc closed the editor, and with it a filled letter, without a word; Ctrl+F4, Ctrl+N, Ctrl+O,
// Ctrl+S and Ctrl+P were keys of its own. Its commands keep F4, F6 and Alt+X only; a filled
// letter closes from the caption without a question, a changed model asks first.
TEST_F(FormLettere, Issue100_NoKeyClosesTheEditorButItsOwnAndAFilledLetterClosesWithoutAsking)
{
    // None of these keys may close the editor, change the text, ask a question, open a file dialog
    // or print. The caption's close then closes the filled letter without asking. Afterwards only
    // F4, F6 and Alt+X carry keys, one each, and Nuovo, Apri, Salva and Stampa carry none.
    prepara(0);
    const QString m = scriviModello(u"Sollecito.mlc"_s, {u"Gentile {{203*Ragione_Sociale}},"_s});
    bool stampa = false;
    // Records whether printing was asked for; returning false means nothing would print.
    mail::ui::serviziEditorLettere().dialogoStampa = [&stampa](QPrinter&) {
        stampa = true;
        return false;
    };
    bool apertaDopoITasti = false;
    QString testoDopoITasti;
    CopioneModale copione({{u"EditorMainForm"_s, [&](QWidget* w) {
                                auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                QTextEdit* ed = e->editor();
                                ed->setFocus();
                                ed->moveCursor(QTextCursor::End);
                                QTest::keyClicks(ed, u" grazie"_s);
                                for (const auto& [tasto, modo] :
                                     std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                                         {Qt::Key_Escape, Qt::NoModifier},
                                         {Qt::Key_F4, Qt::ControlModifier},
                                         {Qt::Key_N, Qt::ControlModifier},
                                         {Qt::Key_O, Qt::ControlModifier},
                                         {Qt::Key_S, Qt::ControlModifier},
                                         {Qt::Key_P, Qt::ControlModifier}}) {
                                    QTest::keyClick(ed, tasto, modo);
                                    // Events are processed after each key, so that any action a
                                    // shortcut started has run before the next key.
                                    QApplication::processEvents();
                                }
                                apertaDopoITasti = w->isVisible();
                                testoDopoITasti = ed->toPlainText();
                                // The caption's close: a filled letter is not offered for saving.
                                w->close();
                            }}});
    mail::ui::ApriEditorLettere(m, {}, true, false, false, false, false, 0);
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(apertaDopoITasti);
    EXPECT_EQ(testoDopoITasti, u"Gentile Rossi Srl, grazie"_s);
    EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_richieste.empty());
    EXPECT_FALSE(stampa);
    EXPECT_FALSE(mail::ui::editorLettere().isVisible());

    // Only the commands the editor lists carry a key.
    std::map<QString, QKeySequence> tasti;
    for (const QAction* a : mail::ui::editorLettere().findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !a->shortcut().isEmpty())
            tasti[a->objectName()] = a->shortcut();
    for (const auto& [nome, tasto] :
         std::map<QString, QKeySequence>{{u"ApriModello1"_s, QKeySequence(Qt::Key_F4)},
                                         {u"InviaEmail1"_s, QKeySequence(Qt::Key_F6)},
                                         {u"Chiudi1"_s, QKeySequence(Qt::ALT | Qt::Key_X)}}) {
        SCOPED_TRACE(nome.toStdString());
        // operator[] inserts an empty sequence for a missing name, so an action without a key
        // fails the comparison.
        EXPECT_EQ(tasti[nome], tasto);
        EXPECT_EQ(mail::ui::editorLettere().azione(nome)->shortcuts().size(), 1);
    }
    for (const QString& nome : {u"Nuovo1"_s, u"Apri1"_s, u"Salva1"_s, u"Stampa1"_s}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(mail::ui::editorLettere().azione(nome)->shortcut().isEmpty());
    }
}

// "Invia per Email" and "Email" mailed the letter as RTF, its format in the body; the body is
// the letter's plain text, addressed to the record's e-mail.
TEST_F(FormLettere, Issue100_TheMailCommandsHandTheLettersPlainTextAsTheBody)
{
    // Both mail commands must address the message to EmailDestinatario and put the letter's plain
    // text in the body. "due" is bold in the letter, yet position 5 of the body, inside "due",
    // must not be bold.
    mail::statoLettere().EmailDestinatario = u"rossi@example.com"_s;
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    for (const QString& comando : {u"InviaEmail1"_s, u"Email1"_s}) {
        SCOPED_TRACE(comando.toStdString());
        QTextEdit* ed = preparaTesto(e);
        e.azione(u"Grassetto1"_s)->trigger();
        ed->moveCursor(QTextCursor::End);
        QTest::keyClick(ed, Qt::Key_Return);
        QTest::keyClicks(ed, u"Saluti"_s);
        QString a;
        QString corpo;
        bool grassetto = true;
        CopioneModale copione({{u"FormEmail"_s, [&](QWidget* w) {
                                    a = control<QLineEdit>(w, "Edit_A")->text();
                                    auto* testo = control<QTextEdit>(w, "Editor_TestoEmail");
                                    corpo = testo->toPlainText();
                                    QTextCursor c(testo->document());
                                    c.setPosition(5);
                                    grassetto = c.charFormat().fontWeight() == QFont::Bold;
                                    control<QPushButton>(w, "BitBtn2")->click();
                                }}});
        e.azione(comando)->trigger();
        EXPECT_TRUE(copione.finito());
        EXPECT_EQ(a, u"rossi@example.com"_s);
        EXPECT_EQ(corpo, u"Uno due tre\nSaluti"_s);
        EXPECT_FALSE(grassetto);
    }
}

// The last field menu read "Anagr. campi  81-99", with two blanks.
TEST_F(FormLettere, Issue100_TheFieldMenusAreCaptionedAsDesigned)
{
    const mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    QStringList titoli;
    // Five field menus, named AnagrCampi1 to AnagrCampi5.
    for (int gruppo = 1; gruppo <= 5; ++gruppo)
        titoli << e.findChild<QMenu*>(u"AnagrCampi"_s + QString::number(gruppo))->title();
    EXPECT_EQ(titoli, QStringList({u"Anagr. campi   1-20"_s, u"Anagr. campi 21-40"_s,
                                   u"Anagr. campi 41-60"_s, u"Anagr. campi 61-80"_s,
                                   u"Anagr. campi 81-99"_s}));
}

// A question key proposed "Domanda n" for an empty question, and a stored question with its
// "_" turned into blanks; it proposes the question as stored.
TEST_F(FormLettere, Issue100_AQuestionKeyProposesTheQuestionAsStored)
{
    // d2 has no stored question and proposes nothing; the answer typed there becomes a key with
    // underscores for blanks. d5 proposes its stored question unchanged, with underscores.
    prepara(0);
    const QString m = scriviModello(u"Domande.mlc"_s, {u"Copie: {{305*Numero_di_copie}}"_s});
    struct Caso {
        const char* voce;
        QString proposta;
        QString risposta;
        QString chiave;
    };
    const std::vector<Caso> casi = {
        {"d2", QString(), u"Scadenza pagamento"_s, u"{{302*Scadenza_pagamento}}"_s},
        {"d5", u"Numero_di_copie"_s, u"Numero_di_copie"_s, u"{{305*Numero_di_copie}}"_s},
    };
    std::vector<QString> proposte;
    QString testo;
    CopioneModale copione({{u"EditorMainForm"_s, [&](QWidget* w) {
                                auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
                                for (const Caso& c : casi) {
                                    e->editor()->moveCursor(QTextCursor::End);
                                    // A script nested in the editor's step drives the FormLeggiStr
                                    // dialog that each menu entry opens.
                                    CopioneModale domanda(
                                        {{u"FormLeggiStr"_s, [&](QWidget* d) {
                                              auto* box = control<QLineEdit>(d, "LabeledEdit1");
                                              proposte.push_back(box->text());
                                              box->setText(c.risposta);
                                              control<QPushButton>(d, "ButtonOk")->click();
                                          }}});
                                    e->azione(QString::fromLatin1(c.voce))->trigger();
                                    EXPECT_TRUE(domanda.finito()) << c.voce;
                                }
                                testo = e->editor()->toPlainText();
                                e->azione(u"Chiudi1"_s)->trigger();
                            }}});
    // The answer for the save question raised when the changed model closes, so the model file is
    // not written.
    m_rec.answers = {base::RispostaNo};
    mail::ui::ApriEditorLettere(m, {}, true, false, true, false, false, 0);
    EXPECT_TRUE(copione.finito());
    ASSERT_EQ(proposte.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].voce);
        EXPECT_EQ(proposte[i], casi[i].proposta);
        EXPECT_TRUE(testo.contains(casi[i].chiave)) << testo.toStdString();
    }
}

// A letter opened read-only showed "Sola lettura" in the status bar, and "Sostituisci tutto"
// ended with the box "Occorrenze sostituite: N"; neither is the editor's.
TEST_F(FormLettere, Issue100_NoReadOnlyStatusAndNoCountAfterReplacingAll)
{
    // Opened read-only through the open dialog, the letter shows no status text. Then, in an
    // editable opening, "Sostituisci tutto" replaces every match and records no message.
    const QString lettera = scriviModello(u"Lettera.rtf"_s, {u"Rossi e Rossi"_s});
    report::serviziFile().dialogoFile = [&](const report::RichiestaFile& r) {
        if (r.solaLettura)
            *r.solaLettura = true;
        return lettera;
    };
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    e.NuovoClick();
    ASSERT_TRUE(e.ApriClick());
    ASSERT_TRUE(e.editor()->isReadOnly());
    EXPECT_EQ(control<QLabel>(&e, "StatusModified")->text(), QString());

    conEditorLettere(lettera, [&](mail::ui::TEditorMainForm& f) {
        f.editor()->moveCursor(QTextCursor::Start);
        f.azione(u"Sostituisci1"_s)->trigger();
        auto* d = f.findChild<QDialog*>(u"ReplaceDialog1"_s);
        ASSERT_TRUE(d);
        control<QLineEdit>(d, "Edit_Trova")->setText(u"Rossi"_s);
        control<QLineEdit>(d, "Edit_Sostituisci")->setText(u"Verdi"_s);
        m_rec.clear();
        control<QPushButton>(d, "Button_SostituisciTutto")->click();
        EXPECT_EQ(f.editor()->toPlainText(), u"Verdi e Verdi"_s);
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        d->close();
    });
}

// The first picture's \picwgoal and \pichgoal, 1440 × 720 twips, give 96 × 48 pixels at 15 twips
// each. The second has only \picw and \pich, read in hundredths of a millimetre: 5292 is 52.92 mm,
// about 200 pixels at 96 per inch.
TEST_F(FormLettere, Issue90_MetafilePicturesOfAnOldModelAreShownAndKeptAsPng)
{
    // One picture as the earlier program wrote it, one in the shown result of an object.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Logo "
        "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " +
        metafiletest::wmfMetaRossa().toHex() +
        "}\\par\\pard Firma {\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 0105}"
        "{\\result{\\pict\\emfblip\\picw5292\\pich2646 " +
        metafiletest::emfMetaRossa().toHex() + "}}}\\par}";
    const QString lettera = m_dir.filePath(u"Vecchia.rtf"_s);
    writeBytes(lettera, rtf);
    mail::ui::TEditorMainForm& e = mail::ui::editorLettere();
    ASSERT_TRUE(e.caricaFile(lettera));
    QTextDocument* doc = e.editor()->document();
    std::vector<std::pair<QImage, QSizeF>> immagini;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                immagini.emplace_back(
                    QImage::fromData(
                        doc->resource(QTextDocument::ImageResource, QUrl(f.name())).toByteArray()),
                    QSizeF(f.width(), f.height()));
            }
    // Both pictures are shown: the plain one and the one inside the object's result.
    ASSERT_EQ(immagini.size(), 2u);
    // Shown at the size the letter gives (an inch by half an inch), else the picture's own.
    EXPECT_EQ(immagini[0].second, QSizeF(96, 48));
    EXPECT_NEAR(immagini[1].second.width(), 200, 1);
    EXPECT_NEAR(immagini[1].second.height(), 100, 1);
    for (const auto& [img, dimensione] : immagini) {
        ASSERT_FALSE(img.isNull());
        // Sampled a quarter and three quarters of the way across the middle row, the pictures must
        // be white on the left and red on the right.
        EXPECT_EQ(img.pixelColor(img.width() / 4, img.height() / 2), QColor(Qt::white));
        EXPECT_EQ(img.pixelColor(img.width() * 3 / 4, img.height() / 2), QColor(Qt::red));
    }

    // Saved again, the letter keeps both pictures, now as PNG.
    const QString copia = m_dir.filePath(u"Copia.rtf"_s);
    m_file = copia;
    // Saved through the dialog hook to m_file; both pictures must come back as PNG.
    ASSERT_TRUE(e.SalvaConNomeClick());
    platform::RtfDocument salvato;
    ASSERT_TRUE(platform::readRtf(readBytes(copia), salvato).ok);
    int png = 0;
    for (const auto& p : salvato.paragraphs)
        for (const auto& r : p.runs)
            png += r.pictureKind == platform::RtfPictureKind::Png;
    EXPECT_EQ(png, 2);
}

// The date and the " Anteprima di " choice the user set stay as set while the list is filled
// again: by a key typed in "Cerca ..." and after "Modifica Modello", which keeps the model it
// edited chosen. The letter then takes that date and is written for the current record only.
TEST_F(FormLettere, Issue106_RefillingTheListKeepsTheDateThePreviewChoiceAndTheModel)
{
    // The list is filtered and restored, and the model is edited and closed. After each of these
    // the chosen date and the first preview choice must still be set, and the edited model still
    // selected. The preview then writes one letter, for the current record only, although every
    // record is selected.
    scriviModello(u"Datata.mlc"_s, {u"Milano, {{403*Data}}"_s});
    scriviModello(u"Auguri.mlc"_s, {u"Auguri"_s});
    for (archive::ELEM* e = m_arc->PE; e; e = e->Psucc)
        e->ValidoSel = true;
    m_arc->PElemtr = m_arc->PE;
    base::ultima().numeroRiga[376] = 0;
    const QDate scelta(2023, 12, 20);
    auto restano = [scelta](QWidget* w, const char* dopo) {
        SCOPED_TRACE(dopo);
        EXPECT_EQ(control<QDateEdit>(w, "DateTimePicker1")->date(), scelta);
        EXPECT_TRUE(control<QRadioButton>(w, "RadioGroup_Ant_0")->isChecked());
        EXPECT_FALSE(control<QRadioButton>(w, "RadioGroup_Ant_1")->isChecked());
    };
    QStringList lettere;
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [&](QWidget* w) {
              auto* lista = control<QListWidget>(w, "ListBox1");
              ASSERT_EQ(lista->count(), 3);
              EXPECT_TRUE(control<QRadioButton>(w, "RadioGroup_Ant_1")->isChecked());
              control<QDateEdit>(w, "DateTimePicker1")->setDate(scelta);
              control<QRadioButton>(w, "RadioGroup_Ant_0")->click();
              QTest::keyClicks(control<QLineEdit>(w, "Edit_Cerca"), u"dat"_s);
              EXPECT_EQ(lista->count(), 2);
              restano(w, "typing in the search box");
              // Three Backspaces remove "dat", and the list shows all three rows again.
              QTest::keyClick(control<QLineEdit>(w, "Edit_Cerca"), Qt::Key_Backspace);
              QTest::keyClick(control<QLineEdit>(w, "Edit_Cerca"), Qt::Key_Backspace);
              QTest::keyClick(control<QLineEdit>(w, "Edit_Cerca"), Qt::Key_Backspace);
              ASSERT_EQ(lista->count(), 3);
              lista->setCurrentRow(2);
              ASSERT_EQ(lista->currentItem()->text(), u"Datata"_s);
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Modifica"),
                                 &QPushButton::click);
          }},
         {u"EditorMainForm"_s, [](QWidget* w) { w->close(); }},
         {u"FormWriteDoc"_s,
          [&](QWidget* w) {
              restano(w, "editing the model");
              auto* lista = control<QListWidget>(w, "ListBox1");
              ASSERT_NE(lista->currentItem(), nullptr);
              EXPECT_EQ(lista->currentItem()->text(), u"Datata"_s);
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Anteprima"),
                                 &QPushButton::click);
          }},
         {u"EditorMainForm"_s,
          [&](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              lettere.append(e->editor()->toPlainText());
              e->azione(u"Chiudi1"_s)->trigger();
          }},
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, false, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_EQ(lettere, QStringList{u"Milano, 20/12/2023"_s});
}

// A model cut short shows what was read and says so; "Modifica Modello" then never saves that
// part over the model by its name: "Salva" asks for a name.
TEST_F(FormLettere, Issue106_AModelNotReadWholeIsNeverSavedOverByItsName)
{
    // A third of the model's bytes are chopped off: for example, 300 bytes become 200. The editor
    // must show the part that was read and report the reading. Salva then asks for a name, and the
    // file keeps its cut bytes.
    const QString m = scriviModello(u"Rotto.mlc"_s, {u"Gentile {{203*}}"_s, u"riga due"_s});
    QByteArray rotto = readBytes(m);
    rotto.chop(rotto.size() / 3);
    writeBytes(m, rotto);
    m_arc->PElemtr = m_arc->PE;
    // With no path to return, the save that is asked for does not happen.
    m_file.clear();  // the name asked for is refused
    QString mostrato;
    CopioneModale copione(
        {{u"FormWriteDoc"_s,
          [](QWidget* w) {
              control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
              QTimer::singleShot(0, control<QPushButton>(w, "BitBtn_Modifica"),
                                 &QPushButton::click);
          }},
         {u"EditorMainForm"_s,
          [&](QWidget* w) {
              auto* e = static_cast<mail::ui::TEditorMainForm*>(w);
              mostrato = e->editor()->toPlainText();
              QTest::keyClicks(e->editor(), u"x"_s);
              m_richieste.clear();
              e->azione(u"Salva1"_s)->trigger();
              EXPECT_EQ(m_richieste.size(), 1u) << "Salva asks for a name";
              // Queued before closing, so the save question for the typed change is answered No
              // and the model is not written.
              m_rec.answers = {base::RispostaNo};
              w->close();
          }},
         {u"FormWriteDoc"_s, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}});
    (void)mail::ui::ApriLettereDocumenti(m_arc.get(), true, false, true, false, false, false);
    EXPECT_TRUE(copione.finito());
    EXPECT_TRUE(mostrato.startsWith(u"Gentile"_s)) << mostrato.toStdString();
    EXPECT_EQ(readBytes(m), rotto);
    EXPECT_TRUE(m_rec.texts().join(u'|').contains(u"Lettura file "_s))
        << m_rec.texts().join(u'|').toStdString();
}
