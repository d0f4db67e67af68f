#pragma once

// "Cartella di Lavoro": the dialog that points the program at another data folder.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace base::ui {

/// "Cartella di Lavoro": lets the user point the program at another data folder. The
/// choice is applied by the caller (ApriCartellaLavoro) when the dialog is confirmed.
class TFormDirLav : public QDialog {
    Q_OBJECT
public:
    explicit TFormDirLav(QWidget* parent = nullptr);

    /// Shows the current data folder and puts cartella in the edit box.
    void imposta(const QString& cartellaDati, const QString& cartella);

    QString cartella() const;
    bool confermata() const { return m_confermata; }

    /// Shows "Seleziona", the default button and "OK" exactly while "Modifica" is ticked.
    void AggiornaPulsantiDirLav();
    /// The folder picker of "Seleziona", through the program's open dialog: the folder of
    /// the name confirmed, with a final '/' (the folder it started in too), or iniziale
    /// unchanged when the user cancels.
    QString ScegliCartellaDati(const QString& iniziale, const QString& titolo);

private:
    void cliccaModifica();

    bool m_confermata = false;
    int m_clicModifica = 0;
    QString m_cartellaIniziale;
    QLabel* m_label1;
    QLabel* m_label2;
    QLineEdit* m_edit1;
    QPushButton* m_buttonSel;
    QToolButton* m_buttonDef;
    QCheckBox* m_checkBox1;
    QPushButton* m_buttonSi;
    QPushButton* m_buttonAnnulla;
    QPushButton* m_buttonEs;
    QWidget* m_panel1n;
};

/// Entry routine of the working-folder dialog: on OK the folders are re-derived from the
/// folder typed and the system settings are saved. True when the user confirmed.
bool ApriCartellaLavoro(const QString& cartella);

}  // namespace base::ui
