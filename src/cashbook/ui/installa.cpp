/*
 * Fills function hooks of the shell's main services, the report table services and the code
 * chooser with calls to the cashbook dialogs, so those layers open them without naming them.
 * installa must run before any of these hooks is called.
 */
#include "cashbook/ui/installa.h"

#include "cashbook/ui/form_categ.h"
#include "cashbook/ui/form_pcodmov.h"
#include "cashbook/ui/form_pconti.h"
#include "cashbook/ui/form_pmod_daa.h"
#include "cashbook/ui/form_pr_nota.h"
#include "cashbook/ui/form_psccmov.h"
#include "cashbook/ui/form_psccont.h"
#include "cashbook/ui/form_pscheda.h"
#include "cashbook/ui/form_pscsche.h"
#include "cashbook/ui/form_reg_multipla.h"
#include "cashbook/ui/form_ric_cat.h"
#include "report/tabella.h"
#include "shell/avvio_programma.h"

namespace cashbook::ui {

void installa()
{
    shell::ServiziPrincipale& s = shell::serviziPrincipale();
    s.ApriSchedaMensile = [] { return ApriSchedaMensile(); };
    s.ScegliScheda = [](const QString& titolo, bool chiediConto) {
        return ScegliScheda(titolo, chiediConto);
    };
    s.ScegliContoAttivo = [](bool titolo) { return ScegliContoAttivo(titolo); };
    // The main window's command always allows changing account.
    s.ApriCodiciMovimento = [](int, bool) { return ApriCodiciMovimento(true); };
    s.ApriListaConti = [] { return ApriListaConti(); };
    s.ApriModificaRapida = [](const QString& codice, bool chiediConto, int modo,
                              QString& risultato) {
        ApriModificaRapida(codice, chiediConto, modo, risultato);
    };
    s.ApriRiepilogoPrimaNota = [] { ApriRiepilogoPrimaNota(); };
    s.ApriRegistrazioniMultiple = [] { ApriRegistrazioniMultiple(); };
    report::serviziTabella().apriCategorie = [](int lista) { ApriCategorie(lista); };
    statoSceltaCodice().alberoGruppi = [](QString& percorso) {
        // A result of -3 from ApriGruppiCodici, or an empty group path, counts as no choice;
        // percorso takes the group path either way.
        const int r = ApriGruppiCodici(0, 1, false, false, false, false);
        percorso = statoGruppi().PercorsoGruppo;
        return r != -3 && !percorso.isEmpty();
    };
}

}  // namespace cashbook::ui
