#include "report/ui/installa.h"

#include "report/ui/form_scnfil.h"
#include "report/ui/form_tabell.h"
#include "report/ui/griglia_widget.h"
#include "report/ui/scelta_file_qt.h"
#include "shell/avvio_programma.h"

#include <QTableWidget>

namespace report::ui {

void installa()
{
    installaServiziFileQt();
    installaFinestraConfigurazioni();
    shell::serviziPrincipale().carattereGrigliaTabelle = [] {
        const TFormTabell* t = FormTabell();
        return t ? t->griglia().tabella()->font().pointSize()
                 : shell::statoProgramma().CarattereBaseTabelle;
    };
}

}  // namespace report::ui
