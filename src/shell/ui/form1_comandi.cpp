/*
 * Each command runs a routine taken from the shared services and then refreshes the parts of the
 * window that routine can change, such as the account combo, the month commands, the menus and the
 * status bar. Most commands first test that their routine is installed and return quietly when it
 * is not. Commands that can end the session, such as the pause login and the online update, close
 * the window instead, and closing it runs the program's shut-down.
 */
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/ui/form_info.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "shell/accessi.h"
#include "shell/avvio_programma.h"
#include "shell/comandi_principale.h"
#include "shell/ui/form1.h"
#include "shell/ui/form_about.h"
#include "shell/ui/form_dati_password.h"
#include "shell/ui/form_messaggio.h"
#include "shell/ui/menu.h"
#include "shell/utenti.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

// The main window's commands: each one calls its routine and refreshes what it changed.

namespace shell::ui {

namespace {

// Every command reads its routines through this accessor, so an entry that is not installed tests
// false and is checked before the call.
const ServiziPrincipale& servizi()
{
    return serviziPrincipale();
}

}  // namespace

void TForm1::ScegliConto1Click()
{
    if (!servizi().ScegliContoAttivo)
        return;
    servizi().ScegliContoAttivo(true);
    SelezionaContoAttivoCombo();
    AbilitaComandiMese();
}

void TForm1::ApriScheda1Click()
{
    const ServiziPrincipale& s = servizi();
    if (!s.ApriSchedaMensile || !s.contoAttivo)
        return;
    // A single-sheet account needs no choice. Otherwise the sheet chooser must be installed and
    // return true, or nothing opens. The combo is re-selected before opening so it follows
    // whatever account is active after the choice.
    if (s.contoAttivo().SchedaUnicaOk || (s.ScegliScheda && s.ScegliScheda(QString(), true))) {
        SelezionaContoAttivoCombo();
        s.ApriSchedaMensile();
    }
}

void TForm1::RegMultipla1Click()
{
    if (!servizi().ApriRegistrazioniMultiple)
        return;
    servizi().ApriRegistrazioniMultiple();
    // ComboBox1Change runs after the routine to bring the window back in line with the combo's
    // current item.
    ComboBox1Change();
}

void TForm1::Conti1Click()
{
    // The combo is reloaded and re-selected only when the account list reports true; false leaves
    // both as they were.
    if (servizi().ApriListaConti && servizi().ApriListaConti()) {
        CaricaComboConti();
        SelezionaContoAttivoCombo();
    }
}

void TForm1::SaldiMensili1Click()
{
    if (!servizi().ApriSaldiMensili)
        return;
    servizi().ApriSaldiMensili();
    SelezionaContoAttivoCombo();
}

void TForm1::DatiSistema1Click()
{
    if (!servizi().ApriDatiSistema)
        return;
    const bool salvati = servizi().ApriDatiSistema(0);
    // A true result means the window had to close, so nothing else in the window is touched
    // afterwards.
    if (AggiornaStatoProgramma(false))
        return;
    AggiornaMenuUtilita();
    // Saved settings may have switched the daily backup on or moved its time; a cancel
    // leaves it as it was, and a backup that ran today does not run again.
    if (salvati)
        ArmaSalvataggioGiornaliero(base::impostazioni().SalvaGiornoOk &&
                                   statoProgramma().SalvataggioGiornoEseguito !=
                                       base::dataOrologio());
    AggiornaComandiRapidi();
    AggiornaBarraStato();
    SelezionaContoAttivoCombo();
}

void TForm1::Logprogramma1Click()
{
    ApriLogProgramma(voce(u"Logprogramma1"_s)->text());
}

void TForm1::ControlloAccessi1Click()
{
    ApriControlloAccessi();
    // The pause entry is visible only while access control is switched on.
    voce(u"Mettiinpausa1"_s)->setVisible(statoUtenti().ControlloAccessiOk);
}

void TForm1::Mettiinpausa1Click()
{
    AbilitaMenuPrincipali(false);
    // The menus stay disabled while the login runs. A failed or abandoned login closes the window
    // instead of enabling them again.
    if (AccessoIniziale(true))
        AbilitaMenuPrincipali(true);
    else
        close();
}

void TForm1::Versione1Click()
{
    ApriVersione();
}

void TForm1::Aggiornamentionline1Click()
{
    // On true the window closes, which runs the same shut-down as the exit button.
    if (AggiornamentoOnline())
        close();
}

void TForm1::Aggiornamenti1Click()
{
    const QString file = FileAggiornamenti();
    // Without the RTF viewer, the file is shown through the generic information window instead.
    if (servizi().VisualizzaFileRtf)
        servizi().VisualizzaFileRtf(file, u"Aggiornamenti"_s, true, false, false);
    else
        base::ui::MostraFileInformazioni(u"Aggiornamenti"_s, file, QString(), QString(), QString(),
                                         false, true);
}

void TForm1::ToolButton_TrCassaClick()
{
    // The two quick buttons differ only in the stored account number they activate. The sheet
    // opens only when the stored option asks for it.
    AttivaContoRapido(base::ultima().ContoRapido1);
    if (base::ultima().ApriSchedaRapidaOk)
        ApriSchedaMesiPrima(0);
}

void TForm1::ToolButton_TrBancaClick()
{
    AttivaContoRapido(base::ultima().ContoRapido2);
    if (base::ultima().ApriSchedaRapidaOk)
        ApriSchedaMesiPrima(0);
}

void TForm1::BitBtn1Click()
{
    close();
}

}  // namespace shell::ui
