#include "mail/installa.h"

#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "mail/account_email.h"
#include "mail/archivio_fe.h"
#include "mail/stato_email.h"

namespace mail {

void installa()
{
    base::serviziAvvio().setMailYear = [](int anno) { statoEmail().AnnoInviiPosta = anno; };
    base::serviziImpostazioni().ImpostaServerImap = [] { ImpostaServerImap(); };
}

base::HookList hooks()
{
    using K = base::HookKind;
    return {
        {"mail/archivio_fe.h", "ServiziArchivioFE", "DocumentoCorrenteFE",
         bool(serviziArchivioFE().DocumentoCorrenteFE), K::NotAvailable},
    };
}

}  // namespace mail
