#pragma once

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

    QTextEdit* Editor;
    QLabel* FontStampa;  // hidden: carries the base font of the preview text
    QLabel* Label1;
    QPushButton* BitBtnStampa;
    QPushButton* BitBtn4;  // "Salva"
    QPushButton* BitBtn3;  // "Parametri"
    QPushButton* BitBtnVisPag;
    QPushButton* BitBtnEsci;
    QAction* Apri1;
    QAction* Salva1;
    QAction* SalvaConNome1;
    QAction* Stampa1;
    QAction* ImpostaStampante1;
    QAction* Esci1;
    QAction* Taglia1;
    QAction* Copia1;
    QAction* Incolla1;
    QAction* Cancella1;
    QAction* SelezionaCopia1;
    QAction* SelezionaTutto1;
    QAction* Font1;
    QAction* Parametri1;
    QAction* Email1;
    QMenu* MenuModifica;
    QMenu* PopupMenu1;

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
};

/// Creates the program's preview window and connects the report routines to it; the
/// application calls it at start, after the main window, and keeps it to the end. Freeing
/// it disconnects the report routines.
std::unique_ptr<TFormAnteprimaSt> CreaFormAnteprimaSt(QWidget* parent = nullptr);
/// The window created at start; null before and after.
TFormAnteprimaSt* FormAnteprimaSt();

/// Loads the numbered information file into a rich-text pane (see preparaInfoRichEdit).
void CaricaInfoRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero);
void CaricaInfoJvRichEdit(QTextEdit* pannello, int flags, const QString& nomeBase, int numero);

}  // namespace report::ui
