#include "archive/installa.h"

#include "archive/archivio.h"
#include "archive/servizi_archivio.h"
#include "base/avvio.h"

namespace archive {

void installa()
{
    base::serviziAvvio().createArchiveDescriptors = [](const QString& nomePersonale) {
        CreaDescrittoriArchivi(nomePersonale);
    };
}

base::HookList hooks()
{
    const ServiziArchivio& s = serviziArchivio();
    using K = base::HookKind;
    return {
        {"archive/servizi_archivio.h", "ServiziArchivio", "CampiDocRecentiOk",
         bool(s.CampiDocRecentiOk), K::NotAvailable},
    };
}

}  // namespace archive
