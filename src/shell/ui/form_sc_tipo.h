#pragma once

// The chooser of one item of a fixed option list: data kinds, decimals, date formats.

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell::ui {

class GruppoRadio;

/// Picks one item of a fixed list (kinds of ElencoOpzioniTipo).
class TFormScTipo : public QDialog {
    Q_OBJECT
public:
    explicit TFormScTipo(QWidget* parent = nullptr);

    /// Fills the list of the kind and selects the item of the value.
    void prepara(int tipo, int valore);
    /// The value of the selected item.
    int valoreScelto() const;

private:
    int m_scarto = 1;
    GruppoRadio* m_radioGroup1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
};

/// Changes valore only when the user confirms; true then.
bool ScegliOpzioneLista(int& valore, int tipo);
bool ScegliTipoDato(int& valore, bool conNonUsare);
bool ScegliTrasformazione(int& valore);
bool ScegliDecimali(int& valore);
bool ScegliFormatoData(int& valore);

}  // namespace shell::ui
