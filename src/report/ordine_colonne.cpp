/*
 * Holds one shared column order, filled by CaricaOrdineColonne each time it runs; until then, and
 * after a state reset, every entry and conteggio are 0.
 */
#include "report/ordine_colonne.h"

#include "platform/state_reset.h"

namespace report {

OrdineColonne& ordineColonne()
{
    static const platform::StateReset reset{[] { ordineColonne() = {}; }};
    static OrdineColonne ordine;
    return ordine;
}

void CaricaOrdineColonne(bool ordineLettereOk, const QString& listaLettere)
{
    OrdineColonne& mappa = ordineColonne();
    for (int i = 1; i <= 27; ++i) {
        int posizione = i;
        if (ordineLettereOk) {
            const qsizetype k = listaLettere.indexOf(QChar(char16_t(64 + i)));
            // Only the first match in the list counts.
            if (k >= 0 && k + 1 <= 27)
                posizione = int(k) + 1;
        }
        mappa.ordine[std::size_t(i)] = posizione;
    }
    mappa.conteggio = 27;
}

}  // namespace report
