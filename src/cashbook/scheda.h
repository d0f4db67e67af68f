#pragma once

// The monthly sheet: its grid of movements, the rules of its cells, its load and its save.

#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/file_mese.h"
#include "cashbook/saldi.h"
#include "platform/result.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace cashbook {

/// Columns of the monthly sheet's grid.
enum ColonnaScheda : int {
    ColGiorno = 0,
    ColCodice = 1,
    ColAnnotazione = 2,
    ColEntrate = 3,
    ColUscite = 4,
    ColProgressivo = 5,
};
inline constexpr int ColonneScheda = 6;
inline constexpr int RigheSchedaIniziali = 151;  ///< header row included

using RigaScheda = std::array<QString, ColonneScheda>;

/// The nine figures of the "Totali" page.
struct TotaliScheda {
    double entrateMese = 0;
    double usciteMese = 0;
    double entratePrecedenti = 0;
    double uscitePrecedenti = 0;
    double entrateTotali() const { return entrateMese + entratePrecedenti; }
    double usciteTotali() const { return usciteMese + uscitePrecedenti; }
    double saldoMese() const { return entrateMese - usciteMese; }
    double saldoPrecedenti() const { return entratePrecedenti - uscitePrecedenti; }
    double saldoTotale() const { return entrateTotali() - usciteTotali(); }
};

/// Options of the "Preferenze" page, kept for the whole run. The print and receipt values
/// are only stored here; the prints read them. A sheet's first opening takes those of the
/// last-session settings (LeggiPreferenzeScheda), whose defaults are a new installation's.
struct OpzioniScheda {
    bool descrizioneInAnnotazione = false;  ///< a chosen code fills an empty annotation
    bool bloccaModifica = false;            ///< "Blocca modifica accidentale della P. Nota"
    bool saltaAnnotazione = false;          ///< Enter skips the annotation column
    bool stampaTotali = false;              ///< "Stampa i totali nella stampa della P. Nota"
    bool stampaMittente = false;            ///< "stampare mittente"
    bool stampaTabellare = false;           ///< "Stampa Tabellare"
    bool ColonnaNumProgrOk = false;         ///< "Visualizzare colonna numero progressivo"
    bool cartellaRegistrazione = false;     ///< folder button; off at every program start
    bool aggiungiAppunti = false;           ///< "Aggiungi senza cancellare gli appunti precedenti"
    int righeVuoteIniziali = 0;             ///< receipt: "righe vuote iniziali"
    int numeroCopie = 1;                    ///< receipt: "numero di copie"
    int lunghezzaMinimaRicevuta = 0;        ///< receipt: "lunghezza minima della ricevuta"
    int registrazioniDaStampare = 1;        ///< "n. di registrazioni da stampare"
    QString note;                           ///< "Note"
    QString noteRiga;                       ///< "Note" as kept: its lines joined by "|"
    QString prefisso;                       ///< text of the prefix combo
};

/// Unit state of the monthly sheet.
struct StatoScheda {
    /// The sheet's own account and month, set when it is loaded or prepared; the routines
    /// on the open sheet read it, never the active account.
    MeseConto mese;
    /// Row 0 is the header; data rows 1..righe.size()-1.
    std::vector<RigaScheda> griglia;
    bool modificata = false;
    bool chiusaOk = false;
    bool riapri = false;
    double entratePrecedenti = 0;
    double uscitePrecedenti = 0;
    int righeCaricate = 0;
    /// The month file was read only in part, or exists but could not be read: a save would
    /// drop what was not loaded, so it is refused.
    bool letturaParziale = false;
    /// Saved rows are read-only for this user (taken at opening).
    bool registrazioniBloccate = false;
    int conversioni = 0;
    /// The saved movements (their month-file lines, counted), which a save under
    /// registrazioniBloccate must keep.
    QHash<QByteArray, int> movimentiProtetti;
    /// The rows loaded on a day their month lacks (date key, code and annotation as written,
    /// counted): only these are saved with such a day, as they were read.
    QHash<QByteArray, int> giorniMancantiLetti;
    /// The amount cells whose bad text was reported already (row, column, text): moving
    /// over them does not report it again.
    std::set<std::tuple<int, int, QString>> importiSegnalati;
    /// Codes typed that matched no code, kept in their cells as typed: never written.
    QSet<QString> codiciRifiutati;
    TSaveContoAttivo copiaScheda;
    OpzioniScheda opzioni;
    /// Caption of the window, for the module log.
    QString titolo;
    /// The limit row of the last totals refresh and the totals it gave.
    TotaliScheda totali;
};

