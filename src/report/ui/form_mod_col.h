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
public:
    /// colonnaTesto: the arithmetic kind is not offered.
    TFormModCol(const QString& nomeColonna, bool colonnaTesto, QWidget* parent = nullptr);

    /// Reads the choice of the confirmed dialog; false (with the error shown) when it is
    /// not valid.
    [[nodiscard]] bool LeggiScelta(SceltaModificaColonna& scelta);
    /// Shows the controls of the ticked kind.
    void AggiornaVisibilita();
    bool confermato() const { return m_confermato; }

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton[10];  // kinds 1..9; entry 0 unused
    QLabel* Label_Da;
    QLineEdit* Edit1;  // kind 1: value to find
    QLabel* Label_A;
    QLineEdit* Edit2;      // kind 1: new value
    QCheckBox* CheckBox2;  // "qualsiasi"
    QComboBox* ComboBox1;  // kind 2: operation
    QLineEdit* Edit3;      // kind 2: number
    shell::ui::GruppoRadio* RadioGroup_Arr;
    QLineEdit* Edit4;  // kind 3: text to replace
    QLabel* Label_Con;
    QLineEdit* Edit5;  // kind 3: replacement
    QLineEdit* Edit6;  // kind 4: prefix
    QLineEdit* Edit7;  // kind 5: suffix
    QLabel* Label_Iniziale;
    QSpinBox* SpinEdit1;
    QLabel* Label_Incremento;
    QSpinBox* SpinEdit2;
    QLabel* Label_Lunghezza;
    QSpinBox* SpinEdit3;
    QLineEdit* Edit8;      // kind 6: separator
    QCheckBox* CheckBox3;  // "Sostituisci"
    QCheckBox* CheckBox4;  // "Prefisso"
    QLineEdit* Edit9;      // kind 7: rounding description
    QPushButton* Button_Arr;
    QLineEdit* Edit10;  // kind 8: value to assign
    QWidget* Panel_Prendere;
    QComboBox* ComboBox2;  // kind 9: take mode
    QSpinBox* SpinEdit4;   // kind 9: N
    QLabel* Label_Sep;
    QLineEdit* Edit11;     // kind 9: word separator
    QCheckBox* CheckBox1;  // "Tutte le righe"
    QLabel* Label_DaRiga;
    QSpinBox* SpinEdit5;
    QLabel* Label_ARiga;
    QSpinBox* SpinEdit6;
    QPushButton* BitBtn1n;
    QPushButton* BitBtn2n;

private:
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
