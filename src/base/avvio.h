#pragma once

// Start-up and shut-down: folders derived at start, a new installation's files, start-up hooks.

#include <QString>

#include <functional>

namespace base {

/// State of the start-up and shut-down of this run.
struct StatoAvvio {
    /// The program must stop: data folder refused, slot table not creatable, network down.
    bool ChiusuraForzataOk = false;
    /// Installation marker "D_Install.txt": 0 not looked for yet, 1 found, 2 missing.
    int StatoDInstall = 0;
    /// This run found an empty base folder and created the standard tree in it.
    bool newInstallation = false;
    /// Full path of the running executable; empty means the real one (tests set it).
    QString executablePath;
    /// Folder of the files a new installation starts from; empty means looked for
    /// beside the program (see startingDataFolder()).
    QString startingData;
};

StatoAvvio& statoAvvio();

/// What the start-up and shut-down need of subsystems built elsewhere. Each member names
/// the subsystem whose installa() fills it; an empty member is skipped, and where a result
/// is needed its comment gives the fallback.
struct ServiziAvvio {
    // Cash book
    /// Full path of the account list; empty: "Conti.Dat" in CartellaContiPN.
    /// Installed by the cash book.
    std::function<QString()> NomeFileConti;
    /// Installed by the cash book.
    std::function<void(bool forzato)> LoadNumProgrPNota;
    /// Installed by the cash book.
    std::function<void(bool forzato)> SaveNumProgrPNota;
    /// Loads the category lists. Installed by the cash book.
    std::function<void(bool conta)> CaricaCategorie;
    /// Empties the movement and code lists, sets MeseAttivo / AnnoAttivo and brings back
    /// the active account of the last run. Installed by the cash book.
    std::function<void(int mese, int anno)> resetCashBook;

    // Archives
    /// Allocates the four archive descriptors; the personal archive is named nomePersonale.
    /// Installed by the archives.
    std::function<void(const QString& nomePersonale)> createArchiveDescriptors;
    /// Loads customers, suppliers, articles and the personal archive into memory.
    /// Installed by the archives.
    std::function<void(bool puliziaPermessa)> loadArchives;
    /// Sorts the archives that ask for it. Installed by the archives.
    std::function<void()> sortArchives;
    /// Attaches the customers and suppliers to their account-statement keys, compacting
    /// the statement files when many keys are deleted. Installed by the document store.
    std::function<void()> loadStatementKeys;
    /// Installed by the archives.
    std::function<void()> checkFieldTables;
    /// Frees the in-memory lists of the four archives and disposes the descriptors.
    /// Installed by the archives.
    std::function<void()> freeArchives;

    // Document store and mail
    /// Current document type 4, the year, series 0, and the store's lists emptied.
    /// Installed by the document store.
    std::function<void(int anno)> resetDocumentStore;
    /// Makes the register of that code and description the current one. Installed by the
    /// document store.
    std::function<void(const QString& codice, const QString& descrizione)> setDueDateRegister;
    /// The e-mail send-history year. Installed by the mail.
    std::function<void(int anno)> setMailYear;
    /// Settles the document postings cut short whose run no longer lives, before anyone
    /// writes the files they touched. Installed by the document printing.
    std::function<void()> settleInterruptedPostings;

    // Application shell
    /// Installed by the shell.
    std::function<void(const QString& evento, const QString& testo)> ScriviLogAccessi;
    /// Label of this workstation in the access log; empty: "P." + NumPostazione.
    /// Installed by the shell.
    std::function<QString()> EtichettaPostazione;
    /// Access check; callers go through accessoConsentito, which refuses while it is empty.
    /// Installed by the shell.
    std::function<bool(int modulo, bool modifica, bool messaggio)> AccessoModulo;
    /// Installed by the shell's windows.
    std::function<void()> LiberaAttesa;
    /// Frees the message list. Installed by the shell's windows.
    std::function<void()> LiberaMessaggiMemo;
    /// The working-folder dialog; empty: the user is never asked and nothing changes.
    /// Installed by the base windows.
    std::function<bool(const QString& cartella)> ApriCartellaLavoro;
    /// Starts remote assistance; empty: the command is disabled. Installed by the shell.
    std::function<void()> ApriTeleassistenza;
    /// The program's open dialog, where the proposed name need not exist (a folder is chosen
    /// by confirming a name in it): title, name, start folder and a "text|pattern" filter;
    /// the file chosen, empty when cancelled. Installed by the report subsystem.
    std::function<QString(const QString& titolo, const QString& nome, const QString& cartella,
                          const QString& filtro)>
        dialogoApriNome;
};

ServiziAvvio& serviziAvvio();

/// The access check of a module through the AccessoModulo hook; refused, silently, when no
/// access layer is installed, so a guarded command never opens unchecked.
[[nodiscard]] bool accessoConsentito(int modulo, bool modifica, bool messaggio);

/// The start-up initialisation, run once by the main window's creation.
void InizializzaAvvio();
/// Loads the settings, checks the data folder, prepares the lock table and the archives.
void CaricaDatiAvvio();
/// The shut-down work, run once by the main window's closing (never after a forced stop).
void ChiusuraProgramma();

/// Derives the program-relative folders from the executable's folder and the base folder.
void ImpostaCartelleProgramma();
void ImpostaCartelleDati(const QString& server, const QString& primaNota, const QString& docPdf,
                         const QString& scambio, const QString& xml);
void ImpostaCartelleDaServer(const QString& server);
void ImpostaCartelleDaServerScambio(const QString& server, const QString& scambio);
/// Re-derives every server-based folder from a newly chosen data folder.
void CambiaCartellaServer(const QString& server);
/// What the working-folder dialog does on OK: re-derives the folders from the folder
/// typed (made relative to CartellaDati), takes that folder's shared settings when it has
/// them (else writes them there) and saves this workstation's settings.
void ConfermaCartellaLavoro(const QString& cartella);

/// True when CartellaPrimaNota is set and none of the account list and the two
/// standard movement-code files exists.
bool DatiPrimaNotaMancanti();

/// First call looks for the marker and records the answer in StatoDInstall;
/// later calls answer true without looking.
bool EsisteDInstall();

/// The "Sblocca Archivi" command.
void SbloccaArchivi();

/// The executable's path (statoAvvio().executablePath when set).
QString executableFile();
/// Creates the standard tree (Dati, Dati/Sys, Altri, Altri/Tmp) in a base folder that is
/// missing or holds none of Dati, Altri, Archivi and "brvSys.dat"; returns whether it did.
bool createNewInstallationTree(const QString& cartellaBase);
/// The folder of the starting files: statoAvvio().startingData when set, else VVO_DATA,
/// else "data" beside the executable, else ../share/primanota/data. Empty when none exists.
QString startingDataFolder();
/// Copies each starting file that is missing into the cash-book folder, the document layouts
/// (".Pdp") into the parameters folder (both created when missing); returns whether the cash
/// book has its files afterwards.
bool copyStartingData();
/// In multi-user mode, gives the server folder the settings now name the slot table and the
/// named-lock file it lacks, when it exists and holds a cash book (tables in use are left
/// alone). Nothing is made in a folder that is missing or holds no cash book.
void PreparaCartellaCondivisa();
/// Reads the installation's multi-user configuration: "Multiutente.dat" in CartellaDatiSys,
/// first line the number of workstations (2 or more turns multi-user mode on).
void readMultiUserInstallation();

}  // namespace base
