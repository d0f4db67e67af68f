#pragma once

// The two multi-series chart windows: up to ten bar or line series compared in one chart.

#include "analysis/dati_grafico.h"
#include "analysis/ui/grafico_qt.h"

#include <QDialog>

namespace analysis::ui {

/// "Grafico multi barre" in bars (FormGtot) or lines (FormGtli).
class TFormGraficoMulti : public QDialog {
    Q_OBJECT
public:
    TFormGraficoMulti(bool linee, QWidget* parent = nullptr);

    GraficoQt* grafico() const { return m_grafico; }
    const GraficoMulti& dati() const { return m_dati; }

    /// "Azzera", then the chart data file in series of n points, then the mark options.
    void prepara(int n);
    void salvaOpzioni() const;

    void CheckBox1Click();     // "Etichette"
    void RadioButton1Click();  // the three mark styles
    void CheckBox2Click();     // "3D"
    void CheckBox3Click();     // "Leggenda"
    void BitBtn1Click();       // "Stampa"
    void BitBtn3Click();       // "Azzera"
    void BitBtn4Click();       // "Aggiungi"
    void Button_SvImmClick();  // "Immagine"

private:
    void ridisegna();
    /// The overlapping bars stand deeper than the lines.
    int percentoTreD() const { return m_linee ? 15 : 30; }

    bool m_linee;
    GraficoMulti m_dati;
    GraficoQt* m_grafico;
    OpzioniGrafico m_opzioni;
};

}  // namespace analysis::ui
