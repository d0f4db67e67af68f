#pragma once

// Sorting an archive's records by one or two of its fields.

#include "archive/archivio.h"

#include <QByteArray>

namespace archive {

/// The sort key of an element: the fields' raw bytes, a numeric field trimmed and
/// zero-filled to its length, at most 254 bytes; the sort form (capitals) when no field is
/// numeric.
[[nodiscard]] QByteArray ChiaveOrdinamentoElemento(const RecArchivio& arc, const ELEM* e,
                                                   int posizione1, int posizione2);

/// Sorts the list by the fields at the two positions (equal positions: one field); equal
/// keys keep their order. When the order changed the record file is rewritten in the new
/// order (SalvaArchivio) and the archive loaded again. Nothing happens with fewer than two
/// elements, an invalid position, or on a multi-user station other than station 1.
void OrdinaArchivio(RecArchivio& arc, int posizione1, int posizione2, bool conBarra,
                    bool crescente);
/// The start-up's call: when TP_ORDINA_AUTO is 1, by the archive's own sort options;
/// then ArchModifOk is cleared.
void OrdinaArchivioAvvio(RecArchivio& arc);

}  // namespace archive
