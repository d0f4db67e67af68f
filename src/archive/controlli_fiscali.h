#pragma once

// The Italian fiscal checks of the archives: VAT number (partita IVA) and fiscal code, and
// the fiscal code worked out of a person's data.

#include <QDate>
#include <QString>

namespace archive {

/// Blanks removed and in capitals. Thirteen characters of two letters and a digit after them
/// carry a country prefix: any prefix but "IT" is accepted unchecked, "IT" is dropped. The
/// Italian number needs 11 digits, its check digit and an office code (digits 8 to 10) of 1
/// to 100, 120, 121, 888 or 999.
[[nodiscard]] bool PartitaIvaValida(const QString& testo);
/// Sixteen characters whose last is the check character of the first fifteen; the text is
/// taken as it stands, so lower-case letters make it invalid.
[[nodiscard]] bool CodiceFiscaleValido(const QString& testo);
/// The fiscal code of a person: three letters of the surname, three of the name, year,
/// month letter, day (plus 40 for a woman), the four-character code of the town of birth
/// and the check character. Accents count as their letter; blanks and apostrophes are
/// skipped. Empty when the surname, the name, the date or the town code is missing.
[[nodiscard]] QString CalcolaCodiceFiscale(const QString& cognome, const QString& nome,
                                           bool femmina, const QDate& nascita,
                                           const QString& codiceComune);

}  // namespace archive
