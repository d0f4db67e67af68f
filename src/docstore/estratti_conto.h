#pragma once

// The account-statement archive: per archive a key file with one record per customer or
// supplier and a movement file in which each one's movements form a chain.

#include "docstore/modifica_record.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace archive {
struct ELEM;
struct RecArchivio;
}  // namespace archive

namespace docstore {

struct ContestoDocumento;

inline constexpr std::int32_t NessunMovimentoEC = 99999999;
inline constexpr qint64 LunghezzaChiaveEC = 9;
inline constexpr qint64 LunghezzaMovimentoEC = 400;
inline constexpr int LunghezzaRiferimentoEC = 45;
inline constexpr int LunghezzaDescrizioneEC = 255;

struct ChiaveEstratto {
    std::int32_t CodiceInt = 0;
    std::int32_t PrimoMovimento = NessunMovimentoEC;
    char Stato = 'N';  ///< 'N' in use, 'A' deleted

    bool operator==(const ChiaveEstratto&) const = default;
};

struct RigaEstrattoConto {
    std::uint16_t Giorno = 0;
    std::uint16_t Mese = 0;
    std::uint16_t Anno = 0;
    double ImportoAvere = 0;
    double ImportoDare = 0;
    std::int32_t NumDoc = 0;
    std::int16_t AnnoDoc = 0;
    std::uint8_t SerieDoc = 0;
    std::int32_t Progressivo = 0;
    QString Riferimento;
    QString Descrizione;

    bool operator==(const RigaEstrattoConto&) const = default;
};

struct MovimentoEstratto {
    RigaEstrattoConto riga;
    std::int32_t Successivo = NessunMovimentoEC;
    std::int32_t Proprietario = 0;
    char Stato = 'N';  ///< 'N' in use, 'A' deleted

