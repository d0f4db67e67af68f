#pragma once

// "Crea codice scadenze": builds a payment-term code from plain choices and shows the due
// dates it gives from a trial date.

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace shell::ui {
class ContrattoFinestra;
class GruppoRadio;
}  // namespace shell::ui

namespace docstore::ui {

class TFormCreaSc : public QDialog {
    Q_OBJECT
public:
    /// puoRitornare: "Riporta" is offered and closes with the code.
    explicit TFormCreaSc(bool puoRitornare, QWidget* parent = nullptr);

    /// Edit1's text after "Riporta".
    QString codice() const;
    bool riportato() const { return m_riportato; }

    /// "Calcola": the code of the choices into Edit1, its due dates below.
    void Calcola();

private:
    void aggiornaProva();
    void aggiornaVisibili();

    bool m_puoRitornare;
    bool m_riportato = false;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    shell::ui::GruppoRadio* m_radioGroup1 = nullptr;
    QWidget* m_panel2 = nullptr;
    QSpinBox* m_spinEdit1 = nullptr;
    shell::ui::GruppoRadio* m_radioGroupMese = nullptr;
    shell::ui::GruppoRadio* m_radioGroup3 = nullptr;
    shell::ui::GruppoRadio* m_radioGroup4 = nullptr;
    QSpinBox* m_spinEdit2 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QGroupBox* m_groupBox1 = nullptr;
    QDateEdit* m_dateTimePicker1 = nullptr;
    QLabel* m_label5 = nullptr;
    QPushButton* m_calcola = nullptr;
    QPushButton* m_riporta = nullptr;
    QPushButton* m_fine = nullptr;
    QPushButton* m_help = nullptr;
};

/// Runs the dialog; the code built when puoRitornare is set and "Riporta" was used, else
/// iniziale.
QString CreaCodiceScadenze(const QString& iniziale, bool puoRitornare);

}  // namespace docstore::ui
