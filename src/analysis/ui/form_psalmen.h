#pragma once

// The "Saldi Mensili" window: one account's balances by month or quarter.

#include "analysis/saldi_conti.h"
#include "cashbook/conto.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace base::ui {
class CasellaIntero;
}

namespace analysis::ui {

/// "Saldi Mensili": one account and year by month or quarter.
class TFormpSalMen : public QDialog {
    Q_OBJECT
public:
    explicit TFormpSalMen(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }

    /// Fills the controls as the window opens, then computes.
    void prepara();
    void CalcolaSaldiMensili();
    void AggiornaPulsanteScheda();
    void BitBtn1Click();      // "&Calcola", and the period kind
    void JvSgClick();         // grid click
    void JvSgDblClick();      // opens the month's sheet
    void JvXPButton1Click();  // "Scheda"
    void BitBtn3Click();      // "Stampa"

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void creaGriglia();
    void larghezzeColonne();
    void apriScheda();
    bool trimestrale() const;
    /// The account or the year changed: computed again once the window is prepared.
    void sceltaCambiata();

    QComboBox* m_conto;
    QComboBox* m_periodo;
    base::ui::CasellaIntero* m_anno;
    QTableWidget* m_griglia;
    QPushButton* m_scheda;
    /// The account of the last computation, whose sheet "Scheda" opens.
    cashbook::Conto m_calcolato;
    int m_annoCalcolato = 0;  ///< the year of the figures shown
    bool m_pronta = false;
};

/// The monthly balances of the active account; the active account is restored on return.
void ApriSaldiMensili();

}  // namespace analysis::ui
