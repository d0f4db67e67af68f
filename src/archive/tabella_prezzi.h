#pragma once

// The price table of an article ("Tabella Prezzi x Quantità"): the prices that hold from a
// quantity on, kept in the article's price-table field as "|"-separated pairs, quantity then
// price.

#include <QString>

#include <vector>

namespace archive {

struct RigaPrezzo {
    QString quantita;
    QString prezzo;
    friend bool operator==(const RigaPrezzo&, const RigaPrezzo&) = default;
};

/// The pairs of a field's text, trimmed; an odd last field is a quantity without a price.
[[nodiscard]] std::vector<RigaPrezzo> RighePrezziDaTesto(const QString& testo);
/// The field's text of the rows: rows blank in both cells are left out, a "|" in a cell
/// becomes a blank.
[[nodiscard]] QString TestoDaRighePrezzi(const std::vector<RigaPrezzo>& righe);
/// The first cell that holds something that is not a number; empty when every cell is.
[[nodiscard]] QString CellaPrezziErrata(const std::vector<RigaPrezzo>& righe);

/// The record editor shows the command for an article archive with a price-table field.
[[nodiscard]] bool TabellaPrezziInserDisponibile();
/// The price table of the element shown.
[[nodiscard]] std::vector<RigaPrezzo> TabellaPrezziInser();
/// The rows written into the price-table field and the record marked modified. False, with
/// the error shown and the field as it was, for a cell that is not a number or a text longer
/// than the field.
bool ScriviTabellaPrezziInser(const std::vector<RigaPrezzo>& righe);

}  // namespace archive
