#pragma once

// The main window's state, hooks, captions and status texts, the daily backup time, updates.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>
#include <functional>

namespace shell {

/// The program's name and edition as the captions, logs and about box show them.
QString NomeProgramma();
QString VersioneProgramma();

/// The main window's state of this run.
struct StatoProgramma {
    /// Cleared when the main window starts closing.
    bool ProgrammaAttivoOk = true;
    /// The main window has not been activated yet.
    bool PrimaAttivazioneOk = true;
    /// The daily backup is still to run today.
    bool SalvataggioGiornoArmatoOk = true;
    /// The day the daily backup last ran in this run: it runs at most once a day.
    QDate SalvataggioGiornoEseguito;
    /// Base font size of the program's grids.
    int CarattereBaseTabelle = 8;
    /// The run is the cash-book program (the information window hides its video link).
    bool ProgrammaCassaOk = false;
    /// Reserved commands on; kept here until the settings hold it.
    bool ComandiRiservatiOk = false;
    /// The administrator gate of "Log Programma" was passed in this run.
    bool logProgrammaAmmessoOk = false;
    /// The application's title (the task bar text).
    QString TitoloApplicazione = QStringLiteral("Varidiro Veziz Orur");
    /// The time of day; empty: the system clock (tests fix it).
    std::function<QTime()> ora;
};

StatoProgramma& statoProgramma();

/// The time of day (statoProgramma().ora when set).
QTime oraCorrente();

/// What the active account looks like to the main window.
struct ContoAttivoPrincipale {
    QString DesContoAttivo;
    bool SchedaUnicaOk = false;
};

/// The entry routines and services of other subsystems that the main window calls. Each
/// member names the subsystem whose installa() fills it; a command whose routine is empty
/// is shown disabled, and an empty service does nothing.
struct ServiziPrincipale {
    // Cash book: the account list and the active account
    /// The descriptions of the account list, one per account, in file order (blank
    /// ones included); empty when the list cannot be read. Installed by the cash book.
    std::function<QStringList()> descrizioniConti;
    /// Installed by the cash book.
    std::function<void(const QString& descrizione)> AttivaContoDaDescrizione;
    /// Installed by the cash book.
    std::function<QString(int numero)> DescrizioneContoN;
    /// Installed by the cash book.
    std::function<ContoAttivoPrincipale()> contoAttivo;
    /// Writes MeseAttivo and AnnoAttivo. Installed by the cash book.
    std::function<void(int mese, int anno)> impostaMeseAttivo;
    /// Takes a snapshot of the active-account context; the result restores it.
    /// Installed by the cash book.
    std::function<std::function<void()>()> SalvaContoAttivo;

    // Cash book: windows
    /// Installed by the cash book's windows.
    std::function<bool()> ApriSchedaMensile;
    /// Installed by the cash book's windows.
    std::function<bool(const QString& titolo, bool chiediConto)> ScegliScheda;
    /// Installed by the cash book's windows.
    std::function<bool(bool sceltaContoAttivo)> ScegliContoAttivo;
    /// Installed by the cash book's windows.
    std::function<bool(int modo, bool ripiego)> ApriCodiciMovimento;
    /// Installed by the cash book's windows.
    std::function<bool()> ApriListaConti;
    /// Installed by the cash book's windows.
    std::function<void(const QString& conto, bool chiediConto, int modo, QString& risultato)>
        ApriModificaRapida;
    /// Installed by the cash book's windows.
    std::function<void()> ApriRegistrazioniMultiple;
    /// Installed by the cash book's windows.
    std::function<void()> ApriRiepilogoPrimaNota;

    // Analysis and charts
    /// Installed by the analysis windows.
    std::function<void()> ApriRicerca;
    /// Installed by the analysis windows.
    std::function<void()> ApriAnalisiDati;
    /// Installed by the analysis windows.
    std::function<void()> ApriBilancio;
    /// Installed by the analysis windows.
    std::function<void()> ApriSaldiMensili;
    /// Installed by the analysis windows.
    std::function<void()> ApriSaldiTotali;

    // Settings, backups, desk tools, help
    /// The backup engine (automatic runs pass false). Installed by the shell.
    std::function<void(bool forzato)> SalvataggioPeriodico;
    /// The system settings dialog (mode 0 every page, 1 and 2 the multi-user folders).
    /// Installed by the shell's windows.
    std::function<bool(int modo)> ApriDatiSistema;
    /// The backup dialog "Salvataggi Dati". Installed by the shell's windows.
    std::function<void()> ApriSalvataggioDati;
    /// The calculator: starting text and return mode; gives the result handed back in
    /// return mode, else the starting text. Installed by the mail subsystem's windows.
    std::function<QString(const QString& testo, bool riporta)> ApriCalcolatrice;
    /// The letters list on the customers, whose recipients are chosen first. Installed by
    /// the mail subsystem's windows.
    std::function<void()> ApriLettereDocumenti;
    /// The electronic-invoice phases dialog in mode 6 (signature settings) or 7 (PEC
    /// settings). Installed by the document printing subsystem's windows.
    std::function<bool(int modo)> ApriFasiFatturaElettronica;
    /// The firm's electronic-invoice settings ("DatiDittaFE.dat"). Installed by the document
    /// printing subsystem's windows.
    std::function<void()> ApriDatiDittaFE;
    /// The document printing dialog for a document type in a mode, on the last document.
    /// Installed by the document printing subsystem's windows.
    std::function<void(int tipo, int modo)> ApriStampaDocumento;
    /// The manual at its start page. Installed by the shell's windows.
    std::function<void()> ApriManuale;
    /// The rich-text viewer: file, title, printing allowed, editing and saving allowed,
    /// opening in the word processor allowed. Installed by the shell's windows.
    std::function<void(const QString& file, const QString& titolo, bool stampa, bool modifica,
                       bool word)>
        VisualizzaFileRtf;
    /// The program log's viewer: file and caption. Installed by the shell's windows.
    std::function<void(const QString& file, const QString& titolo)> VisualizzaLog;
    /// Opens a web address, a mail link or a folder; empty: nothing is opened.
    /// Installed by the shell's windows.
    std::function<void(const QString& indirizzo)> apriIndirizzo;
    /// The program's file chooser in its standard mode: title, proposed name, start folder,
    /// extension (it replaces the chosen name's), "text|pattern|..." filter, save or open;
    /// gives the file chosen, empty when cancelled. Installed by the report subsystem.
    std::function<QString(const QString& titolo, const QString& nome, const QString& cartella,
                          const QString& estensione, const QString& filtro, bool salva)>
        ScegliFileStd;

