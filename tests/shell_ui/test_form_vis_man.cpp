/*
 * Drives the note and help viewer window TFormVisMan, both through VisualizzaFileRtf and through
 * direct prepara calls, and checks what it shows, what it asks through the recording presenter and
 * what ends up on disk. A modal run is scripted with quandoApertoVisMan, which queues its checks
 * to run once the window is the active modal widget, so it has to be called before
 * VisualizzaFileRtf enters its loop. Each test gets its own temporary folder and a
 * RecordingPresenter installed for the fixture's lifetime. Platform state is reset before and
 * after each test, so global VisMan state and services do not carry over. Saved files are read
 * back with readRtf and flattened to text by testoDi.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "platform/rtf.h"
#include "platform/state_reset.h"
#include "shell/ui/form_vis_man.h"
#include "support/child_process.h"
#include "support/control.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

const QByteArray kRtf = "{\\rtf1\\ansi {\\b\\fs24 Titolo}\\par testo\\par}";

// Joins each paragraph's run texts into one line and the lines with "\n", dropping all formatting,
// so two paragraphs "a" and "b" give "a\nb" with no trailing newline.
QString testoDi(const platform::RtfDocument& d)
{
    QStringList righe;
    for (const platform::RtfParagraph& p : d.paragraphs) {
        QString riga;
        for (const platform::RtfRun& r : p.runs)
            riga += r.text;
        righe.append(riga);
    }
    return righe.join(u'\n');
}

// A zero-delay single shot fires only when an event loop runs, which here is the modal loop of the
// window being opened. ASSERT_NE inside the lambda only returns from the lambda and skips azione,
// and the test then fails on its own later checks.
void quandoApertoVisMan(std::function<void(TFormVisMan*)> azione)
{
    QTimer::singleShot(0, [azione] {
        auto* f = qobject_cast<TFormVisMan*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        azione(f);
    });
}

// Types through real key events after giving focus and moving the caret to the end, so the
// editor's change tracking reacts as it does to a user.
void scriviInFondo(TFormVisMan* f, const QString& testo)
{
    auto* editor = control<QTextEdit>(f, "NuovoRichEdit");
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, testo);
}

class FormVisMan : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Runs after the folder check, so a test with no usable folder stops before touching any
        // global state.
        platform::resetAllState();
    }
    void TearDown() override { platform::resetAllState(); }

    // Uses EXPECT rather than ASSERT so that a path is returned even when the write fails, and
    // later reads then show the failure.
    QString scrivi(const QString& nome, const QByteArray& byte)
    {
        const QString percorso = m_dir.filePath(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(byte);
        return percorso;
    }
    // Returns an empty array when the path cannot be opened, for example when it is a folder.
    static QByteArray leggi(const QString& percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is built after it and destroyed before it, and the
    // presenter outlives its registration.
    base::ScopedPresenter m_guard{&m_presenter};
};

TEST_F(FormVisMan, EditedRichTextIsSavedAsRichTextWithoutAQuestion)
{
    const QString file = scrivi(u"note.rtf"_s, kRtf);
    bool aperto = false;
    quandoApertoVisMan([&](TFormVisMan* f) {
        aperto = true;
        // The caption passed in comes back through the program's title prefix.
        EXPECT_EQ(f->windowTitle(), base::AggiungiPrefissoTitolo(u"Note"_s));
        EXPECT_TRUE(control<QPushButton>(f, "BitBtn2")->isVisible());
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn3")->isVisible());
        EXPECT_TRUE(control<QPushButton>(f, "Button_sav")->isVisible());
        EXPECT_EQ(f->focusWidget(), control<QTextEdit>(f, "NuovoRichEdit"));
        scriviInFondo(f, u" aggiunto"_s);
        // The title suffix and the VisMan state flag both show the typed change.
        EXPECT_TRUE(f->windowTitle().endsWith(u" [Modificato]"_s));
        EXPECT_TRUE(statoVisMan().VisManModificatoOk);
        control<QPushButton>(f, "Button_sav")->click();
    });
    VisualizzaFileRtf(u"Note"_s, file, true, true, false);
    ASSERT_TRUE(aperto);
    // No presenter text means the save button wrote the file without asking anything.
    EXPECT_TRUE(m_presenter.texts().isEmpty());

    const QByteArray salvato = leggi(file);
    // The edited .rtf file is written back as RTF, and the bold \fs24 title keeps bold and 24 half
    // points after the round trip.
    ASSERT_TRUE(salvato.startsWith("{\\rtf"));
    platform::RtfDocument d;
    ASSERT_TRUE(platform::readRtf(salvato, d).ok);
    EXPECT_EQ(testoDi(d), u"Titolo\ntesto aggiunto"_s);
    ASSERT_FALSE(d.paragraphs.front().runs.empty());
    EXPECT_TRUE(d.paragraphs.front().runs.front().bold);
    EXPECT_EQ(d.paragraphs.front().runs.front().halfPoints, 24);
}

TEST_F(FormVisMan, PhrasesButtonPastesAPhraseFromTheNotesTableAtTheCaret)
{
    // The trailing "/" matters, because the table path is built as this folder followed by
    // "Tab_Note.tab".
    base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
    QString tabella;
    // The stub stands for the phrase picker: it records the table path it is given and inserts a
    // fixed phrase at the caret.
    serviziVisMan().InserisciAnnotazione = [&](QTextEdit* editor, const QString& t) {
        tabella = t;
        editor->insertPlainText(u" pagamento a 30 giorni "_s);
    };
    // A plain-text file holding "Note:"; with the caret at the end, the stub's insertion makes
    // "Note: pagamento a 30 giorni ".
    const QString file = scrivi(u"frasi.txt"_s, "Note:");
    quandoApertoVisMan([&](TFormVisMan* f) {
        auto* frasi = control<QPushButton>(f, "Button_Tab");
        ASSERT_TRUE(frasi->isEnabled());
        control<QTextEdit>(f, "NuovoRichEdit")->moveCursor(QTextCursor::End);
        frasi->click();
        control<QPushButton>(f, "Button_sav")->click();
    });
    VisualizzaFileRtf(u"Help"_s, file, true, true, false);
    EXPECT_EQ(tabella, m_dir.path() + u"/Tab_Note.tab"_s);
    platform::RtfDocument d;
    ASSERT_TRUE(platform::readRtf(leggi(file), d).ok);
    EXPECT_EQ(testoDi(d), u"Note: pagamento a 30 giorni "_s);

    // With no services set, a window built afterwards has the phrases button disabled.
    serviziVisMan() = {};
    TFormVisMan senza;
    EXPECT_FALSE(control<QPushButton>(senza, "Button_Tab")->isEnabled());
}

TEST_F(FormVisMan, ClosingAChangedTextAsksWhetherToSave)
{
    struct Caso {
        const char* nome;
        std::vector<int> risposte;
        bool salvato;
    };
    // Each answer is used by one close attempt; after "Annulla" the window stays open and the next
    // close gets "No".
    const std::vector<Caso> casi{
        {"No leaves the file as it was", {base::RispostaNo}, false},
        {"Si saves it", {base::RispostaSi}, true},
        {"Annulla keeps the window, then No", {base::RispostaAnnulla, base::RispostaNo}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The file is rewritten for each case, so a save in one case cannot affect the next.
        const QString file = scrivi(u"aiuto.txt"_s, "riga uno\r\n");
        m_presenter.clear();
        m_presenter.answers = c.risposte;
        quandoApertoVisMan([&](TFormVisMan* f) {
            scriviInFondo(f, u"X"_s);
            for (size_t i = 0; i < c.risposte.size(); ++i) {
                f->close();  // the close box
                // The window should still be visible only while answers remain, so it is expected
                // to be visible only after the "Annulla" attempt.
                EXPECT_EQ(f->isVisible(), i + 1 < c.risposte.size());
            }
        });
        VisualizzaFileRtf(u"Help"_s, file, true, true, false);
        // One "Salvare le modifiche" question is expected per close attempt, so the "Annulla" case
        // expects two.
        EXPECT_EQ(m_presenter.texts(),
                  QStringList(qsizetype(c.risposte.size()), u"Salvare le modifiche"_s));
        if (c.salvato) {
            platform::RtfDocument d;
            ASSERT_TRUE(platform::readRtf(leggi(file), d).ok);
            // The .txt file is saved as RTF: "riga uno\r\n" shows as "riga uno\n", and the X typed
            // at the end becomes the second paragraph.
            EXPECT_EQ(testoDi(d), u"riga uno\nX"_s);
        } else {
            // Answering No leaves the original bytes, CRLF included, untouched.
            EXPECT_EQ(leggi(file), "riga uno\r\n");
        }
    }
}

TEST_F(FormVisMan, ZoomMovesByTwentyDownToFortyAndKeepsTheTextsOwnSizes)
{
    TFormVisMan f;
    // An empty caption gives the title "Manuale programma".
    f.prepara(QString(), scrivi(u"z.rtf"_s, kRtf), false, true, false);
    EXPECT_EQ(f.windowTitle(), base::AggiungiPrefissoTitolo(u"Manuale programma"_s));
    auto* meno = control<QPushButton>(f, "Button_Ridc");
    auto* piu = control<QPushButton>(f, "Button_Ingr");
    // Steps of 20 from 100 with a floor of 40: three presses of minus give 80, 60 and 40, a fourth
    // stays at 40, and plus then climbs to 120.
    const std::vector<std::pair<QPushButton*, int>> passi{{meno, 80}, {meno, 60}, {meno, 40},
                                                          {meno, 40}, {piu, 60},  {piu, 80},
                                                          {piu, 100}, {piu, 120}};
    for (const auto& [pulsante, atteso] : passi) {
        pulsante->click();
        EXPECT_EQ(f.zoom(), atteso);
    }
    // testo() returns the document's own sizes whatever the zoom: 24 half points for the title,
    // and 0 for the second paragraph, which has no size of its own.
    const platform::RtfDocument d = f.testo();
    EXPECT_EQ(d.paragraphs.front().runs.front().halfPoints, 24);
    EXPECT_EQ(d.paragraphs.at(1).runs.front().halfPoints, 0);
    EXPECT_FALSE(statoVisMan().VisManModificatoOk) << "zooming is no change";
    EXPECT_FALSE(f.windowTitle().endsWith(u" [Modificato]"_s));
}

TEST_F(FormVisMan, AMissingFileIsReportedAndTheWindowOpensEmpty)
{
    const QString manca = m_dir.filePath(u"manca.rtf"_s);
    TFormVisMan f;
    f.prepara(u"Aggiornamenti"_s, manca, true, false, false);
    // A missing file gives exactly one message naming its path, and the window still opens with an
    // empty editor.
    EXPECT_EQ(m_presenter.texts(), QStringList{u"Errore: "_s + manca + u" non trovato"_s});
    EXPECT_TRUE(control<QTextEdit>(f, "NuovoRichEdit")->toPlainText().isEmpty());
}

TEST_F(FormVisMan, ViewOnlyTextOffersNoSavingAndAsksNothing)
{
    const QString file = scrivi(u"agg.txt"_s, "riga uno\r\nperch\xe9\r\n");
    quandoApertoVisMan([&](TFormVisMan* f) {
        auto* editor = control<QTextEdit>(f, "NuovoRichEdit");
        // The CRLF file is read with "\r\n" turned into "\n" and the high byte shown as "é".
        EXPECT_EQ(editor->toPlainText(), u"riga uno\nperché\n"_s);
        EXPECT_TRUE(editor->isReadOnly());
        EXPECT_FALSE(control<QPushButton>(f, "Button_sav")->isVisible());
        EXPECT_FALSE(control<QPushButton>(f, "Button_Tab")->isVisible());
        EXPECT_FALSE(control<QPushButton>(f, "BitBtn2")->isVisible());
        // Escape closes the window; being read-only, it asks nothing.
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    VisualizzaFileRtf(u"Aggiornamenti"_s, file, false, false, false);
    EXPECT_TRUE(m_presenter.texts().isEmpty());
    EXPECT_EQ(leggi(file), "riga uno\r\nperch\xe9\r\n");
}

TEST_F(FormVisMan, ARichTextReadOnlyInPartIsNeverWrittenBack)
{
    // An RTF cut off inside an open group, which the reader cannot take in whole.
    const QByteArray tronco = "{\\rtf1 inizio\\par {\\b tronc";
    const QString file = scrivi(u"t.rtf"_s, tronco);
    TFormVisMan f;
    f.prepara(u"Help"_s, file, true, true, false);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    EXPECT_TRUE(m_presenter.texts().first().contains(file));
    EXPECT_TRUE(control<QTextEdit>(f, "NuovoRichEdit")->isReadOnly());
    // isVisibleTo is used because the window is never shown, so isVisible would be false for every
    // control.
    EXPECT_FALSE(control<QPushButton>(f, "Button_sav")->isVisibleTo(&f));
    EXPECT_EQ(leggi(file), tronco);
}

// A help text that was there and could not be opened was reported "non trovato" and opened
// empty and editable, so that "Salva" wrote the empty text over it. It is said so, shown,
// and never written over.
TEST_F(FormVisMan, Issue106_AFileThereButUnreadableIsNeverWrittenOver)
{
    // A folder in the file's place: there, and no text can be read from it (a file made
    // unreadable by its rights is read all the same by an administrator).
    const QString file = m_dir.filePath(u"FormDatSys90.rtf"_s);
    // A folder exists at the path, but no text can be read from it.
    ASSERT_TRUE(QDir().mkdir(file));
    quandoApertoVisMan([&](TFormVisMan* f) {
        EXPECT_TRUE(control<QTextEdit>(f, "NuovoRichEdit")->isReadOnly());
        EXPECT_FALSE(control<QPushButton>(f, "Button_sav")->isVisible());
        QTest::keyClick(control<QTextEdit>(f, "NuovoRichEdit"), Qt::Key_Escape);
    });
    VisualizzaFileRtf(u"Help"_s, file, true, true, false);
    ASSERT_EQ(m_presenter.texts().size(), 1);
    // A read error is reported as "Errore: Lettura file <path>…", not as "non trovato", and the
    // path is left as a folder.
    EXPECT_TRUE(m_presenter.texts().first().startsWith(u"Errore: Lettura file "_s + file))
        << m_presenter.texts().first().toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(FormVisMan, SavingOnAFullDiskLeavesTheOldFileWhole)
{
    const QString file = scrivi(u"pieno.rtf"_s, kRtf);
    platform::RtfDocument lungo;
    platform::RtfRun a;
    a.text = QString(20000, u'a');
    lungo.paragraphs.push_back({.runs = {a}});
    // The child may not make a file longer than 4096 bytes, so writing a 20000-character text
    // fails there and the child exits with 3. The file checked afterwards must still hold the
    // original kRtf bytes.
    const testsupport::ChildOutcome esito = testsupport::runInChild(
        [&](QByteArray&) { return salvaTestoVisMan(file, lungo).ok ? 0 : 3; }, 4096);
    ASSERT_TRUE(esito.exited);
    EXPECT_EQ(esito.exitCode, 3);
    EXPECT_EQ(leggi(file), kRtf);
}

TEST_F(FormVisMan, PrintsWithTheCaptionAsDocumentTitle)
{
    TFormVisMan f;
    f.prepara(u"Albero"_s, scrivi(u"p.rtf"_s, kRtf), true, true, false);
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file makes the output checkable on disk by its "%PDF-" signature.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath(u"stampa.pdf"_s);
    printer.setOutputFileName(pdf);
    f.stampaSu(printer);
    // The printed document's name is the caption with the title prefix.
    EXPECT_EQ(printer.docName(), base::AggiungiPrefissoTitolo(u"Albero"_s));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5) == "%PDF-");
}

}  // namespace
