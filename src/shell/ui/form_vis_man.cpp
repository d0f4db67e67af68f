/*
 * Shows a rich-text or plain-text file in a modal editor that can print it, zoom it, hand it to
 * the desktop and, when allowed, edit it and save it. VisualizzaFileRtf clears the shared state,
 * builds the dialog and calls prepara, which loads the file through carica and mostra; after exec
 * it writes testo() back if the save flag was set. Zooming rescales every text fragment through
 * applicaScala, which stores each fragment's written size in a custom format property so that the
 * zoom never reaches the saved text. The shared StatoVisMan carries the file, caption, changed
 * mark and save flag between the dialog and its opener, and m_caricamento stops the editor's own
 * format changes from counting as edits.
 */
#include "shell/ui/form_vis_man.h"

#include "base/domanda.h"
#include "base/informazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/testo_rtf.h"
#include "platform/cp1252.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/menu.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace shell::ui {

StatoVisMan& statoVisMan()
{
    // One function-local instance, registered with a StateReset whose action puts a default
    // StatoVisMan back in its place.
    static const platform::StateReset reset{[] { statoVisMan() = {}; }};
    static StatoVisMan s;
    return s;
}

ServiziVisMan& serviziVisMan()
{
    // Same pattern as statoVisMan: one instance, put back to its empty default by the registered
    // reset.
    static const platform::StateReset reset{[] { serviziVisMan() = {}; }};
    static ServiziVisMan s;
    return s;
}

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

// Each piece of text keeps the size it was written with (half points, 0 for the editor's
// own size), so zooming never changes what is saved.
constexpr int dimensioneScritta = QTextFormat::UserProperty + 1;

// One fragment's character range [inizio, fine) and its format. All ranges are collected before
// any format is applied, so the walk over blocks and fragments never runs over a document that is
// being changed.
struct Pezzo {
    int inizio;
    int fine;
    QTextCharFormat formato;
};

/// Shows every piece at scala times its written size; pieces that do not know their
/// written size yet take it from their size now, shown at prima.
void applicaScala(QTextDocument& documento, double prima, double scala)
{
    std::vector<Pezzo> pezzi;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid())
                pezzi.push_back({f.position(), f.position() + f.length(), f.charFormat()});
        }
    }
    // Size used for fragments with no size of their own; the constructor sets it to 8.25 points.
    const double normale = documento.defaultFont().pointSizeF();
    QTextCursor c(&documento);
    for (Pezzo& p : pezzi) {
        QTextCharFormat& cf = p.formato;
        // On first sight a fragment's written size is its current size undone by prima, in half
        // points and rounded: a 15-point fragment seen at prima 1.5 gets 15 * 2 / 1.5 = 20, and a
        // fragment without a point size gets 0.
        if (!cf.hasProperty(dimensioneScritta)) {
            const int scritta = cf.hasProperty(QTextFormat::FontPointSize)
                                    ? int(std::nearbyint(cf.fontPointSize() * 2 / prima))
                                    : 0;
            cf.setProperty(dimensioneScritta, scritta);
        }
        const int scritta = cf.intProperty(dimensioneScritta);
        // Written size 20 at scala 1.25 gives 12.5 points. Written size 0 at scala 1.25 gives 8.25
        // * 1.25 = 10.3125 points. At scala 1.0 a size-0 fragment drops its point size again and
        // follows the default font.
        if (scritta > 0)
            cf.setFontPointSize(scritta / 2.0 * scala);
        else if (scala != 1.0)
            cf.setFontPointSize(normale * scala);
        else
            cf.clearProperty(QTextFormat::FontPointSize);
        // Only formats change, never text, so the recorded positions stay valid for every later
        // fragment.
        c.setPosition(p.inizio);
        c.setPosition(p.fine, QTextCursor::KeepAnchor);
        c.setCharFormat(cf);
    }
}

}  // namespace

