#pragma once

// Tags in layout texts ("[TS9]", "[DT2]", "[CH13]", "[RigaInd1]" ...) and how an item's
// printed texts are composed from its value, caption, prefix and suffix.

#include "docprint/contesto_valori.h"
#include "docprint/layout.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace docprint {

/// The tag keys, each followed by a number and "]".
enum class ChiaveTag { TS = 1, TD, TT, DT, DB, EL, AN, CH };

/// The two letters of a key.
[[nodiscard]] QString TestoChiaveTag(ChiaveTag chiave);

/// Replaces the tags of one key in testo, first to last, at most 301 of them; the result is
/// trimmed, and empty when no tag was replaced (also for DT and DB without a row).
[[nodiscard]] QString SostituisciTag(ContestoValori& c, ChiaveTag chiave,
                                     const docstore::ARTC* riga, const QString& testo,
                                     bool nonOmaggio = true);
/// SostituisciTag with the document's first row, then the document's own macros.
[[nodiscard]] QString EspandiTag(ContestoValori& c, ChiaveTag chiave, const QString& testo);
/// The heading lines, then the keys TS, TD, TT, DT, EL, AN, CH in this order.
[[nodiscard]] QString EspandiTestoLayout(ContestoValori& c, const QString& testo);
/// The "<i>"-ended lines of testo, each expanded.
[[nodiscard]] QStringList EspandiRighe(ContestoValori& c, const QString& testo);

/// The expanded text with its expanded prefix and suffix; empty for a text of dashes only.
[[nodiscard]] QString ComponiTestoItem(ContestoValori& c, const QString& testo,
                                       const QString& prefisso, const QString& suffisso);
/// caption + " " + value when the alignment code is 100 or more and there is a caption.
[[nodiscard]] QString ConDidascalia(const QString& valore, const QString& didascalia,
                                    int allineamento);
/// Alignment of a position: 1 left, 2 centre, 3 right, else predefinito.
[[nodiscard]] int AllineamentoPosizione(int alln, int predefinito);

/// The texts of positions 1 and 2 of an item for a value: split at the first "|" with
/// SdoppiaBarraOk, each with its caption (by Alln1, Alln2), prefix and suffix.
[[nodiscard]] std::pair<QString, QString> TestiItem(ContestoValori& c, const RecParDoc2& item,
                                                    const QString& valore,
                                                    const QString& didascalia);

}  // namespace docprint
