#pragma once

// The rich-text viewer: shows, prints and zooms a rich-text or plain-text file, and edits
// and saves it when its opener allows.

#include "platform/result.h"
#include "platform/rtf.h"

#include <QDialog>
#include <QString>

#include <functional>

class QPrinter;
class QPushButton;
class QTextEdit;

namespace shell::ui {

/// The viewer's unit state.
struct StatoVisMan {
    QString FileVisMan;
    /// The caption without the change mark.
    QString TitoloVisMan;
    /// The text differs from the file.
    bool VisManModificatoOk = false;
    /// Save the text once the window has closed.
    bool SalvaVisManOk = false;
};

StatoVisMan& statoVisMan();

/// What the rich-text viewer reaches in subsystems built after the shell. An empty one
/// leaves its button disabled.
struct ServiziVisMan {
    /// Pastes a phrase chosen from a table at the editor's caret. Installed by the report
    /// windows.
    std::function<void(QTextEdit* editor, const QString& tabella)> InserisciAnnotazione;
};

ServiziVisMan& serviziVisMan();

class TFormVisMan : public QDialog {
    Q_OBJECT
public:
    explicit TFormVisMan(QWidget* parent = nullptr);

    /// Caption (kept "Manuale programma" when blank), file, and which buttons show.
    void prepara(const QString& titolo, const QString& file, bool stampa, bool modificabile,
                 bool word);

    int zoom() const { return m_zoom; }
    void zoomIn();
    void zoomOut();
    /// Prints the text with the caption as document name.
    void stampaSu(QPrinter& printer);
    /// Marks the text changed or unchanged (nothing while read-only).
    void SegnaModificaVisMan(bool modificato);
    /// The text at its own size, as it is saved.
    platform::RtfDocument testo() const;
    /// The user chose " Word": the file is to be opened by the desktop.
    bool apriEsterno() const { return m_apriEsterno; }

    void done(int esito) override;

private:
    void carica(const QString& file);
    void mostra(const platform::RtfDocument& documento);
    void cambiaZoom(int zoom);
    void stampa();

    QTextEdit* m_nuovoRichEdit;
    QPushButton* m_bitBtn2;
    QPushButton* m_bitBtn3;
    QPushButton* m_buttonRidc;
    QPushButton* m_buttonIngr;
    QPushButton* m_buttonTab;
    QPushButton* m_buttonSav;
    QPushButton* m_bitBtn1;
    int m_zoom = 100;
    bool m_caricamento = false;
    bool m_letturaParziale = false;
    bool m_apriEsterno = false;
};

/// Writes the text to the file as rich text through the whole-file save.
platform::Result salvaTestoVisMan(const QString& file, const platform::RtfDocument& testo);

/// Shows the file modally (a missing file: " non trovato" and an empty window); after a
/// "Salva" the text is written back as rich text.
void VisualizzaFileRtf(const QString& titolo, const QString& file, bool stampa, bool modificabile,
                       bool word);

}  // namespace shell::ui
