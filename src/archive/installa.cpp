#include "archive/installa.h"

#include "archive/archivio.h"
#include "archive/macro.h"
#include "archive/restrizione_costi.h"
#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "report/tabella.h"
#include "shell/accessi.h"

namespace archive {

void installa()
{
    base::serviziAvvio().createArchiveDescriptors = [](const QString& nomePersonale) {
        CreaDescrittoriArchivi(nomePersonale);
    };
    shell::StatoAccessi& accessi = shell::statoAccessi();
    accessi.restrictPurchaseCosts = RiattivaRestrizioneCosti;
    accessi.afterLogin = ApplicaRestrizioneArchivi;
    report::serviziTabella().SostituisciMacroDoc = [](const QString& testo) {
        QString risultato;
        SostituisciMacroDoc(testo, {}, {}, risultato, {}, {});
        return risultato;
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