StatoScheda& statoScheda();

/// "Scheda - " or "Scheda di <month> <year> - " + account, after the caption prefix.
QString titoloScheda(const MeseConto& m);
/// titoloScheda of the active account and month.
QString TitoloScheda();
/// The header row of a monthly sheet, or of a single sheet.
RigaScheda intestazioniScheda(bool schedaUnica);
/// intestazioniScheda for the active account's kind.
RigaScheda IntestazioniScheda();
/// Empties the grid to righe rows (header included) for the sheet of m and writes the header;
/// the sheet becomes m's.
void preparaGrigliaScheda(const MeseConto& m, int righe);
/// preparaGrigliaScheda for the active account and month.
void PreparaGrigliaScheda(int righe);

/// The last row whose day or code is not blank; 0 when none.
int UltimaRigaScheda();
/// The month file of m into the grid (the sheet becomes m's), with the totals of the
/// earlier months; a file read only in part, or there but unreadable, is a failure (the
/// grid holds what was read, and letturaParziale is set). The modified flag is cleared.
/// Movements on a day the month lacks are kept as read and named ("Giorno errato").
[[nodiscard]] platform::Result caricaMeseScheda(const MeseConto& m);
/// Mode 0: caricaMeseScheda of the active account and month. Modes 1 ("SchedaPn.tmp") and 2
/// (percorso) paste the file's movements, unsorted and with their own progressives, after
/// the last used row; the grid grows to hold them all. The modified flag is not set.
[[nodiscard]] platform::Result CaricaScheda(int modo, const QString& percorso = QString());

/// Which of a paste's movements go into the open sheet: one on a day the sheet does not
/// have (a monthly sheet: its month; a single sheet: the movement's own date) is refused,
/// and all refused are named, with their place in the paste, in one "Giorno errato" message.
std::vector<bool> GiorniIncollabili(const std::vector<TMovPrimaNota>& movimenti);
/// The day (on a single sheet the date) and annotation of a grid row as a save reads them;
/// day and month 0 where the cell holds none.
TMovPrimaNota MovimentoRigaScheda(const RigaScheda& riga);

/// What a save of a month gives back.
struct EsitoSalvataggioScheda {
    platform::Result esito;  ///< the month's failure, or its totals'
    bool scritto = false;    ///< the month file was written
    int righe = 0;           ///< movements written
    double entrate = 0;      ///< the month's sums, now its totals
    double uscite = 0;
    SaldiAnno saldi;  ///< the year's totals as saved; zeros for a single sheet
};
/// Writes rows 1 to the last used row of griglia whose code + annotation is not blank as
/// the month file of m (none: the file is deleted) and puts their sums in place of the
/// month's totals, in one step (updateMonthWithTotals). A day the month lacks (a single
/// sheet: a date the calendar lacks) is written as it stands only for the rows loaded so
/// (giorniLetti, as StatoScheda keeps them). A row with a day or an amount that cannot be
/// written ("data errata", the numeric-error message) and a failed write ("Nel salvataggio
/// scheda") leave both files as they were.
[[nodiscard]] EsitoSalvataggioScheda salvaMeseScheda(
    const MeseConto& m, const std::vector<RigaScheda>& griglia,
    const QHash<QByteArray, int>& giorniLetti = {});
/// The open sheet saved as the month m (salvaMeseScheda), with what the sheet adds: a month
/// file loaded only in part (letturaParziale) is never written or deleted, and under
/// registrazioniBloccate a grid that changed or lost a saved movement is refused (both
/// shown); once the month file is written the save is logged ("Mod. " + the caption) and
/// the modified flag cleared, otherwise the flag stays set.
[[nodiscard]] EsitoSalvataggioScheda salvaScheda(const MeseConto& m);
/// Mode 0: salvaScheda of the active account and month. Modes 1 ("SchedaPn.tmp") and 2
/// (percorsoFile) copy the rows (or the current row) into that file in month-file format,
/// rewriting it (no row: deleted) or appending with accoda or "Aggiungi senza cancellare";
/// an append with no row leaves the file as it was; rows with a day or amount that cannot be
/// written as they stand leave it as it was too. Nothing else is touched.
[[nodiscard]] platform::Result SalvaScheda(int modo, bool soloRigaCorrente = false,
                                           bool accoda = false, int rigaCorrente = 0,
                                           const QString& percorsoFile = QString());

