#pragma once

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
    /// Loads a text file (Windows-1252) into the editor and remembers it.
    bool leggiFile(const QString& percorso);
    /// Saves the editor's text, ".txt" added to a name without extension; remembers it.
    bool salvaFile(const QString& percorso);
    /// "Allinea": the whole text joined into one justified line.
    void Allinea();

    /// The file dialogs; tests replace them. salva chooses a file to write.
    std::function<QString(const QString& cartella, bool salva)> scegliFile;

    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QPushButton* ButtonOk;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonLeggi;
    QPushButton* ButtonSalva;
    QPushButton* ButtonAllinea;
    QPushButton* ButtonCopia;
    QPushButton* ButtonIncolla;
    QCheckBox* CheckBoxMantieni;
    QCheckBox* CheckBoxRipartisci;
    QCheckBox* CheckBoxBlocca;
    QCheckBox* CheckBoxAperturaAuto;
    QCheckBox* CheckBoxMaxLunghezza;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList righe() const;
    void aggiornaContatore();
    void aggiornaOpzioni();

    ContrattoFinestra* m_contratto;
    bool m_confermato = false;
};

}  // namespace shell::ui
