/*
 * Connects the report windows to the rest of the program: it runs each window's own installer,
 * then fills hooks in the shell's service tables with functions from this module. The colour
 * chooser and the table grid's font size answer the shell's data services. Annotation insertion
 * and grid setup go to the viewers' services. Grid printing is adapted from a bare QTableWidget to
 * the report's grid printing.
 */
#include "report/ui/installa.h"

#include "report/anteprima.h"
#include "report/ui/controlli_ui.h"
#include "report/ui/form_ant_st_grf.h"
#include "report/ui/form_anteprima_st.h"
#include "report/ui/form_scnfil.h"
#include "report/ui/form_tabell.h"
#include "report/ui/griglia_widget.h"
#include "report/ui/scelta_file_qt.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/ui/aspetto_griglie.h"
#include "shell/ui/form_vis_log.h"
#include "shell/ui/form_vis_man.h"

#include <QTableWidget>

namespace report::ui {

void installa()
{
    installaServiziFileQt();
    installaFinestraConfigurazioni();
    installaStampaGriglia();
    installaFinestraAnteprima();
    installaFinestraTabella();
    // The shell's hook works in quint32 while ScegliColore takes and returns int, so the value is
    // cast on the way in and on the way out.
    shell::serviziDatiSistema().ScegliColore = [](quint32 colore) {
        return quint32(ScegliColore(int(colore)));
    };
    shell::serviziPrincipale().carattereGrigliaTabelle = [] {
        // With no table window open FormTabell gives null, and the program state's base size
        // answers instead.
        const TFormTabell* t = FormTabell();
        return t ? t->griglia().tabella()->font().pointSize()
                 : shell::statoProgramma().CarattereBaseTabelle;
    };
    shell::ui::serviziVisMan().InserisciAnnotazione = &InserisciAnnotazione;
    shell::ui::serviziGriglie().ImpostaGrigliaSg = &ImpostaGrigliaSg;
    shell::ui::serviziVisLog().stampaGriglia =
        [](QTableWidget* tabella, int numeroReport, int ultimaColonna, int ultimaRiga,
           const QList<int>& sinistra, QString& colonne, const QString& titolo) {
            // The viewer's QTableWidget is wrapped in a GrigliaWidget that lives only for this
            // call.
            GrigliaWidget griglia(tabella);
            InsiemeColonne aSinistra;
            // The viewer hands its columns over as a QList; they are added one by one to the
            // report's own column set.
            for (const int c : sinistra)
                aSinistra.aggiungi(c);
            AnteprimaStampaGriglia(griglia, numeroReport, 0, ultimaColonna, 0, ultimaRiga, 0,
                                   aSinistra, {}, {}, false, colonne, titolo, QString());
        };
}

}  // namespace report::ui
