/*
 * Tests the notes window TFormArNote and its entry point ApriNote against a notes store kept in a
 * temporary folder. The fixture builds a customers archive descriptor with number 3 and an
 * exchange folder. salva writes note 9 straight to the store, and quandoAperta queues a callback
 * that runs on the modal notes window once ApriNote is showing it, so each test arms quandoAperta
 * before it calls ApriNote. Tests drive the window through its named child widgets and check the
 * stored lines with LeggiNota, the messages recorded in m_rec, and the raw bytes of the note
 * files. A second fixture runs the whole program on prepared data and reaches the same window
 * through the letters command.
 */
#include "archive/archivio_fixture.h"
#include "archive/note.h"
#include "archive/ui/form_ar_note.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/ui/contratto_finestra.h"
#include "support/programma_dati_prova.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using archive::ui::TFormArNote;

namespace {

// Fixture shared by every FormArNote test: one archive descriptor plus an exchange folder that
// already exists before each test body runs.
class FormArNote : public archiviotest::ArchivioTest {
protected:
    void SetUp() override
    {
        ArchivioTest::SetUp();
        // The descriptor is owned by m_arc for the whole test and is passed as a raw pointer to
        // ApriNote and ScriviNota.
        m_arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
        m_arc->NUMARCH = 3;
        // The exchange folder sits under the test's temporary folder, so the copy test can later
        // swap it for a plain file at the same path.
        base::cartelle().CartellaScambio = m_dir.path() + u"/Scambio/"_s;
        // The folder is created now because the copy button writes its file there.
        QDir().mkpath(base::cartelle().CartellaScambio);
    }

    // Reads the editor's lines as the form itself reports them; the paste tests use it to compare
    // line lists.
    static QStringList righeEditor(TFormArNote* f) { return f->righe(); }

    // Writes the given lines as note 9 without opening any window, so a test can start from a
    // stored note.
    void salva(const QStringList& righe)
    {
        QString riassunto;
        // ASSERT_TRUE inside a void helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE(archive::ScriviNota(*m_arc, 9, righe, riassunto).ok);
    }

    /// Runs azione on the notes window once it is shown modally.
    static void quandoAperta(std::function<void(TFormArNote*)> azione)
    {
        // A zero-delay timer fires only once an event loop runs, which here is the modal loop
        // ApriNote enters, so activeModalWidget is the notes window by then.
        QTimer::singleShot(0, [azione] {
            auto* f = qobject_cast<TFormArNote*>(QApplication::activeModalWidget());
            // When no modal notes window is showing, the check fails and azione is not run.
            ASSERT_NE(f, nullptr);
            azione(f);
        });
    }

    std::unique_ptr<archive::RecArchivio> m_arc;
};

TEST_F(FormArNote, TypedNoteIsSavedWithItsSummary)
{
    // The message recorder is cleared after the setup write, so only messages from the opening
    // below would remain.
    salva({u"vecchia"_s});
    m_rec.clear();
    quandoAperta([](TFormArNote* f) {
        // The title ends with the name passed to ApriNote; typing into the editor then adds the "
        // [Modificato]" mark.
        EXPECT_TRUE(f->windowTitle().endsWith(u"Note di : Rossi"_s));
        auto* editor = f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
        editor->moveCursor(QTextCursor::End);
        editor->insertPlainText(u"\n#pagare prima"_s);
        EXPECT_TRUE(f->windowTitle().endsWith(u" [Modificato]"_s));
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    QString riassunto;
    // Arguments: the name for the title, the current summary, no added text, no warning, kind 0
    // (the editing window), key 9, the archive, and an out-parameter for the new summary.
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, u"§ vecchia"_s, {}, false, 0, 9, m_arc.get(),
                                      &riassunto));
    // Worked case: the summary "§ vecchia" plus the typed line "#pagare prima" yields "§ vecchia
    // #pagare prima".
    EXPECT_EQ(riassunto, u"§ vecchia #pagare prima"_s);
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe, (QStringList{u"vecchia"_s, u"#pagare prima"_s}));
}

