#include "docstore/ui/installa.h"

#include "docstore/ui/form_crea_sc.h"
#include "report/tabella.h"

namespace docstore::ui {

void installa()
{
    report::serviziTabella().CreaCodiceScadenze = [](const QString& codice, bool modifica) {
        return CreaCodiceScadenze(codice, modifica);
    };
}

}  // namespace docstore::ui
