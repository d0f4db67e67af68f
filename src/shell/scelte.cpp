/*
 * Builds the fixed item lists of the option chooser by kind and converts stored values to and from
 * the choosers' controls. ElencoOpzioniTipo gives each kind a title, its items and the offset
 * between an item's index and its stored value. IndiceOpzione uses that offset to turn a stored
 * value into the row to preselect. The alignment helpers pack two controls into one integer: with
 * spacing, the tens hold the spacing and the units the alignment; without it, the hundreds flag
 * printing the field name and the rest is the alignment.
 */
#include "shell/scelte.h"

#include "base/testo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

ElencoOpzioni ElencoOpzioniTipo(int tipo)
{
    ElencoOpzioni e;
    switch (tipo) {
        case 1:
        case 5:
            e.titolo = u"Tipo di dato"_s;
            e.voci = {u"Alfanumerico"_s, u"Numerico"_s, u"Data"_s};
            // Kind 5 is kind 1's list with one extra last item, so its values run one past kind
            // 1's.
            if (tipo == 5)
                e.voci << u"Non usare"_s;
            break;
        case 2:
            e.titolo = u"Tipo di disegno"_s;
            e.voci = {u"Rettangolo"_s,
                      u"Linea"_s,
                      u"Rettangolo arrotondato"_s,
                      u"Ellisse"_s,
                      u"Rettangolo pieno"_s,
                      u"Rettangolo arrotondato pieno"_s};
            break;
        case 3:
            e.titolo = u"Come trasformare i Dati (es. ...)"_s;
            e.voci = {u"nessuna trasformazione"_s,
                      u"tutto in Maiuscolo (via Pio IX -> VIA PIO IX)"_s,
                      u"tutto in minuscolo (via Pio IX -> via pio ix)"_s,
                      u"la Prima in maiuscolo (via Pio IX -> Via pio ix)"_s,
                      u"le Prime in Maiuscolo (via Pio IX -> Via Pio Ix)"_s,
                      u"come gli Indirizzi (via Pio IX -> Via Pio IX)"_s,
                      u"come gli Indirizzi con la prima min.(via Pio IX)"_s,
                      u"numerico con il solo punto per i decimali"_s,
                      u"numerico con la sola virgola per i decimali"_s,
                      u"prendere solo i numeri (124/ 2023 /A -> 1242023)"_s,
                      u"prendere numeri e lettere (124/ 2023 /A -> 1242023A)"_s,
                      u"prendere numeri, lettere e spazio (124/ 2023 /A -> 124 2023 A)"_s,
                      u"prendere solo i primi numeri (124/ 2023 /A -> 124)"_s,
                      u"prendere solo le lettere (124/ 2023 /A -> A)"_s};
            // Offset 0: item 0, "nessuna trasformazione", is stored as 0, while the other kinds
            // keep the default offset 1, where item 0 is stored as 1.
            e.scarto = 0;
            e.fattoreAltezza = 1.5;
            break;
        case 4:
            e.titolo = u"Come trasformare le Date (Es. 30/05/2021)"_s;
            e.voci = {u"nessuna trasformazione"_s,  u"gg mm aa (30 05 21)"_s,
                      u"gg mm aaaa (30 05 2021)"_s, u"mm gg aa (05 30 21)"_s,
                      u"mm gg aaaa (05 30 2021)"_s, u"aa mm gg (21 05 30)"_s,
                      u"aaaa mm gg (2021 05 30)"_s, u"aa gg mm (21 30 05)"_s,
                      u"aaaa gg mm (2021 30 05)"_s};
            e.colonne = 2;
            e.etichettaRiempimento = true;
            break;
        case 6:
            e.titolo = u"Numero di cifre decimali"_s;
            e.voci = {u"nessuna"_s,  u"1  cifra"_s, u"2  cifre"_s, u"3  cifre"_s, u"4  cifre"_s,
                      u"5  cifre"_s, u"6  cifre"_s, u"7  cifre"_s, u"8  cifre"_s};
            break;
        // An unknown kind keeps the empty list, so IndiceOpzione gives it 0.
        default:
            break;
    }
    return e;
}

int IndiceOpzione(const ElencoOpzioni& elenco, int valore)
{
    // Example: kind 6 with offset 1 and value 3 gives index 2, "2  cifre". A value of 0 or below
    // gives 0, and a value of 20 is clamped to the last item, index 8.
    const int i = valore - elenco.scarto;
    // An empty list also gives 0, so callers get row 0 even though the list has no rows.
    if (i < 0 || elenco.voci.isEmpty())
        return 0;
    return std::min(i, int(elenco.voci.size()) - 1);
}

QStringList vociAllineamento(bool conSpaziatura)
{
    if (conSpaziatura)
        return {u"a sinistra"_s, u"centrato"_s, u"a destra"_s};
    return {u"default"_s, u"a sinistra"_s, u"centrato"_s, u"a destra"_s};
}

QStringList vociSpaziatura()
{
    return {u"no"_s, u"si, con uno spazio"_s, u"si, con due spazi"_s};
}

SceltaAllineamento ScomponiAllineamento(int valore, bool conSpaziatura)
{
    SceltaAllineamento s;
    if (conSpaziatura) {
        // Example: value 21 gives spacing 21 / 10 = 2 and alignment 21 % 10 = 1, "centrato".
        s.spaziatura = base::LimitaIndice(valore / 10, 3);
        s.allineamento = base::LimitaIndice(valore % 10, 3);
    } else {
        // Example: 103 means the field name is printed (103 >= 100) with alignment 3, "a destra"
        // in the four-item list, where 0 is "default".
        s.stampaNome = valore >= 100;
        s.allineamento = base::LimitaIndice(valore % 100, 4);
    }
    return s;
}

int ComponiAllineamento(const SceltaAllineamento& scelta, bool conSpaziatura)
{
    // The reverse of the split above: alignment 1 with spacing 2 gives 21.
    if (conSpaziatura)
        return scelta.allineamento + 10 * scelta.spaziatura;
    return 100 * (scelta.stampaNome ? 1 : 0) + scelta.allineamento;
}

}  // namespace shell