TEST_F(FormArNote, WarningIsShownReadOnlyAndSavesNothing)
{
    salva({u"#A pagare anticipato"_s});
    // Mode 1 shows a stored warning inside the notes window but only for reading.
    m_arc->DAT.TpVisMessNote = 1;
    // The store's bytes are taken before the opening so the test can prove nothing was written
    // afterwards.
    const QByteArray prima = readBytes(archivi(u"Note_003.rec"_s));
    quandoAperta([](TFormArNote* f) {
        EXPECT_TRUE(f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->isReadOnly());
        EXPECT_FALSE(f->findChild<QLabel*>(u"Label1"_s)->isHidden());
        EXPECT_TRUE(f->findChild<QPushButton*>(u"BitBtn1"_s)->isHidden());
        auto* chiudi = f->findChild<QPushButton*>(u"BitBtn2"_s);
        EXPECT_EQ(chiudi->text(), u"Chiudi"_s);
        chiudi->click();
    });
    // Closing a warning returns false, the same result as a cancelled edit.
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_EQ(readBytes(archivi(u"Note_003.rec"_s)), prima);

    // Mode 2 shows no window. The warning appears as one message, "ATTENZIONE!" plus the warning
    // text without its "#A" mark.
    m_arc->DAT.TpVisMessNote = 2;
    m_rec.clear();
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_EQ(m_rec.texts(), QStringList{u"ATTENZIONE!  pagare anticipato"_s});
}

TEST_F(FormArNote, Issue89_AWarningKeepsTheWidthWithChiudiAndItsLabelsCentredOnThePanel)
{
    salva({u"#A pagare anticipato"_s});
    m_arc->DAT.TpVisMessNote = 1;
    m_rec.clear();
    int larghezzaNota = 0;
    // A plain opening with no warning records the normal window width, which the warning opening
    // is compared against.
    quandoAperta([&larghezzaNota](TFormArNote* f) {
        larghezzaNota = f->width();
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, {}, {}, false, 0, 9, m_arc.get()));

    // Geometry is copied out while the window is shown, and checked after ApriNote returns.
    struct {
        int larghezza = 0;
        bool fuoco = false;
        QWidget* genitore = nullptr;
        QWidget* pannello = nullptr;
        int largoPannello = 0;
        QRect chiudi, sinistra, destra;
    } visto;
    // Second opening, this time as a warning, where Chiudi is the only button.
    quandoAperta([&visto](TFormArNote* f) {
        auto* chiudi = f->findChild<QPushButton*>(u"BitBtn2"_s);
        visto.larghezza = f->width();
        visto.fuoco = f->focusWidget() == chiudi;
        visto.pannello = qobject_cast<shell::ui::PannelloPulsanti*>(chiudi->parentWidget());
        visto.largoPannello = chiudi->parentWidget()->width();
        visto.genitore = f->findChild<QLabel*>(u"Label1"_s)->parentWidget();
        visto.chiudi = chiudi->geometry();
        visto.sinistra = f->findChild<QLabel*>(u"Label1"_s)->geometry();
        visto.destra = f->findChild<QLabel*>(u"Label2"_s)->geometry();
        chiudi->click();
    });
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_EQ(visto.larghezza, larghezzaNota) << "the caption is not cut";
    EXPECT_TRUE(visto.fuoco);
    ASSERT_NE(visto.pannello, nullptr) << "the bottom panel with its gradient";
    ASSERT_EQ(visto.genitore, visto.pannello);
    // All three checks allow 2 pixels. Example: a 400 px panel with Chiudi from 160 to 240 puts
    // Chiudi's centre near 200, Label1's centre near 80 (half of 160), and Label2's centre near
    // 320, the mirror of Label1.
    EXPECT_NEAR(visto.chiudi.center().x(), visto.largoPannello / 2, 2);
    EXPECT_NEAR(visto.sinistra.center().x(), visto.chiudi.left() / 2, 2);
    EXPECT_NEAR(visto.largoPannello - visto.destra.center().x(), visto.sinistra.center().x(), 2);
}

TEST_F(FormArNote, ClosingAModifiedNoteAsksWhetherToSave)
{
    const struct {
        std::vector<int> risposte;
        bool salvato;
    } casi[] = {{{base::RispostaNo}, false}, {{0, base::RispostaSi}, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.salvato);
        m_rec.answers = c.risposte;
        // Built directly rather than through ApriNote; show() is needed so that isVisible reflects
        // closing.
        TFormArNote f(u"Note"_s, {u"riga"_s}, false, 0);
        f.show();
        // Any insertion marks the note as modified, which is what makes Annulla ask before
        // closing.
        f.findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->insertPlainText(u"x"_s);
        auto* annulla = f.findChild<QPushButton*>(u"BitBtn2"_s);
        annulla->click();
        if (c.risposte.size() > 1) {
            EXPECT_TRUE(f.isVisible());  // "Annulla" keeps the window open
            annulla->click();
        }
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.salvato(), c.salvato);
    }
}

