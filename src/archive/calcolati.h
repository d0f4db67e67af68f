#pragma once

// Computed fields: a field's formula evaluated over its record, and every formula of a
// record recalculated until the values settle.

#include "archive/archivio.h"

#include <QString>

namespace archive {

/// Passes over a record's formulas stop after this many, so formulas that feed each other
/// in a ring cannot run for ever.
inline constexpr int MaxPassateFormule = 61;

/// The value the formula gives the field at pos. A formula that does not evaluate leaves
/// its substituted text; "RISPOS" with a result not above 0 gives corrente. Reads the
/// working date, the login and the settings for the date, user and document macros.
void ValutaFormula(const RecArchivio* arc, int pos, const QString& corrente, const QString& formula,
                   QString& risultato, const REC_254& rec);
/// Rewrites in rec every field whose formula gives a new value; "#" formulas only while
/// their field is empty. A value longer than its field leaves the field as it was.
void RicalcolaCampiCalcolati(const RecArchivio* arc, REC_254& rec);
/// The "COD(" + 11-character key + ")" encoding of the digits and the comma that follow.
[[nodiscard]] QString CodificaCifre(const QString& testo);

}  // namespace archive
