#pragma once

// Warehouse movements: the per-year files "PnotaMag_" + two-digit year + ".q" (quantity
// changes of the stock field) and ".a" (full movements of posted documents), only appended to.
//
// Record (361 bytes), record 0 an empty movement written when the file is created:
//    0  4  NumPN (int32)          4  2  TpMovPN      6  2  PNG     8  2  PNM    10  2  PNA
//   12  8  QTA                   20  8  PnImporto   28  8  PnCosto   36  8  PnSconto (doubles)
//   44  4  PnCodProd1  48 PnCodProd2  52 PnCodProd3  56 PnCodProd0
//   60  4  PnCodCli1   64 PnCodCli2   68 PnCodCli3 (int32)
//   72  1  PnNuovoCli
//   73 256 length byte and up to 255 characters: CodArt3 (35), Descr3 (160), UM (12), nBolFat,
//          ForCli, PnCitta, PnProv, PnCap, PnZona as "~" fields in this order
//  329 27  zero
//  356  4  PnIva (single)
//  360  1  status "N"

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace docstore {

inline constexpr int LunghezzaRecMovMag = 361;
inline constexpr int CapacitaTestoMovMag = 255;

/// One warehouse movement.
struct REC_PNOT2v {
    QString CodArt3;
    QString nBolFat;
    QString ForCli;
    QString PnCitta;
    QString Descr3;
    QString UM;
    QString PnProv;
    QString PnCap;
    QString PnZona;
    std::int32_t NumPN = 0;
    std::uint16_t TpMovPN = 0;
    std::uint16_t PNG = 0;
    std::uint16_t PNM = 0;
    std::uint16_t PNA = 0;
    double QTA = 0;
    double PnImporto = 0;
    double PnCosto = 0;
    double PnSconto = 0;
    std::int32_t PnCodProd1 = 0;
    std::int32_t PnCodProd2 = 0;
    std::int32_t PnCodProd3 = 0;
    std::int32_t PnCodProd0 = 0;
    std::int32_t PnCodCli1 = 0;
    std::int32_t PnCodCli2 = 0;
    std::int32_t PnCodCli3 = 0;
    bool PnNuovoCli = false;
    float PnIva = 0;

    bool operator==(const REC_PNOT2v&) const = default;
};

struct StatoMovMag {
    /// The last movement written had a joined text of 256 characters or more (cut to 255).
    bool TestoMovMagLungo = false;
};
StatoMovMag& statoMovMag();

// Movement types.
[[nodiscard]] bool TipoMovCarico(int tipo);      ///< 0..2
[[nodiscard]] bool TipoMovVendita(int tipo);     ///< 3..5
[[nodiscard]] bool TipoMovScarico(int tipo);     ///< 3, 4, 5, 7, 13
[[nodiscard]] bool TipoMovProduzione(int tipo);  ///< 6, 7
/// A credit note turns type 1 into 0 and 4 into 3.
[[nodiscard]] int TipoMovNota(int tipo, bool notaCredito);

void AzzeraMovMag(REC_PNOT2v& r);

/// The texts joined as stored, cut to 255 characters; lungo tells whether they were cut.
[[nodiscard]] QString TestoMovMag(const REC_PNOT2v& r, bool& lungo);
[[nodiscard]] QByteArray ScriviRecMovMag(const REC_PNOT2v& r, bool& lungo);
platform::Result LeggiRecMovMag(QByteArrayView record, REC_PNOT2v& r);

struct FileMovMag {
    std::vector<REC_PNOT2v> record;
    platform::Result esito;
};
/// Every record of a file's bytes; a size that is not a whole number of records, or a record
/// that does not read, is an error naming the record and its byte offset (the records before
/// it are kept).
[[nodiscard]] FileMovMag LeggiFileMovMag(QByteArrayView byte, const QString& nome = {});

/// CartellaMagazzino + "PnotaMag_" + two-digit year + ".q" (quantita) or ".a".
[[nodiscard]] QString NomeFileMovMag(int anno, bool quantita);
/// The lock slot of a year: 110 + year mod 20.
[[nodiscard]] int SlotMovMag(int anno);

/// Holds a year's slot of the lock table while its movement files are written.
class MovementYearLock {
public:
    explicit MovementYearLock(int anno);
    ~MovementYearLock();
    MovementYearLock(const MovementYearLock&) = delete;
    MovementYearLock& operator=(const MovementYearLock&) = delete;
    [[nodiscard]] bool held() const { return m_held; }

private:
    int m_slot;
    bool m_held = false;
};

/// The undo mark of a posting run of a year: CartellaMagazzino + "PnotaMag_" + two-digit
/// year + ".RIP".
[[nodiscard]] QString NomeMarcaScaricoMag(int anno);

/// An append prepared but not written: the bytes go at offset (the file's size, 0 for a
/// file to create).
struct AccodoMovMag {
    QString percorso;
    qint64 offset = 0;
    QByteArray byte;
    /// The article codes of the movements whose text was cut to fit its slot.
    QStringList tagliati;
    /// The file is missing and the user said not to create it: nothing is to be written.
    bool nonCreato = false;
};
/// Numbers the movements of one year and builds their bytes, record 0 first for a missing
/// file (created only after asking, unless creazioneAccettata says the user agreed already).
/// A creation the user declines is no failure: out says nonCreato and holds no bytes.
/// The caller holds the year's slot.
[[nodiscard]] platform::Result PreparaAccodoMovMag(std::vector<REC_PNOT2v>& movimenti,
                                                   bool quantita, AccodoMovMag& out,
                                                   bool creazioneAccettata = false);

/// Tells the user, in one notice, which movements written by the appends had their text
/// cut; nothing when none had.
void SegnalaTestiMovMagTagliati(const std::vector<AccodoMovMag>& accodi);

/// Numbers the records of movements bytes from primo on, as their places in a file.
void RinumeraMovMag(QByteArray& movimenti, std::int32_t primo);

/// Appends the movement to the file of its year (PNA) under the year's lock slot, NumPN the
/// record it becomes. A missing file is created, after asking, with its record 0 in the same
/// write; when the user declines, nothing is appended and the result is a success. On failure
/// the file is as it was and the reason is returned. A posting run of the year cut short is
/// undone first.
[[nodiscard]] platform::Result AccodaMovMag(REC_PNOT2v r, bool quantita);
/// The same for several movements of one year with one open and one write. The movements
/// are on disk when it returns; a power cut before leaves a mark beside the file
/// ("<file>.acc") that the next writer of the year settles, taking them out. An append that
/// fails (the file busy at another workstation) is tried again, six times in all. Movements
/// whose text was cut are reported once written; with scritto, that append is handed back
/// instead (its file and cut articles, no bytes) for the caller to report with others.
[[nodiscard]] platform::Result AccodaMovimentiMag(std::vector<REC_PNOT2v> movimenti, bool quantita,
                                                  AccodoMovMag* scritto = nullptr);
/// Takes out of the year's movement files what appends a power cut cut short left of
/// themselves. The caller holds the year's slot.
[[nodiscard]] platform::Result RecuperaAccodoMovMag(int anno);

/// A hand change of a stock, logged to the ".q" file of the year.
struct MovimentoQta {
    int tipo = 0;
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    std::int32_t codProd1 = 0;
    std::int32_t codProd2 = 0;
    std::int32_t codProd3 = 0;
    std::int32_t codProd0 = 0;
    QString codice;
    QString nome;
    QString numero;
    QString unita;
    QString descrizione;
    double nuova = 0;
    double vecchia = 0;
    double quantita = 0;
};
/// Nothing for a zero quantity; old stock in PnImporto, new stock in PnCosto.
platform::Result RegistraMovimentoQta(const MovimentoQta& m);
/// The quantity is quantitaTesto read with the quantities' picture, or new minus old when it
/// is empty (an empty text counts 0). testo names the change; campo4 is the article's unit.
platform::Result RegistraVariazioneGiacenza(int tipo, int giorno, int mese, int anno,
                                            const QString& testo, const QString& codice,
                                            const QString& descrizione, const QString& campo4,
                                            const QString& nuova, const QString& vecchia,
                                            const QString& quantitaTesto = {});

}  // namespace docstore
