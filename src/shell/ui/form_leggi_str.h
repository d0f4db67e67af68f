#pragma once

// "Leggi": one line of text or one number asked for; and the grids' phrase-search prompt.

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

    /// The text form's answer; with the hide option "[...]" for a ticked box or an empty edit.
    QString testoScelto(bool opzioneNascondi) const;
    /// The number form's answer, as typed even when the box still has focus.
    int numeroScelto() const;

    /// In the number form, confirms only a number that reads.
    void accept() override;

private:
    /// False, with the field as it was, when the clipboard holds no text.
    bool incolla();
    QLabel* m_labeledEdit1Label = nullptr;
    QLineEdit* m_labeledEdit1 = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QLabel* m_label2 = nullptr;
    QSpinBox* m_spinEdit2 = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
    QPushButton* m_buttonIncolla = nullptr;
    QPushButton* m_buttonIncollaVai = nullptr;
};

/// The text's placeholder for a field the user chose not to show.
inline constexpr char16_t campoNascosto[] = u"[...]";

/// The text typed; the default after "Annulla" or closing. With the hide option "[...]"
/// stands for a hidden field (ticked box or empty edit).
void LeggiStringa(const QString& titolo, const QString& richiesta, const QString& predefinito,
                  bool opzioneNascondi, QString& testo);
/// The number typed; the default after "Annulla" or closing.
int LeggiNumero(const QString& titolo, const QString& richiesta, int predefinito);

/// Asks for FraseRicerca when chiedi or when it is blank and keeps it in upper case; true
/// when it was asked, so the search starts over.
bool askSearchPhrase(bool chiedi);
/// Finds the next cell holding FraseRicerca (asked first when chiedi or when it is blank)
/// in rows primaRiga..ultimaRiga (below 1: the last) and moves the current cell there.
bool CercaFraseGriglia(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga);
bool CercaFraseGrigliaJv(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga);
/// Marks the current cell as found (or clears the mark); true when it repainted the grid.
bool SegnaCellaTrovata(QTableWidget* griglia, bool trovata, bool ridisegna);
void SegnaCellaTrovataJv(QTableWidget* griglia, bool trovata, bool ridisegna);
bool CellaContieneFraseJv(const QString& testo);

}  // namespace shell::ui
