#pragma once

// The record of one issued electronic invoice in the yearly archive (".cdx").

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QFile;

namespace mail {

inline constexpr int ColonneNotifiche = 5;  // "N.", "Data", "Esito", "File", "Annotazioni"
inline constexpr int MinRigheNotifiche = 6;
inline constexpr int MaxRigheNotifiche = 999;  // grid rows, heading included

using RigaNotifica = std::array<QString, ColonneNotifiche>;

/// The values of a record. righe are the grid's rows 1.. (the heading row is not kept).
struct RecordFE {
    bool fase1 = false;
    QString numero;
    QString data;
    QString fileXml;
    bool fase2 = false;
    QString fileFirmato;
    QString dataFirma;
    bool fase3 = false;
    QString dataTrasmissione;
    int canale = 0;
    bool fase4 = false;
    bool fase5 = false;
    QString fileValidazione;
    QString dataValidazione;
    std::vector<RigaNotifica> righe;

    bool operator==(const RecordFE&) const = default;
};

/// What reading a record gave besides its values.
struct LetturaRecordFE {
    bool versioneErrata = false;  ///< line 1 is neither empty nor "$cFe#1"
    bool datiErrati = false;      ///< the channel or the row count was not a number
    bool incompleto = false;      ///< the bytes ended before the record did (a file cut short)
};

/// Reads the lines of a record. The grid gets N + 9 rows (6..999, heading included), all
/// numbered in column "N.", the first N filled from the file; reserved lines may be
/// more or fewer than written, as every row ends at the next end line.
LetturaRecordFE LeggiRecordFE(QByteArrayView bytes, RecordFE& r);
/// The file's bytes: 15 values, 30 reserved lines, the end line, N, and N rows of five
/// cells, ten reserved lines and the end line. N is the last row with a cell filled
/// besides its number, so the numbering of empty rows never makes the file grow.
[[nodiscard]] QByteArray ScriviRecordFE(const RecordFE& r);
/// The number of grid rows written: the last row with a filled cell other than "N.".
[[nodiscard]] int RigheNotificheUsate(const RecordFE& r);
/// Empties the grid to its starting size, rows numbered.
void AzzeraGrigliaFE(RecordFE& r, int righeGriglia);

/// Reads a record file; a missing or unreadable file is a failure and leaves r as given.
[[nodiscard]] platform::Result CaricaRecordFE(const QString& percorso, RecordFE& r,
                                              LetturaRecordFE& lettura);
/// The same from a file already open for reading.
[[nodiscard]] platform::Result CaricaRecordFE(QFile& file, RecordFE& r, LetturaRecordFE& lettura);
/// Writes the record as a whole: a failed save leaves the old file as it was.
[[nodiscard]] platform::Result SalvaRecordFE(const QString& percorso, const RecordFE& r);

}  // namespace mail