TEST_F(FormArNote, EscOnAModifiedNoteAsksAsAnnullaDoes)
{
    const struct {
        std::vector<int> risposte;
        bool aperta;
        bool salvato;
    } casi[] = {
        {{0}, true, false}, {{base::RispostaNo}, false, false}, {{base::RispostaSi}, false, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.risposte.front());
        m_rec.clear();
        m_rec.answers = c.risposte;
        TFormArNote f(u"Note"_s, {u"riga"_s}, false, 0);
        f.show();
        auto* editor = f.findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
        editor->setFocus();
        QTest::keyClicks(editor, u"x"_s);
        QTest::keyClick(editor, Qt::Key_Escape);
        // Esc asks exactly once, the same question Annulla asks.
        EXPECT_EQ(m_rec.texts().size(), 1) << "one question on the unsaved changes";
        EXPECT_EQ(f.isVisible(), c.aperta);
        EXPECT_EQ(f.salvato(), c.salvato);
    }

    m_rec.clear();
    // With no change, Esc closes the window with no question and no message.
    TFormArNote f(u"Note"_s, {u"riga"_s}, false, 0);
    f.show();
    QTest::keyClick(f.findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible()) << "an unchanged note closes at once";
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FormArNote, TabWalksTheButtonRowFromLeftToRight)
{
    // Starting from OK, each Tab must land on a button further right than the one before.
    TFormArNote f(u"Note"_s, {u"riga"_s}, false, 0);
    f.show();
    QWidget* ok = f.findChild<QPushButton*>(u"BitBtn1"_s);
    ok->setFocus();
    QStringList ordine;
    int x = ok->x();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
        QWidget* dopo = f.focusWidget();
        ASSERT_NE(dopo, nullptr);
        ordine << dopo->objectName();
        EXPECT_GT(dopo->x(), x) << dopo->objectName().toStdString();
        x = dopo->x();
    }
    // The phrases button is off without a phrase table.
    EXPECT_EQ(ordine, (QStringList{u"BitBtn3"_s, u"BitBtn4"_s, u"BitBtn5"_s, u"Button_Ingr"_s,
                                   u"Button_Ridc"_s, u"BitBtn2"_s}));
    // Backtab from OK goes to the editor, so the editor comes just before OK in the focus chain.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Backtab);
    EXPECT_EQ(f.focusWidget()->objectName(), u"NuovoRichEdit"_s);
}

TEST_F(FormArNote, ZoomOutStopsAtForty)
{
    // Zoom works without the window being shown.
    TFormArNote f(u"Note"_s, {}, false, 0);
    auto* meno = f.findChild<QPushButton*>(u"Button_Ridc"_s);
    // From 100 each click lowers the zoom by 20: 80, 60, 40, then twice more at the floor of 40. A
    // single zoom-in then gives 60.
    for (int i = 0; i < 5; ++i)
        meno->click();
    EXPECT_EQ(f.zoom(), 40);
    f.findChild<QPushButton*>(u"Button_Ingr"_s)->click();
    EXPECT_EQ(f.zoom(), 60);
}

TEST_F(FormArNote, KindsTwoAndThreeSaveWithoutAWindow)
{
    salva({u"prima"_s});
    // Kind 2 appends the text after a blank line. Kind 3 below replaces the whole note. Neither
    // kind opens a window, so no quandoAperta is needed.
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, u"aggiunta"_s, false, 2, 9, m_arc.get()));
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe,
              (QStringList{u"prima"_s, QString(), u"aggiunta"_s}));
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, u"sola"_s, false, 3, 9, m_arc.get()));
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe, QStringList{u"sola"_s});
}

