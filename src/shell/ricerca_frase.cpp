/*
 * Keeps one shared phrase-search state and scans a grid for that phrase. cercaFraseInGriglia reads
 * FraseRicerca through CellaContieneFrase, starts either at a given row or just after the grid's
 * current cell, and moves the current cell to the match or past the rows it scanned.
 * TrovataInIntestazione carries between calls whether the last match was in heading row 0, because
 * the current cell is never left there. segnaCellaTrovata records the found cell and tells the
 * caller whether it moved.
 */
#include "shell/ricerca_frase.h"

#include "platform/state_reset.h"

#include <algorithm>

namespace shell {

StatoRicercaFrase& statoRicercaFrase()
{
    // On first use, registers with platform::StateReset a lambda that assigns a default-built
    // state.
    static const platform::StateReset reset{[] { statoRicercaFrase() = {}; }};
    static StatoRicercaFrase stato;
    return stato;
}

bool CellaContieneFrase(const QString& testo)
{
    const QString& frase = statoRicercaFrase().FraseRicerca;
    // Only the cell text is upper-cased, so FraseRicerca must already be stored in upper case.
    return !frase.isEmpty() && testo.toUpper().contains(frase);
}

bool cercaFraseInGriglia(GrigliaRicerca& g, bool dallInizio, int primaRiga, int ultimaRiga)
{
    StatoRicercaFrase& s = statoRicercaFrase();
    const int ultimaGriglia = g.righe - 1;
    if (ultimaRiga < 1 || ultimaRiga > ultimaGriglia)
        ultimaRiga = ultimaGriglia;
    // The first non-fixed column, capped at the last column and 0 for a grid with no columns:
    // colonneFisse 3 with colonne 2 gives 1.
    const int primaLibera = std::min(g.colonneFisse, std::max(0, g.colonne - 1));

    int riga = 0;
    int colonna = primaLibera;
    if (dallInizio) {
        riga = std::max(0, primaRiga);
    } else if (g.selezioneRighe || g.colonna >= g.colonne - 1) {
        // A heading match left the current row at the first fixed row, so the search goes on from
        // row 1 rather than skipping it.
        riga = s.TrovataInIntestazione ? 1 : g.riga + 1;
    } else {
        // After a heading match, row 0 is scanned again from the column after the match.
        riga = s.TrovataInIntestazione ? 0 : g.riga;
        colonna = g.colonna + 1;
    }

    bool trovata = false;
    int colonnaTrovata = -1;
    int rigaTrovata = -1;
    for (int r = riga; r <= ultimaRiga && !trovata; ++r) {
        // Only the starting row begins at the chosen column; later rows start at the first free
        // column.
        for (int c = r == riga ? colonna : primaLibera; c < g.colonne; ++c) {
            if (CellaContieneFrase(g.cella(c, r))) {
                trovata = true;
                colonnaTrovata = c;
                rigaTrovata = r;
                break;
            }
        }
    }

    const int ultimaLibera = std::max(g.righeFisse, ultimaGriglia);
    if (trovata) {
        g.colonna = colonnaTrovata;
        // A heading match becomes a current cell on the first non-heading row; for example, row 0
        // with righeFisse 1 gives row 1.
        g.riga = std::clamp(rigaTrovata, g.righeFisse, ultimaLibera);
        s.TrovataInIntestazione = rigaTrovata == 0;
    } else {
        g.colonna = primaLibera;
        // The scan goes one row past the range, or stays on the grid's last row, never above row
        // 1: righe 10 with ultimaRiga 4 gives row 5, and ultimaRiga 9 gives row 9.
        g.riga = std::max(1, ultimaRiga < ultimaGriglia ? ultimaRiga + 1 : ultimaGriglia);
        // The next search goes on from the row reached, not from a heading found before.
        s.TrovataInIntestazione = false;
    }
    return trovata;
}

bool segnaCellaTrovata(bool trovata, int colonna, int riga)
{
    StatoRicercaFrase& s = statoRicercaFrase();
    const int c = trovata ? colonna : -1;
    const int r = trovata ? riga : -1;
    // A miss is stored as (-1, -1), so two misses in a row report no change.
    const bool cambiata = c != s.colonnaTrovata || r != s.rigaTrovata;
    s.colonnaTrovata = c;
    s.rigaTrovata = r;
    return cambiata;
}

}  // namespace shell
