#pragma once

// "Analisi dati": movements of one or more accounts summed by period, code or account, the
// result grid, and the hand-over of that grid to the chart windows.

#include "analysis/analisi_dati.h"
#include "analysis/configurazione_analisi.h"
#include "analysis/opzioni_analisi.h"
#include "analysis/ui/grafici.h"

#include <QDialog>

#include <array>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace analysis::ui {

// The kept options live in the core; the window's callers reach them here too.
using analysis::MemoriaAnalisi;
using analysis::memoriaAnalisi;

class TFormpStat : public QDialog {
    Q_OBJECT
public:
    explicit TFormpStat(QWidget* parent = nullptr);

    QTableWidget* griglia() const { return m_griglia; }

    void IniziaFinestraAnalisi();
    /// Stores the kept options; a divisor that is not a number is reported and kept as 0.
    void MemorizzaOpzioniAnalisi();
    ParametriAnalisi parametri() const;
    ConfigurazioneAnalisi configurazione() const;
    void applica(const ConfigurazioneAnalisi& c);

    /// "Elabora"; false when the period checks stopped the run.
    bool BitBtn3Click();
    /// Writes the chart data file from the grid and opens the chosen chart window.
    void grafico(ComandoGrafico comando);
    void ToolButton14Click();  // print
    void ToolButton16Click();  // sort
    void CodiciMovimento1Click();
    void Edit1DblClick();
    void BitBtn_PercClick();
    void JvXPButton5Click();  // saves a configuration
    void JvXPButton6Click();  // loads one
    void JvSgDblClick(int riga);
    void visibilita();

    void done(int r) override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* creaBoxConto(QWidget* p);
    QGroupBox* creaBoxCodici(QWidget* p);
    void creaBoxEsclusione(QWidget* p);
    QWidget* paginaDati();
    void collegaPaginaDati();
    QWidget* paginaFiltri();
    QWidget* paginaVari();
    void creaMenu(QVBoxLayout* principale);
    void larghezzeColonne();
    void aggiornaTestiEsclusione();
    /// The option controls paired with their fields of the configuration.
    struct Legami;
    Legami legami() const;

    QTabWidget* m_pagine;
    QWidget* m_paginaVari = nullptr;
    QSpinBox* m_anno;
    QDateEdit* m_dal;
    QDateEdit* m_al;
    QComboBox* m_periodo;
    QButtonGroup* m_raggruppamento;
    QCheckBox* m_somma;
    QCheckBox* m_media;
    QRadioButton* m_attivo;
    QRadioButton* m_tutti;
    QRadioButton* m_selezionati;
    QListWidget* m_conti;
    QLabel* m_descrizioneConto;
    QLineEdit* m_titolo;
    QCheckBox* m_crea;
    /// The choices of the figures in the grid, which an automatic title names.
    std::optional<ParametriAnalisi> m_eseguita;

    QCheckBox* m_filtro;
    QLineEdit* m_codice;
    QPushButton* m_sceltaGruppo;
    QCheckBox* m_diversi;
    QCheckBox* m_raggruppa;
    std::array<QCheckBox*, 5> m_posizioni{};
    QButtonGroup* m_utilizzo;
    QButtonGroup* m_tipoGrafico;
    QCheckBox* m_diff;
    QSpinBox* m_ultimiValori;
    QCheckBox* m_periodoAnnuale;
    QSpinBox* m_giornoDal;
    QSpinBox* m_meseDal;
    QSpinBox* m_giornoAl;
    QSpinBox* m_meseAl;

    QButtonGroup* m_usoGrafici;
    QSpinBox* m_lunghezza;
    QGroupBox* m_esclusione;
    QLineEdit* m_soglia;
    QPushButton* m_escludi;
    QRadioButton* m_percentuale;
    QRadioButton* m_importi;
    QCheckBox* m_max;
    QCheckBox* m_escludiSuccessive;
    QCheckBox* m_dividi;
    QLineEdit* m_divisore;
    QButtonGroup* m_ordine;
    QCheckBox* m_crescente;
    QCheckBox* m_ordinaSuccessive;
    QCheckBox* m_anno4Cifre;
    QCheckBox* m_togliVuote;

    QTableWidget* m_griglia = nullptr;
    QLabel* m_movimenti;
    QLabel* m_nomeGrafico;
};

/// The data analysis window; the active account is restored on return.
void ApriAnalisiDati();

}  // namespace analysis::ui
