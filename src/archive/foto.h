#pragma once

// The photo files of an archive's elements.

#include "archive/archivio.h"

#include <QString>

namespace archive {

/// CartellaArchivi + "Dati/d" + (CodiceInt mod 10) + "/F" + NUMARCH (3 digits) + "_" +
/// CodiceInt (9 digits) + ("_2" for the second photo) + ".jpg"; CartellaArchivi +
/// "Null.jpg" without an element. A folder or file already there in other case is kept.
[[nodiscard]] QString NomeFileFoto(const RecArchivio& arc, const ELEM* e, bool seconda);

}  // namespace archive
