/*
 * Shows an information file in a modal, read-only window. The file is loaded into an RtfDocument
 * (parsed when it starts with the RTF header, otherwise converted from plain text), its web
 * addresses are linked, and the document is rendered into the QTextBrowser at the current zoom.
 * The zoom buttons re-render the same document. Clicks on links and on the "Aggiornamenti" label
 * reach apriIndirizzo only when indirizzoApribile accepts the address. mostraFile resolves the
 * path, reports a missing or unreadable file as an error, then loads, configures, centres and runs
 * the form.
 */
#include "base/ui/form_info.h"

#include "base/finestre.h"
#include "base/impostazioni.h"
#include "base/informazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/colori.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

// Plain text format keeps a caption containing markup characters from being rendered as rich text.
QLabel* etichetta(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// With autoDefault off, Enter in the dialog does not press whichever button has the focus.
QPushButton* bottone(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

QString indirizzoAggiornamenti()
{
    return impostazioni().indirizzoAggiornamenti.trimmed();
}

bool indirizzoApribile(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == u"mailto"_s)
        return !url.path().isEmpty();
    return (schema == u"http"_s || schema == u"https"_s) && !url.host().isEmpty();
}

TFormVisMes::TFormVisMes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormVisMes"_s);
    setWindowTitle(u"Informazioni"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // This is the default opener; tests assign their own, and clearing it disables link clicks
    // entirely.
    apriIndirizzo = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panelTitolo = new QWidget(this);
    m_panelTitolo->setObjectName(u"Panel2"_s);
    // The title panel stays hidden until imposta receives a non-empty subject.
    m_panelTitolo->setFixedHeight(89);
    auto* titoli = new QVBoxLayout(m_panelTitolo);
    m_titolo = etichetta(m_panelTitolo, u"Label3"_s, {});
    m_soggetto = etichetta(m_panelTitolo, u"Label2"_s, {});
    QFont grande = m_titolo->font();
    // The heading is 1.4 times the label font, so a 9 pt font becomes 12.6 pt bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    m_titolo->setFont(grande);
    for (QLabel* l : {m_titolo, m_soggetto}) {
        l->setAlignment(Qt::AlignCenter);
        titoli->addWidget(l);
    }
    m_panelTitolo->hide();
    layout->addWidget(m_panelTitolo);

    m_testo = new QTextBrowser(this);
    m_testo->setObjectName(u"NuovoRichEdit"_s);
    m_testo->setReadOnly(true);
    // The browser does not follow links itself, so every click goes through the check in the
    // handler below.
    m_testo->setOpenLinks(false);
    connect(m_testo, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (apriIndirizzo && indirizzoApribile(url))
            apriIndirizzo(url);
    });
    layout->addWidget(m_testo, 1);

    auto* barra = new SfondoGradiente(this);
    barra->setObjectName(u"Panel1"_s);
    barra->setFixedHeight(42);
    auto* bottoni = new QHBoxLayout(barra);
    bottoni->setContentsMargins(8, 4, 8, 4);

    m_panelLink = new QWidget(barra);
    m_panelLink->setObjectName(u"Panel3"_s);
    auto* link = new QHBoxLayout(m_panelLink);
    link->setContentsMargins(0, 0, 0, 0);
    link->addWidget(etichetta(m_panelLink, u"Label1"_s, u"Informazioni su:"_s));
    m_aggiornamenti = etichetta(m_panelLink, u"Label4_Agg"_s, u"Aggiornamenti"_s);
    m_aggiornamenti->setCursor(Qt::PointingHandCursor);
    m_aggiornamenti->setStyleSheet(u"color: blue; text-decoration: underline;"_s);
    // The label has no click signal, so eventFilter turns its left-button release into opening the
    // updates page.
    m_aggiornamenti->installEventFilter(this);
    link->addWidget(m_aggiornamenti);
    QLabel* video = etichetta(m_panelLink, u"Label2_Video"_s, u"Videocorsi"_s);
    video->setToolTip(u"Consente la visualizzazione di Video Corsi Su YouTube"_s);
    video->hide();
    link->addWidget(video);
    m_panelLink->hide();
    bottoni->addWidget(m_panelLink);
    bottoni->addStretch(1);

    m_stampa = bottone(barra, u"BitBtn2"_s, u"Stampa"_s);
    m_stampa->hide();
    auto* meno = bottone(barra, u"Button_Ridc"_s, u"-"_s);
    meno->setToolTip(u"Zoom -"_s);
    auto* piu = bottone(barra, u"Button_Ingr"_s, u"+"_s);
    piu->setToolTip(u"Zoom +"_s);
    auto* chiudi = bottone(barra, u"BitBtn1"_s, u"Chiudi"_s);
    for (QPushButton* b : {m_stampa, meno, piu, chiudi})
        bottoni->addWidget(b);
    layout->addWidget(barra);

    connect(m_stampa, &QPushButton::clicked, this, &TFormVisMes::stampa);
    connect(meno, &QPushButton::clicked, this, &TFormVisMes::zoomOut);
    connect(piu, &QPushButton::clicked, this, &TFormVisMes::zoomIn);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::accept);

    // The default size is limited to the screen's available area, so an 800×600 area gives
    // 800×506.
    QSize size(834, 506);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    ContrattoFinestraBase(this, u"FormVisMes"_s, true);
}

