#pragma once

// "Inserisci descrizione lunga": the long-text editor over the shared notes buffer.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace shell::ui {

class ContrattoFinestra;

/// The long-text editor. Its text is the shared notes buffer (statoNote().Memo1): shown
/// with it, and written back by "OK".
class TFormFtDesc : public QDialog {
    Q_OBJECT
public:
    explicit TFormFtDesc(QWidget* parent = nullptr);

    bool confermato() const { return m_confermato; }
    /// Loads a text file (Windows-1252) into the editor and remembers it. A file that is
    /// missing, unreadable or empty is said so and leaves the text as it is.
    bool leggiFile(const QString& percorso);
    /// Saves the editor's text, ".txt" added to a name without extension; remembers it. A
    /// failed write is said so.
    bool salvaFile(const QString& percorso);
    /// "Allinea": the whole text joined into one justified line.
    void Allinea();

    /// The file dialogs; tests replace them. salva chooses a file to write.
    std::function<QString(const QString& cartella, bool salva)> scegliFile;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList righe() const;
    void aggiornaContatore();
    void aggiornaOpzioni();

    ContrattoFinestra* m_contratto;
    bool m_confermato = false;
    QPlainTextEdit* m_memo1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
    QPushButton* m_buttonLeggi = nullptr;
    QPushButton* m_buttonSalva = nullptr;
    QPushButton* m_buttonAllinea = nullptr;
    QPushButton* m_buttonCopia = nullptr;
    QPushButton* m_buttonIncolla = nullptr;
    QCheckBox* m_checkBoxMantieni = nullptr;
    QCheckBox* m_checkBoxRipartisci = nullptr;
    QCheckBox* m_checkBoxBlocca = nullptr;
    QCheckBox* m_checkBoxAperturaAuto = nullptr;
    QCheckBox* m_checkBoxMaxLunghezza = nullptr;
};

}  // namespace shell::ui
