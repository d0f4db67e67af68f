#pragma once

// The printing dialog's values kept from one run to the next, on their lines of
// "BRVultima.dat".

#include <array>
#include <span>

namespace base {
struct Ultima;
}

namespace docprint {

struct ValoriStampa {
    bool raggruppaSempre = false;  ///< CheckBox_RaggrArtDef
    bool nonPeso = false;          ///< CheckBox_Nps
    /// The export format chosen, by the type's table index (docstore::IndiceTipoDoc).
    std::array<int, 7> formato{};
    int indiceScadenzario = 0;       ///< the register of page "Anticipo Fatture"
    bool anticipoAbilitato = false;  ///< page "Anticipo Fatture" may appear

    bool operator==(const ValoriStampa&) const = default;
};

enum class TipoValoreStampa { Booleano, Intero };

/// One kept value: its line of the file, its kind, its default and where it lives.
struct RigaValoreStampa {
    int riga = 0;
    TipoValoreStampa tipo = TipoValoreStampa::Intero;
    int predefinito = 0;
    int minimo = 0;
    int massimo = 0;
    int (*leggi)(const ValoriStampa& v) = nullptr;
    void (*scrivi)(ValoriStampa& v, int valore) = nullptr;
};

[[nodiscard]] std::span<const RigaValoreStampa> tabellaValoriStampa();

/// The values from the lines read; a value out of its range takes the default.
[[nodiscard]] ValoriStampa LeggiValoriStampa(const base::Ultima& u);
void ScriviValoriStampa(base::Ultima& u, const ValoriStampa& v);
/// The values into the workstation's file with the rest of what it keeps; false when the
/// file could not be saved (nothing is shown).
[[nodiscard]] bool SalvaValoriStampa(const ValoriStampa& v);

}  // namespace docprint