// Builds the editor, the button row and the connections; what is shown and which buttons appear is
// decided later by prepara.
TFormVisMan::TFormVisMan(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormVisMan"_s);
    setWindowTitle(traduci(u"Manuale programma"_s));

    m_nuovoRichEdit = new QTextEdit(this);
    m_nuovoRichEdit->setObjectName(u"NuovoRichEdit"_s);
    m_nuovoRichEdit->setAcceptRichText(true);
    m_nuovoRichEdit->setTabChangesFocus(false);
    QFont carattere(u"MS Sans Serif"_s);
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPointSizeF(8.25);  // 11 pixels on a 96 dpi screen
    m_nuovoRichEdit->document()->setDefaultFont(carattere);

    auto* pannello = new PannelloPulsanti(this);
    pannello->setObjectName(u"Panel1"_s);
    m_bitBtn2 = base::ui::makeButton(pannello, u"BitBtn2"_s, traduci(u"Stampa"_s));
    m_bitBtn3 = base::ui::makeButton(pannello, u"BitBtn3"_s, traduci(u" Word"_s));
    m_bitBtn3->setToolTip(traduci(u"Apre il programma Word (solo se installato) "_s));
    m_buttonRidc = base::ui::makeButton(pannello, u"Button_Ridc"_s, u"-"_s);
    m_buttonRidc->setToolTip(traduci(u"Zoom -"_s));
    m_buttonIngr = base::ui::makeButton(pannello, u"Button_Ingr"_s, u"+"_s);
    m_buttonIngr->setToolTip(traduci(u"Zoom +"_s));
    m_buttonTab = base::ui::makeButton(pannello, u"Button_Tab"_s, traduci(u"Frasi"_s));
    m_buttonTab->setToolTip(traduci(u"Visualizza la tabella con delle frasi di default"_s));
    if (!serviziVisMan().InserisciAnnotazione)
        base::ui::markNotAvailable(m_buttonTab, traduci(u"Non disponibile"_s));
    m_buttonSav = base::ui::makeButton(pannello, u"Button_sav"_s, traduci(u"Salva"_s));
    m_buttonSav->setToolTip(traduci(u"Salva eventuali variazioni effettuate"_s));
    m_bitBtn1 = base::ui::makeButton(pannello, u"BitBtn1"_s, traduci(u"Chiudi"_s));
    for (QPushButton* b : {m_bitBtn2, m_bitBtn3, m_buttonRidc, m_buttonIngr, m_buttonTab})
        pannello->righe()->addWidget(b);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(m_buttonSav);
    pannello->righe()->addWidget(m_bitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_nuovoRichEdit, 1);
    layout->addWidget(pannello);
    resize(536, 348);

    connect(m_bitBtn2, &QPushButton::clicked, this, &TFormVisMan::stampa);
    // Calls QDialog::done directly and skips the override below, so choosing the desktop program
    // closes without the save question and without saving.
    connect(m_bitBtn3, &QPushButton::clicked, this, [this] {
        m_apriEsterno = true;
        QDialog::done(QDialog::Rejected);
    });
    connect(m_buttonRidc, &QPushButton::clicked, this, &TFormVisMan::zoomOut);
    connect(m_buttonIngr, &QPushButton::clicked, this, &TFormVisMan::zoomIn);
    // The hook is checked again at click time because it may be empty; focus goes back to the
    // editor after the insertion.
    connect(m_buttonTab, &QPushButton::clicked, this, [this] {
        if (const auto& inserisci = serviziVisMan().InserisciAnnotazione) {
            inserisci(m_nuovoRichEdit, NomeFileTabNote());
            m_nuovoRichEdit->setFocus();
        }
    });
    // The save flag is set before accept(), so the overridden done sees it and does not ask; the
    // writing itself happens in VisualizzaFileRtf after exec returns.
    connect(m_buttonSav, &QPushButton::clicked, this, [this] {
        statoVisMan().SalvaVisManOk = true;
        SegnaModificaVisMan(false);
        accept();
    });
    // close() reaches done through the dialog's reject path, so unsaved changes bring up the
    // question there.
    connect(m_bitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(m_nuovoRichEdit, &QTextEdit::textChanged, this, [this] {
        if (!m_caricamento)
            SegnaModificaVisMan(true);
    });

    new ContrattoFinestra(this, u"FormVisMan"_s, ContrattoFinestra::Tipo::Ridimensionabile);
}

void TFormVisMan::prepara(const QString& titolo, const QString& file, bool stampa,
                          bool modificabile, bool word)
{
    StatoVisMan& s = statoVisMan();
    s.FileVisMan = file;
    // A blank title falls back to the caption set in the constructor.
    QString didascalia = titolo.trimmed().isEmpty() ? windowTitle() : titolo;
    didascalia = base::AggiungiPrefissoTitolo(didascalia);
    s.TitoloVisMan = didascalia;
    setWindowTitle(didascalia);
    // Must run before the buttons are set up, since a failed read decides whether the text may be
    // written.
    carica(file);
    // A text read only in part is never written back.
    const bool scrivibile = modificabile && !m_letturaParziale;
    m_bitBtn2->setVisible(stampa);
    m_bitBtn3->setVisible(word);
    m_buttonSav->setVisible(scrivibile);
    m_buttonTab->setVisible(scrivibile);
    m_nuovoRichEdit->setReadOnly(!scrivibile);
    s.VisManModificatoOk = true;  // so that the mark below repaints
    SegnaModificaVisMan(false);
    s.VisManModificatoOk = false;
    m_nuovoRichEdit->setFocus();
}

// Reads the whole file before checking that it exists. Every outcome ends in mostra, so the editor
// is always refilled, empty when nothing usable was read.
void TFormVisMan::carica(const QString& file)
{
    platform::RtfDocument documento;
    QFile f(file);
    QByteArray byte;
    bool letto = f.open(QIODevice::ReadOnly);
    if (letto) {
        byte = f.readAll();
        letto = f.error() == QFileDevice::NoError;
    }
    // A missing file or an empty name only reports the error. m_letturaParziale stays false, so an
    // editable window can still save new text under that name.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        base::ErrorePiuTr(file, u" non trovato"_s);
    } else if (!letto) {
        // There and not read: shown empty, never written over.
        m_letturaParziale = true;
        base::ErroreTrPiu(u"Lettura file "_s, file + u": "_s + f.errorString());
    } else if (byte.startsWith("{\\rtf")) {
        const platform::Result rtf = platform::readRtf(byte, documento);
        if (!rtf) {
            m_letturaParziale = true;
            base::ErroreTrPiu(u"Nella lettura "_s,
                              file + u" ("_s + rtf.message + u", "_s + rtf.location + u')');
        }
    } else {
        // Anything else is taken as plain text and converted to a rich-text document.
        documento = platform::rtfFromPlainText(byte);
    }
    mostra(documento);
}

