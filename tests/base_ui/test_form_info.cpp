/*
 * Tests the information window, which shows a help topic read from an RTF file in the Help_p
 * folder. MostraInformazioni looks up a topic number, reports a missing file as an error through
 * the recording presenter, or otherwise opens the window modally. Tests that need that modal loop
 * queue their checks with quandoApertoInfo first. Other tests build TFormVisMes directly and then
 * call carica, imposta, zoom, link handling and stampaSu. Each test gets a temporary folder tree
 * with an empty Help_p folder, and records presenter messages instead of showing them.
 */
#include "base/cartelle.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/presenter.h"
#include "base/routine_varie.h"
#include "base/ui/form_info.h"
#include "base/ui/testo_rtf.h"
#include "platform/state_reset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using base::ui::TFormVisMes;

namespace {

// Same polling as the question dialog's helper: every 5 ms, up to 200 retries, with the action
// dropped if no TFormVisMes becomes modal.
void quandoApertoInfo(std::function<void(TFormVisMes&)> action, int tentativi = 200)
{
    QTimer::singleShot(5, [action, tentativi] {
        if (auto* f = qobject_cast<TFormVisMes*>(QApplication::activeModalWidget()))
            action(*f);
        else if (tentativi > 0)
            quandoApertoInfo(action, tentativi - 1);
    });
}

QWidget* widget(QWidget& f, const char* name)
{
    return f.findChild<QWidget*>(QString::fromLatin1(name));
}

// Returns null when no push button has that object name.
QPushButton* bottone(QWidget& f, const char* name)
{
    return f.findChild<QPushButton*>(QString::fromLatin1(name));
}

class FormInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        // Both folders point inside the temporary folder. Help_p must exist before any test writes
        // into it.
        base::cartelle().CartellaAltri = dir.path() + u"/Altri/"_s;
        base::cartelle().CartellaDatiSys = dir.path() + u"/"_s;
        QDir().mkpath(base::cartelle().CartellaAltri + u"Help_p"_s);
    }
    // Writes raw bytes under Help_p and returns the full path. A failed open is reported, but the
    // path is still returned.
    QString scrivi(const QString& nome, const QByteArray& bytes)
    {
        const QString path = base::cartelle().CartellaAltri + u"Help_p/"_s + nome;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    // rec is declared before guard, so it is built first and destroyed last. guard is therefore
    // always released while rec still exists.
    base::RecordingPresenter rec;
    base::ScopedPresenter guard{&rec};
};

const QByteArray kAssistenza =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc{\\b\\fs28 Assistenza}\\par"
    "\\pard Chiamare il numero verde o visitare www.example.org\\par}";

TEST_F(FormInfo, MissingTopicShowsAnErrorAndNoWindow)
{
    // The message passed for topic 3 becomes the error text after the "Errore: " prefix.
    base::ui::MostraInformazioni(3, u"File \"Assistenza Telefonica\" non trovato"_s, {}, {}, false);
    // With an empty message, topic 7's error names its expected file path instead.
    base::ui::MostraInformazioni(7, {}, {}, {}, false);
    // Exactly two errors and no window; a window here would block, since no callback is queued to
    // close it.
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries[0].text, u"Errore: File \"Assistenza Telefonica\" non trovato"_s);
    EXPECT_EQ(rec.entries[1].text, u"Errore: "_s + base::cartelle().CartellaAltri +
                                       u"Help_p/InfoDisinstallaSoftware.rtf non trovato"_s);
}

TEST_F(FormInfo, TopicIsShownWithItsCaptionAndPanels)
{
    // Files copied from Windows may have names in other case.
    scrivi(u"INFOK_ASST.RTF"_s, kAssistenza);
    // visto proves the callback ran, since checks inside it would otherwise be skipped silently.
    bool visto = false;
    quandoApertoInfo([&](TFormVisMes& f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), u"Informazioni"_s);
        EXPECT_FALSE(widget(f, "Panel2")->isVisible());
        EXPECT_FALSE(widget(f, "BitBtn2")->isVisible());
        EXPECT_FALSE(widget(f, "Label2_Video")->isVisible());
        auto* testo = f.findChild<QTextBrowser*>(u"NuovoRichEdit"_s);
        EXPECT_TRUE(testo->isReadOnly());
        EXPECT_TRUE(testo->toPlainText().startsWith(u"Assistenza\nChiamare"_s));
        // With no subject the text starts at the top of the client area.
        EXPECT_EQ(testo->y(), 0);
        QTest::mouseClick(bottone(f, "BitBtn1"), Qt::LeftButton);
    });
    base::ui::MostraInformazioni(3, u"non trovato"_s, {}, {}, false);
    EXPECT_TRUE(visto);
    // No error was recorded, so the file was found.
    EXPECT_TRUE(rec.entries.empty());
}

