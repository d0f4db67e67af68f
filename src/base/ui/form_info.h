#pragma once

// The information window: a rich-text file shown read-only, zoomed and printed.

#include "platform/result.h"
#include "platform/rtf.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QKeyEvent;
class QLabel;
class QPrinter;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace base::ui {

/// Read-only view of an information file (rich text), with zoom and printing.
class TFormVisMes : public QDialog {
    Q_OBJECT
public:
    explicit TFormVisMes(QWidget* parent = nullptr);

    /// Loads an RTF file; a file that is not RTF is shown as plain Windows-1252 text.
    platform::Result carica(const QString& file);
    /// Caption (kept "Informazioni" when empty), heading and subject of the top panel
    /// (shown only with a subject), the link panel and the print button.
    void imposta(const QString& caption, const QString& heading, const QString& subject,
                 bool showLinks, bool showPrint);

    int zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    /// Prints the text with the caption as document name.
    void stampaSu(QPrinter& printer);

    /// Opens a clicked web address (only those indirizzoApribile accepts reach it); tests
    /// replace it.
    std::function<void(const QUrl&)> apriIndirizzo;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void stampa();
    void mostraDocumento();

    platform::RtfDocument m_documento;
    int m_zoom = 100;
    QTextBrowser* m_testo;
    QWidget* m_panelTitolo;
    QLabel* m_titolo;
    QLabel* m_soggetto;
    QWidget* m_panelLink;
    QLabel* m_aggiornamenti;
    QPushButton* m_stampa;
};

/// Whether a link of an information text may be opened: http, https and mailto only, so a
/// file, program or other scheme written into a text is never started by a click.
[[nodiscard]] bool indirizzoApribile(const QUrl& url);

/// The program's updates web page: the installation's setting, trimmed; empty when not set.
[[nodiscard]] QString indirizzoAggiornamenti();

/// Shows the information topic (see NomeFileInformazioni) with the caption "Informazioni",
/// and the link panel when an updates page is set.
void MostraInformazioni(int topic, const QString& missingMessage, const QString& heading,
                        const QString& subject, bool showPrint);
/// Shows file modally; a missing file shows missingMessage (or the path + " non trovato")
/// as an error and no window.
void MostraFileInformazioni(const QString& caption, const QString& file,
                            const QString& missingMessage, const QString& heading,
                            const QString& subject, bool showLinks, bool showPrint);

}  // namespace base::ui
