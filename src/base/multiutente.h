#pragma once

// The workstations' shared lock table: slots, change notices, presence and named archive locks.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace base {

/// Records of the slot table "InfoMu.dat": 0 header, 1..MaxUtenti presence, then slots and
/// change notices (slot n, workstation s: record n + 200 + 4 * s).
inline constexpr int NumRecordInfoMu = 703;
inline constexpr int UltimoRecordInfoMu = NumRecordInfoMu - 1;
inline constexpr int DimRecordInfoMuCf = 200;
inline constexpr int MaxCaratteriBlocco = 98;
inline constexpr std::int32_t MaxTokenPresenza = 2147483637;

/// Unit state of the lock table.
struct StatoMultiutente {
    /// Number of workstations of the installation (presence records 1..MaxUtenti, at most 100).
    int MaxUtenti = 1;
    /// Tries before a retry question: 5 in multi-user mode, 3 otherwise (set at start-up).
    int MaxTentativiRete = 3;
    int TokenPresenza = 0;
    /// The next presence check claims the record.
    bool ForzaPresenza = true;
    /// Time of day of the next presence check, in milliseconds since midnight.
    int ProssimaPresenza = 0;
    /// Holder of the last named lock looked up: station number + " - " + station name.
    QString OccupanteBlocco;
    /// The last named-lock operation could not open "InfoMuCf.dat".
    bool ErroreReteBlocco = false;
    /// 0 not known, 1 "InfoMu.dat" last written before today, 2 missing or written today.
    int StatoGiornoSlot = 0;
    /// The presence check has told the user that the slot table is damaged.
    bool tabellaDanneggiataSegnalata = false;

    /// Waits between tries; empty: the calling thread sleeps (tests install their own).
    std::function<void(double secondi)> wait;
    /// The clock; empty: the system clock.
    std::function<QDateTime()> now;
    /// A new presence token in 1..MaxTokenPresenza; empty: a uniform random draw.
    std::function<std::int32_t()> newToken;
    /// Hourglass cursor on or off; empty: nothing. Installed by the base windows.
    std::function<void(bool on)> busyCursor;
};

StatoMultiutente& statoMultiutente();

/// A slot table with fewer than its 703 records. what() is the Italian message for the
/// user, so an entry routine's catch shows it as it is.
class DamagedSlotTable : public std::runtime_error {
public:
    explicit DamagedSlotTable(const QString& percorso);
};

/// The user's text for a damaged slot table.
QString messaggioTabellaDanneggiata(const QString& percorso);

/// Slot-table operations of GestFileMultiUt.
enum OperazioneMultiUt : int {
    OpBlocca = 0,
    OpLibera = 1,
    OpAvviso = 2,
    OpPresenza = 3,
};

/// CartellaServer + "InfoMu.dat". The first call of a run works out StatoGiornoSlot.
QString PercorsoInfoMu();
/// CartellaServer + "InfoMuCf.dat".
QString PercorsoInfoMuCf();
/// Sets StatoGiornoSlot from the last-write date of the slot table.
void RilevaDataInfoMu();
bool PrimoAvvioGiornoOk();

/// With crea: creates or truncates the slot table with its 703 records; without: zeroes
/// records 100 to 701 of the existing one. Shows "Apertura file <path>" on failure.
[[nodiscard]] bool CreaRecMultiUt(bool crea);

/// The one slot operation; 0 done, 1 busy, notice pending, conflict or the user gave up.
/// Outside multi-user mode 0 at once. Every read-modify-write holds an OS lock on the file.
/// Throws DamagedSlotTable, before writing anything, when the table is cut short; so do
/// the three slot routines below.
int GestFileMultiUt(int n, int operazione, bool flag, bool& flagCella);
/// Takes slot n: value 1 with semplice, else 10000 (change notices on release).
int BloccaSlotMultiUt(int n, bool semplice);
/// Releases slot n; avvisa posts change notices after a 10000 hold; azzeraProprio clears
/// this workstation's notice of the slot.
int LiberaSlotMultiUt(int n, bool avvisa, bool azzeraProprio);
/// 1 when another workstation changed the resource since this one last looked; the
/// notice is cleared.
int AvvisoModificaMultiUt(int n);
/// The periodic presence check; 1 when another running workstation uses this number. A
/// damaged slot table is reported once per run and gives 0: it is no duplicate number.
int AggiornaPresenzaPostazione(bool& forzaPresenza);
/// Lists the present workstations ("1  - 3"), or with azzera clears this one's record.
void UtentiCollegati(bool azzera, QString& elenco);
void ElencoUtentiCollegati(QString& elenco);
void LiberaPresenzaPostazione();
/// True, with a log entry, when the record lies past the end of the slot table.
bool ContrMaxRecMultiUt(qint64 record);

/// Takes (stato 1) or frees (stato 0) a named lock; false when busy or the file could not
/// be opened (ErroreReteBlocco tells which). Throws std::runtime_error when a read or write
/// of the open lock file fails; so do BloccaArchivio and SbloccaArchivio.
bool GestFileMultiCf(const QString& nome, int stato);
bool BloccaArchivio(const QString& nome);
void SbloccaArchivio(const QString& nome);
/// Takes the lock, asking the user while another workstation holds it.
bool AttendiBloccoArchivio(const QString& nome, const QString& etichetta);
bool AttendiBloccoArchivioTitolo(const QString& nome, const QString& titolo);
/// Empties "InfoMuCf.dat" and takes the lock "Inizio" (multi-user mode only).
void AzzeraBlocchiNominati();

/// Waits the given elapsed time without processing events.
void AttendiSecondi(double secondi);
/// Waits between two tries at something another workstation may hold: the installed wait
/// (statoMultiutente().wait), else AttendiSecondi.
void AttendiTraTentativi(double secondi);
/// "La rete potrebbe essere non attiva. Vuoi uscire dal programma"; sets ChiusuraForzataOk.
void DomandaReteNonAttiva();

}  // namespace base
