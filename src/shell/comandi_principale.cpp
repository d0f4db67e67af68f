/*
 * Maps the main window's command names to closures, and runs the main window's start, close and
 * duplicate-workstation steps. EseguiComandoPrincipale looks a name up in a table built once, on
 * first use. Each entry fetches its routine from serviziPrincipale() only when it runs, so
 * routines installed after the table was built still take effect, and a missing routine makes the
 * command do nothing. The start-up functions set ChiusuraForzataOk in statoAvvio() to stop the
 * run. InizializzaPrincipale and ControllaUtenteDuplicato read that flag back after the calls that
 * may set it.
 */
#include "shell/comandi_principale.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "platform/paths.h"
#include "shell/avvio_programma.h"
#include "shell/dati_sistema.h"
#include "shell/istanza.h"
#include "shell/principale.h"

#include <QFileInfo>
#include <QUrl>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

/// A routine of the main window's services run with no argument when installed.
std::function<void()> routine(std::function<void()> ServiziPrincipale::*membro)
{
    // The member pointer is captured rather than the routine itself: the table is static, so
    // looking the routine up at each run picks up routines installed or replaced later.
    return [membro] {
        if (const auto& f = serviziPrincipale().*membro)
            f();
    };
}

/// The document printing dialog on a document type, in one of its modes.
std::function<void()> stampaDocumento(int tipo, int modo)
{
    return [tipo, modo] {
        if (const auto& f = serviziPrincipale().ApriStampaDocumento)
            f(tipo, modo);
    };
}

std::function<void()> modificaRapida(int modo)
{
    // The routine's signature needs a result string filled by reference; these commands throw it
    // away.
    return [modo] {
        QString risultato;
        if (const auto& f = serviziPrincipale().ApriModificaRapida)
            f(QString(), true, modo, risultato);
    };
}

std::function<void()> esplora(QString base::Cartelle::*cartella, bool padre = false)
{
    // With padre set, the parent of the folder is opened instead. The folder is read when the
    // command runs, so a folder changed in the settings is followed.
    return [cartella, padre] {
        const QString c = base::cartelle().*cartella;
        EsploraCartella(padre ? base::CartellaPadre(c) : c);
    };
}

const std::map<QString, std::function<void()>>& comandi()
{
    using S = ServiziPrincipale;
    using C = base::Cartelle;
    // Built on the first call only, as a function-local static. Keys are compared exactly, so a
    // name that differs only in letter case is not found.
    static const std::map<QString, std::function<void()>> tabella = {
        {u"Meseatt1"_s, [] { ApriSchedaMesiPrima(0); }},
        {u"Meseprec1"_s, [] { ApriSchedaMesiPrima(1); }},
        {u"CodiciMovimento1"_s,
         [] {
             if (const auto& f = serviziPrincipale().ApriCodiciMovimento)
                 f(1, false);
         }},
        {u"Modcodicidaa1"_s, modificaRapida(0)},
        {u"Cancella1"_s, modificaRapida(2)},
        {u"Ricerca1"_s, routine(&S::ApriRicerca)},
        {u"Grafici1"_s, routine(&S::ApriAnalisiDati)},
        {u"Bilancio1"_s, routine(&S::ApriBilancio)},
        {u"SaldiTotali1"_s, routine(&S::ApriSaldiTotali)},
        {u"PrimaNota1"_s, routine(&S::ApriRiepilogoPrimaNota)},
        {u"Calcolatrice2"_s,
         [] {
             if (const auto& f = serviziPrincipale().ApriCalcolatrice)
                 f(QString(), false);
         }},
        {u"Lettere1"_s, routine(&S::ApriLettereDocumenti)},
        {u"ParametriFirma1"_s,
         [] {
             // The dialog's result is discarded; 6 and 7 are passed through as given.
             if (const auto& f = serviziPrincipale().ApriFasiFatturaElettronica)
                 (void)f(6);
         }},
        {u"ParametriPec1"_s,
         [] {
             if (const auto& f = serviziPrincipale().ApriFasiFatturaElettronica)
                 (void)f(7);
         }},
        {u"DatiDittaFE1"_s, routine(&S::ApriDatiDittaFE)},
        {u"StampaFatture1"_s, stampaDocumento(1, 1)},
        // The exports' mode of the same dialog.
        {u"EsportaFatture1"_s, stampaDocumento(1, 0)},
        // Its electronic-invoice mode: "Crea XML" opens the creation window.
        {u"CreaXmlFatture1"_s, stampaDocumento(1, 3)},
        // Delivery notes and customer orders: the same dialog on their own types, whose
        // series it offers.
        {u"StampaDdt1"_s, stampaDocumento(2, 1)},
        {u"EsportaDdt1"_s, stampaDocumento(2, 0)},
        {u"StampaOrdini1"_s, stampaDocumento(3, 1)},
        {u"EsportaOrdini1"_s, stampaDocumento(3, 0)},
        {u"SalvataggioPeriodico1"_s, routine(&S::ApriSalvataggioDati)},
        {u"SbloccaArchivi1"_s, [] { base::SbloccaArchivi(); }},
        {u"Livellosuperiore1"_s, esplora(&C::CartellaProgramma, true)},
        {u"Programma1"_s, esplora(&C::CartellaProgramma)},
        {u"ApriCartellaDati1"_s, esplora(&C::CartellaArchivi)},
        {u"diScambioPdf1"_s, esplora(&C::CartellaScambio)},
        {u"AvviaTeleassistenza1"_s,
         [] {
             if (const auto& f = base::serviziAvvio().ApriTeleassistenza)
                 f();
         }},
        {u"Manuale1"_s, routine(&S::ApriManuale)},
        {u"ManualeinPDF1"_s,
         [] {
             // The existence check makes the command do nothing when no manual file is found,
             // instead of opening a URL to a file that is not there.
             const QString file = platform::findExistingPath(base::PercorsoManualePdf());
             if (QFileInfo::exists(file))
                 apriIndirizzo(QUrl::fromLocalFile(file).toString());
         }},
    };
    return tabella;
}

}  // namespace

