#pragma once

// The commands of a rich-text editor that only touch its text: editing, search and replace,
// character and paragraph format, pictures, the font boxes. Kept apart from the window that
// owns them.

#include "mail/formati_testo.h"
#include "mail/ui/form_trova.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFontComboBox;
class QKeySequence;
class QMenu;
class QMenuBar;
class QObject;
class QTextCharFormat;
class QTextCursor;
class QTextEdit;
class QToolBar;
class QWidget;

namespace mail::ui {

class AzioniTesto {
public:
    /// Actions are owned by `finestra`, and work on `editor`.
    AzioniTesto(QWidget* finestra, QTextEdit* editor);
    ~AzioniTesto();

    /// A named action added to `menu` (if any) and to the window, run through the entry point.
    QAction* nuova(QMenu* menu, const QString& nome, const QString& testo,
                   const std::function<void()>& comando, const QKeySequence& scorciatoia);
    QAction* azione(const QString& nome) const;
    /// Registers an action built elsewhere under `nome`.
    void registra(const QString& nome, QAction* azione) { m_azioni[nome] = azione; }

    /// "Modifica": undo, clipboard, select, find, replace; `selezionaCopia` is the window's
    /// own command.
    void creaModifica(QMenuBar* barra, const std::function<void()>& selezionaCopia);
    /// "Formato": characters, styles, alignment, text and background colour, super- and
    /// subscript, bullets, paragraph, picture, protected, disabled, hidden.
    void creaFormato(QMenuBar* barra);
    /// The font name and size boxes of the tool bar.
    void creaDimensione(QToolBar* barra);

    /// The find and the replace dialog, kept open beside the text.
    void trovaConDialogo();
    void sostituisciConDialogo();
    /// Selects the next occurrence from the caret (or the previous one); false when none.
    bool trova(const OpzioniRicerca& opzioni);
    /// "Trova Successivo": the last search again; a beep when nothing more is found.
    void trovaSuccessivo();
    /// Hides both dialogs (the window they search is closing).
    void chiudiRicerca();
    /// Replaces every occurrence outside protected text, as one step to undo; the count.
    int sostituisciTutto(const OpzioniRicerca& opzioni);
    int sostituisci(const QString& cerca, const QString& con);

    /// Inserts a picture file (bitmap, JPEG, GIF, PNG) at the caret; false when it is no
    /// picture (reported).
    bool inserisciImmagine(const QString& file);
    /// What a file dropped on the text does (the window opens it).
    void fileTrascinato(const std::function<void(const QString&)>& apri) { m_apriFile = apri; }
    /// The name of the operation the next undo, or redo, would take back; empty for none.
    QString operazioneAnnulla() const;
    QString operazioneRipristina() const;
    /// True when the selection, or the character at the caret, is protected.
    bool protetto(const QTextCursor& c) const;

    /// A read-only text: every command that changes it is off.
    void impostaSolaLettura(bool si);
    /// A command of the window that changes the text, off while it is read-only.
    void modifica(QAction* azione) { m_modificano.push_back(azione); }

    // Used by the editor's event filter.
    void iniziaOperazione(const QString& nome);
    void apriCollegamento(const QString& indirizzo) const;
    void apriFile(const QString& file) const;

    using FormatoIncolla = mail::FormatoIncolla;
    /// Pastes the clipboard in that form at the caret.
    void incollaCome(FormatoIncolla formato);

private:
    void incollaSpeciale();
    void formatoCarattere(const std::function<void(QTextCharFormat&)>& imposta);
    void togliProprieta(int proprieta);
    void seguiFormato(const QTextCharFormat& f);
    void aggiornaAnnulla();
    void aggiornaIncolla();
    void paragrafo();
    void immagine();
    void conOperazione(const QString& nome, const std::function<void()>& fai);
    void comandoRicerca(TFormTrova::Comando comando, const OpzioniRicerca& opzioni);
    void apriDialogoRicerca(TFormTrova::Tipo tipo, TFormTrova*& dialogo);
    bool sostituisciSelezione(const OpzioniRicerca& opzioni);

    QWidget* m_finestra;
    QTextEdit* m_editor;
    QComboBox* m_dimensione = nullptr;
    QFontComboBox* m_carattere = nullptr;
    std::map<QString, QAction*> m_azioni;
    OpzioniRicerca m_ricerca;
    TFormTrova* m_dialogoTrova = nullptr;
    TFormTrova* m_dialogoSostituisci = nullptr;
    QString m_operazione;
    std::size_t m_prima = 0;  // undo commands before the named operation
    std::vector<QString> m_annulla;
    std::vector<QString> m_ripristina;
    std::function<void(const QString&)> m_apriFile;
    std::unique_ptr<QObject> m_filtro;
    std::vector<QAction*> m_modificano;
};

}  // namespace mail::ui
