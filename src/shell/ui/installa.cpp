#include "shell/ui/installa.h"

#include "base/avvio.h"
#include "shell/avvio_programma.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/form_password.h"
#include "shell/ui/menu.h"

namespace shell::ui {

void installa()
{
    registraFinestreAccessi();
    base::serviziAvvio().LiberaAttesa = &LiberaAttesa;
    serviziPrincipale().apriIndirizzo = &apriIndirizzoDesktop;
}

}  // namespace shell::ui
