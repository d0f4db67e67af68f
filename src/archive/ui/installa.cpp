#include "archive/ui/installa.h"

#include "archive/ricerca.h"
#include "archive/ui/form_cat_multi.h"
#include "shell/ui/form_messaggio.h"

namespace archive::ui {

void installa()
{
    ServiziRicerca& ricerca = serviziRicerca();
    ricerca.ApriCatalogo = [](RecArchivio& arc) { return ApriCatalogo(&arc, false); };
    ricerca.ApriAttesaTr = [](const QString& messaggio) { shell::ui::ApriAttesaTr(messaggio); };
    ricerca.ChiudiAttesa = [] { shell::ui::ChiudiAttesa(); };
}

}  // namespace archive::ui
