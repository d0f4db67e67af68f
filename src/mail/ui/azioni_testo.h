#pragma once

// The commands of a rich-text editor that only touch its text: editing, search and replace,
// character and paragraph format, the font size box. Kept apart from the window that owns them.

#include <QString>

#include <functional>
#include <map>

class QAction;
class QComboBox;
class QKeySequence;
class QMenu;
class QMenuBar;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class QWidget;

namespace mail::ui {

class AzioniTesto {
public:
    /// Actions are owned by `finestra`, and work on `editor`.
    AzioniTesto(QWidget* finestra, QTextEdit* editor);

    /// A named action added to `menu` (if any) and to the window, run through the entry point.
    QAction* nuova(QMenu* menu, const QString& nome, const QString& testo,
                   const std::function<void()>& comando, const QKeySequence& scorciatoia);
    QAction* azione(const QString& nome) const;
    /// Registers an action built elsewhere under `nome`.
    void registra(const QString& nome, QAction* azione) { m_azioni[nome] = azione; }

    /// "Modifica": undo, clipboard, select, find, replace; `selezionaCopia` and `sostituisci`
    /// are the window's own commands.
    void creaModifica(QMenuBar* barra, const std::function<void()>& selezionaCopia,
                      const std::function<void()>& sostituisci);
    /// "Formato": characters, bold/italic/underline, alignment, text colour.
    void creaFormato(QMenuBar* barra);
    /// The font size box of the tool bar.
    void creaDimensione(QToolBar* barra);

    /// Asks what to find and what to put in its place, then replaces every occurrence.
    void sostituisciConDialogo();
    /// Replaces every occurrence, as one step to undo; the count replaced.
    int sostituisci(const QString& cerca, const QString& con);

private:
    void formatoCarattere(const std::function<void(QTextCharFormat&)>& imposta);
    void seguiFormato(const QTextCharFormat& f);

    QWidget* m_finestra;
    QTextEdit* m_editor;
    QComboBox* m_dimensione = nullptr;
    std::map<QString, QAction*> m_azioni;
    QString m_ultimaRicerca;
};

}  // namespace mail::ui
