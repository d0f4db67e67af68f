#pragma once

// A grid's rows sorted by one column as numbers, dates or text, with progress reported.

#include "report/griglia.h"

namespace report {

/// Where a sort shows its progress: the dialog's bar or the wait window.
class ProgressoOrdinamento {
public:
    virtual ~ProgressoOrdinamento() = default;
    virtual void inizio(int totale) = 0;
    virtual void avanza(int posizione) = 0;
    /// Called once after every sort that started, also when it failed.
    virtual void fine() = 0;
};

/// From primaRiga to the grid's last row every non-blank cell holds only blanks, digits,
/// ",", "-" and ".", and at least one is not blank.
[[nodiscard]] bool colonnaNumerica(const Griglia& g, int colonna, int primaRiga);
/// From primaRiga to the grid's last row every non-blank cell (trimmed) holds a "/" with a
/// second one within 10 characters, only digits and "/", and reads as a date; at least
/// one is not blank.
[[nodiscard]] bool colonnaDate(const Griglia& g, int colonna, int primaRiga);

/// Direction: 0 descending, 1 ascending, 2 descending for numbers and ascending otherwise.
/// Numeric and date modes: 1 yes, 2 detect, other no.
struct ModiOrdinamento {
    int direzione = 2;
    int modoNumerico = 2;
    int modoData = 2;
};

/// The row sort of the sort dialog: rows primaRiga..ultimaRiga by column colonna, moving
/// the cells from primaColonnaMossa on. Stable. Asks before sorting from 1500 rows on.
/// True when a sort ran.
bool OrdinaRigheGriglia(Griglia& g, int colonna, int primaColonnaMossa, int primaRiga,
                        int ultimaRiga, const ModiOrdinamento& modi,
                        ProgressoOrdinamento* progresso);

/// Sorts rows primaRiga..ultimaRiga by one column, moving whole rows. True when a sort ran.
bool OrdinaColonnaSg(Griglia& g, int colonna, int primaRiga, int ultimaRiga, int modoOrdine,
                     int modoNumerico, int modoData, ProgressoOrdinamento* progresso);

}  // namespace report
