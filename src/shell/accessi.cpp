/*
 * Runs the login, the per-module rights check and the user lookups over two shared states:
 * statoAccessi() holds who is logged in and the hooks other units install, and statoUtenti() holds
 * the users' table loaded by LeggiPkey. AccessoIniziale prompts through chiediCredenziali and
 * checks each attempt with VerificaUtente, which sets NumeroUtenteCorrente. AccessoModulo and the
 * other checks read the user's access string by module number, and only apply while
 * ControlloAccessiAttivo holds. Prompts made inside a session (ChiediPasswordModulo,
 * SoloAmministratore) save and restore the login state, so they never change who is logged in.
 * registraAccessi must run before the start-up services or the I/O log call into this layer.
 */
#include "shell/accessi.h"

#include "base/avvio.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/log_accessi.h"
#include "shell/utenti.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

const QString nomeAmministratore = u"AMMINISTRATORE"_s;

// Default module names by module number 1..26; any other number gives an empty name.
QString moduloPredefinito(int modulo)
{
    switch (modulo) {
        case 1:
            return u"Anagrafica Clienti"_s;
        case 2:
            return u"Anagrafica Fornitori"_s;
        case 3:
            return u"Anagrafica Articoli"_s;
        case 4:
            return u"Preventivi"_s;
        case 5:
            return u"DdT Clienti"_s;
        case 6:
            return u"Fatture Clienti"_s;
        case 7:
            return u"Vendite al Dettaglio"_s;
        case 8:
            return u"Incassi e Pagamenti"_s;
        case 9:
            return u"Fatture Fornitori"_s;
        case 10:
            return u"E/C Clienti"_s;
        case 11:
            return u"E/C Fornitori"_s;
        case 12:
            return u"Magazzino"_s;
        case 13:
            return u"Prima Nota"_s;
        case 14:
            return u"Scadenze"_s;
        case 15:
            return u"Analisi Dati"_s;
        case 16:
            return u"Archivi"_s;
        case 17:
            return u"Parametri"_s;
        case 18:
            return u"Produzione"_s;
        case 19:
            return u"Ordini Clienti"_s;
        case 20:
            return u"Ordini Fornitori"_s;
        case 21:
            return u"DdT Fornitori"_s;
        case 22:
            return u"Sblocca Archivi"_s;
        case 23:
            return u"Anagrafica Personalizzata"_s;
        case 24:
            return u"Costi di Acquisto"_s;
        case 25:
            return u"Modifica Distina Base"_s;
        case 26:
            return u"Esporta Modifica Archivi"_s;
        default:
            return {};
    }
}

// AmministratoreOk is cleared before each prompt, so a cancelled prompt or a missing dialog hook
// leaves it false; the password starts empty, while the name keeps the caller's proposal.
bool chiediCredenziali(QString& nome, QString& password)
{
    StatoAccessi& s = statoAccessi();
    s.AmministratoreOk = false;
    password.clear();
    if (!s.chiediCredenziali)
        return false;
    return s.chiediCredenziali(nome, password);
}

void mostraRifiuto(int modulo)
{
    base::ErroreTrPiuTr(u"Accesso"_s, u" \""_s + NomeModuloAccesso(modulo),
                        u"\" non autorizzato"_s);
}

}  // namespace

// The reset callback is registered once, on the first call, and replaces the whole state, hooks
// included, with a default-constructed one.
StatoAccessi& statoAccessi()
{
    static const platform::StateReset reset{[] { statoAccessi() = {}; }};
    static StatoAccessi stato;
    return stato;
}

// Goes through the installable now hook, so a test clock can replace the system time.
QDateTime oraAccessi()
{
    const StatoAccessi& s = statoAccessi();
    return s.now ? s.now() : QDateTime::currentDateTime();
}

// Login

