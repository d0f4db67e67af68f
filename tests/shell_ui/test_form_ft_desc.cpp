/*
 * Checks the notes editor window TFormFtDesc against the shared notes buffer. AggiungiRigheNote
 * fills the buffer with lines split at '|'. The window shows them in Memo1 and copies the edited
 * text back only when OK is clicked. SetUp resets all shared state and points the system-data and
 * exchange folders at a temporary directory, so the saved window position and the starting folder
 * of file dialogs land there. File dialogs are answered through the scegliFile hook and messages
 * are captured by a RecordingPresenter, so no test waits on user input.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/note.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_ft_desc.h"
#include "support/control.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

class FormFtDesc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Reset comes first so the folders and screen settings set next are not wiped; TearDown
        // resets again so nothing carries into the next test.
        platform::resetAllState();
        base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
        base::cartelle().CartellaScambio = m_dir.path() + u"/"_s;
        // A fixed screen environment makes the default window size and the saved geometry
        // independent of the machine running the tests.
        statoUiFinestre().ambiente = [] {
            return shell::AmbienteSchermo{QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080),
                                          QSize(1920, 1080), QRect(100, 100, 1200, 800)};
        };
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
};

TEST_F(FormFtDesc, ShowsTheSharedBufferAndOkWritesItBack)
{
    shell::AggiungiRigheNote(u"Prima|Seconda"_s);
    TFormFtDesc finestra;
    finestra.show();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Prima\nSeconda"_s);
    // The character count is the plain text's length with the newline included: 5 + 1 + 7 = 13.
    EXPECT_EQ(control<QLabel>(finestra, "Label1")->text(), u"Linee 2   car. 13"_s);
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"Nuova\nriga\n"_s);
    // A trailing newline counts as a character (5 + 1 + 4 + 1 = 11) but does not add a third line.
    EXPECT_EQ(control<QLabel>(finestra, "Label1")->text(), u"Linee 2   car. 11"_s);
    control<QPushButton>(finestra, "ButtonOk")->click();
    EXPECT_TRUE(finestra.confermato());
    // The empty line after the final newline is not stored.
    EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Nuova"_s, u"riga"_s}));
}

TEST_F(FormFtDesc, CancelLeavesTheBuffer)
{
    shell::AggiungiRigheNote(u"Resta"_s);
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"cambiato"_s);
    // Cancel discards the edit, and the buffer keeps what it held before the window opened.
    control<QPushButton>(finestra, "ButtonAnnulla")->click();
    EXPECT_FALSE(finestra.confermato());
    EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Resta"_s}));
}

TEST_F(FormFtDesc, AlignJoinsEverythingIntoOneLine)
{
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"  Il  conto \n  di   cassa"_s);
    control<QPushButton>(finestra, "ButtonAllinea")->click();
    // Runs of blanks collapse to one space, leading blanks and line breaks go, and the result ends
    // with a single space.
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Il conto di cassa "_s);
    finestra.hide();
}

TEST_F(FormFtDesc, FilesAreReadAndSavedWithTxtAdded)
{
    const QString letto = m_dir.filePath(u"lettera.txt"_s);
    ASSERT_TRUE(platform::writeTextLines(letto, {u"Caro cliente,"_s, u"però"_s}));
    TFormFtDesc finestra;
    finestra.show();
    QStringList cartelle;
    // The hook receives the folder the dialog would start in and whether it is a save; saving
    // returns a bare name with no extension.
    finestra.scegliFile = [&](const QString& cartella, bool salva) {
        cartelle << cartella;
        return salva ? m_dir.filePath(u"copia"_s) : letto;
    };
    control<QPushButton>(finestra, "ButtonLeggi")->click();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"Caro cliente,\nperò"_s);
    EXPECT_EQ(shell::statoNote().ultimoFile, letto);
    control<QPushButton>(finestra, "ButtonSalva")->click();
    // The save adds .txt to the bare name returned by the hook.
    QFile copia(m_dir.filePath(u"copia.txt"_s));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    // The file ends every line with CRLF, the last one included, and stores ò as one byte rather
    // than UTF-8.
    EXPECT_EQ(copia.readAll(), QByteArray("Caro cliente,\r\nper\xF2\r\n"));
    // The first dialog starts in the exchange folder, the next in the last file's folder.
    ASSERT_EQ(cartelle.size(), 2);
    EXPECT_EQ(QDir(cartelle.at(0)).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    EXPECT_EQ(QDir(cartelle.at(1)).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    finestra.hide();
}

TEST_F(FormFtDesc, CopyAndPasteGoThroughTheClipboard)
{
    TFormFtDesc finestra;
    finestra.show();
    control<QPlainTextEdit>(finestra, "Memo1")->setPlainText(u"da copiare"_s);
    control<QPushButton>(finestra, "ButtonCopia")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"da copiare"_s);
    QGuiApplication::clipboard()->setText(u"incollato"_s);
    control<QPushButton>(finestra, "ButtonIncolla")->click();
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->toPlainText(), u"incollato"_s);
    finestra.hide();
}

// "Incolla" with an empty clipboard wiped the notes and OK stored them; "Leggi" of a file that
// could not be read said nothing. A source that is missing, unreadable or empty leaves the
// text as it is and says so; a file named in other case is found.
TEST_F(FormFtDesc, Issue106_AnEmptyClipboardOrFileLeavesTheNotesAndSaysSo)
{
    base::RecordingPresenter presenter;
    base::ScopedPresenter guardia(&presenter);
    // A folder named like a text file exists but cannot be read as a file.
    QDir(m_dir.path()).mkdir(u"cartella.txt"_s);
    ASSERT_TRUE(platform::writeTextLines(m_dir.filePath(u"vuoto.txt"_s), {}));
    ASSERT_TRUE(platform::writeTextLines(m_dir.filePath(u"bianco.txt"_s), {u"  "_s, QString()}));
    ASSERT_TRUE(platform::writeTextLines(m_dir.filePath(u"Nuove.txt"_s), {u"Nuove"_s, u"note"_s}));
    struct Caso {
        const char* nome;
        const char* pulsante;
        QString sorgente;   // the clipboard's text, or the file chosen
        QString messaggio;  // empty: loaded
    };
    const std::vector<Caso> casi{
        {"empty clipboard", "ButtonIncolla", QString(), u"Gli appunti non contengono testo"_s},
        {"blank clipboard", "ButtonIncolla", u" \n "_s, u"Gli appunti non contengono testo"_s},
        {"missing file", "ButtonLeggi", m_dir.filePath(u"manca.txt"_s), u" non trovato"_s},
        {"unreadable file", "ButtonLeggi", m_dir.filePath(u"cartella.txt"_s), u" non trovato"_s},
        {"empty file", "ButtonLeggi", m_dir.filePath(u"vuoto.txt"_s), u"Il file è vuoto: "_s},
        {"blank file", "ButtonLeggi", m_dir.filePath(u"bianco.txt"_s), u"Il file è vuoto: "_s},
        {"file in other case", "ButtonLeggi", m_dir.filePath(u"NUOVE.TXT"_s), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the same two-line notes and an empty message log, so one case
        // cannot affect the next.
        presenter.clear();
        shell::PulisciNote();
        shell::AggiungiRigheNote(u"Nota del cliente|seconda riga"_s);
        // The clipboard is set in every case; the file cases ignore it and read the path that
        // scegliFile returns.
        QGuiApplication::clipboard()->setText(c.sorgente);
        TFormFtDesc finestra;
        finestra.scegliFile = [&c](const QString&, bool) { return c.sorgente; };
        finestra.show();
        control<QPushButton>(finestra, c.pulsante)->click();
        // OK is clicked even after a refused load, so the check covers what would be stored and
        // not only what is shown.
        control<QPushButton>(finestra, "ButtonOk")->click();
        if (c.messaggio.isEmpty()) {
            EXPECT_EQ(shell::statoNote().Memo1, QStringList({u"Nuove"_s, u"note"_s}));
            EXPECT_TRUE(presenter.texts().isEmpty()) << presenter.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(shell::statoNote().Memo1,
                      QStringList({u"Nota del cliente"_s, u"seconda riga"_s}));
            ASSERT_EQ(presenter.texts().size(), 1);
            // Only the fixed part of the message is matched, because file messages also carry the
            // path.
            EXPECT_TRUE(presenter.texts().first().contains(c.messaggio))
                << presenter.texts().first().toStdString();
        }
    }
}

TEST_F(FormFtDesc, WrapOptionsShowTheirCompanions)
{
    TFormFtDesc finestra;
    finestra.show();
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxRipartisci")->isVisible());
    // Blocca starts hidden and appears only once Mantieni has been checked.
    EXPECT_FALSE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->lineWrapMode(),
              QPlainTextEdit::WidgetWidth);
    control<QCheckBox>(finestra, "CheckBoxMantieni")->setChecked(true);
    EXPECT_FALSE(control<QCheckBox>(finestra, "CheckBoxRipartisci")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(finestra, "Memo1")->lineWrapMode(), QPlainTextEdit::NoWrap);
    control<QCheckBox>(finestra, "CheckBoxMantieni")->setChecked(false);
    EXPECT_TRUE(control<QCheckBox>(finestra, "CheckBoxBlocca")->isVisible());  // stays once shown
    finestra.hide();
}

TEST_F(FormFtDesc, GeometryIsKeptByNameWithAMinimumWidth)
{
    {
        TFormFtDesc finestra;
        finestra.show();
        // With the screen set in SetUp and no saved position, the window opens at 1024 × 768.
        EXPECT_EQ(finestra.size(), QSize(1024, 768));
        finestra.move(300, 200);
        finestra.resize(200, 400);  // never narrower than 354
        EXPECT_EQ(finestra.width(), 354);
        finestra.hide();
    }
    // The inner block has ended the window's life; its geometry is now read from FormFtDesc.pos in
    // the system-data folder.
    QStringList righe;
    ASSERT_TRUE(platform::readTextLines(m_dir.filePath(u"FormFtDesc.pos"_s), righe));
    // The lines hold the width, the height, then the moved position's y and x, and a final 0.
    EXPECT_EQ(righe, QStringList({u"354"_s, u"400"_s, u"200"_s, u"300"_s, u"0"_s}));
}

}  // namespace
