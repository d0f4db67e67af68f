#pragma once

// The "Saldi Totali" window: every account up to a month, with the group totals A to G.

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace base::ui {
class CasellaIntero;
struct CellaLasciata;
}  // namespace base::ui

namespace analysis::ui {

/// "Saldi Totali": every account up to a month, with the group totals A to G.
class TFormpSalTot : public QDialog {
    Q_OBJECT
public:
    explicit TFormpSalTot(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }
    int conteggio() const { return m_conteggio; }
    const std::array<double, 7>& totali() const { return m_totali; }

    void prepara();
    void IntestaSaldiTotali();
    void CalcolaSaldiTotali();
    void TotaliGruppiConti();
    void BitBtn1Click();        // "Calcola"
    void Button_SavTotClick();  // saves the groups
    void BitBtn3Click();        // "Stampa"
    void Button_OrdinaClick();  // "Ordina"

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void creaGriglia();
    QVBoxLayout* creaLato();
    void larghezzeColonne();
    /// The group letter upper-cased and the group totals again.
    bool lasciaCella(const base::ui::CellaLasciata& c);
    /// The month, the year or the single sheets' period changed: the figures again, once the
    /// window is prepared.
    void sceltaCambiata();

    QTableWidget* m_griglia;
    QButtonGroup* m_mese;
    base::ui::CasellaIntero* m_anno;
    QCheckBox* m_soloAnno;
    std::array<QLabel*, 7> m_lettere{};
    std::array<QLabel*, 7> m_etichette{};
    int m_conteggio = 0;
    std::array<double, 7> m_totali{};
    int m_meseCalcolato = 1;  ///< the month and year of the figures shown
    int m_annoCalcolato = 0;
    bool m_pronta = false;
};

/// The total balances; the active account is restored on return.
void ApriSaldiTotali();

}  // namespace analysis::ui