TEST_F(FormArNote, CopyAndPasteGoThroughTheExchangeFile)
{
    TFormArNote origine(u"Note"_s, {u"prima riga"_s, QString(), u"Forlì"_s}, false, 0);
    // Copy writes each line with a CRLF ending, so the blank middle line becomes an empty CRLF
    // pair. It does not mark the note as modified.
    origine.findChild<QPushButton*>(u"BitBtn3"_s)->click();
    EXPECT_EQ(readBytes(archive::ui::FileAppuntiNote()),
              QByteArray("prima riga\r\n\r\nForl\xEC\r\n"));
    EXPECT_FALSE(origine.modificato());

    TFormArNote destinazione(u"Note"_s, {u"da sostituire"_s}, false, 0);
    // Paste replaces every editor line with the file's lines and marks the note as modified.
    destinazione.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    EXPECT_EQ(righeEditor(&destinazione), (QStringList{u"prima riga"_s, QString(), u"Forlì"_s}));
    EXPECT_TRUE(destinazione.modificato());

    QFile::remove(archive::ui::FileAppuntiNote());
    // With no exchange file, paste leaves the editor untouched and records no message.
    TFormArNote senzaFile(u"Note"_s, {u"resta"_s}, false, 0);
    senzaFile.findChild<QPushButton*>(u"BitBtn4"_s)->click();
    EXPECT_EQ(righeEditor(&senzaFile), QStringList{u"resta"_s});
    EXPECT_FALSE(senzaFile.modificato());
    EXPECT_TRUE(m_rec.texts().isEmpty());

    // An exchange folder that cannot hold the file: the failure is shown.
    ASSERT_TRUE(QDir(base::cartelle().CartellaScambio).removeRecursively());
    // A plain file now stands where the exchange folder was, so copying cannot create its file
    // there and reports one message.
    writeBytes(m_dir.path() + u"/Scambio"_s, "x");
    origine.findChild<QPushButton*>(u"BitBtn3"_s)->click();
    ASSERT_EQ(m_rec.texts().size(), 1);
    EXPECT_TRUE(m_rec.texts().front().contains(u"Scrittura non riuscita"_s));
}

// "Incolla da" on an empty exchange file emptied the note, which OK then saved empty.
TEST_F(FormArNote, Issue107_AnEmptyExchangeFileLeavesTheNoteAsItIs)
{
    // Two empty forms: no bytes at all, and only blank or space-filled CRLF lines.
    for (const QByteArray& vuoto : {QByteArray(), QByteArray("\r\n  \r\n")}) {
        SCOPED_TRACE(vuoto.size());
        writeBytes(archive::ui::FileAppuntiNote(), vuoto);
        m_rec.clear();
        // The last held error is cleared each round, so each round starts with none.
        base::statoMessaggi().UltimoErrore.clear();
        TFormArNote f(u"Note"_s, {u"resta"_s}, false, 0);
        f.findChild<QPushButton*>(u"BitBtn4"_s)->click();
        EXPECT_EQ(righeEditor(&f), QStringList{u"resta"_s});
        EXPECT_FALSE(f.modificato());
        // Both forms report the file as empty and keep the note and its unmodified state.
        EXPECT_EQ(m_rec.texts(), QStringList{u"Errore: Il file "_s +
                                             archive::ui::FileAppuntiNote() + u" è vuoto"_s});
    }
}

TEST_F(FormArNote, NoteIsPrintedAsDocumentStampa)
{
    TFormArNote f(u"Note"_s, {u"da stampare"_s}, false, 0);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir.filePath(u"note.pdf"_s);
    stampante.setOutputFileName(pdf);
    // stampaSu prints straight onto the given printer without a dialog; the document name it sets
    // is "Stampa".
    f.stampaSu(stampante);
    EXPECT_EQ(stampante.docName(), u"Stampa"_s);
    EXPECT_TRUE(readBytes(pdf).startsWith("%PDF-"));

    // The print dialog comes first; cancelling it prints nothing.
    bool dialogo = false;
    // The print button opens a modal dialog named PrintDialog1. Closing it from the timer cancels
    // printing, and no message is recorded.
    QTimer::singleShot(0, [&dialogo] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        dialogo = d->objectName() == u"PrintDialog1"_s;
        d->close();
    });
    f.findChild<QPushButton*>(u"BitBtn5"_s)->click();
    EXPECT_TRUE(dialogo);
    EXPECT_TRUE(m_rec.texts().isEmpty());
}

TEST_F(FormArNote, PhraseFromTheArchiveTableIsPastedAtTheCaret)
{
    // One table line for archive 3. The phrase button reads the phrases from this file.
    ASSERT_TRUE(platform::writeTextLines(base::cartelle().CartellaDatiSys + u"TabNote_003.tab"_s,
                                         {u"Consegna urgente | altro"_s})
                    .ok);
    // The table window is replaced by a callback that picks cell (0, 1) and confirms, as a user
    // would.
    report::finestraTabella().mostra = [](const report::RichiestaTabella& r) {
        EXPECT_EQ(r.nomeVisualizzato, u"Annotazioni"_s);
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    quandoAperta([](TFormArNote* f) {
        auto* editor = f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
        editor->moveCursor(QTextCursor::End);
        auto* frasi = f->findChild<QPushButton*>(u"SpeedButton2"_s);
        EXPECT_EQ(frasi->toolTip(), u"Visualizza la tabella con delle frasi di default"_s);
        frasi->click();
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, {}, false, 0, 9, m_arc.get()));
    // On an empty note, the phrase goes in with a space on each side.
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe, QStringList{u" Consegna urgente "_s});
}

