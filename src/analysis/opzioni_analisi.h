#pragma once

// The data analysis window's choices that need no widget: the options it keeps between
// openings, a configuration turned into run parameters, its account list and column widths.

#include "analysis/analisi_dati.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace analysis {

struct ConfigurazioneAnalisi;

/// A run's choices as a configuration holds them; the period, the account list, the divisor,
/// the threshold and the threads are left as they are in a new ParametriAnalisi.
ParametriAnalisi ParametriDaConfigurazione(const ConfigurazioneAnalisi& c);
/// The accounts of the window's list: the described, shown ones of "Conti.Dat", in file order.
QStringList ContiElencoAnalisi();

/// The options the data analysis window keeps between its openings in one run.
struct MemoriaAnalisi {
    bool valida = false;
    QDate dal;
    QDate al;
    int anno = 0;
    int lunghezza = 10;
    int usoGrafici = 0;  ///< index of " Utilizzare nei grafici  "
    bool dividi = false;
    double divisore = 0;
    /// " Utilizzare nei grafici  " as it stood at the last run; it shapes the chart labels.
    int usoGraficiAnalisi = 0;
};

MemoriaAnalisi& memoriaAnalisi();
/// The kept options; at the first opening of a run they start on the whole of annoAttivo.
MemoriaAnalisi& memoriaAnalisiDa(int annoAttivo);

/// The column widths of the result grid in a view larghezza pixels wide: the label takes what
/// the others leave, at least 40.
std::array<int, 5> LarghezzeColonneAnalisi(int larghezza);

}  // namespace analysis
