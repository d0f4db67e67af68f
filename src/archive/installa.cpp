/*
 * Connects the archives' functions to the service slots that start-up, login, the cashbook, the
 * system settings and the report table call through, so those modules reach the archives only
 * through slots they own. installa assigns each slot a function or a small lambda that forwards
 * its arguments. hooks builds a table of the hook slots declared in the archives' own service
 * structs. Each entry holds the header, the struct, the member, whether the slot is set at the
 * moment of the call, and its kind.
 */
#include "archive/installa.h"

#include "archive/archivio.h"
#include "archive/campi_categorie.h"
#include "archive/caricamento.h"
#include "archive/inserimento.h"
#include "archive/macro.h"
#include "archive/restrizione_costi.h"
#include "archive/ricerca.h"
#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/impostazioni_sistema.h"
#include "cashbook/servizi_cassa.h"
#include "report/ordine_colonne.h"
#include "report/tabella.h"
#include "shell/accessi.h"

namespace archive {

void installa()
{
    // The start-up slots are filled with lambdas that forward their arguments. Start-up then
    // creates, loads, sorts, checks and frees the archives without naming this module.
    base::ServiziAvvio& avvio = base::serviziAvvio();
    avvio.createArchiveDescriptors = [](const QString& nomePersonale) {
        CreaDescrittoriArchivi(nomePersonale);
    };
    avvio.loadArchives = [](bool puliziaPermessa) { CaricaArchiviAvvio(puliziaPermessa); };
    avvio.sortArchives = [] { OrdinaArchiviAvvio(); };
    avvio.checkFieldTables = [] { VerificaTabelleArchivi(); };
    avvio.freeArchives = [] { ChiudiArchivi(); };
    // This slot lives in the archives' own loading services and takes the function itself rather
    // than a lambda.
    serviziCaricamento().ApplicaRestrizioneCosti = ApplicaRestrizioneCosti;
    shell::StatoAccessi& accessi = shell::statoAccessi();
    accessi.restrictPurchaseCosts = RiattivaRestrizioneCosti;
    accessi.afterLogin = ApplicaRestrizioneArchivi;
    accessi.nomeModuloConfigurato = [](int modulo) { return NomeModuloDaArchivi(modulo); };
    cashbook::ServiziCassa& cassa = cashbook::serviziCassa();
    cassa.AggiornaArchiviCategoria = [](int lista) { AggiornaArchiviCategoria(lista); };
    // The cashbook passes the archive type as a plain int, and Tarchivio converts it before the
    // check.
    cassa.ArchivioDisponibile = [](int tipo) { return ArchivioDisponibile(Tarchivio(tipo)); };
    // No settings of this program hold a letter order for the documents, so the letters window
    // keeps the letters' own order.
    base::serviziImpostazioni().ImpostaOrdineColonne = [] {
        report::CaricaOrdineColonne(false, QString());
    };
    // Table notes have no document behind them. The document keys (document date, year,
    // progressive and document number, delivery date) are therefore replaced by empty text, while
    // the date, user, workstation, company and signature keys get their current values.
    report::serviziTabella().SostituisciMacroDoc = [](const QString& testo) {
        QString risultato;
        SostituisciMacroDoc(testo, {}, {}, risultato, {}, {});
        return risultato;
    };
}

base::HookList hooks()
{
    // The four service structs are read, not changed. Each bool(...) below tests the slot as it
    // stands now, so the table reflects what has been installed by the time hooks() runs.
    const ServiziArchivio& s = serviziArchivio();
    const ServiziCaricamento& c = serviziCaricamento();
    const ServiziRicerca& r = serviziRicerca();
    const ServiziInserimento& i = serviziInserimento();
    using K = base::HookKind;
    return {
        {"archive/servizi_archivio.h", "ServiziArchivio", "CampiDocRecentiOk",
         bool(s.CampiDocRecentiOk), K::Installed},
        {"archive/servizi_archivio.h", "ServiziArchivio", "RegistraVariazioneGiacenza",
         bool(s.RegistraVariazioneGiacenza), K::Installed},
        {"archive/servizi_archivio.h", "ServiziArchivio", "SetArticleSizeFlags",
         bool(s.SetArticleSizeFlags), K::Installed},
        {"archive/servizi_archivio.h", "ServiziArchivio", "ApriLettereElemento",
         bool(s.ApriLettereElemento), K::Installed},
        {"archive/servizi_archivio.h", "ServiziArchivio", "ApriEmailElemento",
         bool(s.ApriEmailElemento), K::Installed},
        {"archive/servizi_archivio.h", "ServiziArchivio", "ApriTabellaVuotiElemento",
         bool(s.ApriTabellaVuotiElemento), K::Installed},
        {"archive/caricamento.h", "ServiziCaricamento", "ApplicaRestrizioneCosti",
         bool(c.ApplicaRestrizioneCosti), K::Installed},
        {"archive/caricamento.h", "ServiziCaricamento", "primaDellaSostituzione",
         bool(c.primaDellaSostituzione), K::Default},
        {"archive/caricamento.h", "ServiziCaricamento", "ApriAttesaTrPiu", bool(c.ApriAttesaTrPiu),
         K::Installed},
        {"archive/caricamento.h", "ServiziCaricamento", "ChiudiAttesa", bool(c.ChiudiAttesa),
         K::Installed},
        {"archive/ricerca.h", "ServiziRicerca", "ApriCatalogo", bool(r.ApriCatalogo), K::Installed},
        {"archive/ricerca.h", "ServiziRicerca", "ApriAttesaTr", bool(r.ApriAttesaTr), K::Installed},
        {"archive/ricerca.h", "ServiziRicerca", "ChiudiAttesa", bool(r.ChiudiAttesa), K::Installed},
        {"archive/inserimento.h", "ServiziInserimento", "cercaComune", bool(i.cercaComune),
         K::Installed},
    };
}

}  // namespace archive
