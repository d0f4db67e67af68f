#pragma once

// The firm's electronic-invoice settings ("DatiDittaFE.dat": transmitter, sender,
// non-resident organisation, tax representative) and the layout's electronic-invoice values
// 1..92 taken from them and from the document's creation data.

#include "docprint/creazione_fe.h"
#include "docprint/dati_fattura_xml.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace docprint {

inline constexpr int valoriDittaFE = 47;
inline constexpr char16_t NomeFileDittaFE[] = u"DatiDittaFE.dat";

/// "DatiDittaFE.dat" in the shared parameters folder, one value a line in the order of the
/// layout codes 1..47, then the end line. Line 8 is the tax-regime index (0..18), 22 the
/// sole-shareholder index (0 one, 1 several, 2 not applicable), 9 the natural-person flag
/// and 23 the liquidation flag ("1" or empty); every other line is text as the firm typed it.
struct DatiDittaFE {
    std::array<QString, valoriDittaFE> valori;

    [[nodiscard]] QString valore(int codice) const;  ///< codice 1..47, raw
    void imposta(int codice, const QString& testo);
    bool operator==(const DatiDittaFE&) const = default;
};

// Codes of the values that are not plain texts.
inline constexpr int codiceRegimeFiscaleFE = 8;
inline constexpr int codicePersonaFisicaFE = 9;
inline constexpr int codiceSocioUnicoFE = 22;
inline constexpr int codiceLiquidazioneFE = 23;

struct LetturaDittaFE {
    bool datiErrati = false;  ///< an index line that is not a number (read as 0)
    int rigaErrata = 0;       ///< the first such line, from 1
};

/// Reads the lines (Windows-1252, CR LF or LF); a missing tail reads empty.
LetturaDittaFE LeggiDatiDittaFE(QByteArrayView bytes, DatiDittaFE& d);
[[nodiscard]] QByteArray BytesDatiDittaFE(const DatiDittaFE& d);
/// A missing file leaves d empty and succeeds; an unreadable one fails ("CaricaDa >>> ").
platform::Result CaricaDatiDittaFE(const QString& percorso, DatiDittaFE& d,
                                   LetturaDittaFE* lettura = nullptr);
/// The firm's file read to make an invoice from it.
struct DittaLettaFE {
    DatiDittaFE dati;
    /// Why no invoice may be made from dati: the file does not open, or a line does not read.
    /// Empty for a file read whole, and for a missing one (the checks name the empty fields).
    QString errore;
};
[[nodiscard]] DittaLettaFE LeggiDittaPerFatturaFE(const QString& percorso);
/// Written whole; a failure leaves the old file and is logged ("SalvaIn").
platform::Result SalvaDatiDittaFE(const QString& percorso, const DatiDittaFE& d);

/// Layout value 1..47: country codes through CodiceNazione, the codes of regime,
/// shareholders and liquidation, "S" or a blank for a natural person; "" outside.
[[nodiscard]] QString ValoreDittaFE(const DatiDittaFE& d, int codice);
/// The firm's country (the sender's) and fiscal identifier (its VAT code, else its tax code)
/// that name the XML file.
[[nodiscard]] QString PaeseDitta(const DatiDittaFE& d);
[[nodiscard]] QString IdFiscaleDitta(const DatiDittaFE& d);
/// The supplier and transmitter of the XML from the settings.
[[nodiscard]] DittaFE DittaDaDatiFE(const DatiDittaFE& d);

/// The document's electronic-invoice data as layout values 51..92 read them.
struct DocumentoDatiFE {
    DatiCreazioneFE dati;
    std::array<QString, 11> sdi;  ///< the exchange-system fields of sDati_SdI
    int StatoFE = 0;
    bool semplificata = false;  ///< FE_SemplificataOk: the kind is of the simplified list
};
/// Unpacks the header's sFattutaPa and sDati_SdI (messages are not shown: a layout prints).
[[nodiscard]] DocumentoDatiFE DocumentoDatiDaTestata(const docstore::Rec_TestFatt2v& t);
/// Layout value 51..92; "" for the free codes and outside.
[[nodiscard]] QString ValoreDocumentoFE(const DocumentoDatiFE& d, int codice);

/// What the layout's electronic-invoice values last loaded.
struct StatoDatiFE {
    bool caricato = false;
    DatiDittaFE ditta;
    DocumentoDatiFE documento;
};
StatoDatiFE& statoDatiFE();

/// Layout value n (1..47 the firm's, 51..92 the document's). With ricarica, or at the first
/// call, the firm's file and the header's data are read again.
[[nodiscard]] QString DatoElettronico(int codice, bool ricarica, const QString& fileDitta,
                                      const docstore::Rec_TestFatt2v& t);

/// The document-status list of the "Altri Dati" page.
[[nodiscard]] const QStringList& StatiDocumentoFE();

}  // namespace docprint
