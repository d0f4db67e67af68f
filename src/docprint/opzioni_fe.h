#pragma once

// The creation window's options kept in "BRVultima.dat", and those of the document print
// parameters that shape the data taken from the document: one line each, by line number.

#include "docprint/creazione_fe.h"

#include <span>

namespace base {
struct Ultima;
}

namespace docprint {

struct ParametriDocumento;

enum class TipoOpzioneFE {
    Spunta,  // a B or N line: the line's value is the tick
    Scelta,  // an I line: item index + 3; 3 or less reads as the first item
    Indice,  // a B line holding a two-item choice: 1 for the second item
};

struct RigaOpzioneFE {
    int riga;  ///< line of "BRVultima.dat"
    TipoOpzioneFE tipo;
    bool OpzioniFinestraFE::*spunta;  ///< for Spunta
    int OpzioniFinestraFE::*scelta;   ///< for Scelta and Indice
    int voci;                         ///< items of a choice
};

[[nodiscard]] std::span<const RigaOpzioneFE> TabellaOpzioniFE();

/// Takes the stored options; the others of o stay as they are.
void LeggiOpzioniFE(const base::Ultima& u, OpzioniFinestraFE& o);
/// Puts the stored options into u; the caller saves the file.
void ScriviOpzioniFE(const OpzioniFinestraFE& o, base::Ultima& u);
/// True when the stored options of a and b differ.
[[nodiscard]] bool OpzioniFEDiverse(const OpzioniFinestraFE& a, const OpzioniFinestraFE& b);

/// A line of the document print parameters that sets an option of the delivery-note merge.
struct RigaOpzioneDdtFE {
    int riga;
    bool OpzioniDdtFE::*spunta;  ///< a flag (an inverted one holds 1 when on)
    int OpzioniDdtFE::*scelta;   ///< else a choice 0 .. voci - 1
    int voci;
    int predefinita;  ///< taken by a choice out of range
};

[[nodiscard]] std::span<const RigaOpzioneDdtFE> TabellaOpzioniDdtFE();
/// The merge's options of the document's type; LineeDdt stays as in o.
void LeggiOpzioniDdtFE(const ParametriDocumento& p, OpzioniDdtFE& o);

}  // namespace docprint
