/*
 * Connects the shell's window functions to the hook tables that the lower layers and the main
 * window call through. installa fills the window, start-up, address, backup-message and
 * system-data hooks, then calls installaVisualizzatori, which fills the hooks that open the help,
 * manual, log, text, record and rich-text viewers. contrattoFinestraBase is the factory handed to
 * the base layer for each of its windows' geometry contracts.
 */
#include "shell/ui/installa.h"

#include "base/avvio.h"
#include "base/finestre.h"
#include "base/impostazioni.h"
#include "shell/avvio_programma.h"
#include "shell/posizione_finestre.h"
#include "shell/salvataggio.h"
#include "shell/ui/contratto_finestra.h"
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

namespace {

// A base window with nothing stored keeps its own size, within the work area, centred.
void contrattoFinestraBase(QWidget* finestra, const QString& nome, bool ridimensionabile)
{
    // Fixed windows get the contract alone; only resizable ones get the loading adjustment below.
    auto* c = new ContrattoFinestra(finestra, nome,
                                    ridimensionabile ? ContrattoFinestra::Tipo::Ridimensionabile
                                                     : ContrattoFinestra::Tipo::Fissa);
    if (!ridimensionabile)
        return;
    // Runs when geometry is loaded. With nothing stored, the window keeps its own size, cut to the
    // work area, and is centred. In a 1920x1040 area at the origin an 800x600 window lands at left
    // 560, top 220; a window 2000 wide is cut to 1920 at left 0.
    c->regolaCaricamento = [finestra](GeometriaForm& g, bool fileAperto) {
        if (fileAperto)
            return;
        const QRect area = ambienteSchermo().areaLavoro;
        const QSize propria = finestra->size().boundedTo(area.size());
        g.larghezza = propria.width();
        g.altezza = propria.height();
        g.sinistra = area.x() + (area.width() - propria.width()) / 2;
        g.alto = area.y() + (area.height() - propria.height()) / 2;
    };
}

}  // namespace

void installa()
{
    registraFinestreAccessi();
    base::ServiziFinestre& finestre = base::serviziFinestre();
    finestre.contratto = &contrattoFinestraBase;
    finestre.centra = &CentraSullaPrincipale;
    finestre.scala = [] {
        // A setting of 125 gives a scale of 1.25 while the active form is scaled; otherwise
        // windows stay at 1.0.
        return ScalaFormAttiva() ? base::impostazioni().ScalaFinestre / 100.0 : 1.0;
    };
    base::serviziAvvio().LiberaAttesa = &LiberaAttesa;
    base::serviziAvvio().LiberaMessaggiMemo = &LiberaMessaggiMemo;
    serviziPrincipale().apriIndirizzo = &apriIndirizzoDesktop;
    serviziPrincipale().ApriSalvataggioDati = &ApriSalvataggioDati;
    MessaggiSalvataggio& backup = messaggiSalvataggio();
    backup.ApriMessaggiMemo = &ApriMessaggiMemo;
    backup.AggiungiMessaggioMemo = &AggiungiMessaggioMemo;
    backup.ChiudiMessaggiMemo = &ChiudiMessaggiMemo;
    serviziPrincipale().ApriDatiSistema = [](int modo) { return ApriDatiSistema(modo); };
    // Called last, so one call to installa also sets up every viewer.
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
