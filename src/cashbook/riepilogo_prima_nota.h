#pragma once

// The monthly summary sheet: its grid rules, its "PrNota" file and the import of the
// accounts' movements.

#include "cashbook/colonne_riepilogo.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <vector>

namespace report {
class Griglia;
}

namespace cashbook {

// The sheet's grid: column 0 the row number, 1 the day, 2 the annotation, 3..14 the amount
// columns 1..12; rows 0 and 1 are headings, 2..901 the data rows.
inline constexpr int ColonneGrigliaRiepilogo = 15;
inline constexpr int RigheGrigliaRiepilogo = 902;
inline constexpr int PrimaRigaRiepilogo = 2;
inline constexpr int UltimaRigaDatiRiepilogo = 901;
inline constexpr int ColGiornoRiepilogo = 1;
inline constexpr int ColAnnotazioneRiepilogo = 2;
inline constexpr int PrimaColImportoRiepilogo = 3;
inline constexpr int CelleRigaPrNota = 14;

inline constexpr char16_t VersionePrNota[] = u"File di prima nota per conto io vers 1";

/// The 14 cells of a row as the file holds them: day, annotation, amounts 1..12.
using RigaPrNota = std::array<QString, CelleRigaPrNota>;

/// A summary file in memory.
struct FilePrNota {
    ColonneRiepilogoSet colonne;
    std::vector<RigaPrNota> righe;
};

/// How a summary file read.
enum class EsitoPrNota {
    Letto,
    VersioneNonCorretta,  ///< line 1 is not the version line: nothing taken
    ConteggioErrato,      ///< the cells-per-row line is bad: columns taken, no rows
};

struct LetturaPrNota {
    EsitoPrNota esito = EsitoPrNota::Letto;
    FilePrNota file;
    QString testoConteggio;  ///< the cells-per-row line as read
    bool conteggioNumerico = true;
};

/// Layout, CR LF lines in Windows-1252:
///   1       the version line
///   2..37   Descrizione, SottoDescrizione, Conti of columns 1..12
///   38..87  reserved, one blank each (not read)
///   88      cells per row, 1..14
///   89 on   rows of that many cells each; a row cut short by the end gets empty cells.
/// Rows after the 900th are ignored. Shows nothing.
LetturaPrNota parsePrNota(QByteArrayView bytes);
/// The file of 14-cell rows; cells and column texts are written as given.
QByteArray formatPrNota(const FilePrNota& file);

/// Unit state of the sheet.
struct StatoRiepilogo {
    /// The last load found a summary file it could not read (unreadable, wrong version or
    /// cell count): a save asks before replacing it.
    bool fileNonLetto = false;
};

StatoRiepilogo& statoRiepilogo();

/// Headings from ColonneRiepilogo and the row numbers; returns the caption
/// "Riepilogo Prima Nota di <month> <year>".
QString IntestaRiepilogo(report::Griglia& g, int mese, int anno);
/// The last row from 1 to 901 whose day or annotation is not empty; 0 when none.
int UltimaRigaRiepilogo(const report::Griglia& g);
/// Loads the summary file of the month into ColonneRiepilogo and the grid's data rows (the
/// grid is emptied first). A missing file gives the defaults (LeggiNomiPn) and false; one
/// that cannot be read the defaults, "Lettura file ...", false and the file marked unread; a
/// wrong version line "File di Prima Nota non corretto", a bad cell count "Versione
/// errata", both false and marking the file unread.
bool LeggiFilePrNota(report::Griglia& g, int mese, int anno);
/// Rows by day, an empty day first; equal days keep their order. The row numbers stay.
void OrdinaRigheRiepilogo(report::Griglia& g);
/// Checks the modifying right of the cash-book module, sorts and rewrites the month's
/// summary file with the rows in use. A file the last load could not read is replaced only
/// after a question. "Nel salvataggio dati" when it cannot be written (the old file stays).
[[nodiscard]] platform::Result ScriviFilePrNota(report::Griglia& g, int mese, int anno);
/// Appends the month's movements of the accounts each column definition lists: income in
/// the column, anything else in the next one. Each account is read by its own kind (a
/// single sheet gives only its rows of the month). Shows "Superata capacità tabella" and
/// returns false when row 901 is passed. Reads Conti.Dat and CartellaPrimaNota; fills and
/// empties ListaMovimenti; leaves the active account alone.
bool ImportaMovimentiRiepilogo(report::Griglia& g, int mese, int anno);

/// Empties columns 1..14 of a data row; the heading rows stay.
void CancellaRigaRiepilogo(report::Griglia& g, int riga);
/// Empties columns 1..14 of every data row.
void AzzeraRiepilogo(report::Griglia& g);
/// Rows riga..last move one row lower and riga is there twice; nothing when riga is past
/// the last row in use plus one.
void DuplicaRigaRiepilogo(report::Griglia& g, int riga);
/// Enter or Tab on a cell: the day is checked ("Giorno errato") and written in two digits,
/// an empty or zero day becomes the working date's; an amount is formatted again. False,
/// with the cell unchanged, when the text was refused.
bool ConfermaCellaRiepilogo(report::Griglia& g, int col, int riga);

}  // namespace cashbook
