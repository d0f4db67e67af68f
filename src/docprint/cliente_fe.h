#pragma once

// The electronic invoice's recipient data taken from the customer's record, and the default
// texts of the document print parameters that a first filling puts in the creation window.

#include "docprint/dati_fattura_xml.h"
#include "docprint/riempi_fe.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace docprint {

struct ParametriDocumento;

inline constexpr int testiDefaultFE = 99;

/// The 99 default texts of lines 262..458 (every other line; the flags between are not read).
[[nodiscard]] std::array<QString, testiDefaultFE> TestiDefaultFE(const ParametriDocumento& p);

/// What updating the recipient needs besides the window's data.
struct OpzioniClienteFE {
    bool primaCompilazione = false;
    bool vendita = true;                 ///< a sales document (the customers archive)
    bool semplificata = false;           ///< the document kind is of the simplified list
    QString progressivoInvio;            ///< ProgressivoInvioDoc(0)
    QString codiceInvio;                 ///< CodiceInvioDoc
    QString riferimentoAmministrazione;  ///< the general setting
    bool dettaglio = true;               ///< line 260
    QString tipoCodiceArticolo;          ///< line 261
    /// The default texts, their "[...]" tags already expanded by the caller.
    std::array<QString, testiDefaultFE> testiDefault;
};

/// What the update changed outside the data string.
struct EsitoClienteFE {
    bool dettaglioImpostato = false;  ///< CheckBox_Dett took the line-260 flag
    bool CheckBox_Dett = false;
    bool bancaImpostata = false;  ///< a default text gave the bank data of payment rows
    BancaPredefinitaFE banca;
};

/// Field n of the document's customer (or supplier); nullopt when the archive has no such
/// field. The text is cut before "//" here.
using CampoClienteFE = std::function<std::optional<QString>(int n)>;

/// Fills the recipient data from the record and, when first filling, the defaults; an empty
/// default text leaves its value as the defaults file set it.
EsitoClienteFE AggiornaDatiClienteFE(DatiCreazioneFE& d, const CampoClienteFE& campo,
                                     const OpzioniClienteFE& o);

}  // namespace docprint