// The "Informazioni su:" panel and its "Aggiornamenti" link stayed hidden even with an
// updates page set; the link opens that page.
TEST_F(FormInfo, Issue88_WithAnUpdatesPageSetTheLinkPanelOffersIt)
{
    scrivi(u"InfoK_Asst.rtf"_s, kAssistenza);
    struct Caso {
        QString indirizzo;
        bool visibile;
    };
    // An empty address hides the panel. An address with spaces around it shows the panel and opens
    // the address trimmed.
    for (const Caso& c : {Caso{QString(), false}, Caso{u" https://agg.test/nuove "_s, true}}) {
        SCOPED_TRACE(c.indirizzo.toStdString());
        base::impostazioni().indirizzoAggiornamenti = c.indirizzo;
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // runs.
        bool pannello = !c.visibile;
        QList<QUrl> aperti;
        quandoApertoInfo([&](TFormVisMes& f) {
            pannello = widget(f, "Panel3")->isVisible();
            // The open hook is replaced before the click, so no real browser is started.
            f.apriIndirizzo = [&aperti](const QUrl& u) { aperti.append(u); };
            if (c.visibile) {
                EXPECT_TRUE(widget(f, "Label4_Agg")->isVisible());
                EXPECT_FALSE(widget(f, "Label2_Video")->isVisible());
                QTest::mouseClick(widget(f, "Label4_Agg"), Qt::LeftButton);
            }
            QTest::mouseClick(bottone(f, "BitBtn1"), Qt::LeftButton);
        });
        base::ui::MostraInformazioni(3, u"non trovato"_s, {}, {}, false);
        EXPECT_EQ(pannello, c.visibile);
        EXPECT_EQ(aperti,
                  c.visibile ? QList<QUrl>{QUrl(u"https://agg.test/nuove"_s)} : QList<QUrl>{});
    }
}

TEST_F(FormInfo, HeadingSubjectAndPrintButton)
{
    TFormVisMes f;
    ASSERT_TRUE(f.carica(scrivi(u"a.rtf"_s, kAssistenza)).ok);
    f.imposta(u"Guida"_s, u"Varidiro"_s, u"Come usarlo su una chiavetta"_s, true, true);
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Guida"_s);
    EXPECT_TRUE(widget(f, "Panel2")->isVisible());
    EXPECT_EQ(f.findChild<QLabel*>(u"Label3"_s)->text(), u"Varidiro"_s);
    EXPECT_EQ(f.findChild<QLabel*>(u"Label2"_s)->text(), u"Come usarlo su una chiavetta"_s);
    EXPECT_TRUE(widget(f, "BitBtn2")->isVisible());
    EXPECT_TRUE(widget(f, "Panel3")->isVisible());
    EXPECT_GT(widget(f, "NuovoRichEdit")->y(), 0);
    // An empty title leaves the caption as it was, while the heading panel hides again.
    f.imposta({}, {}, {}, false, false);
    EXPECT_EQ(f.windowTitle(), u"Guida"_s);
    EXPECT_FALSE(widget(f, "Panel2")->isVisible());
}

