/*
 * Tests the HTML viewer window TFormVistaHtml. A page or SVG file must load without running its
 * scripts, and its links must go nowhere. The installed hook must send a received page into this
 * viewer, and the viewer and two dialogs must grow with the screen. The fixture swaps the file
 * services' URL opener for a recorder, so any hand-off to the desktop shows up in m_desktop.
 */
#include "mail/fattura_elettronica.h"
#include "mail/fattura_fixture.h"
#include "mail/ui/form_trova.h"
#include "mail/ui/form_vista_html.h"
#include "mail/ui/installa.h"
#include "report/scelta_file.h"
#include "shell/ui/form_paragrafo.h"
#include "support/control.h"
#include "support/scala_finestre.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace fatturatest;
using mail::ui::TFormVistaHtml;

namespace {

class FormVistaHtml : public FatturaTest {
protected:
    void SetUp() override
    {
        FatturaTest::SetUp();
        // Each URL the code hands to the desktop is stored as a local path instead of opened.
        // Returning true reports success, so the code goes on as if the desktop had opened it.
        report::serviziFile().apriUrl = [this](const QUrl& u) {
            m_desktop.append(u.toLocalFile());
            return true;
        };
    }

    // Paths the code tried to open on the desktop, in call order; empty means nothing left the
    // program.
    QStringList m_desktop;
};

TEST_F(FormVistaHtml, APageIsShownWithoutItsScriptsAndItsLinksLeadNowhere)
{
    const QString pagina = percorso(u"pagina.html"_s);
    // If the script ran, it would write ESEGUITO into the page, so the absence of that word shows
    // scripts are not executed.
    scrivi(pagina,
           "<html><head><script>document.write('ESEGUITO')</script></head><body>"
           "<p>Condizioni di vendita</p><a href=\"https://esempio.invalid/\">qui</a>"
           "</body></html>");
    TFormVistaHtml w(pagina);
    QTextBrowser* b = w.browser();
    EXPECT_TRUE(b->toPlainText().contains(u"Condizioni di vendita"_s))
        << b->toPlainText().toStdString();
    EXPECT_FALSE(b->toPlainText().contains(u"ESEGUITO"_s));
    EXPECT_FALSE(b->openLinks());
    EXPECT_FALSE(b->openExternalLinks());
    // Emitting anchorClicked directly stands in for a user's click. With both link options off,
    // the browser must neither navigate nor hand the URL to the desktop, so the recorder stays
    // empty and the text stays.
    emit b->anchorClicked(QUrl(u"https://esempio.invalid/"_s));
    EXPECT_TRUE(m_desktop.isEmpty());
    EXPECT_TRUE(b->toPlainText().contains(u"Condizioni di vendita"_s));
}

TEST_F(FormVistaHtml, AnSvgIsDrawnAsAPicture)
{
    const QString disegno = percorso(u"disegno.svg"_s);
    scrivi(disegno,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
           "<script>alert(1)</script><rect width=\"40\" height=\"20\" fill=\"red\"/></svg>");
    TFormVistaHtml w(disegno);
    const QTextDocument* d = w.browser()->document();
    // Walks every fragment of every block. An SVG drawn as a picture leaves at least one fragment
    // whose char format is an image format.
    bool immagine = false;
    for (QTextBlock blocco = d->begin(); blocco.isValid(); blocco = blocco.next())
        for (auto it = blocco.begin(); !it.atEnd(); ++it)
            immagine = immagine || it.fragment().charFormat().isImageFormat();
    EXPECT_TRUE(immagine);
    EXPECT_FALSE(w.browser()->toPlainText().contains(u"alert"_s));
}

TEST_F(FormVistaHtml, TheInstalledHookShowsAReceivedPageInTheProgramsViewer)
{
    mail::ui::installa();
    const QString pagina = percorso(u"allegato.htm"_s);
    scrivi(pagina, "<p>ciao</p>");
    QString titolo;
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal
    // viewer that ApriFileRicevuto opens. Rejecting the viewer lets that call return; without it
    // the test would block.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFormVistaHtml*>(w); f && f->isVisible()) {
                titolo = f->windowTitle();
                f->reject();
            }
    });
    mail::ApriFileRicevuto(pagina);
    // The title is the file's name, and an empty recorder shows the page did not go to the desktop
    // viewer.
    EXPECT_EQ(titolo, u"allegato.htm"_s);
    EXPECT_TRUE(m_desktop.isEmpty());
}

TEST_F(FormVistaHtml, Issue84_ThePageFindAndParagraphDialogsScaleWithTheWindowSize)
{
    const QString pagina = percorso(u"pagina.html"_s);
    scrivi(pagina, "<html><body><p>Condizioni di vendita</p></body></html>");
    // Each case pairs a label with a factory, so every widget is built fresh for the shared check.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> crea;
    };
    const std::vector<Caso> casi = {
        {"page", [&] { return std::make_unique<TFormVistaHtml>(pagina); }},
        {"find",
         [] {
             return std::make_unique<mail::ui::TFormTrova>(
                 mail::ui::TFormTrova::Tipo::Sostituisci,
                 [](mail::ui::TFormTrova::Comando, const mail::ui::OpzioniRicerca&) {}, nullptr);
         }},
        {"paragraph", [] { return std::make_unique<shell::ui::TParagraphFormatForm>(); }},
    };
    for (const Caso& c : casi) {
        // SCOPED_TRACE labels any failure from the shared support check with the case's name.
        SCOPED_TRACE(c.nome);
        testsupport::attendeUnQuartoPiuGrande(c.crea);
    }
}

}  // namespace
