/*
 * Tests the text viewer TFormAgg, opened through VisualizzaFileTesto. Each modal run is driven by
 * quandoApertoAgg, which queues a zero-delay timer that finds the active modal window once the
 * viewer's event loop is running. The fixture writes a CRLF file containing one non-ASCII byte and
 * installs a RecordingPresenter for the test's lifetime, so tests can compare exact bytes on disk
 * and exact messages. The tests cover which buttons each mode shows, writing edits back, a failed
 * write, Save As with overwrite confirmation, the remembered placement, and printing through a
 * replaceable print-dialog hook.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/posizione_finestre.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_agg.h"
#include "support/control.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using testsupport::control;
using namespace shell::ui;

namespace {

/// Runs azione on the text viewer once it is shown; closes it unless azione did.
void quandoApertoAgg(std::function<void(TFormAgg*)> azione)
{
    // VisualizzaFileTesto does not return until the viewer closes; a timer with zero delay fires
    // inside its modal loop, when the viewer is the active modal widget.
    QTimer::singleShot(0, [azione] {
        auto* f = qobject_cast<TFormAgg*>(QApplication::activeModalWidget());
        // If the cast fails, the ASSERT only leaves this lambda, and the viewer stays open until
        // something else closes it.
        ASSERT_NE(f, nullptr);
        azione(f);
        // The viewer is closed only if azione left it open, so the blocked call always returns.
        if (f->isVisible())
            f->close();
    });
}

class FormAgg : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        m_file = m_dir.filePath(u"ArdoPkey.txt"_s);
        // The file is written byte for byte, so line endings and the single non-ASCII byte are
        // exactly as given.
        testsupport::writeBytes(m_file, m_originale);
    }
    void TearDown() override { platform::resetAllState(); }

    QTemporaryDir m_dir;
    QString m_file;
    // CRLF endings, a double blank and a blank before the 0xE8 byte make the line splitting, blank
    // collapsing and 8-bit decoding visible in the tests.
    const QByteArray m_originale = "Prima riga\r\nSeconda  riga \xe8\r\n";
    base::RecordingPresenter m_presenter;
    // Declared after m_presenter, so it is built after the presenter and destroyed before it while
    // it points at it.
    base::ScopedPresenter m_guardia{&m_presenter};
};

TEST_F(FormAgg, ModesShowTheirButtons)
{
    struct Caso {
        const char* nome;
        bool modificabile;
        bool daFile;
        bool stampa;
        QString testo;
        bool salva;
    };
    // In every mode the CRLF endings become '\n', the final line break is dropped and the 0xE8
    // byte reads as 'è'; without a file the second argument is shown as the text itself.
    const std::vector<Caso> casi{
        {"read-only history", false, true, true, u"Prima riga\nSeconda  riga è"_s, false},
        {"editable file", true, true, true, u"Prima riga\nSeconda  riga è"_s, true},
        {"editable text without a file", true, false, false, u"Un testo"_s, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        quandoApertoAgg([&c](TFormAgg* f) {
            auto* memo = control<QPlainTextEdit>(f, "Memo1");
            EXPECT_EQ(memo->toPlainText(), c.testo);
            EXPECT_EQ(memo->isReadOnly(), !c.modificabile);
            EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
            EXPECT_EQ(control<QPushButton>(f, "BitBtn2_Sav")->isVisibleTo(f), c.salva);
            EXPECT_EQ(control<QPushButton>(f, "Button_ConNome")->isVisibleTo(f), c.salva);
            EXPECT_EQ(control<QPushButton>(f, "Button_ApriPdf")->isVisibleTo(f), c.salva);
            EXPECT_EQ(control<QPushButton>(f, "BitBtn4_St")->isVisibleTo(f), c.stampa);
            EXPECT_EQ(f->focusWidget(), memo);
        });
        // Closing without saving makes VisualizzaFileTesto return false in every mode.
        EXPECT_FALSE(VisualizzaFileTesto(u"Storico \"Log Programma\""_s,
                                         c.daFile ? m_file : c.testo, c.modificabile, c.daFile,
                                         true, false, c.stampa));
    }
    // Merely opening the viewer, even in editable mode, never rewrites the file.
    EXPECT_EQ(testsupport::readBytes(m_file), m_originale);
}

TEST_F(FormAgg, UnreadableFileShowsEmptyAndTheCaption)
{
    QString testo;
    quandoApertoAgg(
        [&](TFormAgg* f) { testo = control<QPlainTextEdit>(f, "Memo1")->toPlainText(); });
    (void)VisualizzaFileTesto(u"File Accessi"_s, m_dir.filePath(u"manca.dat"_s), false, true, true,
                              false, true);
    // An unreadable file shows the "<Vuoto>" marker followed by the caption instead of failing.
    EXPECT_EQ(testo, u"<Vuoto> File Accessi"_s);
}

TEST_F(FormAgg, ConfirmedEditIsWrittenBackWithSingleBlanks)
{
    quandoApertoAgg([](TFormAgg* f) {
        auto* memo = control<QPlainTextEdit>(f, "Memo1");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, u"MARIO   ROSSI"_s);
        control<QPushButton>(f, "BitBtn2_Sav")->click();
    });
    EXPECT_TRUE(VisualizzaFileTesto(u"File Accessi"_s, m_file, true, true, true, true, true));
    EXPECT_EQ(testsupport::readBytes(m_file),
              QByteArray("Prima riga\r\nSeconda riga \xe8\r\nMARIO ROSSI\r\n"));

    // Closed without "OK": the typing is dropped.
    quandoApertoAgg([](TFormAgg* f) {
        QTest::keyClicks(control<QPlainTextEdit>(f, "Memo1"), u"perso"_s);
        // BitBtn1 closes without saving, so the call returns false and the typed text is lost.
        control<QPushButton>(f, "BitBtn1")->click();
    });
    const QByteArray prima = testsupport::readBytes(m_file);
    EXPECT_FALSE(VisualizzaFileTesto(u"File Accessi"_s, m_file, true, true, true, true, true));
    EXPECT_EQ(testsupport::readBytes(m_file), prima);
}

TEST_F(FormAgg, ConfirmedEditThatCannotBeWrittenIsReported)
{
    const QString cartella = m_dir.filePath(u"condivisa"_s);
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString file = cartella + u"/ArdoLog.dat"_s;
    testsupport::writeBytes(file, m_originale);
    quandoApertoAgg([&](TFormAgg* f) {
        QTest::keyClicks(control<QPlainTextEdit>(f, "Memo1"), u"nuovo"_s);
        // The shared folder went away while the window was open.
        ASSERT_TRUE(QDir(cartella).removeRecursively());
        testsupport::writeBytes(cartella, "un file al posto della cartella");
        control<QPushButton>(f, "BitBtn2_Sav")->click();
    });
    // The edit still counts as confirmed, so true comes back; the failure shows up as a single
    // message instead.
    EXPECT_TRUE(VisualizzaFileTesto(u"File Accessi"_s, file, true, true, true, true, true));
    ASSERT_EQ(m_presenter.entries.size(), 1u);
    EXPECT_TRUE(m_presenter.entries[0].text.contains(u"Scrittura non riuscita"_s))
        << m_presenter.entries[0].text.toStdString();
    // The failed write leaves the file that blocks the path untouched.
    EXPECT_EQ(testsupport::readBytes(cartella), QByteArray("un file al posto della cartella"));
}

TEST_F(FormAgg, SaveAsWritesTheLinesAndAsksBeforeReplacingAFile)
{
    const QString copia = m_dir.filePath(u"copia"_s);
    quandoApertoAgg([&](TFormAgg* f) {
        // The scegliFile hook replaces the file chooser. The name is given without an extension,
        // and the viewer writes it with ".txt" added.
        f->scegliFile = [&](const QString&) { return copia; };
        control<QPushButton>(f, "Button_ConNome")->click();
        // The first Save As created the file without asking; overwriting it now makes the second
        // Save As meet an existing file.
        testsupport::writeBytes(copia + u".txt"_s, "vecchio");
        // With answer 2 the old file is kept; the single recorded message is the overwrite
        // question.
        m_presenter.answers = {2};
        control<QPushButton>(f, "Button_ConNome")->click();
    });
    (void)VisualizzaFileTesto(u"File Accessi"_s, m_file, true, true, true, true, true);
    EXPECT_EQ(testsupport::readBytes(copia + u".txt"_s), QByteArray("vecchio"));
    ASSERT_EQ(m_presenter.entries.size(), 1u);
    EXPECT_TRUE(m_presenter.entries[0].text.startsWith(u"Confermi riscrittura"_s));

    m_presenter.clear();
    quandoApertoAgg([&](TFormAgg* f) {
        // A name that already ends in ".txt" is used as given.
        f->scegliFile = [&](const QString&) { return copia + u".txt"_s; };
        m_presenter.answers = {1};
        control<QPushButton>(f, "Button_ConNome")->click();
    });
    (void)VisualizzaFileTesto(u"File Accessi"_s, m_file, true, true, true, true, true);
    // Answer 1 replaces the file. Save As writes the lines back byte-identical to the original,
    // double blank included, unlike the confirmed save.
    EXPECT_EQ(testsupport::readBytes(copia + u".txt"_s), m_originale);
}

// The viewer opens at the size it was left at, centred over the main window wherever it was
// last closed, and whole inside the work area.
TEST_F(FormAgg, Issue109_TheViewerOpensCentredOverTheMainWindowAtItsRememberedSize)
{
    // FormAgg.pos is read from this folder.
    base::cartelle().CartellaDatiSys = m_dir.path() + u"/"_s;
    base::impostazioni().AperturaFinestre = 2;  // where its file says, for any other window
    // The work area is 30 pixels shorter than the 1366×768 screen given below.
    const QRect area(0, 0, 1366, 738);
    struct Caso {
        const char* nome;
        QRect principale;
        QSize salvata;
        QSize attesa;
        // Case 1: top 200, centred on the main window's centre. Case 2: the 900-wide viewer is
        // wider than the 700-wide main window, so it cannot be centred over it and is pushed back
        // to the left edge. Case 3: 1600×900 does not fit in the work area and is shrunk below the
        // saved size.
        int alto;  // the expected top; -1: only kept inside the area
    };
    const std::vector<Caso> casi{
        {"over the main window", {100, 100, 1200, 600}, {800, 400}, {800, 400}, 100 + 100},
        {"main window at the corner", {0, 0, 700, 500}, {900, 400}, {900, 400}, 50},
        {"larger than the area", {0, 0, 700, 500}, {1600, 900}, {}, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The hook supplies, in order, the work area, the screen rectangle, the screen size and
        // the main window's rectangle.
        statoUiFinestre().ambiente = [&] {
            return shell::AmbienteSchermo{area, QRect(0, 0, 1366, 768), QSize(1366, 768),
                                          c.principale};
        };
        // The first two lines of the position file are the saved width and height.
        ASSERT_TRUE(platform::writeTextLines(
                        m_dir.filePath(u"FormAgg.pos"_s),
                        {QString::number(c.salvata.width()), QString::number(c.salvata.height()),
                         u"300"_s, u"600"_s, u"0"_s})
                        .ok);
        QRect interno;
        QRect telaio;
        quandoApertoAgg([&](TFormAgg* f) {
            // geometry is the client area, whose size must match the saved one; frameGeometry
            // includes the window frame and is what must fit in the work area.
            interno = f->geometry();
            telaio = f->frameGeometry();
        });
        (void)VisualizzaFileTesto(u"File Accessi"_s, m_file, false, true, true, false, true);
        EXPECT_TRUE(area.contains(telaio)) << telaio.x() << "," << telaio.y();
        if (c.alto < 0) {
            EXPECT_LT(interno.width(), c.salvata.width());
            EXPECT_LT(interno.height(), c.salvata.height());
            continue;
        }
        EXPECT_EQ(interno.size(), c.attesa);
        EXPECT_EQ(interno.top(), c.alto);
        // Centring over the main window is only checked when the main window is at least as wide
        // as the viewer.
        if (c.principale.width() >= c.attesa.width()) {
            EXPECT_EQ(interno.center().x(), c.principale.center().x());
        } else {
            EXPECT_LE(interno.left(), 10) << "pushed back to the left edge";
        }
    }
}

// "Stampa" wraps a line wider than the page: every word of it is on paper.
TEST_F(FormAgg, Issue109_PrintWrapsALineWiderThanThePage)
{
    // The printed PDF is read back through the pdftotext tool; without it the test is skipped.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QStringList parole;
    // Gives "parola01" to "parola40", so no word is a substring of another.
    for (int i = 1; i <= 40; ++i)
        parole << u"parola%1"_s.arg(i, 2, 10, QChar(u'0'));
    QString lunga = parole.join(u' ');
    lunga += u" "_s + QString(150, u'x') + u"coda"_s;  // one word wider than the page
    testsupport::writeBytes(m_file,
                            (u"Prima riga\r\n"_s + lunga + u"\r\nUltima riga\r\n"_s).toLatin1());
    const QString pdf = m_dir.filePath(u"stampa.pdf"_s);
    quandoApertoAgg([&](TFormAgg* f) {
        // The hook stands in for the print dialog: it sends the output to a PDF file and returns
        // true as if the dialog had been confirmed.
        f->dialogoStampa = [&](QPrinter& stampante) {
            stampante.setOutputFormat(QPrinter::PdfFormat);
            stampante.setOutputFileName(pdf);
            return true;
        };
        control<QPushButton>(f, "BitBtn4_St")->click();
    });
    (void)VisualizzaFileTesto(u"File Accessi"_s, m_file, false, true, true, false, true);
    QProcess p;
    p.start(u"pdftotext"_s, {pdf, u"-"_s});
    // Waits up to 60 seconds for the text extraction.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString testo = QString::fromUtf8(p.readAllStandardOutput());
    // Once line breaks and blanks are removed, the over-long word is whole again even though
    // wrapping split it across lines.
    QString unito = testo;
    unito.remove(u'\n');
    unito.remove(u' ');
    // Ordinary words wrap only at blanks, so each must appear intact in the raw text.
    for (const QString& parola : parole)
        EXPECT_TRUE(testo.contains(parola)) << parola.toStdString();
    EXPECT_TRUE(unito.contains(QString(150, u'x') + u"coda"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"Prima riga"_s));
    EXPECT_TRUE(testo.contains(u"Ultima riga"_s));
}

}  // namespace
