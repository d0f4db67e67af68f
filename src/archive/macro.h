#pragma once

// Bracketed keys in texts: the date, user and document macros and the field keys of an
// archive record.

#include "archive/archivio.h"

#include <QString>

namespace archive {

/// Every "[" + chiave + "]" found in the text's capitals is replaced by valore; the search
/// goes on after each inserted value, so a value holding its own key cannot loop.
[[nodiscard]] QString SostituisciChiave(const QString& testo, const QString& chiave,
                                        const QString& valore);
/// The document macros, then the date, user, workstation, company and signature macros.
/// Reads the working date, the login, the settings and the system settings' signatures.
void SostituisciMacroDoc(const QString& testo, const QString& numProg, const QString& dataDoc,
                         QString& risultato, const QString& dataCons, const QString& numDoc);
/// The formula macros ("DATA OGGI" first) of a text in capitals; true when one was found.
bool SostituisciMacroFormula(QString& testo);
/// Each field key replaced (without regard to case) by the field's value without its comment,
/// then the keys left over removed.
void SostituisciCampiInTesto(const QString& testo, const RecArchivio* arc, const REC_254& rec,
                             QString& risultato);
/// The text between the first "[" and the first "]", trimmed; empty unless "[" comes first.
[[nodiscard]] QString EstraiTraQuadre(const QString& testo);
/// Removes every "[...]" part, unless the text holds "#[".
[[nodiscard]] QString TogliChiaviRimaste(const QString& testo);
/// "[" + testo + "]", or empty for an empty text.
[[nodiscard]] QString TraQuadre(const QString& testo);

/// Capitals character by character, so positions in the copy are positions in the text.
[[nodiscard]] QString maiuscoloPosizionale(const QString& testo);

}  // namespace archive
