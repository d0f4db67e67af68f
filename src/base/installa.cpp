/*
 * Wires the base library's own hooks and reports on every hook the library declares. installa()
 * fills the forced-close query of the log state by pointing it at the start-up state's flag.
 * hooks() then takes a read-only view of each service and state struct and lists each declared
 * hook. Each entry gives its header, struct and member name, whether a callable is set now, and
 * its kind. Calling hooks() after the subsystems have run their installa() shows which hooks are
 * still unset.
 */
#include "base/installa.h"

#include "base/aggiornamento.h"
#include "base/avvio.h"
#include "base/finestre.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/multiutente.h"
#include "base/testo.h"

namespace base {

void installa()
{
    // The lambda reads statoAvvio() on each call instead of capturing the flag, so a later change
    // to ChiusuraForzataOk is seen at once by LoadDaAppuntiGlob. A reset of statoLogIO() clears
    // this hook, and only a new call to installa() sets it again.
    statoLogIO().chiusuraForzata = [] { return statoAvvio().ChiusuraForzataOk; };
}

HookList hooks()
{
    // References, not copies: the list shows the hooks exactly as they stand when hooks() is
    // called.
    const ServiziAvvio& a = serviziAvvio();
    const ServiziImpostazioni& i = serviziImpostazioni();
    const StatoLogIO& l = statoLogIO();
    const StatoMultiutente& m = statoMultiutente();
    const StatoAggiornamento& g = statoAggiornamento();
    const ServiziFinestre& f = serviziFinestre();
    const ServiziTesto& t = serviziTesto();
    using K = HookKind;
    // Shared header name for the long run of start-up service entries below.
    const char* const avvio = "base/avvio.h";
    // bool(...) tests whether the member holds a callable at this moment. The multi-user wait, now
    // and newToken hooks are tagged Default; busyCursor and every other entry are tagged
    // Installed.
    return {
        {avvio, "ServiziAvvio", "NomeFileConti", bool(a.NomeFileConti), K::Installed},
        {avvio, "ServiziAvvio", "LoadNumProgrPNota", bool(a.LoadNumProgrPNota), K::Installed},
        {avvio, "ServiziAvvio", "SaveNumProgrPNota", bool(a.SaveNumProgrPNota), K::Installed},
        {avvio, "ServiziAvvio", "CaricaCategorie", bool(a.CaricaCategorie), K::Installed},
        {avvio, "ServiziAvvio", "resetCashBook", bool(a.resetCashBook), K::Installed},
        {avvio, "ServiziAvvio", "createArchiveDescriptors", bool(a.createArchiveDescriptors),
         K::Installed},
        {avvio, "ServiziAvvio", "loadArchives", bool(a.loadArchives), K::Installed},
        {avvio, "ServiziAvvio", "sortArchives", bool(a.sortArchives), K::Installed},
        {avvio, "ServiziAvvio", "loadStatementKeys", bool(a.loadStatementKeys), K::Installed},
        {avvio, "ServiziAvvio", "checkFieldTables", bool(a.checkFieldTables), K::Installed},
        {avvio, "ServiziAvvio", "freeArchives", bool(a.freeArchives), K::Installed},
        {avvio, "ServiziAvvio", "resetDocumentStore", bool(a.resetDocumentStore), K::Installed},
        {avvio, "ServiziAvvio", "setDueDateRegister", bool(a.setDueDateRegister), K::Installed},
        {avvio, "ServiziAvvio", "setMailYear", bool(a.setMailYear), K::Installed},
        {avvio, "ServiziAvvio", "settleInterruptedPostings", bool(a.settleInterruptedPostings),
         K::Installed},
        {avvio, "ServiziAvvio", "ScriviLogAccessi", bool(a.ScriviLogAccessi), K::Installed},
        {avvio, "ServiziAvvio", "EtichettaPostazione", bool(a.EtichettaPostazione), K::Installed},
        {avvio, "ServiziAvvio", "AccessoModulo", bool(a.AccessoModulo), K::Installed},
        {avvio, "ServiziAvvio", "LiberaAttesa", bool(a.LiberaAttesa), K::Installed},
        {avvio, "ServiziAvvio", "LiberaMessaggiMemo", bool(a.LiberaMessaggiMemo), K::Installed},
        {avvio, "ServiziAvvio", "ApriCartellaLavoro", bool(a.ApriCartellaLavoro), K::Installed},
        {avvio, "ServiziAvvio", "ApriTeleassistenza", bool(a.ApriTeleassistenza), K::Installed},
        {avvio, "ServiziAvvio", "dialogoApriNome", bool(a.dialogoApriNome), K::Installed},
        {"base/finestre.h", "ServiziFinestre", "contratto", bool(f.contratto), K::Installed},
        {"base/finestre.h", "ServiziFinestre", "scala", bool(f.scala), K::Installed},
        {"base/finestre.h", "ServiziFinestre", "centra", bool(f.centra), K::Installed},
        {"base/impostazioni_sistema.h", "ServiziImpostazioni", "ImpostaOrdineColonne",
         bool(i.ImpostaOrdineColonne), K::Installed},
        {"base/impostazioni_sistema.h", "ServiziImpostazioni", "AggiornaParametriRegDoc",
         bool(i.AggiornaParametriRegDoc), K::Installed},
        {"base/impostazioni_sistema.h", "ServiziImpostazioni", "ImpostaServerImap",
         bool(i.ImpostaServerImap), K::Installed},
        {"base/log_io.h", "StatoLogIO", "utenteAccessi", bool(l.utenteAccessi), K::Installed},
        {"base/log_io.h", "StatoLogIO", "chiusuraForzata", bool(l.chiusuraForzata), K::Installed},
        {"base/multiutente.h", "StatoMultiutente", "wait", bool(m.wait), K::Default},
        {"base/multiutente.h", "StatoMultiutente", "now", bool(m.now), K::Default},
        {"base/multiutente.h", "StatoMultiutente", "newToken", bool(m.newToken), K::Default},
        {"base/multiutente.h", "StatoMultiutente", "busyCursor", bool(m.busyCursor), K::Installed},
        {"base/aggiornamento.h", "StatoAggiornamento", "copyToClipboard", bool(g.copyToClipboard),
         K::Installed},
        {"base/testo.h", "ServiziTesto", "coloreSistema", bool(t.coloreSistema), K::Installed},
    };
}

}  // namespace base
