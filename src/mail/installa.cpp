#include "mail/installa.h"

#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "mail/account_email.h"
#include "mail/password_email.h"
#include "mail/stato_email.h"

namespace mail {

void installa()
{
    base::serviziAvvio().setMailYear = [](int anno) { statoEmail().AnnoInviiPosta = anno; };
    base::serviziImpostazioni().ImpostaServerImap = [] {
        ImpostaServerImap();
        SpostaPasswordUltima();
    };
}

base::HookList hooks()
{
    return {};
}

}  // namespace mail
