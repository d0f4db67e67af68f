#pragma once

// Personal price lists: per customer of the customers archive the last price and discounts
// of each article, in a key file indexed by internal code and a detail file of chained
// records with a free list.

#include "docstore/documento.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace docstore {

inline constexpr std::int32_t NessunRecordLP = 99999999;
inline constexpr qint64 LunghezzaChiaveLP = 4;
inline constexpr qint64 LunghezzaDettaglioLP = 104;
inline constexpr int LunghezzaCodiceLP = 45;

struct RigaListino {
    double PRZ = 0;
    std::uint16_t Giorno = 0;
    std::uint16_t Mese = 0;
    std::uint16_t Anno = 0;
    double SC1 = 0;
    std::uint8_t SC2 = 0;
    std::uint8_t SC_3 = 0;
    QString CodArt;

    bool operator==(const RigaListino&) const = default;
};

struct DettaglioListino {
    std::int32_t Successivo = NessunRecordLP;
    std::int32_t Proprietario = NessunRecordLP;
    char Stato = 'V';  ///< 'N' in use, 'V' free
    RigaListino riga;

    bool operator==(const DettaglioListino&) const = default;
};

// Key record (4 bytes): first detail record of the customer whose code is the record's
// number (int32; 99999999 no list). Record 0 is not used.
// Detail record (104 bytes):
//    0  4  next record of the list or of the free list (int32; 99999999 end)
//    4  4  owner's internal code (int32; 99999999 free)
//    8  1  status, 'N' or 'V'
//    9  8  PRZ (double)   17  2  day   19  2  month   21  2  year (uint16)
//   23  8  SC1 (double)   31  1  SC2   32  1  SC_3 (uint8)
//   33 46  article code (length byte + 45, Windows-1252)
//   79 25  reserved and unused, zeros
// Record 0 heads the free list: its next is the first free record.
[[nodiscard]] QByteArray ScriviDettaglioLP(const DettaglioListino& d);
[[nodiscard]] platform::Result LeggiDettaglioLP(QByteArrayView b, DettaglioListino& d);
[[nodiscard]] std::vector<std::int32_t> LeggiFileChiaviLP(QByteArrayView b);

/// CartellaParametri + "ARTCL_" + number of the customers archive + "." + extension.
[[nodiscard]] QString NomeFileListino(const QString& estensione);
[[nodiscard]] QString NomeFileListino(int numeroArchivio, const QString& estensione);

/// First detail record of the customer, 99999999 when none or for a code of 0 or less.
/// With avvisa a code 7,200,000 or more past the key file's end shows "Codice interno
/// fuori intervallo".
[[nodiscard]] std::int32_t LeggiChiaveListino(int numeroArchivio, std::int32_t codice, bool avvisa);
/// letto, when given, turns false when a file of the lists is there and was not read (a
/// change cut short that could not be settled, the detail file not opened): the empty list
/// then is no empty list of the customer's.
[[nodiscard]] std::vector<RigaListino> CaricaListino(int numeroArchivio, std::int32_t codice,
                                                     bool avvisa, bool* letto = nullptr);
/// Writes the list back as the customer's chain: old records reused in order, new ones
/// taken from the free list before the file grows, surplus ones freed; the key follows in
/// the same change. A failure leaves both files as they were.
[[nodiscard]] platform::Result SalvaListino(int numeroArchivio, std::int32_t codice,
                                            std::vector<RigaListino> lista);

/// The document row as the price list sees it.
struct RigaDocListino {
    QString CodArt;
    double PRZ = 0;
    double SC1 = 0;
    std::int32_t SC2 = 0;
    std::int32_t SC_3 = 0;
    double Importo = 0;
};
/// Applies the rows to the list with the document's date; true when the list changed.
/// Codes are compared without their suffix and without regard to case.
bool ApplicaRigheListino(std::vector<RigaListino>& lista, const std::vector<RigaDocListino>& righe,
                         int giorno, int mese, int anno);
/// With impostazione 1 (only customers that have a list) or 2: the customer's list takes
/// the rows under the "LisPer" named lock. Codes of 0 or less are refused.
[[nodiscard]] platform::Result AggiornaListinoPersonale(int numeroArchivio, std::int32_t codice,
                                                        int impostazione,
                                                        const std::vector<RigaDocListino>& righe,
                                                        int giorno, int mese, int anno);
/// The same for the current document: its rows, and the setting of its type as last loaded
/// (TipoListinoPersonale of stato().ParametriDoc).
[[nodiscard]] platform::Result AggiornaListinoPersonale(int numeroArchivio, std::int32_t codice,
                                                        int giorno, int mese, int anno);
/// The rows of a document (amount computed as CalcolaImportoRiga does).
[[nodiscard]] std::vector<RigaDocListino> RigheDocPerListino(const RigheDoc& righe);

}  // namespace docstore
