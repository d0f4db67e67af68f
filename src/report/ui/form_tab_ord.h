#pragma once

// "Ordinamento Dati": the row sort of a grid by one column, run on a working copy.

#include "report/griglia.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace report::ui {

/// "Ordinamento Dati": the key column, its kind and the direction of a row sort, run on a
/// working copy of the caller's grid.
class TFormTabOrd : public QDialog {
    Q_OBJECT
public:
    explicit TFormTabOrd(QWidget* parent = nullptr);

    /// The working copy (StringGrid1).
    GrigliaTesti StringGrid1;
    int primaColonnaMossa = 0;
    int primaRiga = 1;
    int ultimaRiga = 1;
    bool ordinata = false;

    /// Presets the controls from the caller's choice.
    void preimposta(const QString& etichetta, int colonna, int direzione, int modoNumerico,
                    int modoData);
    /// Sorts the working copy with the dialog's current choice; progress in the bar, or in
    /// the wait window when alVolo and the last row is above 299.
    void ordina(bool alVolo);

private:
    int tipoScelto() const;
    int direzioneScelta() const;
    QLabel* m_label1 = nullptr;
    QComboBox* m_comboBox1 = nullptr;
    QLabel* m_label4 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QPushButton* m_bitBtnOrdina = nullptr;
    QPushButton* m_bitBtnChiudi = nullptr;
    std::array<QRadioButton*, 4> m_radioGroupTp{};   // "Alfanumerica", "Numerica", "Data", "Auto"
    std::array<QRadioButton*, 3> m_radioGroupCre{};  // "Decrescente", "Crescente", "Auto"
};

/// Sorts rows primaRiga..ultimaRiga of the grid by a column, through the dialog (or at once
/// without showing it when alVolo). Direction 0 descending, 1 ascending, 2 auto; numeric and
/// date modes 1 yes, 2 detect. The grid is rewritten only when a sort ran.
void OrdinaDatiSg(report::Griglia& griglia, const QString& titolo, const QString& etichetta,
                  int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga, int direzione,
                  int modoNumerico, int modoData, bool alVolo);
void OrdinaDatiSg(QTableWidget* griglia, const QString& titolo, const QString& etichetta,
                  int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga, int direzione,
                  int modoNumerico, int modoData, bool alVolo);
void OrdinaDatiJvSg(QTableWidget* griglia, const QString& titolo, const QString& etichetta,
                    int colonna, int primaColonnaMossa, int primaRiga, int ultimaRiga,
                    int direzione, int modoNumerico, int modoData, bool alVolo);

}  // namespace report::ui
