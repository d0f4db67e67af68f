#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace shell::ui {

/// Asks for one line of text (with paste buttons and the choice to hide the field) or for
/// one whole number.
class TFormLeggiStr : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggiStr(QWidget* parent = nullptr);

    /// The text form: prompt, default, hide option.
    void preparaTesto(const QString& titolo, const QString& richiesta, const QString& predefinito,
                      bool opzioneNascondi);
    /// The number form.
    void preparaNumero(const QString& titolo, const QString& richiesta, int predefinito);

    QLabel* LabeledEdit1Label;
    QLineEdit* LabeledEdit1;
    QCheckBox* CheckBox1;
    QLabel* Label2;
    QSpinBox* SpinEdit2;
    QPushButton* ButtonOk;
    QPushButton* ButtonAnnulla;
    QPushButton* ButtonIncolla;
    QPushButton* ButtonIncollaVai;

private:
    void incolla();
};

/// The text's placeholder for a field the user chose not to show.
inline constexpr char16_t campoNascosto[] = u"[...]";

/// The text typed; the default after "Annulla" or closing. With the hide option "[...]"
/// stands for a hidden field (ticked box or empty edit).
void LeggiStringa(const QString& titolo, const QString& richiesta, const QString& predefinito,
                  bool opzioneNascondi, QString& testo);
/// The number typed; the default after "Annulla" or closing.
int LeggiNumero(const QString& titolo, const QString& richiesta, int predefinito);

/// Finds the next cell holding FraseRicerca (asked first when chiedi or when it is blank)
/// in rows primaRiga..ultimaRiga (below 1: the last) and moves the current cell there.
bool CercaFraseGriglia(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga);
bool CercaFraseGrigliaJv(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga);
/// Marks the current cell as found (or clears the mark); true when it repainted the grid.
bool SegnaCellaTrovata(QTableWidget* griglia, bool trovata, bool ridisegna);
void SegnaCellaTrovataJv(QTableWidget* griglia, bool trovata, bool ridisegna);
bool CellaContieneFraseJv(const QString& testo);

}  // namespace shell::ui