// Returns false only for names absent from the table, leaving those to the caller. A known name
// returns true even when its routine is not installed.
bool EseguiComandoPrincipale(const QString& nome)
{
    const auto& tabella = comandi();
    const auto it = tabella.find(nome);
    if (it == tabella.end())
        return false;
    it->second();
    return true;
}

void ApriSchedaMesiPrima(int n)
{
    const ServiziPrincipale& s = serviziPrincipale();
    // Both routines are checked before the working month is touched, so the active month is never
    // moved without the sheet being opened.
    if (!s.ApriSchedaMensile || !s.impostaMeseAttivo)
        return;
    int mese = base::statoDate().MeseLavoro;
    int anno = base::statoDate().AnnoLavoro;
    // MesiPrima adjusts mese and anno in place; n = 0 keeps the working month.
    MesiPrima(n, mese, anno);
    s.impostaMeseAttivo(mese, anno);
    s.ApriSchedaMensile();
}

bool AcquisisciIstanzaPrincipale()
{
    try {
        // The guard is keyed on the executable file, so a copy started from another executable
        // file is not caught by it.
        if (!AcquisisciIstanzaUnica(base::executableFile())) {
            base::MostraMessaggio(u"Esiste già una copia in esecuzione"_s);
            // Marks the run as stopped, as InizializzaPrincipale and ControllaUtenteDuplicato
            // check.
            base::statoAvvio().ChiusuraForzataOk = true;
            return false;
        }
    } catch (...) {
        // Without the guard the program still runs.
    }
    return true;
}

bool InizializzaPrincipale()
{
    base::InizializzaAvvio();
    base::EsisteDInstall();
    // Checked after both calls, since either may stop the run; a stopped run skips loading the
    // heading lines.
    if (base::statoAvvio().ChiusuraForzataOk)
        return false;
    CaricaIntestazioneStudio();
    return true;
}

void SalvataggioAutomatico(bool richiesto)
{
    // The routine is fetched once in the if's init-statement; it runs only when the caller asks
    // for it and it is installed.
    if (const auto& salva = serviziPrincipale().SalvataggioPeriodico; richiesto && salva)
        salva(false);
}

void ScriviImpostazioniPrimoAvvio()
{
    // Any install status other than 2 leaves the settings files as they were read.
    if (base::statoAvvio().StatoDInstall != 2)
        return;
    // The file read back predates the status bar: keep the program date it shows.
    const QStringList nonScritti = rewriteSettingsOnFirstRun(DataProgrammaConSuffisso());
    // Each file the rewrite could not write is reported with its own error, carrying its path.
    for (const QString& file : nonScritti)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, u" "_s + file);
}

void ChiusuraPrincipale()
{
    // Cleared first, so the exit backup and the state-keeping steps that follow run with the
    // program marked inactive.
    statoProgramma().ProgrammaAttivoOk = false;
    SalvataggioAutomatico(base::impostazioni().SalvaUscitaOk);
    if (const auto& conserva = serviziPrincipale().conservaStato)
        conserva();
    // Runs last, after the backup and conserva, which both still use the program's state.
    base::ChiusuraProgramma();
}

bool ControllaUtenteDuplicato()
{
    if (!base::impostazioni().MultiutenteOk)
        return false;
    base::StatoMultiutente& mu = base::statoMultiutente();
    // Any result other than 1 means the code is not held elsewhere, and the window stays open.
    if (base::AggiornaPresenzaPostazione(mu.ForzaPresenza) != 1)
        return false;
    // A run already stopped closes at once, without the message or the settings page.
    if (base::statoAvvio().ChiusuraForzataOk)
        return true;
    base::MostraErrore(u"Codice identificativo utente duplicato"_s);
    if (const auto& impostazioni = serviziPrincipale().ApriDatiSistema)
        impostazioni(2);
    // Reset before the second check, which tests the code the user may have changed on the
    // settings page.
    mu.ProssimaPresenza = 0;
    if (base::AggiornaPresenzaPostazione(mu.ForzaPresenza) != 1)
        return false;
    // The code belongs to the other workstation: this copy leaves without releasing its
    // presence or saving anything over the other's.
    base::statoAvvio().ChiusuraForzataOk = true;
    return true;
}

}  // namespace shell