void TFormVisMan::mostra(const platform::RtfDocument& documento)
{
    m_caricamento = true;
    base::ui::fillTextDocument(documento, *m_nuovoRichEdit->document());
    // Loaded sizes are written sizes, so prima is 1.0: at 150% zoom a 10-point fragment is stored
    // as 20 half points and shown at 15 points.
    applicaScala(*m_nuovoRichEdit->document(), 1.0, m_zoom / 100.0);
    // Refilling marks the document modified, so its flag is set back to the shared changed mark.
    m_nuovoRichEdit->document()->setModified(statoVisMan().VisManModificatoOk);
    m_caricamento = false;
}

void TFormVisMan::cambiaZoom(int zoom)
{
    m_caricamento = true;
    // The scroll position is kept across the rescale so the view does not jump.
    const int scorrimento = m_nuovoRichEdit->verticalScrollBar()->value();
    applicaScala(*m_nuovoRichEdit->document(), m_zoom / 100.0, zoom / 100.0);
    // m_zoom changes only after applicaScala, which needs the old value as prima for fragments
    // that have not yet recorded their written size.
    m_zoom = zoom;
    m_nuovoRichEdit->verticalScrollBar()->setValue(scorrimento);
    m_nuovoRichEdit->document()->setModified(statoVisMan().VisManModificatoOk);
    m_caricamento = false;
}

platform::RtfDocument TFormVisMan::testo() const
{
    // Works on a clone owned here, so the visible editor keeps its zoom while the copy is scaled
    // back to written sizes.
    const std::unique_ptr<QTextDocument> copia(m_nuovoRichEdit->document()->clone());
    applicaScala(*copia, m_zoom / 100.0, 1.0);
    return base::ui::rtfFromTextDocument(*copia);
}

