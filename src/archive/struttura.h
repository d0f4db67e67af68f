#pragma once

// The ".A1K" structure file of an archive: its field table, one value per line.
//
// Lines, with n = Arita (0..240):
//   1            "0", read and ignored
//   2            n
//   3            NUMARCH
//   4            TP_ARC, the record kind
//   3 per field  NomeCampo, InizioCampo, LunghCampo
//   2 per field  NUMOK, ARRNM (absent in old files: both 0)
//   5 per field  LHELP, LFORM, NFINF, NFTAB, MODIF
//   1 per field  CampoAttivoOk_0Ana1Ric_Def[0]
//   1 per field  EsisteTabOk
//   3 per field  TpInfo, Colore, NumPgVis
//   1 per field  CampoAttivoOk_0Ana1Ric_Def[1]
// Integers are decimal digits, 0 written "0"; Booleans "1" or an empty line; texts cleaned.

#include "archive/archivio.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace archive {

struct StrutturaArchivio {
    std::int32_t Arita = 0;
    std::int32_t NUMARCH = 0;
    std::int32_t TP_ARC = 0;
    TINF_CAMPI DatiCampi{};
};

struct LetturaStruttura {
    StrutturaArchivio struttura;
    /// A bad number (read as 0) or a field count outside 0..240 (clamped).
    bool datiErrati = false;
};

/// Reads a structure file from memory: empty field names become "#", an empty NFTAB the
/// field's default table name, and a file with no search-view flag gives the search view
/// the record view's flags. Never fails: missing lines read as empty.
[[nodiscard]] LetturaStruttura parseStruttura(QByteArrayView bytes);
[[nodiscard]] QByteArray formatStruttura(const StrutturaArchivio& s);

/// nome + ".A1K" in CartellaArchivi, found without regard to case.
[[nodiscard]] QString PercorsoStruttura(const QString& nome);

/// Reads the structure file of nome into the arguments (the table reset first) and loads
/// the station's active fields; false, with nothing changed, when the file cannot be read.
/// A bad number is shown once as "Dati numerici errati" naming the file.
[[nodiscard]] bool LeggiStrutturaArchivio(QString& nome, std::int32_t& arita, std::int32_t& tipo,
                                          TINF_CAMPI& campi, std::int32_t& numero);
/// Renames the old file to ".Sk0".."Sk2", then writes the structure; a failed write is
/// logged and leaves the old copy under its new name.
platform::Result ScriviStrutturaArchivio(const QString& nome, std::int32_t arita, std::int32_t tipo,
                                         const TINF_CAMPI& campi, std::int32_t numero);
/// Lengths of 15000 and more mark an old layout: they lose 15000 and the picture codes
/// above 100 keep their last two digits.
void CorreggiLunghezzeCampi(std::int32_t arita, TINF_CAMPI& campi);
/// EsisteTabOk := the field's NFTAB + ".tab" exists in CartellaArchivi.
void VerificaTabelleCampi(TINF_CAMPI& campi);

}  // namespace archive