bool AccessoIniziale(bool pausa)
{
    StatoAccessi& s = statoAccessi();
    // Loads the users file before anything reads statoUtenti().
    LeggiPkey();
    bool risultato = false;
    // With a damaged file, the administrator can still log in only when a stored administrator
    // password exists; without one, every attempt would fail.
    if (statoUtenti().fileDanneggiato && passwordAmministratoreMemorizzata().isEmpty()) {
        // Nobody can log in: no dialog that can only fail. LeggiPkey has said why.
        ScriviLogAccessi(u"ERRORE:"_s, u"File utenti danneggiato"_s);
        s.AmministratoreOk = false;
    } else if (pausa || ControlloAccessiAttivo()) {
        if (base::serviziAvvio().LiberaAttesa)
            base::serviziAvvio().LiberaAttesa();
        base::Ultima& ultima = base::ultima();
        // The name is proposed only when "Ricordati" is set; after a failure, the name just typed
        // is proposed instead.
        QString proposto = ultima.RicordatiOk ? ultima.UltimoUtente : QString();
        if (s.restrictPurchaseCosts)
            s.restrictPurchaseCosts();
        for (int tentativo = 1; tentativo <= TentativiAccesso; ++tentativo) {
            QString nome = proposto;
            QString password;
            if (!chiediCredenziali(nome, password))
                break;
            if (VerificaUtente(nome, password, true)) {
                s.UtenteCorrente = nome;
                // A login without "Ricordati" clears the remembered name, so the next run proposes
                // none.
                ultima.UltimoUtente = ultima.RicordatiOk ? nome : QString();
                ScriviLogAccessi(pausa ? u"Pausa:"_s : u"Inizio:"_s, nome);
                risultato = true;
                break;
            }
            ScriviLogAccessi(u"ERRORE:"_s, nome);
            proposto = nome;
        }
        // A failed or cancelled login never leaves the administrator's box in force.
        if (!risultato)
            s.AmministratoreOk = false;
        if (risultato && s.afterLogin)
            s.afterLogin();
    } else {
        // Without access control, start and pause both succeed at once and log the workstation
        // label instead of a user.
        ScriviLogAccessi(u"Inizio:"_s, EtichettaPostazione());
        risultato = true;
    }
    // Set only once per run, so later pause logins keep the first time.
    if (!s.OraPrimoAccesso.isValid())
        s.OraPrimoAccesso = oraAccessi();
    return risultato;
}

bool VerificaUtente(const QString& nome, const QString& password, bool messaggi)
{
    StatoAccessi& s = statoAccessi();
    const StatoUtenti& u = statoUtenti();
    // Reset first, so a failed check leaves 0 rather than the previous user's row.
    s.NumeroUtenteCorrente = 0;
    bool ok = false;
    int codice = 1;
    if (nome.isEmpty()) {
        codice = 1;
    } else if (nome != nomeAmministratore) {
        // CercaUtente returns MaxUtentiPkey when nothing matches, so the name comparison on that
        // row tells a real match from a miss.
        const int n = CercaUtente(nome);
        if (u.NomiUtenti[n] != nome) {
            codice = 1;
        } else if (u.fileDanneggiato) {
            // The users' rows may be stale: only the administrator enters a damaged file.
            codice = 3;
        } else if (!u.UtenteAttivo[n]) {
            codice = 3;
        } else if (!passwordCorrisponde(u.PasswordUtenti[n], password)) {
            codice = 2;
        } else {
            ok = true;
            codice = 0;
            s.NumeroUtenteCorrente = n;
        }
    } else if (passwordAmministratoreCorretta(password)) {
        ok = true;
        codice = 0;
        s.NumeroUtenteCorrente = NumeroAmministratore;
    } else {
        codice = 2;
    }
    if (messaggi)
        MostraErroreAccesso(codice);
    return ok;
}

int CercaUtente(const QString& nome)
{
    const StatoUtenti& u = statoUtenti();
    // Scans rows 1..MaxUtentiPkey-1 and returns the first match, so a duplicate name always
    // resolves to its lowest row.
    for (int n = 1; n < MaxUtentiPkey; ++n) {
        if (u.NomiUtenti[n] == nome)
            return n;
    }
    return MaxUtentiPkey;
}

int NumeroUtente()
{
    const StatoAccessi& s = statoAccessi();
    // The stored number wins when it is in range, including NumeroAmministratore. Otherwise the
    // name is searched again, so an unknown user gives MaxUtentiPkey.
    if (s.NumeroUtenteCorrente >= 1 && s.NumeroUtenteCorrente <= MaxUtentiPkey)
        return s.NumeroUtenteCorrente;
    return CercaUtente(s.UtenteCorrente);
}

void MostraErroreAccesso(int codice)
{
    switch (codice) {
        case 1:
            base::ErroreTr(u"Nome inesistente"_s);
            break;
        case 2:
            base::ErroreTr(u"Password non corretta"_s);
            break;
        case 3:
            base::ErroreTr(u"Utente non autorizzato"_s);
            break;
        default:
            break;
    }
}

// Checks

QString percorsoEsclusionePc()
{
    return base::PercorsoRtfHelp(u"FormDisLav"_s, 1);
}

bool scriviEsclusionePc()
{
    const QString percorso = percorsoEsclusionePc();
    if (!base::CreaCartellaSeManca(base::CartellaDiFile(percorso)))
        return false;
    return platform::writeTextLines(percorso, {u"Indice 4571"_s}).ok;
}

bool ControlloAccessiAttivo()
{
    const StatoUtenti& u = statoUtenti();
    // A damaged users file never reads as "no access control".
    if (u.fileDanneggiato)
        return true;
    // Control needs the local switch or its shared copy in the settings. It is then lifted only on
    // a workstation whose marker file exists while EscludiPcOk is set.
    if (!u.ControlloAccessiOk && !base::impostazioni().ControlloAccessiMultiOk)
        return false;
    return !(u.EscludiPcOk && platform::existsNoCase(percorsoEsclusionePc()));
}

