/*
 * Connects the archive modules to the shell's windows at start-up. The search, loading and
 * insertion services get function objects that open the catalogue, the wait window and the
 * municipality lookup. The wiring is in place only after installa() runs.
 */
#include "archive/ui/installa.h"

#include "archive/caricamento.h"
#include "archive/inserimento.h"
#include "archive/ricerca.h"
#include "archive/ui/form_agg_cap.h"
#include "archive/ui/form_cat_multi.h"
#include "shell/ui/form_messaggio.h"

namespace archive::ui {

namespace {

/// The town field's lookup through the municipality list, which opens when the town is not
/// found at once.
bool cercaComuneInser(const QString& comune, RisultatoComune& risultato)
{
    // CercaComune leaves the town it settled on in statoAggCap. The result is reset, then every
    // field is copied from there, whatever trovato is.
    const bool trovato = CercaComune(comune, 1, false);
    const StatoAggCap& r = statoAggCap();
    risultato = {};
    risultato.trovato = trovato;
    risultato.ComuneTrovato = r.ComuneTrovato;
    risultato.ProvinciaTrovata = r.ProvinciaTrovata;
    risultato.CapTrovato = r.CapTrovato;
    risultato.RegioneTrovata = r.RegioneTrovata;
    return trovato;
}

}  // namespace

void installa()
{
    ServiziRicerca& ricerca = serviziRicerca();
    // The catalogue is opened with false as its second argument.
    ricerca.ApriCatalogo = [](RecArchivio& arc) { return ApriCatalogo(&arc, false); };
    ricerca.ApriAttesaTr = [](const QString& messaggio) { shell::ui::ApriAttesaTr(messaggio); };
    ricerca.ChiudiAttesa = [] { shell::ui::ChiudiAttesa(); };
    ServiziCaricamento& caricamento = serviziCaricamento();
    caricamento.ApriAttesaTrPiu = [](const QString& messaggio, const QString& suffisso) {
        shell::ui::ApriAttesaTrPiu(messaggio, suffisso);
    };
    caricamento.ChiudiAttesa = [] { shell::ui::ChiudiAttesa(); };
    // Lets the insertion module look up a town through the shell's municipality list.
    serviziInserimento().cercaComune = cercaComuneInser;
}

}  // namespace archive::ui