// The caption took no title prefix, unlike every other window's caption.
TEST_F(FormInfo, Issue88_TheCaptionTakesTheTitlePrefixOnce)
{
    base::statoRoutineVarie().PrefissoTitoli = u"[Prova] "_s;
    scrivi(u"InfoK_Asst.rtf"_s, kAssistenza);
    QString titolo;
    QWidget* fuoco = nullptr;
    QWidget* testo = nullptr;
    quandoApertoInfo([&](TFormVisMes& f) {
        titolo = f.windowTitle();
        fuoco = f.focusWidget();
        testo = widget(f, "NuovoRichEdit");
        // The prefix is added only when missing, so a title that already carries it is not
        // doubled.
        f.imposta(u"[Prova] Guida"_s, {}, {}, false, false);
        EXPECT_EQ(f.windowTitle(), u"[Prova] Guida"_s);
        QTest::mouseClick(bottone(f, "BitBtn1"), Qt::LeftButton);
    });
    base::ui::MostraInformazioni(3, u"non trovato"_s, {}, {}, false);
    EXPECT_EQ(titolo, u"[Prova] Informazioni"_s);
    // The focus is on the text, so the arrow keys scroll it at once.
    EXPECT_EQ(fuoco, testo);
}

// The window has no cancel button, yet Esc closed it.
TEST_F(FormInfo, Issue98_EscLeavesTheWindowOpenAndChiudiClosesIt)
{
    scrivi(u"InfoK_Asst.rtf"_s, kAssistenza);
    std::vector<bool> aperta;
    quandoApertoInfo([&](TFormVisMes& f) {
        // Esc is tried with focus on the text, the zoom-in button and the close button in turn.
        for (const char* nome : {"NuovoRichEdit", "Button_Ingr", "BitBtn1"}) {
            QWidget* w = widget(f, nome);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Escape);
            aperta.push_back(f.isVisible() && QApplication::activeModalWidget() == &f);
        }
        QTest::mouseClick(bottone(f, "BitBtn1"), Qt::LeftButton);
    });
    base::ui::MostraInformazioni(3, u"non trovato"_s, {}, {}, false);
    EXPECT_EQ(aperta, std::vector<bool>(3, true));
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(FormInfo, ZoomButtons)
{
    TFormVisMes f;
    ASSERT_TRUE(f.carica(scrivi(u"a.rtf"_s, kAssistenza)).ok);
    f.show();
    auto* testo = f.findChild<QTextBrowser*>(u"NuovoRichEdit"_s);
    auto dimensioneTitolo = [&] {
        // RTF sizes are in half-points, so 28 here is 14 pt.
        return base::ui::rtfFromTextDocument(*testo->document()).paragraphs[0].runs[0].halfPoints;
    };
    EXPECT_EQ(dimensioneTitolo(), 28);
    QTest::mouseClick(bottone(f, "Button_Ingr"), Qt::LeftButton);
    EXPECT_EQ(f.zoom(), 120);
    // 28 half-points times 1.2 is 33.6, rounded to 34.
    EXPECT_EQ(dimensioneTitolo(), 34);  // 14 pt * 1.2 = 16.8 pt
    // Each click lowers zoom by 20 down to a floor of 40, so the fifth click leaves it at 40.
    const std::vector<int> attesi = {100, 80, 60, 40, 40};
    for (int atteso : attesi) {
        QTest::mouseClick(bottone(f, "Button_Ridc"), Qt::LeftButton);
        EXPECT_EQ(f.zoom(), atteso);
    }
    // 28 half-points times 0.4 is 11.2, rounded to 11.
    EXPECT_EQ(dimensioneTitolo(), 11);  // 14 pt * 0.4 = 5.6 pt
}

TEST_F(FormInfo, WebAddressesOpenWhenClicked)
{
    TFormVisMes f;
    ASSERT_TRUE(f.carica(scrivi(u"a.rtf"_s, kAssistenza)).ok);
    QUrl aperto;
    f.apriIndirizzo = [&](const QUrl& u) { aperto = u; };
    auto* testo = f.findChild<QTextBrowser*>(u"NuovoRichEdit"_s);
    const auto doc = base::ui::rtfFromTextDocument(*testo->document());
    EXPECT_EQ(doc.paragraphs[1].runs.back().link, u"http://www.example.org"_s);
    // The signal is emitted directly, so the hook is tested without a mouse click.
    emit testo->anchorClicked(QUrl(u"http://www.example.org"_s));
    EXPECT_EQ(aperto, QUrl(u"http://www.example.org"_s));
}

