#include "shell/ui/installa.h"

#include "base/avvio.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/salvataggio.h"
#include "shell/ui/form_agg.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_dati_sistema.h"
#include "shell/ui/form_help_html.h"
#include "shell/ui/form_log_doc.h"
#include "shell/ui/form_mes_in_memo.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/form_password.h"
#include "shell/ui/form_salva_dati.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/form_vis_man.h"
#include "shell/ui/menu.h"

namespace shell::ui {

void installa()
{
    registraFinestreAccessi();
    base::serviziAvvio().LiberaAttesa = &LiberaAttesa;
    base::serviziAvvio().LiberaMessaggiMemo = &LiberaMessaggiMemo;
    serviziPrincipale().apriIndirizzo = &apriIndirizzoDesktop;
    serviziPrincipale().ApriSalvataggioDati = &ApriSalvataggioDati;
    MessaggiSalvataggio& backup = messaggiSalvataggio();
    backup.ApriMessaggiMemo = &ApriMessaggiMemo;
    backup.AggiungiMessaggioMemo = &AggiungiMessaggioMemo;
    backup.ChiudiMessaggiMemo = &ChiudiMessaggiMemo;
    serviziPrincipale().ApriDatiSistema = [](int modo) { return ApriDatiSistema(modo); };
    installaVisualizzatori();
}

void installaVisualizzatori()
{
    statoFinestre().apriPaginaHelp = &ApriPaginaHelp;
    ServiziPrincipale& p = serviziPrincipale();
    p.ApriManuale = &ApriManuale;
    // The program log is a history: read-only text, as it was written.
    p.VisualizzaLog = [](const QString& file, const QString& titolo) {
        (void)VisualizzaFileTesto(titolo, file, false, true, true, false, true);
    };
    ServiziFinestreAccessi& accessi = serviziFinestreAccessi();
    accessi.visualizzaFile = [](const QString& file, const QString& titolo) {
        VisualizzaLog(titolo, file, QString(), QString(), false);
    };
    accessi.modificaFile = [](const QString& file, const QString& titolo) {
        (void)VisualizzaFileTesto(titolo, file, true, true, true, true, true);
    };
    serviziVisLog().apriRecordDocumenti = &VisualizzaRecordDocumenti;
    p.VisualizzaFileRtf = [](const QString& file, const QString& titolo, bool stampa, bool modifica,
                             bool word) {
        VisualizzaFileRtf(titolo, file, stampa, modifica, word);
    };
}

}  // namespace shell::ui
