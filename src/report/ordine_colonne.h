#pragma once

// The column order of the letters window, rebuilt whenever the system settings are read.

#include <QString>

#include <array>

namespace report {

/// The 27-entry column order of the letters window: entry i (1..27) is the position of the
/// letter with code 64 + i in listaLettere when ordineLettereOk, else i; a missing letter
/// or one beyond 27 gives i too. Entry 0 is unused.
struct OrdineColonne {
    std::array<int, 28> ordine{};
    int conteggio = 0;
};
OrdineColonne& ordineColonne();
/// Run by the archives' settings hook ImpostaOrdineColonne whenever the system settings are
/// read; fills ordineColonne().
void CaricaOrdineColonne(bool ordineLettereOk, const QString& listaLettere);

}  // namespace report
