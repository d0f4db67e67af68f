#pragma once

// The chart windows' entry routines and the mark options they share for the program run.

#include <QString>

#include <vector>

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

/// The chart commands of the data analysis window's toolbar and menu "&Grafici".
enum class ComandoGrafico {
    Barre,
    Circolare,
    Lineare,
    Orizzontale,
    Volumetrico,
    Punti,
    MultiBarre,
    MultiLinee,
};

/// A chart command's menu item and toolbar button: object names, texts and hint.
struct VoceGrafico {
    QString menu;
    QString testoMenu;
    QString pulsante;
    QString testo;
    QString suggerimento;
    ComandoGrafico comando;
};
/// The commands in their menu order.
const std::vector<VoceGrafico>& vociGrafici();
bool graficoMulti(ComandoGrafico comando);
/// Opens the command's chart window; n as for ApriGraficoMultiBarre.
void ApriGrafico(ComandoGrafico comando, int n);

}  // namespace analysis::ui
