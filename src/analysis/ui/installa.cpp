/*
 * Fills five entries of the main window's services, each with a lambda that calls the matching
 * Apri function, so the shell reaches the analysis windows only through these entries.
 */
#include "analysis/ui/installa.h"

#include "analysis/ui/form_analisi_dati.h"
#include "analysis/ui/form_pbilanc.h"
#include "analysis/ui/form_pricerc.h"
#include "analysis/ui/form_psalmen.h"
#include "analysis/ui/form_psaltot.h"
#include "shell/avvio_programma.h"

namespace analysis::ui {

void installa()
{
    shell::ServiziPrincipale& s = shell::serviziPrincipale();
    s.ApriAnalisiDati = [] { ApriAnalisiDati(); };
    s.ApriBilancio = [] { ApriBilancio(); };
    s.ApriRicerca = [] { ApriRicerca(); };
    s.ApriSaldiMensili = [] { ApriSaldiMensili(); };
    s.ApriSaldiTotali = [] { ApriSaldiTotali(); };
}

}  // namespace analysis::ui
