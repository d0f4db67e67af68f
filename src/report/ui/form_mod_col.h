#pragma once

// "Modifica rapida dei dati": the choice of a bulk change of one grid column.

#include "report/modifica_colonna.h"

#include <QDialog>

#include <set>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace shell::ui {
class GruppoRadio;
}

namespace report::ui {

/// Collects the kind of change and its values; the caller applies them.
class TFormModCol : public QDialog {
    Q_OBJECT
    friend bool ApriModificaColonna(const QString& nomeColonna, const QString& valore,
                                    int tipoColonna, int rigaCorrente, int ultimaRiga,
                                    SceltaModificaColonna& scelta);

public:
    /// colonnaTesto: the arithmetic kind is not offered.
    TFormModCol(const QString& nomeColonna, bool colonnaTesto, QWidget* parent = nullptr);

    /// Reads the choice of the confirmed dialog; false (with the error shown) when it is
    /// not valid.
    [[nodiscard]] bool LeggiScelta(SceltaModificaColonna& scelta);
    /// Shows the controls of the ticked kind.
    void AggiornaVisibilita();
    bool confermato() const { return m_confermato; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QGroupBox* m_groupBox1;
    QRadioButton* m_radioButton[10];  // kinds 1..9; entry 0 unused
    QLabel* m_label_Da;
    QLineEdit* m_edit1;  // kind 1: value to find
    QLabel* m_label_A;
    QLineEdit* m_edit2;      // kind 1: new value
    QCheckBox* m_checkBox2;  // "qualsiasi"
    QComboBox* m_comboBox1;  // kind 2: operation
    QLineEdit* m_edit3;      // kind 2: number
    shell::ui::GruppoRadio* m_radioGroup_Arr;
    QLineEdit* m_edit4;  // kind 3: text to replace
    QLabel* m_label_Con;
    QLineEdit* m_edit5;  // kind 3: replacement
    QLineEdit* m_edit6;  // kind 4: prefix
    QLineEdit* m_edit7;  // kind 5: suffix
    QLabel* m_label_Iniziale;
    QSpinBox* m_spinEdit1;
    QLabel* m_label_Incremento;
    QSpinBox* m_spinEdit2;
    QLabel* m_label_Lunghezza;
    QSpinBox* m_spinEdit3;
    QLineEdit* m_edit8;      // kind 6: separator
    QCheckBox* m_checkBox3;  // "Sostituisci"
    QCheckBox* m_checkBox4;  // "Prefisso"
    QLineEdit* m_edit9;      // kind 7: rounding description
    QPushButton* m_button_Arr;
    QLineEdit* m_edit10;  // kind 8: value to assign
    QWidget* m_panel_Prendere;
    QComboBox* m_comboBox2;  // kind 9: take mode
    QSpinBox* m_spinEdit4;   // kind 9: N
    QLabel* m_label_Sep;
    QLineEdit* m_edit11;     // kind 9: word separator
    QCheckBox* m_checkBox1;  // "Tutte le righe"
    QLabel* m_label_DaRiga;
    QSpinBox* m_spinEdit5;
    QLabel* m_label_ARiga;
    QSpinBox* m_spinEdit6;
    QPushButton* m_bitBtn1n;
    QPushButton* m_bitBtn2n;

    void Edit9Click();
    int tipoScelto() const;

    QString m_nomeColonna;
    bool m_confermato = false;
};

/// Shows the dialog for a column (kind 1 text, 2 numeric) preset with the current value and
/// row; true when confirmed with a valid choice, which is then in scelta.
bool ApriModificaColonna(const QString& nomeColonna, const QString& valore, int tipoColonna,
                         int rigaCorrente, int ultimaRiga, SceltaModificaColonna& scelta);

/// The bulk edit of the grid's current column over rows 1..ultimaRiga; numbers are read and
/// written with codice; colonneTesto lists the text columns (0..255). True when the user
/// confirmed a valid change.
bool ModificaColonnaJvSg(Griglia& griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto);
bool ModificaColonnaJvSg(QTableWidget* griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto);

}  // namespace report::ui
