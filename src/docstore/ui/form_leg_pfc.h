#pragma once

// "Lista tracciati record FILCONAD personalizzabili": the user layouts numbered from 101,
// their files added, replaced and removed, and each opened in the layout editor.

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;
class QTextEdit;

namespace shell::ui {
class ContrattoFinestra;
}

namespace docstore::ui {

class TFormLegPfc : public QDialog {
    Q_OBJECT
public:
    explicit TFormLegPfc(QWidget* parent = nullptr);

    /// The names in numbering order, as the grid holds them.
    QStringList nomi() const;

    /// The file chooser of "Inserisci" and "Sostituisci" (its title); tests replace it.
    std::function<QString(const QString& titolo)> sceltaFile;
    /// Opens a layout file in the editor; tests replace it.
    std::function<bool(const QString& percorso)> apriTracciato;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void modificaLista(bool attiva);
    void selezioneCambiata();
    void inserisci();
    void sostituisci();
    void cancella();
    void tracciato();
    void salva();
    void stampa();
    void aggiungiRiga(const QString& numero, const QString& nome);
    /// The help text of the current row in the help viewer, and back into the box.
    void apriHelp();

    bool m_modifica = false;
    /// The list's file is there and was not read whole: saving replaces it only after asking.
    bool m_nonLetto = false;
    /// The help text of the current row.
    QString m_fileHelp;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QTableWidget* m_stringGrid1 = nullptr;
    QTextEdit* m_richEdit1 = nullptr;
    QWidget* m_panel2 = nullptr;
    QPushButton* m_modLista = nullptr;
    QPushButton* m_tracciato = nullptr;
    QPushButton* m_salva = nullptr;
    QPushButton* m_stampa = nullptr;
    QPushButton* m_chiudi = nullptr;
    QPushButton* m_sostituisci = nullptr;
    QPushButton* m_cancella = nullptr;
};

/// Runs the list for the document kind and series (access to the documents module needed).
void ApriListaTracciatiFilconad(int tipoDoc, int serie);

}  // namespace docstore::ui
