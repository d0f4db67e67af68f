#pragma once

// The preview parameters' column list: which grid columns are offered and ticked.

#include "report/griglia.h"

#include <QString>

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

}  // namespace report
