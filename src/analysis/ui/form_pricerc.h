#pragma once

// The search window "Ricerca": criteria, result grid and the analyses of the result.

#include "analysis/configurazione_ricerca.h"
#include "analysis/ricerca.h"
#include "analysis/ui/pannello_controllo.h"
#include "analysis/ui/pannello_periodo.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace analysis::ui {

/// The period "Ricerca" keeps between its openings in one run.
using MemoriaRicerca = MemoriaPeriodo;

MemoriaRicerca& memoriaRicerca();

/// "Ricerca": the movements that match the criteria, with their tools and analyses.
class TFormpRicerc : public QDialog {
    Q_OBJECT
public:
    explicit TFormpRicerc(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }
    int conteggio() const { return m_conteggio; }

    /// Fills the controls as the window opens; no search runs.
    void prepara();
    void ricordaPeriodo() const;
    ParametriRicerca parametri() const;
    ConfigurazioneRicerca configurazione() const;
    void applica(const ConfigurazioneRicerca& c);

    void EseguiRicerca();
    void JvSgClick();
    /// Right button: the code or annotation of the current cell goes into its criterion.
    void JvSgMouseDown();
    void SpeedButton2Click();  // "Nascondi riga"
    void SpeedButton4Click();  // deletes the rows of a code
    void Button_SchClick();    // "Scheda"
    void copia(bool accoda, bool soloRiga);
    void BitBtn2Click();  // "Stampa"
    void Button_OrdinaClick();
    void raggruppa(int colonna, int inizio);
    void Button_DuplClick();
    void BitBtn6Click();  // "Controlla"
    void JvXPButton5Click();
    void JvXPButton6Click();
    void BitBtn4Click();  // "Codici"
    void Button_RicGppClick();
    void visibilita();
    void periodoVisibile();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* creaCriteri();
    QHBoxLayout* creaStrumentiRisultato();
    QHBoxLayout* creaRigaStrumenti();
    QHBoxLayout* creaRigaBasso();
    void collega();
    void larghezzeColonne();
    void pulsantiRiga();
    void mostra(const EtichetteRicerca& e);
    void cercaFrase(bool chiedi);

    int m_conteggio = 0;
    /// "dal ..." was the choice already when the press that clicks it began.
    bool m_periodoGiaScelto = false;
    PannelloPeriodoConti m_pannello;
    PannelloControlloNumeri m_controlloNumeri;
    QCheckBox* m_filtroCodice;
    QLineEdit* m_codice;
    QPushButton* m_codici;
    QPushButton* m_gruppi;
    QCheckBox* m_filtroDescrizione;
    QLineEdit* m_descrizione;
    QCheckBox* m_filtroAnnotazione;
    QLineEdit* m_annotazione;
    QCheckBox* m_diversi;
    QCheckBox* m_filtroNumero;
    QLineEdit* m_numero;
    QCheckBox* m_stampaTotali;
    QCheckBox* m_commentiX;
    QCheckBox* m_controllo;
    QGroupBox* m_boxRaggruppa;
    QGroupBox* m_boxSomma;
    QCheckBox* m_somma;
    QLineEdit* m_testoSomma;
    QGroupBox* m_boxElimina;
    QLineEdit* m_eliminaCodice;
    QTableWidget* m_griglia;
    QLabel* m_trovate;
    QLabel* m_media;
    QPushButton* m_nascondi;
    QPushButton* m_scheda;
    QPushButton* m_succ;
};

/// The search window over the active account; the active account is restored on return.
void ApriRicerca();

}  // namespace analysis::ui