TEST_F(FormInfo, Issue18_OnlyWebAndMailLinksOpenWhenClicked)
{
    struct Caso {
        const char* destinazione;
        bool apre;
    };
    // Only http and https, in any case and with a host, and mailto with an address, may open.
    const std::vector<Caso> casi{
        {"http://www.example.org/a", true}, {"https://example.org", true},
        {"HTTPS://EXAMPLE.ORG/X", true},    {"mailto:assistenza@example.org", true},
        {"file:///etc/passwd", false},      {"javascript:alert(1)", false},
        {"smb://server/condivisa", false},  {"ftp://example.org/file", false},
        {"/usr/bin/xterm", false},          {"programma.sh", false},
        {"http:senzahost", false},          {"mailto:", false},
    };
    // Builds one paragraph per case, each holding a single HYPERLINK field whose visible text is
    // "collegamento".
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}";
    for (const Caso& c : casi)
        rtf += QByteArray("\\pard {\\field{\\*\\fldinst HYPERLINK \"") + c.destinazione +
               "\"}{\\fldrslt collegamento}}\\par";
    rtf += "}";

    TFormVisMes f;
    ASSERT_TRUE(f.carica(scrivi(u"l.rtf"_s, rtf)).ok);
    std::vector<QUrl> aperti;
    f.apriIndirizzo = [&](const QUrl& u) { aperti.push_back(u); };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* testo = f.findChild<QTextBrowser*>(u"NuovoRichEdit"_s);
    ASSERT_NE(testo, nullptr);

    // Each paragraph holds one link: click the middle of its first characters.
    QTextBlock blocco = testo->document()->begin();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.destinazione);
        ASSERT_TRUE(blocco.isValid());
        QTextCursor cursore(blocco);
        // Offset 2 falls inside the link text of this paragraph.
        cursore.setPosition(blocco.position() + 2);
        EXPECT_TRUE(cursore.charFormat().isAnchor());
        testo->setTextCursor(cursore);
        // Scrolls first so the computed point lies inside the viewport and the click reaches the
        // link.
        testo->ensureCursorVisible();
        const QPoint punto = testo->cursorRect(cursore).center();
        aperti.clear();
        QTest::mouseClick(testo->viewport(), Qt::LeftButton, {}, punto);
        if (c.apre) {
            ASSERT_EQ(aperti.size(), 1u);
            EXPECT_EQ(aperti.front(), QUrl(QString::fromLatin1(c.destinazione)));
        } else {
            EXPECT_TRUE(aperti.empty());
        }
        // The filter function must agree with what a real click does.
        EXPECT_EQ(base::ui::indirizzoApribile(QUrl(QString::fromLatin1(c.destinazione))), c.apre);
        blocco = blocco.next();
    }
}

TEST_F(FormInfo, PlainTextFileAndFileCutShort)
{
    TFormVisMes f;
    // A file that is not RTF is read as Latin-1 text, and CR LF pairs become single newlines.
    ASSERT_TRUE(f.carica(scrivi(u"p.rtf"_s, "riga uno\r\nperch\xe9\r\n")).ok);
    auto* testo = f.findChild<QTextBrowser*>(u"NuovoRichEdit"_s);
    EXPECT_TRUE(testo->toPlainText().startsWith(u"riga uno\nperché"_s));
    // An RTF file cut short, with groups left open, still keeps the text read before the end.
    ASSERT_TRUE(f.carica(scrivi(u"c.rtf"_s, "{\\rtf1 inizio\\par {\\b tronc")).ok);
    EXPECT_EQ(testo->toPlainText(), u"inizio\ntronc"_s);
}

TEST_F(FormInfo, PrintsToAPdfFileWithTheCaption)
{
    TFormVisMes f;
    ASSERT_TRUE(f.carica(scrivi(u"a.rtf"_s, kAssistenza)).ok);
    f.imposta(u"Assistenza"_s, {}, {}, false, true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.path() + u"/stampa.pdf"_s;
    printer.setOutputFileName(pdf);
    f.stampaSu(printer);
    // The printer's document name is taken from the caption set by imposta.
    EXPECT_EQ(printer.docName(), u"Assistenza"_s);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Checks only that a file starting with the PDF header was written.
    EXPECT_TRUE(out.read(5) == "%PDF-");
}

}  // namespace
