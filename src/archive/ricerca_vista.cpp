/*
 * Turns the shared search state and an archive record into the captions and visibility flags the
 * search dialog shows, and fits column widths to a view. EtichetteRicercaCorrente reads
 * statoRicerca() and RigheSegnate() at the moment it is called, so it must be called again after
 * each search or each change in the marked rows. TestiRicercaArchivio depends only on the archive
 * passed, and LarghezzeColonneOttimizzate only on its arguments.
 */
#include "archive/ricerca_vista.h"

#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/ricerca.h"
#include "base/numeri.h"
#include "base/testo.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace archive {

EtichetteRicerca EtichetteRicercaCorrente()
{
    const StatoRicerca& s = statoRicerca();
    const int trovati = s.TrovatiRicerca;
    // n is the full count for the captions, while the counter label below uses the "or empty"
    // form, so 0 shows no number in front of the total text.
    const QString n = base::InteroInTesto(trovati);
    const int segnate = RigheSegnate();
    EtichetteRicerca e;
    e.trovati = base::InteroInTestoOVuoto(trovati) + s.TestoTotaleRicerca;
    e.segnati = QString::number(segnate);
    if (s.VisualizzaRisultati) {
        e.titoloTrovati = u"Ricercati e visualizzati in tabella:"_s;
        e.tutti = u"Tutti "_s + ArticoloNumero(n) + u" in tabella"_s;
    } else {
        e.titoloTrovati = u"Trovati:"_s;
        e.tutti = u"Tutti "_s + ArticoloNumero(n) + u" trovati"_s;
    }
    e.titoloTrovatiVisibile = trovati > 0;
    e.suggerimentoTutti = u"Seleziona e conferma "_s + e.tutti;
    // "Tutti" needs at least two results and multiple choice; one result is confirmed through the
    // OK button instead.
    e.tuttiVisibile = trovati > 1 && s.SceltaMultiplaOk;
    e.archivioVisibile = s.SceltaMultiplaOk;
    e.cercaTabella = u"Ricerca sui "_s + n;
    e.cercaTabellaVisibile = trovati > 0;
    // The OK caption follows the marked rows. With 0, the active element is confirmed; with 1, the
    // selected one; with 3, "Ok " + ArticoloNumero("3") + " selezionati".
    if (segnate == 0) {
        e.ok = u"Ok elemento attivo"_s;
        e.suggerimentoOk = u"Conferma solo l'elemento attivo"_s;
    } else if (segnate == 1) {
        e.ok = u"Ok elemento selezionato"_s;
        e.suggerimentoOk = u"Conferma solo l'elemento selezionato"_s;
    } else {
        const QString sn = QString::number(segnate);
        e.ok = u"Ok "_s + ArticoloNumero(sn) + u" selezionati"_s;
        e.suggerimentoOk = u"Conferma solo "_s + ArticoloNumero(sn) + u" elementi selezionati"_s;
    }
    return e;
}

TestiArchivioRicerca TestiRicercaArchivio(const RecArchivio& arc)
{
    const QString elemento = NomeElementoArchivio(&arc);
    TestiArchivioRicerca t;
    t.unSolo = u"Seleziona un solo "_s + elemento;
    t.suggerimentoNuovo = u"Inserisci un nuovo "_s + elemento;
    QString doppio = u"il "_s + elemento;
    // The article before the element's name depends on the archive kind; personal archives name no
    // element.
    if (arc.TipoArc7 == AArticoli78)
        doppio = u"l'"_s + elemento;
    else if (arc.TipoArc7 == APersonale78)
        doppio = u"l'elemento"_s;
    t.suggerimentoTabella = u"Doppio clic per selezionare "_s + doppio;
    // Without an active-state field (iNcAttivo 0 or less) both active-state texts stay empty.
    if (arc.DAT.iNcAttivo > 0) {
        const QString nome = NomeCampoPos(&arc, arc.DAT.iNcAttivo);
        // A field name containing "ATTIV" in any case gives " Attivo ". Any other name gives its
        // first 30 characters with a capital initial, padded with blanks.
        t.titoloAttivi = base::Maiuscolo(nome).contains(u"ATTIV"_s)
                             ? u" Attivo "_s
                             : u" "_s + base::MaiuscolaIniziale(nome.left(30)) + u" "_s;
        t.suggerimentoAttivi = u"Per visualizzare solo "_s + NomeElementiArchivio(&arc) +
                               u" Attivi (controlla il campo \""_s + nome + u"\")"_s;
    }
    return t;
}

std::vector<int> LarghezzeColonneOttimizzate(const std::vector<int>& testi, int larghezza,
                                             int margine)
{
    const int colonne = int(testi.size());
    std::vector<int> l(testi.size());
    for (std::size_t c = 0; c < testi.size(); ++c)
        l[c] = std::clamp(testi[c] + margine, 9, std::max(9, larghezza * 8 / 10));
    int somma = 0;
    for (const int x : l)
        somma += x + 1;
    // Columns grow only when there is room and more than one column. A single column keeps its
    // clamped width.
    if (somma < larghezza && colonne > 1) {
        int altre = 0;
        for (std::size_t c = 0; c + 1 < l.size(); ++c) {
            // Example: testi {20, 30}, margine 7, larghezza 200 give l {27, 37} and somma 66. Then
            // l[0] = round(27 * 200 / 68) = 79 and altre = 80.
            l[c] = int(std::nearbyint(double(l[c]) * larghezza / double(somma + colonne)));
            altre += l[c] + 1;
        }
        // The last column takes the remainder, so widths plus separators add up to larghezza
        // exactly: 79 + 1 + 119 + 1 = 200.
        l.back() = larghezza - 1 - altre;
    }
    return l;
}

}  // namespace archive
