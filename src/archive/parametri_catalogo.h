#pragma once

// The catalogue cards' parameters file: columns, rows, font sizes and the shown fields.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace archive {

struct ParametriCatalogo {
    int ColonneVista = 4;
    int CarattereVista = 8;
    int RigheVista = 3;  ///< 0 or less: as many as needed
    /// C. articolo, C. a barre, Descrizione, Prezzo 1 .. Prezzo 5
    std::array<bool, 8> CampiVista{true, true, true, true, false, false, false, false};
    int ColonneStampa = 5;
    int CarattereStampa = 8;
    std::array<bool, 8> CampiStampa{true, true, true, true, false, false, false, false};
};

/// Columns of a page, on screen or on paper: at least 1, so no layout divides by zero.
[[nodiscard]] inline int ColonneCatalogo(int colonne)
{
    return colonne < 1 ? 1 : colonne;
}

/// Lines 1..21 over the defaults; a missing line reads as 0 or clear. errato is set when a
/// line is no valid number.
[[nodiscard]] ParametriCatalogo LeggiParametriCatalogo(QByteArrayView bytes, bool& errato);
/// The 21 values, 20 blank lines and "#FineDati#", CR LF.
[[nodiscard]] QByteArray BytesParametriCatalogo(const ParametriCatalogo& p);

}  // namespace archive
