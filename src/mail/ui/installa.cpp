#include "mail/ui/installa.h"

#include "mail/ui/form_calc.h"
#include "shell/avvio_programma.h"

namespace mail::ui {

void installa()
{
    shell::serviziPrincipale().ApriCalcolatrice = [](const QString& testo, bool riporta) {
        return ApriCalcolatrice(testo, riporta);
    };
}

}  // namespace mail::ui