    // Start-up and shut-down
    /// The font size of the table dialog's grid. Installed by the report windows.
    std::function<int()> carattereGrigliaTabelle;
    /// Copies what other subsystems keep in the last-use state into it, before the
    /// shut-down writes the file. Installed by the cash book.
    std::function<void()> conservaStato;
};

ServiziPrincipale& serviziPrincipale();

// Support and update addresses from the system settings; each is empty when not set.
QString IndirizzoSitoProduttore();
QString IndirizzoPaginaAggiornamenti();
QString IndirizzoVideoGuide();
QString IndirizzoEmailAssistenza();
QString IndirizzoServerAggiornamenti();
/// The folder the updater expects the program in: the one the installation puts it in (the
/// install prefix's "bin"), whatever folder this copy runs from.
QString CartellaAttesaAggiornamento();

/// The date of the program's executable as "dd/mm/yyyy"; empty when it cannot be read.
QString DataProgramma();

/// Product name, edition and the program's title; in multi-user mode followed by the
/// workstation's number, the number of workstations and its name.
QString TitoloPrincipale();

/// The status bar's first panel text.
QString TestoVersioneBarraStato();
/// The date text of the status bar with its store suffix; kept in the last-use state.
QString DataProgrammaConSuffisso();
QString TestoOrigineBarraStato();
QString TestoLavoroBarraStato();

/// The daily backup is to be armed at this time of day: it is on and its time is not past.
bool SalvataggioGiornalieroDaArmare(const QTime& ora);
/// The timer tick at this time of day runs the daily backup.
bool SalvataggioGiornalieroDovuto(const QTime& ora);

/// Captions of the month commands for a working month.
struct TestiMesi {
    QString meseAttuale;  ///< "P.N. di " + month name
    QString suggerimentoAttuale;
    QString pulsanteAttuale;  ///< first 7 characters of the month name
    QString mesePrecedente;
    QString suggerimentoPrecedente;
    QString pulsantePrecedente;
    std::array<QString, 12> mesiPrima;  ///< entries "01".."12": month name + " " + year
};
TestiMesi CalcolaTestiMesi(int mese, int anno);

/// The month and year n months before the given one.
void MesiPrima(int n, int& mese, int& anno);

/// The descriptions for the account selector: the non-blank ones, sorted.
QStringList VociSelettoreConti(const QStringList& descrizioni);

/// The cash book's module log shown by "Log Programma".
QString NomeFileLogProgramma();
/// "Storico " + the entry's caption without "&", in double quotes.
QString TitoloStorico(const QString& voce);

/// The download address and file name of the online update.
QString NomeFileAggiornamento();
QString IndirizzoAggiornamento();

/// The program's standard file chooser (ServiziPrincipale::ScegliFileStd); empty when it
/// is cancelled or not installed.
QString ScegliFileStd(const QString& titolo, const QString& nome, const QString& cartella,
                      const QString& estensione, const QString& filtro, bool salva);
/// The program's folder chooser (ServiziDatiSistema::ScegliCartella): the folder chosen, the
/// start folder when cancelled or not installed.
QString ScegliCartella(const QString& cartella, const QString& titolo);

/// Opens an address through the installed service or the desktop's handler.
void apriIndirizzo(const QString& indirizzo);
/// Opens a folder ("explore"): a leading "." is taken from the data folder.
void EsploraCartella(const QString& cartella);
/// Opens the maker's video tutorials.
void ApriVideoGuide();

/// "Log Programma": the administrator gate the first time in a run, then the log viewer on
/// the cash book's module log (the lines of this run written first), titled after the
/// entry's caption.
void ApriLogProgramma(const QString& voce);

/// "Aggiornamenti online": saves the last-use state, asks to close, tries the updater and
/// otherwise opens the download address; without an updates address it only says where to
/// set one. True when the main window must close (the backups are then off for this exit
/// and every later question answers itself yes).
[[nodiscard]] bool AggiornamentoOnline();
/// Why "Aggiornamenti online" cannot download: no updates address, and where to set it.
QString MotivoAggiornamentoNonDisponibile();

/// "Avvia Teleassistenza": with the store marker the support site opens; otherwise the
/// remote-support program of Altri/Help starts (an executable one as a program, any other
/// through the desktop); otherwise the page it is downloaded from opens. Without any of them
/// it says what is missing and where to set the page.
void ApriTeleassistenza();
/// Why "Avvia Teleassistenza" has nothing to start or open.
QString MotivoTeleassistenzaNonDisponibile();

/// The update notes "brvAggior.rtf" of the Altri/Help_p folder, else of the program folder.
QString FileAggiornamenti();

}  // namespace shell
