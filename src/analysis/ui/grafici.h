#pragma once

// The chart windows' entry routines and the mark options they share for the program run.

namespace analysis::ui {

/// The mark options every chart window starts from and leaves behind.
struct StatoGrafici {
    bool EtichetteGraficoOk = false;
    int StileEtichetteGrafico = 0;  // 0 value, 1 percentage, 2 label
};
StatoGrafici& statoGrafici();

/// Each opens its chart window modally on the chart data file (PercorsoDGrafico).
void ApriGraficoBarre();
void ApriGraficoCircolare();
void ApriGraficoLineare();
void ApriGraficoOrizzontale();
void ApriGraficoVolumetrico();
void ApriGraficoPunti();
/// n: points per series (NumeroPuntiSerie); 0 reads the file as one series.
void ApriGraficoMultiBarre(int n);
void ApriGraficoMultiLinee(int n);

}  // namespace analysis::ui
