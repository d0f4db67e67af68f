#pragma once

// Automatic codes of an archive: the numeric code and the EAN barcode, with the counter
// files the workstations share in multi-user mode.

#include "archive/archivio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace archive {

struct StatoCodiciAutomatici {
    /// How long a code waits for another workstation's hold on the counter file.
    int lockWaitMs = 10000;
};

StatoCodiciAutomatici& statoCodiciAutomatici();

/// CartellaArchivi + "CodNumProg_" + NUMARCH (3 digits) + ".dat": the barcode counter.
[[nodiscard]] QString PercorsoContatoreCodiceBarre(const RecArchivio& arc);
/// A counter file: one line, the counter in the shortest form that reads back the same; a
/// point or a comma may stand before the decimals, and a line that is not a number reads 0.
[[nodiscard]] double parseContatore(QByteArrayView bytes);
[[nodiscard]] QByteArray formatContatore(double valore);
/// CartellaArchivi + "CodBarProg_" + NUMARCH (3 digits) + ".dat": the numeric-code counter.
[[nodiscard]] QString PercorsoContatoreCodiceNumerico(const RecArchivio& arc);

/// The largest numeric code of the elements + 1; each element's NumCodAuto is worked out
/// from its code field when not known. 0 without an automatic-code field.
[[nodiscard]] double MassimoCodiceNumerico(RecArchivio& arc, int lunghezzaMax);
/// The next numeric code; 0 without an automatic-code field. With a counter in multi-user
/// mode the counter file is read and rewritten under its lock, so no two workstations get
/// one code; 0 when the lock cannot be had or the counter cannot be saved (told to the user).
[[nodiscard]] double ProssimoCodiceNumerico(RecArchivio& arc, int lunghezzaMax);
/// Raises UltimoCodBar to the next valid 8- or 13-digit EAN; false, nothing changed, when
/// the archive takes no barcodes or the counter is outside both ranges. In multi-user mode
/// as ProssimoCodiceNumerico, false when the counter cannot be had or saved.
[[nodiscard]] bool ProssimoCodiceBarre(RecArchivio& arc);

/// The text (cut to 24 characters) is an EAN-8 or EAN-13 with its check digit.
[[nodiscard]] bool EanValido(const QString& testo);
[[nodiscard]] bool EanNumeroValido(double x);

}  // namespace archive
