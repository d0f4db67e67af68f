/*
 * Maps each print setting in ValoriStampa to a numbered row of base::Ultima's numeroRiga through
 * one table, whose entries carry the row, kind, bounds, default and a getter and setter lambda.
 * Reading walks the table and checks each stored number; writing copies each field back; saving
 * writes inside base::updateUltima's callback.
 */
#include "docprint/valori_stampa.h"

#include "base/ultima.h"

#include <cmath>

namespace docprint {

namespace {

using T = TipoValoreStampa;

// Entry for formato slot K: an integer from 0 to 7 with default 0; rows 515..521 fill slots 0..6.
template <std::size_t K>
constexpr RigaValoreStampa formato(int riga)
{
    return {riga,
            T::Intero,
            0,
            0,
            7,
            [](const ValoriStampa& v) { return v.formato[K]; },
            [](ValoriStampa& v, int x) { v.formato[K] = x; }};
}

constexpr RigaValoreStampa kTabella[] = {
    {151, T::Booleano, 0, 0, 1, [](const ValoriStampa& v) { return int(v.raggruppaSempre); },
     [](ValoriStampa& v, int x) { v.raggruppaSempre = x != 0; }},
    {397, T::Intero, 0, 0, 999, [](const ValoriStampa& v) { return v.indiceScadenzario; },
     [](ValoriStampa& v, int x) { v.indiceScadenzario = x; }},
    {469, T::Booleano, 0, 0, 1, [](const ValoriStampa& v) { return int(v.nonPeso); },
     [](ValoriStampa& v, int x) { v.nonPeso = x != 0; }},
    formato<0>(515),
    formato<1>(516),
    formato<2>(517),
    formato<3>(518),
    formato<4>(519),
    formato<5>(520),
    formato<6>(521),
    {703, T::Booleano, 0, 0, 1, [](const ValoriStampa& v) { return int(v.anticipoAbilitato); },
     [](ValoriStampa& v, int x) { v.anticipoAbilitato = x != 0; }},
};

}  // namespace

std::span<const RigaValoreStampa> tabellaValoriStampa()
{
    return kTabella;
}

ValoriStampa LeggiValoriStampa(const base::Ultima& u)
{
    ValoriStampa v;
    for (const RigaValoreStampa& r : kTabella) {
        const double x = u.numeroRiga[std::size_t(r.riga)];
        // A stored number is kept only if finite, whole and within bounds; otherwise the default
        // is used, so 2.5 or 8 at row 515 both give 0.
        const bool buono =
            std::isfinite(x) && x == std::floor(x) && x >= r.minimo && x <= r.massimo;
        r.scrivi(v, buono ? int(x) : r.predefinito);
    }
    return v;
}

void ScriviValoriStampa(base::Ultima& u, const ValoriStampa& v)
{
    for (const RigaValoreStampa& r : kTabella)
        u.numeroRiga[std::size_t(r.riga)] = r.leggi(v);
}

bool SalvaValoriStampa(const ValoriStampa& v)
{
    return base::updateUltima([&v](base::Ultima& u) { ScriviValoriStampa(u, v); });
}

}  // namespace docprint
