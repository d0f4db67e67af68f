/*
 * Plugs this module's dialog functions into the report table services and the filconad services.
 * Each lambda forwards its arguments unchanged and returns the result as it comes.
 */
#include "docstore/ui/installa.h"

#include "docstore/filconad_scrittura.h"
#include "docstore/ui/form_crea_sc.h"
#include "docstore/ui/form_exp_edi.h"
#include "report/tabella.h"
#include "shell/ui/form_leggi_str.h"

namespace docstore::ui {

void installa()
{
    report::serviziTabella().CreaCodiceScadenze = [](const QString& codice, bool modifica) {
        return CreaCodiceScadenze(codice, modifica);
    };
    serviziFilconad().EsportaFatturaEDI = [](const QString& codiceFornitore) {
        return EsportaFatturaEDI(codiceFornitore);
    };
    serviziFilconad().LeggiNumero = [](const QString& titolo, const QString& richiesta,
                                       int predefinito) {
        return shell::ui::LeggiNumero(titolo, richiesta, predefinito);
    };
}

}  // namespace docstore::ui