platform::Result TFormVisMes::carica(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), file);
    const QByteArray bytes = f.readAll();
    // The document is cleared first, so an RTF read that stops early shows only this file's text.
    m_documento = {};
    if (bytes.startsWith("{\\rtf")) {
        // A text cut short still shows what was read.
        (void)platform::readRtf(bytes, m_documento);
    } else {
        m_documento = platform::rtfFromPlainText(bytes);
    }
    // Addresses are linked for both RTF and plain text before the first render.
    linkWebAddresses(m_documento);
    mostraDocumento();
    return platform::Result::success();
}

void TFormVisMes::imposta(const QString& caption, const QString& heading, const QString& subject,
                          bool showLinks, bool showPrint)
{
    // An empty caption keeps the current title, which is "Informazioni" from the constructor.
    setWindowTitle(AggiungiPrefissoTitolo(caption.isEmpty() ? windowTitle() : caption));
    m_stampa->setVisible(showPrint);
    m_panelLink->setVisible(showLinks);
    // The updates page is the installation's setting: without one the link stays hidden.
    m_aggiornamenti->setVisible(!indirizzoAggiornamenti().isEmpty());
    m_panelTitolo->setVisible(!subject.isEmpty());
    m_titolo->setText(heading);
    m_soggetto->setText(subject);
}

bool TFormVisMes::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The release is consumed even when the address is refused or unset, so the label never passes
    // the click on.
    if (oggetto == m_aggiornamenti && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        const QUrl url(indirizzoAggiornamenti());
        if (apriIndirizzo && indirizzoApribile(url))
            apriIndirizzo(url);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormVisMes::keyPressEvent(QKeyEvent* evento)
{
    // The window has no cancel button: Esc leaves it open, only "Chiudi" and the title bar
    // close it.
    if (evento->matches(QKeySequence::Cancel)) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFormVisMes::zoomIn()
{
    // zoomIn always re-renders, even if the percentage did not change.
    m_zoom = zoomInPercent(m_zoom);
    mostraDocumento();
}

void TFormVisMes::zoomOut()
{
    const int prima = m_zoom;
    m_zoom = zoomOutPercent(m_zoom);
    // Rendering is skipped when zoomOutPercent returns the same percentage.
    if (m_zoom != prima)
        mostraDocumento();
}

void TFormVisMes::mostraDocumento()
{
    // Refilling the document resets the scroll bar, so its value is saved and restored; the zoom
    // goes in as a factor, so 125 % becomes 1.25.
    const int scroll = m_testo->verticalScrollBar()->value();
    fillTextDocument(m_documento, *m_testo->document(), m_zoom / 100.0);
    m_testo->verticalScrollBar()->setValue(scroll);
}

void TFormVisMes::stampaSu(QPrinter& printer)
{
    printer.setDocName(windowTitle());
    m_testo->document()->print(&printer);
}

void TFormVisMes::stampa()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The print dialog also offers printing to a file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() == QDialog::Accepted)
        stampaSu(printer);
}

namespace {

void mostraFile(const QString& caption, const QString& file, const QString& missingMessage,
                const QString& heading, const QString& subject, bool showLinks, bool showPrint)
{
    // An empty name skips the lookup. A found path is checked again for existence before the form
    // is built.
    const QString trovato = file.isEmpty() ? QString() : platform::findExistingPath(file);
    if (trovato.isEmpty() || !QFile::exists(trovato)) {
        if (!missingMessage.isEmpty())
            MostraErrore(missingMessage);
        else
            ErrorePiuTr(file, u" non trovato"_s);
        return;
    }
    TFormVisMes form(QApplication::activeWindow());
    // A file that exists but cannot be opened is reported with the same "non trovato" message,
    // without the Result's error text.
    const platform::Result letto = form.carica(trovato);
    if (!letto) {
        ErrorePiuTr(file, u" non trovato"_s);
        return;
    }
    // imposta runs after carica, so a file that fails to load never configures or shows the
    // window.
    form.imposta(caption, heading, subject, showLinks, showPrint);
    // The parent is the active window, which can be null; in that case the form keeps its default
    // position.
    if (const QWidget* w = form.parentWidget())
        form.move(w->geometry().center() - form.rect().center());
    // Focus goes to the text so the keyboard scrolls the document instead of acting on a button.
    form.findChild<QTextBrowser*>(u"NuovoRichEdit"_s)->setFocus();
    form.exec();
}

}  // namespace

void MostraFileInformazioni(const QString& caption, const QString& file,
                            const QString& missingMessage, const QString& heading,
                            const QString& subject, bool showLinks, bool showPrint)
{
    entryPoint(
        [&] { mostraFile(caption, file, missingMessage, heading, subject, showLinks, showPrint); });
}

void MostraInformazioni(int topic, const QString& missingMessage, const QString& heading,
                        const QString& subject, bool showPrint)
{
    // The link panel is shown when it has a link to offer.
    MostraFileInformazioni(u"Informazioni"_s, NomeFileInformazioni(topic), missingMessage, heading,
                           subject, !indirizzoAggiornamenti().isEmpty(), showPrint);
}

}  // namespace base::ui