/// Month-file lines of the sheet's rows, as the month save writes them.
struct MovimentiScheda {
    QByteArray bytes;
    int righe = 0;
    double entrate = 0;
    double uscite = 0;
    bool erroreData = false;
    bool erroreNumero = false;
    bool erroreCodice = false;
};
/// Rows da..a (a < 0: the last used row) whose code + annotation is not blank, dated with
/// the sheet's month and year. progressivo maps a row's progressive cell to the one written
/// (empty: the cell as it stands).
MovimentiScheda MovimentiRigheScheda(
    int da, int a, const std::function<QString(const QString&)>& progressivo = {});
/// The date, number and code errors of MovimentiRigheScheda shown as a save shows them; true when
/// there were any (nothing may then be written).
bool SegnalaErroriMovimenti(const MovimentiScheda& m, const QString& data);

/// Totals of rows 1..rigaLimite (clamped to the grid) plus the earlier months; an amount that
/// is not a number counts 0 and shows "Importo errato" once. soloNuovi (the refresh that
/// follows a move): only for a bad amount not reported yet (importiSegnalati).
TotaliScheda CalcolaTotaliScheda(int rigaLimite, bool soloNuovi = false);
/// Amount of a row moved to the side of its code; both sides blank for an "X" code.
void PosizionaImporto(int riga);

/// The day typed in column 0, checked and normalised: on a monthly sheet 1 to the last day
/// of the sheet's month (0 or less: the working date's day), on a single sheet a date that
/// exists. Nothing, with "Giorno errato" or "Data ... errata" shown, for any other text.
std::optional<QString> GiornoScheda(const QString& testo);
/// An amount typed in column 3 or 4, formatted (blank for zero and for blank); nothing, with
/// "Valore numerico errato (...)" shown, when it is not a number (ImportoCellaOk).
std::optional<QString> ImportoScheda(const QString& testo);
/// GiornoScheda, with a refused text kept as it was typed (trimmed).
QString ControllaGiorno(const QString& testo);
/// The ditto shortcuts on a cell: "+" the cell above, "++N" the cell of data row N; any
/// other text without control characters and outer blanks.
QString RipetiCellaScheda(int colonna, int riga, const QString& testo);
/// The user changed a cell to testo: every check and completion of the cell, the amount
/// placed by side, progressives given to filled rows, the modified flag set. False when the
/// cell refused the text (a day the month does not have, an amount that is not a number, a
/// code that matches none): the refusal is shown and the text stays in the cell as typed.
bool ModificaCellaScheda(int colonna, int riga, const QString& testo);
/// The checks of a typed cell run on cells a bulk command wrote into column colonna: a day
/// or amount that does not read, or a code that matches none, stays as written (one message
/// for all of them), a code is completed, the amount placed by side, new rows numbered.
/// Returns how many were refused.
int ControllaCelleScheda(int colonna, const std::vector<int>& righe);
/// An amount cell read as the sheet reads it: the program's number reader, except that a
/// text ending in an operator without its operand ("12,3x") is no number; a trailing "+"
/// of thousands ("5+") is. Blank is 0.
[[nodiscard]] bool ImportoCellaOk(const QString& testo, double& x);
/// Refresh of the current row: description of its code, annotation from it, amount in
/// brackets, and (with completo) progressive and totals up to the row. Returns the
/// description of the row's code.
QString AggiornaRigaScheda(int riga, bool completo);
/// A code chosen from a combo or chooser goes into the row.
void ImpostaCodiceRiga(int riga, const QString& codice);
/// Where Enter moves the cursor.
void CellaSuccessivaInvio(int& colonna, int& riga);
/// The registration's archive folder can be opened for the row: it has a day, a code and a
/// progressive.
bool RigaConCartella(int riga);
/// The row is one of the loaded rows and this user may not change saved rows.
bool RigaBloccata(int riga);
/// The grid is read-only at this row.
bool SchedaSolaLettura(int riga);

// Commands on the rows.
void CancellaRigaScheda(int riga);
void CancellaTutteLeRighe();
void InvertiImportiNegativi(int daRiga);
void RiportaDescrizione(int riga, const QString& testoCombo);
void InserisciPrefisso(int riga, const QString& prefisso);
void TogliPrefisso(int riga, const QString& prefisso);
/// Converts every amount and the earlier months' totals, and the totals follow up to the
/// last used row; aEuro true lire to euro.
void ConvertiImportiScheda(bool aEuro);
/// The first "[...]" part of a description removed, trimmed.
QString DescrizioneSenzaQuadre(const QString& descrizione);

}  // namespace cashbook
