#pragma once

// Text transformations of field values and the small value helpers of the archives.

#include "archive/archivio.h"

#include <QString>

namespace archive {

/// Kinds 1..13; an empty text or another kind gives the text unchanged.
[[nodiscard]] QString TrasformaTesto(const QString& testo, int tipo);
/// A filled value of a text field whose ARRNM is 1..6 goes through that transformation.
[[nodiscard]] QString NormalizzaValoreCampo(const RecArchivio* arc, const QString& valore, int pos);

/// The region of an Italian province code (either case); "STATO ESTERO" for "EE" and "ST",
/// empty for an unknown code.
[[nodiscard]] QString RegioneProvincia(const QString& codice);
[[nodiscard]] bool PaeseEsteroOk(const QString& testo);
/// The options (any case) hold "#T" or "#" + codice.
[[nodiscard]] bool OpzioneCancelletto(const QString& codice, const QString& opzioni);
/// pos is the size or the colour field of an articles-type archive.
[[nodiscard]] bool CampoTagliaColore(const RecArchivio* arc, int pos);
/// The background of an archive kind as a 0x00BBGGRR value; lighter raises it by 60.
/// Reads ColoreClienti and ColoreFornitori of the settings.
[[nodiscard]] quint32 ColoreArchivio(Tarchivio tipo, bool chiaro);
[[nodiscard]] QString TogliDuePuntiTrattini(const QString& testo);

}  // namespace archive
