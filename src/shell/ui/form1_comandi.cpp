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
    if (s.contoAttivo().SchedaUnicaOk || (s.ScegliScheda && s.ScegliScheda(QString(), true))) {
        SelezionaContoAttivoCombo();
        s.ApriSchedaMensile();
    }
}

void TForm1::Meseprec1Click()
{
    ApriSchedaMesiPrima(1);
}

void TForm1::Meseatt1Click()
{
    const ServiziPrincipale& s = servizi();
    if (!s.ApriSchedaMensile || !s.impostaMeseAttivo)
        return;
    s.impostaMeseAttivo(base::statoDate().MeseLavoro, base::statoDate().AnnoLavoro);
    s.ApriSchedaMensile();
}

void TForm1::RegMultipla1Click()
{
    if (!servizi().ApriRegistrazioniMultiple)
        return;
    servizi().ApriRegistrazioniMultiple();
    ComboBox1Change();
}

void TForm1::CodiciMovimento1Click()
{
    if (servizi().ApriCodiciMovimento)
        servizi().ApriCodiciMovimento(1, false);
}

void TForm1::Conti1Click()
{
    if (servizi().ApriListaConti && servizi().ApriListaConti()) {
        CaricaComboConti();
        SelezionaContoAttivoCombo();
    }
}

void TForm1::Modcodicidaa1Click()
{
    QString risultato;
    if (servizi().ApriModificaRapida)
        servizi().ApriModificaRapida(QString(), true, 0, risultato);
}

void TForm1::Cancella1Click()
{
    QString risultato;
    if (servizi().ApriModificaRapida)
        servizi().ApriModificaRapida(QString(), true, 2, risultato);
}

void TForm1::Ricerca1Click()
{
    if (servizi().ApriRicerca)
        servizi().ApriRicerca();
}

void TForm1::Grafici1Click()
{
    if (servizi().ApriAnalisiDati)
        servizi().ApriAnalisiDati();
}

void TForm1::Bilancio1Click()
{
    if (servizi().ApriBilancio)
        servizi().ApriBilancio();
}

void TForm1::SaldiMensili1Click()
{
    if (!servizi().ApriSaldiMensili)
        return;
    servizi().ApriSaldiMensili();
    SelezionaContoAttivoCombo();
}

void TForm1::SaldiTotali1Click()
{
    if (servizi().ApriSaldiTotali)
        servizi().ApriSaldiTotali();
}

void TForm1::PrimaNota1Click()
{
    if (servizi().ApriRiepilogoPrimaNota)
        servizi().ApriRiepilogoPrimaNota();
}

void TForm1::DatiSistema1Click()
{
    if (!servizi().ApriDatiSistema)
        return;
    servizi().ApriDatiSistema(0);
    if (AggiornaStatoProgramma(false))
        return;
    AggiornaMenuUtilita();
    ArmaSalvataggioGiornaliero(base::impostazioni().SalvaGiornoOk);
    AggiornaComandiRapidi();
    AggiornaBarraStato();
    SelezionaContoAttivoCombo();
}

void TForm1::Calcolatrice2Click()
{
    if (servizi().ApriCalcolatrice)
        servizi().ApriCalcolatrice(QString(), false);
}

void TForm1::Lettere1Click()
{
    if (servizi().ApriLettereDocumenti)
        servizi().ApriLettereDocumenti();
}

void TForm1::SalvataggioPeriodico1Click()
{
    if (servizi().ApriSalvataggioDati)
        servizi().ApriSalvataggioDati();
}

void TForm1::Logprogramma1Click()
{
    ApriLogProgramma(voce(u"Logprogramma1"_s)->text());
}

void TForm1::ControlloAccessi1Click()
{
    ApriControlloAccessi();
    voce(u"Mettiinpausa1"_s)->setVisible(statoUtenti().ControlloAccessiOk);
}

void TForm1::SbloccaArchivi1Click()
{
    base::SbloccaArchivi();
}

void TForm1::Mettiinpausa1Click()
{
    AbilitaMenuPrincipali(false);
    if (AccessoIniziale(true))
        AbilitaMenuPrincipali(true);
    else
        close();
}

void TForm1::Livellosuperiore1Click()
{
    EsploraCartella(base::CartellaPadre(base::cartelle().CartellaProgramma));
}

void TForm1::Programma1Click()
{
    EsploraCartella(base::cartelle().CartellaProgramma);
}

void TForm1::ApriCartellaDati1Click()
{
    EsploraCartella(base::cartelle().CartellaArchivi);
}

void TForm1::diScambioPdf1Click()
{
    EsploraCartella(base::cartelle().CartellaScambio);
}

void TForm1::AvviaTeleassistenza1Click()
{
    if (base::serviziAvvio().ApriTeleassistenza)
        base::serviziAvvio().ApriTeleassistenza();
}

void TForm1::Versione1Click()
{
    ApriVersione();
}

void TForm1::showInformation(int argomento, const QString& voce)
{
    base::ui::MostraInformazioni(argomento, u"File \""_s + voce + u"\" non trovato"_s, QString(),
                                 QString(), false);
}

void TForm1::AssistenzaTelefonica1Click()
{
    showInformation(3, u"Assistenza Telefonica"_s);
}

void TForm1::ComeutilizzarlosuunachiavettaUSB1Click()
{
    showInformation(8, u"Come utilizzarlo su una chiavetta USB"_s);
}

void TForm1::ComedisinstallareilProgramma1Click()
{
    showInformation(7, u"Come disinstallare"_s);
}

void TForm1::Aggiornamentionline1Click()
{
    if (AggiornamentoOnline())
        close();
}

void TForm1::Aggiornamenti1Click()
{
    const QString file = FileAggiornamenti();
    if (servizi().VisualizzaFileRtf)
        servizi().VisualizzaFileRtf(file, u"Aggiornamenti"_s, true, false, false);
    else
        base::ui::MostraFileInformazioni(u"Aggiornamenti"_s, file, QString(), QString(), QString(),
                                         false, true);
}

void TForm1::Manuale1Click()
{
    if (servizi().ApriManuale)
        servizi().ApriManuale();
}

void TForm1::ManualeinPDF1Click()
{
    const QString file = platform::findExistingPath(base::PercorsoManualePdf());
    if (QFileInfo::exists(file))
        apriIndirizzo(QUrl::fromLocalFile(file).toString());
}

void TForm1::ToolButton_TrCassaClick()
{
    AttivaContoRapido(base::ultima().ContoRapido1);
    if (base::ultima().ApriSchedaRapidaOk)
        Meseatt1Click();
}

void TForm1::ToolButton_TrBancaClick()
{
    AttivaContoRapido(base::ultima().ContoRapido2);
    if (base::ultima().ApriSchedaRapidaOk)
        Meseatt1Click();
}

void TForm1::BitBtn1Click()
{
    close();
}

}  // namespace shell::ui
