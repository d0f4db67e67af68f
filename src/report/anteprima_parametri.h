#pragma once

#include "report/griglia.h"

#include <QString>

#include <array>
#include <vector>

namespace report {

/// One entry of the column list of the print parameters dialog.
struct VoceColonna {
    QString testo;
    bool spuntata = false;
};

/// One entry per grid column: the trimmed heading or "Colonna " + c, ticked when the
/// column string has "S" there; beyond the string's end, when c lies between primaColonna
/// and ultimaColonna.
[[nodiscard]] std::vector<VoceColonna> vociColonne(const Griglia& griglia, int primaColonna,
                                                   int ultimaColonna, const QString& colonne);
/// One "S" (ticked) or "N" per entry.
[[nodiscard]] QString colonneDaSpunte(const std::vector<bool>& spunte);

/// The 27-entry column order of the letters window: entry i (1..27) is the position of the
/// letter with code 64 + i in listaLettere when ordineLettereOk, else i; a missing letter
/// or one beyond 27 gives i too. Entry 0 is unused.
struct OrdineColonne {
    std::array<int, 28> ordine{};
    int conteggio = 0;
};
OrdineColonne& ordineColonne();
void CaricaOrdineColonne(bool ordineLettereOk, const QString& listaLettere);

}  // namespace report
