#pragma once

// The "Bilancio" window: totals of a period by movement code over the ticked accounts.

#include "analysis/bilancio.h"
#include "analysis/configurazione_bilancio.h"
#include "analysis/ui/pannello_periodo.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace analysis::ui {

/// The period "Bilancio" keeps between its openings in one run.
using MemoriaBilancio = MemoriaPeriodo;

MemoriaBilancio& memoriaBilancio();

/// "Bilancio": totals of a period by movement code.
class TFormpBilanc : public QDialog {
    Q_OBJECT
public:
    explicit TFormpBilanc(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }

    /// Fills the controls as the window opens and computes (with the opening limits).
    void prepara();
    /// Stores the period in the unit's memory.
    void ricordaPeriodo() const;
    void ElaboraBilancio(bool apertura);
    ParametriBilancio parametri() const;
    ConfigurazioneBilancio configurazione() const;
    void applica(const ConfigurazioneBilancio& c);

    void BitBtn3Click();      // "Calcola"
    void BitBtn2Click();      // "Stampa"
    void JvSgClick();         // "Somma riga"
    void Button_rigaClick();  // inserts a blank row
    void Button_OrdinaClick();
    void JvXPButton5Click();  // saves a configuration
    void JvXPButton6Click();  // loads one
    void BitBtn4_CodClick();
    void Button_RicGppClick();
    void visibilita();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* creaFiltri();
    QHBoxLayout* creaRigaGruppi();
    QHBoxLayout* creaRigaComandi();
    void larghezzeColonne();
    void cercaFrase(bool chiedi);
    int ultimaRigaDescritta() const;

    PannelloPeriodoConti m_pannello;
    QCheckBox* m_filtroCodice;
    QLineEdit* m_codice;
    QPushButton* m_sceltaCodice;
    QPushButton* m_sceltaGruppo;
    QCheckBox* m_codiceDiverso;
    QCheckBox* m_filtroAnnotazione;
    QLineEdit* m_annotazione;
    QCheckBox* m_annotazioneDiverso;
    QCheckBox* m_raggruppa;
    std::array<QCheckBox*, 5> m_gruppo{};
    QCheckBox* m_somma;
    QLineEdit* m_testoSomma;
    QTableWidget* m_griglia;
    QPushButton* m_succ;
};

/// The balance of the active account; the active account is restored on return.
void ApriBilancio();

}  // namespace analysis::ui
