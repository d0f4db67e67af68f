#pragma once

// The phrase search every grid offers: the phrase of the run, the found cell, the scan.

#include <QString>

#include <functional>

namespace shell {

/// The phrase search shared by all grids.
struct StatoRicercaFrase {
    QString FraseRicerca;  // upper case
    int colonnaTrovata = -1;
    int rigaTrovata = -1;
    bool TrovataInIntestazione = false;
};

StatoRicercaFrase& statoRicercaFrase();

/// True when the text in upper case contains FraseRicerca; never for an empty phrase.
bool CellaContieneFrase(const QString& testo);

/// A string grid as the search sees it: row 0 holds the headings.
struct GrigliaRicerca {
    int colonne = 0;
    int righe = 0;
    int colonneFisse = 0;
    int righeFisse = 1;
    bool selezioneRighe = false;  // the grid selects whole rows
    int colonna = 0;              // the current cell, moved by the search
    int riga = 1;
    std::function<QString(int colonna, int riga)> cella;
};

/// Scans for FraseRicerca and moves the current cell. dallInizio starts at the first
/// non-fixed column of primaRiga (a phrase was just asked); otherwise the search goes on
/// after the current cell. ultimaRiga below 1 means the grid's last row.
bool cercaFraseInGriglia(GrigliaRicerca& griglia, bool dallInizio, int primaRiga, int ultimaRiga);

/// The found cell := the given cell when found, else (-1, -1); true when it changed.
bool segnaCellaTrovata(bool trovata, int colonna, int riga);

}  // namespace shell
