#pragma once

// The registration lists "TabP_N*.dat": the model list and the yearly summaries.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace report {
class Griglia;
}

namespace cashbook {

/// Fields of one registration record; the list grid has them in columns 1 to 30.
inline constexpr int CampiRegistrazione = 30;
/// Grid rows shown beyond the header's row count.
inline constexpr int RigheExtraTabPN = 150;
/// Rows of the list grid as designed (heading row included).
inline constexpr int RigheMinimeTabPN = 31;

/// "TabP_N" + n + ".dat" for n of 1 or more (a year summary), "TabEmiss.dat" below -2,
/// else "TabP_N.dat" (the model list); in CartellaPrimaNota.
QString NomeFileTabPN(int n);
/// A table number of 1 or more is a year summary, any other a model list.
bool RiepilogoAnnuale(int n);

/// The record text: each field as a bar field.
QString RecordRegistrazione(const QStringList& campi);
/// The fields of a record text, always CampiRegistrazione of them (missing ones empty).
QStringList CampiRecord(const QString& record);

/// The grid headings of the list: "N." and the 30 field headings.
QStringList IntestazioniTabPN();

/// The lines one append writes: with intestazione the header of a file begun by an
/// append, then the record's fields, 9 blank lines and "#@>". CR LF, Windows-1252.
QByteArray formatAccodaTabPN(const QString& record, bool intestazione);

/// Adds one record to table n, creating the file with its header when missing. Never
/// truncates the file: a failed write cuts it back to what it was. A failure is shown
/// ("Elenco registrazioni non aggiornato") and returned.
platform::Result AccodaTabPN(const QString& record, int n);

/// What reading a table found.
struct LetturaTabPN {
    int sostituzioni = 0;     ///< model list: records that replaced an earlier one
    bool datiErrati = false;  ///< a count of the header was not a number
    bool parziale = false;    ///< a record was cut short: the file must not be rewritten
    bool nonLetto = false;    ///< the file is there but could not be read
    QString errore;           ///< where the read stopped being sure, for the log
    int righeInUso = 0;       ///< last row with a "Tipo Operazione"
};

/// Fills grid rows 1 on from the bytes of table n (headings, numbering and merging as the
/// list window shows them). The grid gets 31 columns and at least header count + 150 rows,
/// more when the file holds more records.
LetturaTabPN parseTabPN(QByteArrayView bytes, int n, report::Griglia& griglia);

/// Reads table n into the grid: a missing file gives an empty list; one that cannot be read
/// shows "Lettura file ...", one cut short "... letto solo in parte", a bad count "Dati
/// numerici errati" for the file. Then sorts (model list by "Tipo Operazione", summary by
/// "Data") and, when many records were replaced, rewrites a model list read whole.
/// snapshot receives the grid as read, before sorting.
LetturaTabPN LeggiTabPN(int n, report::Griglia& griglia, report::Griglia& snapshot);

/// The bytes of a rewritten table: header with the row count, 30 and 30 reserved lines,
/// then each row with a "Tipo Operazione" up to the last one in use.
QByteArray formatTabPN(const report::Griglia& griglia);
/// Rewrites table n from the grid (whole-file save); a failure is logged under
/// "SalvaDati", shown and returned.
platform::Result ScriviTabPN(int n, const report::Griglia& griglia);

/// Whether a table read this way may be rewritten without asking: read whole, counts read.
bool LettoPerIntero(const LetturaTabPN& letto);
/// Whether the records of rows 1 on differ between the two grids (columns 1 to 30).
bool RigheTabPNDiverse(const report::Griglia& a, const report::Griglia& b);

/// Last grid row whose "Tipo Operazione" is not blank, 0 when none.
int UltimaRigaTabPN(const report::Griglia& griglia);
/// Refills the grid from the snapshot: every row when tutte or the filter is empty, else
/// the rows where some cell, upper-cased, holds the (upper-cased) filter, in read order.
void FiltraTabPN(report::Griglia& griglia, const report::Griglia& snapshot, bool tutte,
                 const QString& filtro);
/// The record text of a grid row: its 30 cells as bar fields.
QString RecordRigaTabPN(const report::Griglia& griglia, int riga);
/// Rows from riga on move up one; the last row is emptied.
void CancellaRigaTabPN(report::Griglia& griglia, int riga);
/// The row is there twice, the rows below it moving down; nothing on the last grid row
/// or below the last row in use.
void DuplicaRigaTabPN(report::Griglia& griglia, int riga);

}  // namespace cashbook
