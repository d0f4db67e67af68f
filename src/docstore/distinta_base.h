#pragma once

// Bills of materials of the articles archive: "DbaseN_" + NUMARCH + ".KEY" (the first line of
// each article's bill), ".DTT" (the bills' lines, chained) and ".dbd" (the copies that
// document rows carry), in CartellaParametri.
//
// KEY record (4 bytes): record k, the first DTT line of the bill of the article with key k
// (int32; 99999999 or a value outside the file: none).
// Line record (300 bytes):
//    0  4  next line of the same bill (int32)
//    4  4  record of the component in the articles archive (int32; negative none)
//    8  4  CodComp (int32)         12  1  reserved
//   13  8  Qta    21  8  Sfrido    29  8  Costo (doubles)    37  8  reserved
//   45  1  TipoPdp
//   46 217 length byte and up to 216 characters: CodArt, UM3, Formula3 as "~" fields
//  263 37  reserved (zero)

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace archive {
struct ELEM;
struct RecArchivio;
}  // namespace archive

namespace docstore {

inline constexpr int LunghezzaRecChiaveDistinta = 4;
inline constexpr int LunghezzaRecDistinta = 300;
inline constexpr int CapacitaTestoDistinta = 216;
/// A key this far past the end of the KEY file is reported as out of range.
inline constexpr std::int64_t MaxDistanzaChiave = 7200000;

/// One line of a bill.
struct RecArtcDbase2v {
    QString CodArt;
    QString UM3;
    QString Formula3;
    double Qta = 0;
    double Sfrido = 0;
    double Costo = 0;
    double Numero = 0;
    std::uint8_t TipoPdp = 0;

    bool operator==(const RecArtcDbase2v&) const = default;
};

/// A line as stored: the line, its link and the component's record.
struct RigaDistintaFile {
    RecArtcDbase2v Rec;
    std::int32_t successiva = 0;
    std::int32_t recArticolo = -1;
    std::int32_t CodComp = 0;
};

/// A loaded line with the component's article.
struct ArtcDbase {
    RecArtcDbase2v Rec;
    archive::ELEM* PArtc = nullptr;
    double Importo = 0;
    std::int32_t CodComp = 0;
};
using DistintaBase = std::vector<ArtcDbase>;

struct StatoDistinta {
    DistintaBase righe;  ///< the loaded bill (PrimaRigaDistinta .. UltimaRigaDistinta)
    bool DistintaDaCampo85Ok = false;
    bool ComponentiPerCodiceOk = false;
};
StatoDistinta& statoDistinta();

void AzzeraRecDistinta(RecArtcDbase2v& r);
[[nodiscard]] QByteArray ScriviRecDistinta(const RigaDistintaFile& r);
platform::Result LeggiRecDistinta(QByteArrayView record, RigaDistintaFile& r);

struct CatenaDistinta {
    std::vector<RigaDistintaFile> righe;
    /// The walk met a line twice, or a line that does not read: it stopped there.
    bool interrotta = false;
};
/// The lines of the chain from inizio (its absolute value) while the index lies inside the
/// file; a line met a second time ends the walk, so no file can hold it.
[[nodiscard]] CatenaDistinta LeggiCatenaDistinta(QByteArrayView file, std::int32_t inizio);

/// CartellaParametri + "DbaseN_" + the articles archive's NUMARCH + "." + tipo.
[[nodiscard]] QString NomeFileDistinta(const QString& tipo);
/// The article's key: its internal code, or with the field-85 setting the number in field 85
/// (0 outside 1..99999998; a text that is not a number is reported).
[[nodiscard]] std::int32_t ChiaveDistinta(const archive::RecArchivio* arc, const archive::ELEM* e);
/// The first line stored at the key of a KEY file's bytes; 99999999 when none.
[[nodiscard]] std::int32_t ChiaveInFileDistinta(QByteArrayView chiavi, std::int32_t chiave);
/// The same by path; with segnala a key far past the end shows "Codice interno fuori
/// intervallo".
[[nodiscard]] std::int32_t LeggiChiaveDistinta(const QString& fileChiavi, std::int32_t chiave,
                                               bool segnala);
/// True when the key holds a first line below 99999999, a negative one included.
[[nodiscard]] bool EsisteDistintaBase(std::int32_t chiave);

/// How a component's article is found: by its record number, else by its code.
struct RicercaComponenti {
    std::function<archive::ELEM*(std::int32_t numRec)> perNumero;
    std::function<archive::ELEM*(const QString& codice)> perCodice;
};
/// The articles archive's list walked by record number; by code as a row's code finds its
/// article (CercaElemArticolo, kind 1).
[[nodiscard]] RicercaComponenti ricercaComponentiArchivio();

/// Loads the chain from inizio of the file into the unit's bill; a missing file or an index
/// past 99999998 gives an empty bill.
void CaricaDistinta(std::int32_t inizio, const QString& file, const RicercaComponenti& r);
void CaricaDistintaArticolo(std::int32_t chiave, bool segnala, const RicercaComponenti& r);
void CaricaDistintaDocumento(std::int32_t n, const RicercaComponenti& r);
/// The row's own copy when nRecDbase is 1..99999998, else the bill of the row's article (its
/// key, 0 for none), else an empty bill.
void CaricaDistintaRiga(std::int32_t nRecDbase, std::int32_t chiaveArticolo,
                        const RicercaComponenti& r);
void LiberaDistinta();

}  // namespace docstore