// Issue 109: the phrase went through the system clipboard, so what the user had copied was lost.
TEST_F(FormArNote, Issue109_APhraseGoesInAtTheCaretAndTheClipboardKeepsWhatTheUserCopied)
{
    salva({u"Ritiro in sede"_s});
    ASSERT_TRUE(platform::writeTextLines(base::cartelle().CartellaDatiSys + u"TabNote_003.tab"_s,
                                         {u"Consegna urgente | altro"_s})
                    .ok);
    report::finestraTabella().mostra = [](const report::RichiestaTabella&) {
        report::StringGrid1_Vis().setCurrent(0, 1);
        report::statoTabella().ConfermaTabellaOk = true;
    };
    // The clipboard holds user text that must survive inserting a phrase.
    QApplication::clipboard()->setText(u"mio testo"_s);
    quandoAperta([](TFormArNote* f) {
        auto* editor = f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
        QTextCursor cursore = editor->textCursor();
        // Position 6 follows the six letters of "Ritiro".
        cursore.setPosition(6);  // after "Ritiro"
        editor->setTextCursor(cursore);
        f->findChild<QPushButton*>(u"SpeedButton2"_s)->click();
        EXPECT_EQ(editor->toPlainText(), u"Ritiro Consegna urgente  in sede"_s);
        // The inserted " Consegna urgente " is 18 characters long, so the caret moves from 6 to
        // 24.
        EXPECT_EQ(editor->textCursor().position(), 24) << "the caret stands after the phrase";
        EXPECT_EQ(QApplication::clipboard()->text(), u"mio testo"_s);
        f->findChild<QPushButton*>(u"BitBtn1"_s)->click();
    });
    EXPECT_TRUE(archive::ui::ApriNote(u"Rossi"_s, {}, {}, false, 0, 9, m_arc.get()));
    EXPECT_EQ(archive::LeggiNota(*m_arc, 9).righe,
              QStringList{u"Ritiro Consegna urgente  in sede"_s});
    EXPECT_EQ(QApplication::clipboard()->text(), u"mio testo"_s);
}

TEST_F(FormArNote, ZoomIsKeptBetweenOpenings)
{
    salva({u"nota"_s});
    m_rec.clear();
    quandoAperta([](TFormArNote* f) {
        // A fresh process starts at zoom 100, and two zoom-ins give 140.
        EXPECT_EQ(f->zoom(), 100);
        f->findChild<QPushButton*>(u"Button_Ingr"_s)->click();
        f->findChild<QPushButton*>(u"Button_Ingr"_s)->click();
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, {}, {}, false, 0, 9, m_arc.get()));
    // The zoom is kept in statoArNote even when the window is cancelled, and the next opening
    // starts from it.
    EXPECT_EQ(archive::ui::statoArNote().zoom, 140);
    int zoom = 0;
    quandoAperta([&zoom](TFormArNote* f) {
        zoom = f->zoom();
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, {}, {}, false, 0, 9, m_arc.get()));
    EXPECT_EQ(zoom, 140);
}

// The program as a user runs it, on the walk data: the letters command's customer search,
// "Modifica", the editor's "Note", a typed note kept with OK and the editor's "Salva".
class FormArNoteProgramma : public testsupport::ProgrammaDatiProva {};

