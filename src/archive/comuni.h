#pragma once

// The table of Italian municipalities: town, province and postcode, sorted by town.

#include "platform/record_window.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace archive {

/// The table file of a family and its layout.
struct FileComuni {
    QString percorso;
    bool layoutAttuale = false;  ///< "Cap2021.cap": 106-byte records, 90-character names
    int W = 40;
    int dimensioneRecord = 56;
};

struct RecordComune {
    std::int32_t numero = 0;
    char stato = 'N';  ///< 'A': deleted
    QByteArray testo;  ///< padded with blanks to the text capacity
};

/// Family 1: "Cap2021.cap", else the first of "Cap2014.cap", "Cap2009.cap", "Cap2001.cap",
/// "Cap2001.arc" that exists (the last when none does); family 0: "Capcf02.cap", else
/// "Capcf02.arc". Looked for in CartellaAltri without regard to case.
[[nodiscard]] FileComuni NomeFileComuni(int famiglia);

/// Records of dimensione bytes (106 or 56). A size that is no multiple of it or a length
/// byte above the text capacity is an error naming the record and byte offset; the records
/// before the damage are kept in record.
[[nodiscard]] platform::Result LeggiRecordComuni(QByteArrayView bytes, int dimensione,
                                                 std::vector<RecordComune>& record);
/// Records a list shows at most: past them the list is cut and says so.
inline constexpr qsizetype MaxRecordComuniElencati = 50000;
/// The same through a window over the file, whatever its size: a record of zero bytes only
/// (a hole of a sparse file) is no town and is stepped over, and past
/// MaxRecordComuniElencati records the list stops with a failure.
[[nodiscard]] platform::Result LeggiRecordComuni(platform::RecordWindow& file, int dimensione,
                                                 std::vector<RecordComune>& record);
[[nodiscard]] QByteArray BytesRecordComuni(const std::vector<RecordComune>& record, int dimensione);

/// The text reduced to "+", "0".."9" and "A".."Z".
[[nodiscard]] QString ChiaveComune(const QString& testo);
/// The key of a typed town: accents become apostrophes, ASCII upper case, trimmed, reduced.
[[nodiscard]] QString ChiaveRicercaComune(const QString& comune);

struct RisultatoComune {
    bool trovato = false;
    /// The last record the search looked at, -1 when no file was opened.
    std::int64_t ultimoSondato = -1;
    QString ComuneTrovato;
    QString ProvinciaTrovata;
    QString CapTrovato;
    QString RegioneTrovata;
};

/// The binary search over the sorted table; a name whose key is shared by a neighbour is
/// not found. primaDelTrattino also matches the part of a name before its "-".
[[nodiscard]] RisultatoComune CercaComuneInFile(const QString& comune, const FileComuni& file,
                                                bool primaDelTrattino);
/// Both searches, the whole name first. ComuneTrovato is the typed town when none matched.
[[nodiscard]] RisultatoComune CercaComuneFile(const QString& comune, int famiglia);

/// One row of the list: town, province, code.
struct RigaComune {
    QString citta;
    QString prov;
    QString cod;
};

/// Sorts the rows by town (rows without one last) and writes those with a town, numbered by their
/// sorted row (from 1). The old table is first copied to the extension "Bak"; the file is replaced
/// as a whole, so a failure leaves the old table as it was; the failure is shown and returned,
/// success shows "Salvataggio CAP effettuato".
[[nodiscard]] platform::Result SalvaComuni(std::vector<RigaComune> righe, const FileComuni& file);

}  // namespace archive
