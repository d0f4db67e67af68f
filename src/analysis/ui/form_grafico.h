#pragma once

// The single-series chart windows: bars, pie, line, horizontal bars, area and points.

#include "analysis/ui/grafico_qt.h"

#include <QDialog>

namespace analysis::ui {

/// One chart window of the single-series family; the form tells which ("FormGbar" ...).
class TFormGrafico : public QDialog {
    Q_OBJECT
public:
    explicit TFormGrafico(FormaGrafico forma, QWidget* parent = nullptr);

    GraficoQt* grafico() const { return m_grafico; }

    /// Reads the chart data file and applies the shared mark options.
    void prepara();
    /// Stores the mark options for the next chart window.
    void salvaOpzioni() const;

    void LeggiDatiGrafico();
    void CheckBox1Click();     // "Etichette"
    void RadioButton1Click();  // the three mark styles
    void CheckBox2Click();     // "3D"
    void CheckBox3Click();     // "Colori"
    void CheckBox4Click();     // "Leggenda"
    void BitBtn1Click();       // "Stampa"
    void BitBtn3Click();       // "Salva"
    void BitBtn4Click();       // "Apri"
    void Button_SvImmClick();  // "Immagine"

private:
    void aggiornaEtichette();

    FormaGrafico m_forma;
    GraficoQt* m_grafico;
    OpzioniGrafico m_opzioni;
    QString m_titoloIniziale;
};

/// The mark style the three radio buttons stand for.
StileEtichette stileDaOpzione(int opzione);

/// The "Immagine" command of every chart window: asks a ".bmp" name and saves the chart.
void salvaImmagineGrafico(QWidget* finestra, GraficoQt* grafico);

}  // namespace analysis::ui