    bool operator==(const MovimentoEstratto&) const = default;
};

// Key record (9 bytes):
//    0  4  CodiceInt of the customer or supplier (int32)
//    4  4  first movement in the ARC file (int32; 99999999 none)
//    8  1  status, 'N' or 'A'
// Movement record (400 bytes):
//    0  2  day     2  2  month     4  2  year (uint16)
//    6  8  ImportoAvere  14  8  ImportoDare (double)
//   22  4  document number (int32)  26  2  document year (int16)  28  1  series (uint8)
//   29  4  progressive (int32)
//   33 46  reference (length byte + 45, Windows-1252)
//   79 256 description (length byte + 255)
//  335 56  reserved, zeros
//  391  4  next movement of the chain (int32; 99999999 end)
//  395  4  owner's CodiceInt (int32)
//  399  1  status, 'N' or 'A'
[[nodiscard]] QByteArray ScriviChiaveEC(const ChiaveEstratto& k);
[[nodiscard]] QByteArray ScriviMovimentoEC(const MovimentoEstratto& m);
/// One movement record; a bad length byte is an error naming its byte offset.
[[nodiscard]] platform::Result LeggiMovimentoEC(QByteArrayView b, MovimentoEstratto& m);

struct FileChiaviEC {
    std::vector<ChiaveEstratto> record;
    /// A cut-short last record is an error; the whole records before it are kept.
    platform::Result esito;
};
[[nodiscard]] FileChiaviEC LeggiFileChiaviEC(QByteArrayView b, const QString& nome = {});

/// CartellaEstrattiConto + "EstCon_" + number + "." + extension.
[[nodiscard]] QString NomeFileEstrattoConto(int numeroArchivio, const QString& estensione);

/// Gives every element of the archive the number of its key record (99999999 without).
/// With marcaOrfani a key whose code matches no element is marked deleted; with compatta
/// the files are compacted when more than 300 keys are deleted and they are more than a
/// fifth of all. A change or compaction that a kill cut short is undone first.
void CaricaChiaviEstrattiConto(archive::RecArchivio& arc, bool compatta, bool marcaOrfani);
/// CaricaChiaviEstrattiConto for the customers and the suppliers archives of the run, with
/// compaction allowed.
void CaricaChiaviEstrattiContoAvvio();
/// Rewrites the two files with only the live chains of the archive's elements, after
/// keeping the old ones as SVK and SVA; the elements' key numbers follow on success only.
[[nodiscard]] platform::Result CompattaEstrattiConto(archive::RecArchivio& arc);

/// The first movement of the element's chain, read under the statements' slot; 99999999
/// when none or when the slot was not granted.
[[nodiscard]] std::int32_t LeggiChiaveEstratto(const archive::RecArchivio& arc,
                                               const archive::ELEM& e);

struct Estratto {
    bool aperto = false;  ///< the movement file could be read
    std::vector<RigaEstrattoConto> ListaEstratto;
};
/// The element's movements, sorted by date and progressive. Movements owned by another
/// element or deleted are never listed (those met on the chain go to the archive error log).
[[nodiscard]] Estratto CaricaEstratto(const archive::RecArchivio& arc, const archive::ELEM& e,
                                      bool scansione);
/// Writes the list back as the element's chain: records of the old chain are reused in
/// order, new ones appended, the rest marked deleted; the key is created or updated in the
/// same change. Sets e.NREC_FILE1 for a new key. A failure leaves both files as they were.
[[nodiscard]] platform::Result SalvaEstratto(archive::RecArchivio& arc, archive::ELEM& e,
                                             std::vector<RigaEstrattoConto> lista);

/// The document number a reference holds: the integer between "[" and a later "]", else the
/// first 8 of its digits.
[[nodiscard]] std::int32_t NumeroDaRiferimento(const QString& riferimento);
/// Ascending date, then progressive.
void OrdinaEstratto(std::vector<RigaEstrattoConto>& lista);

struct TotaliEC {
    double S1 = 0;   ///< previous year up to the same day (type 1) or whole (type 2)
    double S2 = 0;   ///< current year
    double S12 = 0;  ///< from the same day of the previous year to today
    double T = 0;    ///< all movements
    double sommaA = 0;
    double sommaD = 0;
    bool ultimo = false;  ///< a movement with a non-zero amount exists
    RigaEstrattoConto ultimoMov;
    double importoUltimo = 0;
    QDate primaData;
};
/// The statement totals as of today; the amount is ImportoAvere for suppliers, else
/// ImportoDare.
[[nodiscard]] TotaliEC CalcolaTotaliEC(const std::vector<RigaEstrattoConto>& lista, bool fornitori,
                                       int tipo, const QDate& oggi);
/// Writes the totals into the element's computed fields 11-17 and 63/52, 41/31 and rewrites
/// its record; nothing with totals type 0 or when the archive maps none of those fields.
/// Reads OpzioneSys017, OpzioneSys018, TipoArrEstrattiConto and the working date.
void TotaliEstrattoConto(archive::RecArchivio& arc, archive::ELEM& e,
                         const std::vector<RigaEstrattoConto>& lista);

/// Adds one movement under the element's named lock. With tipoRif above 0 and the cash-book
/// link on, the description ends with the document's cash-book reference (the receipt form
/// with tipoRif 2), as the cash book's registrations do.
/// Reads the settings ConvDescrizioni and LegamePrimaNotaOk and takes a progressive number.
[[nodiscard]] platform::Result AggiornaEstrattoConto(
    archive::RecArchivio& arc, archive::ELEM* e, const ContestoDocumento& documento, int giorno,
    int mese, int anno, int annoDoc, const QString& descrizione, const QString& riferimento,
    double importoD, double importoA, int numDoc, int serie, int tipoRif);

/// Takes one movement AggiornaEstrattoConto added (as MovimentoAggiunto saw it) out of the
/// chain of element codice of the statement files of archive numeroArchivio, wherever the
/// chain now holds it, under the element's named lock and the statements' slot, as their
/// writers hold them; a change a kill cut short is undone first. The other movements of the
/// chain, whoever wrote them, stay; the movement's record is marked deleted. Nothing when the
/// chain no longer holds it.
[[nodiscard]] platform::Result TogliMovimentoEstratto(int tipoArchivio, int numeroArchivio,
                                                      std::int32_t codice,
                                                      QByteArrayView movimento);

/// Puts the statement files of archive numeroArchivio back as they were before saves wrote
/// the pieces, under the statements' slot after their own recovery, when they hold nothing
/// but those pieces or the old bytes (RimettiSeSoloNostri); otherwise they are left alone.
[[nodiscard]] platform::Result RimettiPezziEstratto(int tipoArchivio, int numeroArchivio,
                                                    const std::vector<FileScritto>& file);

/// The multi-user slot the statements of an archive are written under.
[[nodiscard]] int SlotEstratti(int tipoArchivio);

/// What adding a movement needs of units built beside the store.
struct ServiziEstratti {
    /// The next progressive number (second counter). Installed by the document store.
    std::function<int()> ProssimoProgressivo;
    /// Sees each movement AggiornaEstrattoConto adds (as it is stored, with no next
    /// movement) before any byte of it is written; a failure stores nothing. A posting run
    /// sets it around its statement step to journal them; empty: nobody is told.
    std::function<platform::Result(const archive::RecArchivio& arc, std::int32_t codice,
                                   const QByteArray& movimento)>
        MovimentoAggiunto;
};
ServiziEstratti& serviziEstratti();

}  // namespace docstore
