#pragma once

// The text report preview: an editable text that is printed, saved, mailed or shown as pages.

#include "platform/result.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace report::ui {

/// The printer the text preview, its parameters and its page view share.
QPrinter& stampanteAnteprima();

/// The text report preview: the report as editable text in a fixed-pitch font, printed,
/// saved (rich text, or plain text for a ".txt" name), mailed and shown as pages.
/// Created once at start (CreaFormAnteprimaSt) and shown modally for each report.
class TFormAnteprimaSt : public QDialog {
    Q_OBJECT
public:
    explicit TFormAnteprimaSt(QWidget* parent = nullptr);
    ~TFormAnteprimaSt() override;

    /// MostraAnteprimaDati's window: the text the layout wrote, shown modally.
    void mostraAnteprima();
    /// "Apri": loads a file (".rtf" added when the name has no extension).
    platform::Result Open(const QString& nomeFile);
    /// "Salva": false when nothing was saved (refused, cancelled or failed).
    bool salva();
    bool salvaConNome();
    /// Prints the editor's content; false (after the "Errore" box) when printing failed.
    bool stampaSu(QPrinter& stampante);

    // Dialogs the tests replace: the chosen file (empty: cancelled), the print dialog and
    // the printer set-up (false: cancelled), the page view.
    std::function<QString(const QString& cartella)> sceltaFileApri;
    std::function<QString(const QString& proposto)> sceltaFileSalva;
    std::function<bool(QPrinter& stampante)> dialogoStampa;
    std::function<bool(QPrinter& stampante)> dialogoImpostaStampante;
    std::function<void(const QString& file)> paginaAnteprima;

    /// Every way out: with the text changed, "Salvare le modifiche" first.
    void reject() override;
    /// FormClose: the editor is emptied.
    void done(int risultato) override;

private:
    void creaMenu(QVBoxLayout* layout);
    void stampa();
    void impostaStampante();
    void visualizzaPagine();
    void parametri();
    void scegliFont();
    void aggiornaModifica();
    platform::Result scriviFile(const QString& nomeFile);
    /// Runs a command: an exception ends in the "Errore" box, never in the event loop.
    void esegui(const std::function<void()>& comando);
    QTextEdit* m_editor = nullptr;
    QLabel* m_fontStampa = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_bitBtnStampa = nullptr;
    QPushButton* m_bitBtn4 = nullptr;
    QPushButton* m_bitBtn3 = nullptr;
    QPushButton* m_bitBtnVisPag = nullptr;
    QPushButton* m_bitBtnEsci = nullptr;
    QAction* m_apri1 = nullptr;
    QAction* m_salva1 = nullptr;
    QAction* m_salvaConNome1 = nullptr;
    QAction* m_stampa1 = nullptr;
    QAction* m_impostaStampante1 = nullptr;
    QAction* m_esci1 = nullptr;
    QAction* m_taglia1 = nullptr;
    QAction* m_copia1 = nullptr;
    QAction* m_incolla1 = nullptr;
    QAction* m_cancella1 = nullptr;
    QAction* m_selezionaCopia1 = nullptr;
    QAction* m_selezionaTutto1 = nullptr;
    QAction* m_font1 = nullptr;
    QAction* m_parametri1 = nullptr;
    QAction* m_email1 = nullptr;
    QMenu* m_menuModifica = nullptr;
    QMenu* m_popupMenu1 = nullptr;
};

/// Creates the program's preview window, which the report routines then show; the
/// application calls it at start, after the main window, and keeps it to the end. Freeing
/// it disconnects the report routines.
std::unique_ptr<TFormAnteprimaSt> CreaFormAnteprimaSt(QWidget* parent = nullptr);
/// Connects the report routines to the preview: the program's window, or before it exists
/// one made for the report shown. Called by report::ui::installa().
void installaFinestraAnteprima();
/// The window created at start; null before and after.
TFormAnteprimaSt* FormAnteprimaSt();

/// Loads the numbered information file into a rich-text pane (see preparaInfoRichEdit).
void CaricaInfoRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero);
void CaricaInfoJvRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero);

}  // namespace report::ui