void TFormVisMan::zoomIn()
{
    cambiaZoom(base::zoomInPercent(m_zoom));
}

void TFormVisMan::zoomOut()
{
    const int zoom = base::zoomOutPercent(m_zoom);
    // Rescales only when the zoom actually moves, so a press at the lower limit changes nothing.
    if (zoom != m_zoom)
        cambiaZoom(zoom);
}

void TFormVisMan::SegnaModificaVisMan(bool modificato)
{
    StatoVisMan& s = statoVisMan();
    // A read-only editor never counts as changed and is not repainted.
    if (m_nuovoRichEdit->isReadOnly()) {
        s.VisManModificatoOk = false;
        return;
    }
    // Nothing to do when the mark already matches; prepara relies on this by setting the flag to
    // true first.
    if (modificato == s.VisManModificatoOk)
        return;
    s.VisManModificatoOk = modificato;
    m_nuovoRichEdit->document()->setModified(modificato);
    QPalette colori = m_nuovoRichEdit->palette();
    // Changed text gets the dialog palette's tooltip background and unchanged text the normal base
    // colour; the caption gains or loses the mark to match.
    colori.setColor(QPalette::Base,
                    palette().color(modificato ? QPalette::ToolTipBase : QPalette::Base));
    m_nuovoRichEdit->setPalette(colori);
    setWindowTitle(modificato ? s.TitoloVisMan + u" [Modificato]"_s : s.TitoloVisMan);
}

void TFormVisMan::stampaSu(QPrinter& printer)
{
    printer.setDocName(statoVisMan().TitoloVisMan);
    m_nuovoRichEdit->document()->print(&printer);
}

void TFormVisMan::stampa()
{
    QPrinter printer;
    QPrintDialog dialogo(&printer, this);
    // The print dialog also offers printing to a file; nothing is printed if it is cancelled.
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialogo.exec() == QDialog::Accepted)
        stampaSu(printer);
}

void TFormVisMan::done(int esito)
{
    StatoVisMan& s = statoVisMan();
    // Asks only in a writable window (Salva shown) with unsaved changes and no save already
    // decided. isVisibleTo checks the button's own setting even while the dialog itself is not
    // shown.
    if (m_buttonSav->isVisibleTo(this) && s.VisManModificatoOk && !s.SalvaVisManOk) {
        // Yes saves after closing, No closes without saving, and any other answer keeps the dialog
        // open.
        switch (base::ChiediSalvaModifiche()) {
            case base::RispostaSi:
                s.SalvaVisManOk = true;
                break;
            case base::RispostaNo:
                break;
            default:
                return;
        }
    }
    QDialog::done(esito);
}

platform::Result salvaTestoVisMan(const QString& file, const platform::RtfDocument& testo)
{
    return platform::writeWholeFile(file, platform::writeRtf(testo));
}

void VisualizzaFileRtf(const QString& titolo, const QString& file, bool stampa, bool modificabile,
                       bool word)
{
    base::ui::entryPoint([&] {
        StatoVisMan& s = statoVisMan();
        // The flags are reset on every opening because the state outlives any one dialog.
        s.SalvaVisManOk = false;
        s.VisManModificatoOk = false;
        // The dialog lives on the stack with the main window as parent, so testo() can still be
        // read after exec returns.
        TFormVisMan form(finestraPrincipale());
        form.prepara(titolo, file, stampa, modificabile, word);
        form.exec();
        // Saving happens after the window has closed, to the file recorded by prepara. A failure
        // is shown as a message, not returned.
        if (s.SalvaVisManOk) {
            const platform::Result salvato = salvaTestoVisMan(s.FileVisMan, form.testo());
            if (!salvato)
                base::ErroreTrPiu(u"Nel salvataggio "_s,
                                  s.FileVisMan + u" ("_s + salvato.message + u')');
        }
        // The desktop receives the file's absolute path as a fully encoded file URL.
        if (form.apriEsterno())
            apriIndirizzo(QUrl::fromLocalFile(QFileInfo(s.FileVisMan).absoluteFilePath())
                              .toString(QUrl::FullyEncoded));
    });
}

}  // namespace shell::ui
