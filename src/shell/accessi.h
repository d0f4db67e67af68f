#pragma once

// Access control: the login, the rights check before a module opens, user data for other units.

#include <QDateTime>
#include <QString>

#include <functional>

namespace shell {

inline constexpr int NumModuliAccesso = 26;
/// NumeroUtenteCorrente after an administrator login.
inline constexpr int NumeroAmministratore = 99;
inline constexpr int TentativiAccesso = 5;

/// The login of this run and the services the access layer needs from windows and
/// subsystems built elsewhere.
struct StatoAccessi {
    /// "AMMINISTRATORE" for the administrator; empty before a login.
    QString UtenteCorrente;
    /// Row 1..100 of the user, 99 for the administrator, 0 when not known.
    int NumeroUtenteCorrente = 0;
    /// The last confirmed login dialog had "Amministratore" ticked.
    bool AmministratoreOk = false;
    // The name the next login dialog proposes and the "Ricordati" box are kept in the
    // last-use state (base::ultima().UltimoUtente, RicordatiOk), so they outlast the run.
    /// Time of the run's first login, taken whether it let the user in or not; invalid
    /// before it.
    QDateTime OraPrimoAccesso;

    /// The login dialog: the proposed name in, the typed name out, the typed password out
    /// (both trimmed and upper case); false when cancelled. Empty: always cancelled.
    /// Installed by the shell's windows.
    std::function<bool(QString& nome, QString& password)> chiediCredenziali;
    /// The name the archives or document settings give a module; an empty result keeps
    /// the default name. Installed by the archives.
    std::function<QString(int modulo)> nomeModuloConfigurato;
    /// The inserting user of the current document; empty: 0. Installed by the document
    /// store.
    std::function<int()> utenteInserimentoDocumento;
    /// Reports a document kind outside 1..7; empty: a line in the debug message log.
    /// Installed by the document store.
    std::function<void(int tipo)> tipoDocErrato;
    /// Before the login dialog: the purchase-cost restriction is to be checked again.
    /// Installed by the archives' core.
    std::function<void()> restrictPurchaseCosts;
    /// After a successful login: the archives apply the new user's restrictions.
    /// Installed by the archives' core.
    std::function<void()> afterLogin;
    /// The clock; empty: the system clock.
    std::function<QDateTime()> now;
};

StatoAccessi& statoAccessi();

/// The clock of the access layer.
QDateTime oraAccessi();

// Login
/// The login at start (pausa false) and after a pause; loads the users file, logs the
/// outcome in the access log. Five failed attempts or a cancel give false.
[[nodiscard]] bool AccessoIniziale(bool pausa);
/// Checks name and password and sets NumeroUtenteCorrente; messages on request.
[[nodiscard]] bool VerificaUtente(const QString& nome, const QString& password, bool messaggi);
/// The first row of 1..99 holding the name, else 100.
[[nodiscard]] int CercaUtente(const QString& nome);
[[nodiscard]] int NumeroUtente();
/// 1 "Nome inesistente", 2 "Password non corretta", 3 "Utente non autorizzato"; 0 nothing.
void MostraErroreAccesso(int codice);

// Checks
[[nodiscard]] bool ControlloAccessiAttivo();
/// Altri/Help/FormDisLav01.rtf: a workstation holding it is not controlled when
/// EscludiPcOk is set.
[[nodiscard]] QString percorsoEsclusionePc();
/// Writes the marker with its line "Indice 4571"; false when it cannot be written.
[[nodiscard]] bool scriviEsclusionePc();
[[nodiscard]] QString StringaAccessiUtente();
[[nodiscard]] QString AccessiParzialiUtente();
/// The check every entry routine makes before its window opens.
[[nodiscard]] bool AccessoModulo(int modulo, bool modifica, bool messaggio);
/// The password request of a protected module: the current user's own password or the
/// administrator's. The user's identity and rights are the same afterwards.
[[nodiscard]] bool ChiediPasswordModulo();
/// One cash-book account; codice is "P" + the account's last two characters.
[[nodiscard]] bool AccessoContoPnota(int modulo, bool modifica, bool messaggio,
                                     const QString& codice);
[[nodiscard]] bool AccessoDocumentoMsg(bool messaggio);
[[nodiscard]] bool AccessoDocumento();
[[nodiscard]] bool AccessoCostiAcquisto();
[[nodiscard]] bool RegistrazioniBloccate();
/// The administrator gate; restores NumeroUtenteCorrente and AmministratoreOk.
[[nodiscard]] bool SoloAmministratore();
[[nodiscard]] int ModuloArchivio(int tipoArchivio);
[[nodiscard]] int ModuloAccessoDocumento(int tipoDocumento);
[[nodiscard]] QString NomeModuloAccesso(int modulo);

// Users for other units
[[nodiscard]] QString DatoUtente(int numero, bool nome);
[[nodiscard]] QString NomeUtente(int numero);
[[nodiscard]] QString NoteUtente(int numero);
[[nodiscard]] int NumeroPostazioneUtente();
[[nodiscard]] QString NomeFileUtente(const QString& nome, const QString& prefisso);
/// The user's name while access control is on and a user is logged in; else
/// NomePostazione in multi-user mode when set; else "P." + NumPostazione.
[[nodiscard]] QString EtichettaPostazione();

/// Installs the access log, the access check and the log label in the start-up services
/// and the I/O logs; shell::installa() calls it.
void registraAccessi();

}  // namespace shell
