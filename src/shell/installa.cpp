/*
 * Wires this subsystem into the program and lists the hooks it depends on so their state can be
 * checked. installa registers the access routines and stores two of this subsystem's functions in
 * service tables owned by other code. hooks only reads: it takes the service tables of shell, the
 * access state, the window state, the backup messages, the settings dialog and the document store,
 * and reports, member by member, whether each one currently holds a routine. Each line of the
 * report names the header and struct that declare the member, so the result reflects what had been
 * installed when hooks was called.
 */
#include "shell/installa.h"

#include "base/avvio.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/posizione_finestre.h"
#include "shell/salvataggio.h"

namespace shell {

void installa()
{
    // Registers the access routines before the two service slots are filled.
    registraAccessi();
    // The main window's periodic backup slot is given this subsystem's SalvataggioPeriodico; a
    // routine set there earlier is replaced.
    serviziPrincipale().SalvataggioPeriodico = &SalvataggioPeriodico;
    // The slot lives in base's start-up services; this fills it with this subsystem's
    // ApriTeleassistenza, replacing any earlier one.
    base::serviziAvvio().ApriTeleassistenza = &ApriTeleassistenza;
}

base::HookList hooks()
{
    // References are taken once; each bool(...) below tests whether that member holds a routine at
    // the moment hooks runs, so an empty std::function reports false.
    const ServiziPrincipale& p = serviziPrincipale();
    const StatoAccessi& a = statoAccessi();
    const ServiziDatiSistema& ds = serviziDatiSistema();
    using K = base::HookKind;
    // h and t name the header and struct shared by the first block of entries, which all belong to
    // ServiziPrincipale.
    const char* const h = "shell/avvio_programma.h";
    const char* const t = "ServiziPrincipale";
    // Each entry is header, struct, member, whether it is set, and its kind; every entry is
    // Installed except StatoAccessi::now, which is marked Default.
    base::HookList lista = {
        {h, t, "descrizioniConti", bool(p.descrizioniConti), K::Installed},
        {h, t, "AttivaContoDaDescrizione", bool(p.AttivaContoDaDescrizione), K::Installed},
        {h, t, "DescrizioneContoN", bool(p.DescrizioneContoN), K::Installed},
        {h, t, "contoAttivo", bool(p.contoAttivo), K::Installed},
        {h, t, "impostaMeseAttivo", bool(p.impostaMeseAttivo), K::Installed},
        {h, t, "SalvaContoAttivo", bool(p.SalvaContoAttivo), K::Installed},
        {h, t, "ApriSchedaMensile", bool(p.ApriSchedaMensile), K::Installed},
        {h, t, "ScegliScheda", bool(p.ScegliScheda), K::Installed},
        {h, t, "ScegliContoAttivo", bool(p.ScegliContoAttivo), K::Installed},
        {h, t, "ApriCodiciMovimento", bool(p.ApriCodiciMovimento), K::Installed},
        {h, t, "ApriListaConti", bool(p.ApriListaConti), K::Installed},
        {h, t, "ApriModificaRapida", bool(p.ApriModificaRapida), K::Installed},
        {h, t, "ApriRegistrazioniMultiple", bool(p.ApriRegistrazioniMultiple), K::Installed},
        {h, t, "ApriRiepilogoPrimaNota", bool(p.ApriRiepilogoPrimaNota), K::Installed},
        {h, t, "ApriRicerca", bool(p.ApriRicerca), K::Installed},
        {h, t, "ApriAnalisiDati", bool(p.ApriAnalisiDati), K::Installed},
        {h, t, "ApriBilancio", bool(p.ApriBilancio), K::Installed},
        {h, t, "ApriSaldiMensili", bool(p.ApriSaldiMensili), K::Installed},
        {h, t, "ApriSaldiTotali", bool(p.ApriSaldiTotali), K::Installed},
        {h, t, "SalvataggioPeriodico", bool(p.SalvataggioPeriodico), K::Installed},
        {h, t, "ApriDatiSistema", bool(p.ApriDatiSistema), K::Installed},
        {h, t, "ApriSalvataggioDati", bool(p.ApriSalvataggioDati), K::Installed},
        {h, t, "ApriCalcolatrice", bool(p.ApriCalcolatrice), K::Installed},
        {h, t, "ApriLettereDocumenti", bool(p.ApriLettereDocumenti), K::Installed},
        {h, t, "ApriFasiFatturaElettronica", bool(p.ApriFasiFatturaElettronica), K::Installed},
        {h, t, "ApriDatiDittaFE", bool(p.ApriDatiDittaFE), K::Installed},
        {h, t, "ApriStampaDocumento", bool(p.ApriStampaDocumento), K::Installed},
        {h, t, "ApriManuale", bool(p.ApriManuale), K::Installed},
        {h, t, "VisualizzaFileRtf", bool(p.VisualizzaFileRtf), K::Installed},
        {h, t, "VisualizzaLog", bool(p.VisualizzaLog), K::Installed},
        {h, t, "apriIndirizzo", bool(p.apriIndirizzo), K::Installed},
        {h, t, "ScegliFileStd", bool(p.ScegliFileStd), K::Installed},
        {h, t, "carattereGrigliaTabelle", bool(p.carattereGrigliaTabelle), K::Installed},
        {h, t, "conservaStato", bool(p.conservaStato), K::Installed},
        {"shell/accessi.h", "StatoAccessi", "chiediCredenziali", bool(a.chiediCredenziali),
         K::Installed},
        {"shell/accessi.h", "StatoAccessi", "nomeModuloConfigurato", bool(a.nomeModuloConfigurato),
         K::Installed},
        {"shell/accessi.h", "StatoAccessi", "utenteInserimentoDocumento",
         bool(a.utenteInserimentoDocumento), K::Installed},
        {"shell/accessi.h", "StatoAccessi", "tipoDocErrato", bool(a.tipoDocErrato), K::Installed},
        {"shell/accessi.h", "StatoAccessi", "restrictPurchaseCosts", bool(a.restrictPurchaseCosts),
         K::Installed},
        {"shell/accessi.h", "StatoAccessi", "afterLogin", bool(a.afterLogin), K::Installed},
        {"shell/accessi.h", "StatoAccessi", "now", bool(a.now), K::Default},
        {"shell/posizione_finestre.h", "StatoFinestre", "apriPaginaHelp",
         bool(statoFinestre().apriPaginaHelp), K::Installed},
        {"shell/salvataggio.h", "MessaggiSalvataggio", "ApriMessaggiMemo",
         bool(messaggiSalvataggio().ApriMessaggiMemo), K::Installed},
        {"shell/salvataggio.h", "MessaggiSalvataggio", "AggiungiMessaggioMemo",
         bool(messaggiSalvataggio().AggiungiMessaggioMemo), K::Installed},
        {"shell/salvataggio.h", "MessaggiSalvataggio", "ChiudiMessaggiMemo",
         bool(messaggiSalvataggio().ChiudiMessaggiMemo), K::Installed},
        {"shell/dati_sistema.h", "ServiziDatiSistema", "ScegliCartella", bool(ds.ScegliCartella),
         K::Installed},
        {"shell/dati_sistema.h", "ServiziDatiSistema", "ScegliColore", bool(ds.ScegliColore),
         K::Installed},
        {"shell/dati_sistema.h", "ServiziDatiSistema", "impostaNumProgrPN2",
         bool(ds.impostaNumProgrPN2), K::Installed},
        {"shell/dati_sistema.h", "ServiziDatiSistema", "ControllaContiAutomatici",
         bool(ds.ControllaContiAutomatici), K::Installed},
        {"shell/dati_sistema.h", "ServiziDatiSistema", "ControllaCampiConai",
         bool(ds.ControllaCampiConai), K::Installed},
    };
    // The document services are gathered in a list of their own and appended afterwards, so their
    // entries come after all the others.
    const ServiziDocumenti& d = serviziDocumenti();
    const char* const doc = "shell/archivio_documenti.h";
    const char* const sd = "ServiziDocumenti";
    const base::HookList documenti = {
        {doc, sd, "SalvaContestoDoc", bool(d.SalvaContestoDoc), K::Installed},
        {doc, sd, "RipristinaContestoDoc", bool(d.RipristinaContestoDoc), K::Installed},
        {doc, sd, "NomeFileArchivioDoc", bool(d.NomeFileArchivioDoc), K::Installed},
        {doc, sd, "LiberaRigheDoc", bool(d.LiberaRigheDoc), K::Installed},
        {doc, sd, "NomeTipoDocBreve", bool(d.NomeTipoDocBreve), K::Installed},
        {doc, sd, "NomeArchivioStorico", bool(d.NomeArchivioStorico), K::Installed},
        {doc, sd, "ImpostaTipoDocCorrente", bool(d.ImpostaTipoDocCorrente), K::Installed},
        {doc, sd, "PrintLayoutDocument", bool(d.PrintLayoutDocument), K::Installed},
        {doc, sd, "EditLayoutFile", bool(d.EditLayoutFile), K::Installed},
        {doc, sd, "SalvaComboAusiliario", bool(d.SalvaComboAusiliario), K::Installed},
    };
    // Appended at the end, so the order is ServiziPrincipale, StatoAccessi, StatoFinestre,
    // MessaggiSalvataggio, ServiziDatiSistema, then ServiziDocumenti.
    lista.insert(lista.end(), documenti.begin(), documenti.end());
    return lista;
}

}  // namespace shell