QString StringaAccessiUtente()
{
    if (statoAccessi().UtenteCorrente.isEmpty())
        return base::Spazi(78);
    return statoUtenti().AccessiUtente[NumeroUtente()] + base::Spazi(78);
}

QString AccessiParzialiUtente()
{
    if (statoAccessi().UtenteCorrente.isEmpty())
        return base::Spazi(78);
    return statoUtenti().AccessiParziali[NumeroUtente()] + base::Spazi(78);
}

bool AccessoModulo(int modulo, bool modifica, bool messaggio)
{
    // The administrator flag skips every module check.
    if (!ControlloAccessiAttivo() || statoAccessi().AmministratoreOk)
        return true;
    const QString accessi = StringaAccessiUtente();
    // Module 3 reads the third character. With the access string "LPN", module 1 passes, module 2
    // asks for a password, and module 3 passes only when modifica is false. A number below 1 gives
    // ' ' and is refused.
    const QChar stato = modulo >= 1 && modulo <= accessi.size() ? accessi[modulo - 1] : u' ';
    bool ok = false;
    if (stato == u'P')
        ok = ChiediPasswordModulo();
    else if (stato == u'N')
        ok = !modifica;
    else
        ok = stato == u'L';
    if (!ok && messaggio)
        mostraRifiuto(modulo);
    return ok;
}

bool ChiediPasswordModulo()
{
    if (!ControlloAccessiAttivo())
        return true;
    StatoAccessi& s = statoAccessi();
    // The prompt lets someone in for this one module: the identity stays the user's.
    const QString utente = s.UtenteCorrente;
    const int numero = s.NumeroUtenteCorrente;
    const bool amministratore = s.AmministratoreOk;
    bool ok = false;
    // Repeats until a correct check or a cancel. A name other than the current user or the
    // administrator is re-prompted without a message.
    for (;;) {
        QString nome = base::ultima().UltimoUtente;
        QString password;
        if (!chiediCredenziali(nome, password))
            break;
        if (nome == utente || nome == nomeAmministratore) {
            if (VerificaUtente(nome, password, true)) {
                ok = true;
                break;
            }
        }
    }
    s.UtenteCorrente = utente;
    s.NumeroUtenteCorrente = numero;
    s.AmministratoreOk = amministratore;
    return ok;
}

bool AccessoContoPnota(int modulo, bool modifica, bool messaggio, const QString& codice)
{
    // Module 13's rights are checked first. A refusal can still be overridden when the partial
    // rights contain the account code, e.g. "P07"; codes of two characters or fewer never match.
    // The message names the caller's module, not 13.
    bool ok = AccessoModulo(13, modifica, false);
    if (!ok && codice.size() > 2)
        ok = AccessiParzialiUtente().contains(codice);
    if (!ok && messaggio)
        mostraRifiuto(modulo);
    return ok;
}

bool AccessoDocumentoMsg(bool messaggio)
{
    // Documents are restricted only for users whose partial rights contain "DOC". Such a user may
    // open only documents whose inserting user number equals their own row. With no hook
    // installed, the inserting user is 0.
    if (!ControlloAccessiAttivo() || !AccessiParzialiUtente().contains(u"DOC"_s))
        return true;
    const StatoAccessi& s = statoAccessi();
    const int inseritore = s.utenteInserimentoDocumento ? s.utenteInserimentoDocumento() : 0;
    const bool ok = inseritore == s.NumeroUtenteCorrente;
    if (!ok && messaggio)
        base::ErroreTr(u"Accesso al documento non autorizzato"_s);
    return ok;
}

bool AccessoDocumento()
{
    return AccessoDocumentoMsg(false);
}

bool AccessoCostiAcquisto()
{
    return AccessoModulo(24, true, false);
}

bool RegistrazioniBloccate()
{
    // "BLOC" in the partial rights blocks entries, but only while access control is on.
    return ControlloAccessiAttivo() && AccessiParzialiUtente().contains(u"BLOC"_s);
}

bool SoloAmministratore()
{
    StatoAccessi& s = statoAccessi();
    const int numero = s.NumeroUtenteCorrente;
    const bool amministratore = s.AmministratoreOk;
    QString nome = nomeAmministratore;
    QString password;
    // The prompt proposes the administrator. Typing any other name fails without calling
    // VerificaUtente, and VerificaUtente runs with its messages off, so the single refusal message
    // below is the only one shown.
    const bool ok = chiediCredenziali(nome, password) && nome == nomeAmministratore &&
                    VerificaUtente(nome, password, false);
    if (!ok)
        base::ErroreTr(u"Accesso consentito al solo Amministratore"_s);
    s.NumeroUtenteCorrente = numero;
    s.AmministratoreOk = amministratore;
    return ok;
}