TEST_F(FormArNoteProgramma, Issue89_TheEditorsNotesButtonWritesTheCustomersNoteFiles)
{
    QString titolo;
    QStringList messaggi;
    QString riassunto;
    // This quandoAperta overload comes from the program fixture and takes a window name. Each
    // callback is armed before the click that opens its window: search, then record editor, then
    // notes.
    quandoAperta(u"FormRicer"_s, [&](QWidget& r) {
        r.findChild<QPushButton*>(u"BitBtn_VisTutti"_s)->click();
        auto* tabella = r.findChild<QTableWidget*>(u"DrawGrid1"_s);
        // When the customer row is missing, only Annulla runs and the checks below fail.
        const int riga = rigaCon(tabella, u"Verdi Costruzioni"_s);
        if (riga >= 0) {
            tabella->setCurrentCell(riga, 2);
            quandoAperta(u"FormInser"_s, [&](QWidget& w) {
                quandoAperta(u"FormArNote"_s, [&](QWidget& n) {
                    titolo = n.windowTitle();
                    messaggi = presenter.texts();
                    auto* editor = n.findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s);
                    QTest::keyClicks(editor, u"Chiamare prima"_s);
                    QTest::keyClick(editor, Qt::Key_Return);
                    QTest::keyClicks(editor, u"#consegna al mattino"_s);
                    n.findChild<QPushButton*>(u"BitBtn1"_s)->click();
                });
                // Note opens the notes window; the editor's OK (BitBtn1) then saves the record.
                w.findChild<QPushButton*>(u"Button_Note"_s)->click();
                w.findChild<QPushButton*>(u"BitBtn1"_s)->click();
            });
            r.findChild<QPushButton*>(u"SpeedButton_Modifica"_s)->click();
        }
        r.findChild<QPushButton*>(u"BitBtn_Annulla"_s)->click();
    });
    // The letters command opens the customer search, and everything above runs inside it.
    comando(u"Lettere1"_s);

    EXPECT_TRUE(titolo.endsWith(u"Note di : Verdi Costruzioni S.p.A."_s)) << titolo.toStdString();
    const archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
    ASSERT_TRUE(clienti);
    // A customer archive with no note yet: the store's files are not there before the first.
    EXPECT_EQ(messaggi,
              QStringList{u"Errore: File ["_s + archive::NomeFileNote(*clienti, u"key"_s) +
                          u"] non trovato"_s});
    const QString archivi = base::cartelle().CartellaArchivi;
    // Both files are looked up ignoring case, so either spelling on disk passes.
    EXPECT_TRUE(platform::existsNoCase(base::UnisciPercorso(archivi, u"NOTE_001.KEY"_s)));
    EXPECT_TRUE(platform::existsNoCase(base::UnisciPercorso(archivi, u"note_001.rec"_s)));
    EXPECT_EQ(archive::LeggiNota(*clienti, 2).righe,
              (QStringList{u"Chiamare prima"_s, u"#consegna al mattino"_s}));
}

}  // namespace

TEST_F(FormArNote, Issue109_ANoteReadOnlyInPartIsNeverWrittenBack)
{
    QStringList lunga;
    // Sixty long lines spread the note over several blocks of the block file.
    for (int i = 1; i <= 60; ++i)
        lunga << u"riga %1 della nota del cliente, scritta per occupare più blocchi"_s.arg(i);
    salva(lunga);
    // The block file cut short: the chain ends at a block the file no longer holds.
    const QString blocchi = archive::NomeFileNote(*m_arc, u"rec"_s);
    const QByteArray intero = readBytes(blocchi);
    // Half the block file is cut away, so the block chain points past the file's end.
    const QByteArray tagliato = intero.left(intero.size() / 2);
    writeBytes(blocchi, tagliato);
    // The read says what went wrong.
    ASSERT_FALSE(archive::LeggiNota(*m_arc, 9).esito.ok);
    EXPECT_FALSE(m_rec.texts().isEmpty());
    // Kinds 2 and 3 must refuse to write a note that was read only in part, and must leave the
    // file bytes unchanged.
    for (int tipo : {2, 3}) {
        SCOPED_TRACE(tipo);
        EXPECT_FALSE(
            archive::ui::ApriNote(u"Rossi"_s, {}, u"aggiunta"_s, false, tipo, 9, m_arc.get()));
        EXPECT_EQ(readBytes(blocchi), tagliato);
    }
    // A warning shows the lines that were read, for reading only.
    m_arc->DAT.TpVisMessNote = 1;
    QString mostrato;
    bool aperta = false;
    quandoAperta([&](TFormArNote* f) {
        aperta = true;
        mostrato = f->findChild<QPlainTextEdit*>(u"NuovoRichEdit"_s)->toPlainText();
        f->findChild<QPushButton*>(u"BitBtn2"_s)->click();
    });
    // A warning still opens and shows the lines it could read, and closing it writes nothing.
    EXPECT_FALSE(archive::ui::ApriNote(u"Rossi"_s, u"§ #A pagare anticipato"_s, {}, true, 0, 9,
                                       m_arc.get()));
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(mostrato.contains(u"riga 1 della nota"_s)) << mostrato.toStdString();
    EXPECT_EQ(readBytes(blocchi), tagliato);
}
