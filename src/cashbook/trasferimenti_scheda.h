#pragma once

// Rows of the monthly sheet moved around: to other sheets, into January, within the grid,
// from the system clipboard.

#include "cashbook/conto.h"

#include <QString>

namespace cashbook {

/// The sheet a transfer writes into.
struct SchedaDestinazione {
    QString numConto;
    bool schedaUnica = false;
    int mese = 0;
    int anno = 0;
};

enum class EsitoTrasferimento { Fatto, StessaScheda, Negato, Rifiutato, Errore };

/// Copies (new progressives, taken once the target's lock is held) or moves (their own) the
/// current row, or rows 1 to the last used row, into the month file of destinazione: the
/// target account's right is checked, its archive lock taken, the rows appended and its
/// totals updated in one step (updateMonthWithTotals). A move empties the rows only once they
/// were written, and takes their movements out of the sheet's own month file at once (its
/// totals following), so that no answer on closing leaves them in both sheets; the grid's
/// other edits stay unsaved. The sheet's previous-months totals are read again. Writes the
/// target month file, its totals file and the counters file (a move: the sheet's month file
/// and totals). Rows with a day, amount or code that cannot be written as they stand, or a
/// move from a month file that cannot be read whole, are reported and nothing moves (Errore).
EsitoTrasferimento trasferisciRigheScheda(const MeseConto& destinazione, bool sposta, bool soloRiga,
                                          int rigaCorrente);
/// trasferisciRigheScheda into the sheet of that account number in CartellaPrimaNota.
EsitoTrasferimento TrasferisciRigheScheda(const SchedaDestinazione& destinazione, bool sposta,
                                          bool soloRiga, int rigaCorrente);

struct EsitoRiporto {
    bool scritto = false;
    bool chiudi = false;  ///< the sheet's first row is empty: the window closes
};
/// The sheet's total balance as one movement with date key 1 in January of the year after
/// the sheet's, with its balance code, and added to that month's totals. A balance carried
/// there before (day 1, the balance code and its description) is never carried twice: the
/// same figure is only reported, another replaces it when the user agrees.
EsitoRiporto RiportaSaldoGennaio();

/// Duplicates the row into the row below it (rows after it shift down, the grid grows when
/// full) with a new progressive.
void DuplicaRigaScheda(int riga);
/// Swaps the block of quante rows ending at riga one position down (giu) or up; returns the
/// new current row.
int SpostaRigheScheda(int riga, int quante, bool giu);
/// After a paste on a monthly sheet: a day cell longer than five characters keeps the
/// digits of its first two characters.
void PulisciGiorniScheda();
/// Tab-separated lines into columns 0..5: replacing every row, or after the last used row;
/// with pulisci the days are cleaned (PulisciGiorniScheda). A row on a day the sheet does
/// not have is left out and named (GiorniIncollabili). An empty text shows "Nessun testo negli
/// appunti" and changes nothing.
void IncollaTestoScheda(const QString& testo, bool sostituisci, bool pulisci = false);
/// Lines into one column from riga down, the days cleaned; into the day column, a day the
/// sheet does not have is left out, named, and its row keeps the day it had; codes and
/// amounts pass the checks of a typed cell (ControllaCelleScheda). A text of blanks only
/// shows "Nessun testo negli appunti" and changes nothing.
void IncollaColonnaScheda(const QString& testo, int colonna, int riga);
/// The column from riga to its last used row, each cell followed by CR LF.
QString TestoColonnaScheda(int colonna, int riga);

}  // namespace cashbook