// Archive kind 0 maps to module 3, 1 to 1 and 2 to 2; every other kind maps to module 23.
int ModuloArchivio(int tipoArchivio)
{
    switch (tipoArchivio) {
        case 0:
            return 3;
        case 1:
            return 1;
        case 2:
            return 2;
        default:
            return 23;
    }
}

// For example, document kind 1 is checked as module 6 and kind 3 as module 19.
int ModuloAccessoDocumento(int tipoDocumento)
{
    switch (tipoDocumento) {
        case 1:
            return 6;
        case 2:
            return 5;
        case 3:
            return 19;
        case 4:
            return 4;
        case 5:
            return 9;
        case 6:
            return 21;
        case 7:
            return 20;
        default: {
            const StatoAccessi& s = statoAccessi();
            if (s.tipoDocErrato)
                s.tipoDocErrato(tipoDocumento);
            else
                base::ScriviDebugMess(u"Attenzione! Il tipo documento non corrisponde (T=0 n="_s +
                                      QString::number(tipoDocumento) + u')');
            // An unknown kind is reported, then checked as module 4, so the caller still gets a
            // valid module.
            return 4;
        }
    }
}

QString NomeModuloAccesso(int modulo)
{
    const StatoAccessi& s = statoAccessi();
    // A configured name is asked for only for modules 1..NumModuliAccesso, and an empty answer
    // falls back to the default table.
    if (modulo >= 1 && modulo <= NumModuliAccesso && s.nomeModuloConfigurato) {
        const QString nome = s.nomeModuloConfigurato(modulo);
        if (!nome.isEmpty())
            return nome;
    }
    return moduloPredefinito(modulo);
}

// Users for other units

QString DatoUtente(int numero, bool nome)
{
    // Tested before the range check, so the administrator's number gives a fixed label instead of
    // a table row.
    if (numero == NumeroAmministratore)
        return u"Amministratore"_s;
    if (numero < 1 || numero > MaxUtentiPkey)
        return {};
    const StatoUtenti& u = statoUtenti();
    return nome ? u.NomiUtenti[numero] : u.NoteUtenti[numero];
}

QString NomeUtente(int numero)
{
    return DatoUtente(numero, true);
}

QString NoteUtente(int numero)
{
    return DatoUtente(numero, false);
}

int NumeroPostazioneUtente()
{
    if (statoUtenti().ControlloAccessiOk)
        return statoAccessi().NumeroUtenteCorrente;
    const base::Impostazioni& imp = base::impostazioni();
    if (imp.MultiutenteOk)
        return imp.NumPostazione <= 55 ? 200 + imp.NumPostazione : 0;
    return 0;
}

QString NomeFileUtente(const QString& nome, const QString& prefisso)
{
    const QString estensione = base::EstensioneFile(nome);
    // Builds the base name, an underscore, the prefix and the number, then the original extension
    // when there is one.
    auto costruisci = [&](int numero) {
        QString r = base::TogliEstensione(nome) + u'_' + prefisso + QString::number(numero);
        if (!estensione.isEmpty())
            r += u'.' + estensione;
        return r;
    };
    // For example, "stampa.ini" with prefix "U" on workstation 207 gives "stampa_U207.ini". When
    // that file is not found, the user's row number is used instead, e.g. "stampa_U3.ini".
    const QString perPostazione = costruisci(NumeroPostazioneUtente());
    if (platform::existsNoCase(perPostazione))
        return perPostazione;
    return costruisci(statoAccessi().NumeroUtenteCorrente);
}

QString EtichettaPostazione()
{
    const QString& utente = statoAccessi().UtenteCorrente;
    if (statoUtenti().ControlloAccessiOk && !utente.isEmpty())
        return utente;
    const base::Impostazioni& imp = base::impostazioni();
    if (imp.MultiutenteOk && !imp.NomePostazione.isEmpty())
        return imp.NomePostazione;
    return u"P."_s + QString::number(imp.NumPostazione);
}

void registraAccessi()
{
    base::ServiziAvvio& h = base::serviziAvvio();
    // Each hook wraps the free function, so the start-up services reach this layer without
    // depending on it.
    h.ScriviLogAccessi = [](const QString& evento, const QString& testo) {
        ScriviLogAccessi(evento, testo);
    };
    h.EtichettaPostazione = [] { return EtichettaPostazione(); };
    h.AccessoModulo = [](int modulo, bool modifica, bool messaggio) {
        return AccessoModulo(modulo, modifica, messaggio);
    };
    // The I/O log gets a user name only while access control is on, and an empty name otherwise.
    base::statoLogIO().utenteAccessi = [] {
        return statoUtenti().ControlloAccessiOk ? statoAccessi().UtenteCorrente : QString();
    };
}

}  // namespace shell
