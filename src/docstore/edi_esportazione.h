#pragma once

// The EURITMO messages INVOIC, DESADV and ORDERS/ORDRSP of one document: the field rules,
// the three writers, the export file's name and the run that writes it.

#include "docstore/documento.h"
#include "docstore/edi_mittente.h"
#include "platform/append_file.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace docstore {

/// Run modes (ModoEsportazioneEDI).
inline constexpr int EdiModoFinestra = 0;
inline constexpr int EdiModoMittente = 1;
inline constexpr int EdiModoSilenzioso = 2;

/// The article fields the messages copy.
struct ArticoloEdi {
    QString campo2;
    QString campo14;
    QString campo42;
    QString campo56;
    QString campo63;
};

/// A customer's fields 56, 1, 2, 3, 4, 5, 6 and 50, as the store lookup reads them.
using ClientePuntoVendita = std::array<QString, 8>;

/// Code, qualifier and address of a party.
struct IndirizzoEdi {
    QString codice;
    QString qualificatore;
    QString nome;
    QString indirizzo;
    QString citta;
    QString provincia;
    QString cap;
    QString nazione;
    bool operator==(const IndirizzoEdi&) const = default;
};

/// The document to export.
struct DocumentoEdi {
    Rec_TestFatt2v testata;
    RigheDoc righe;
    int tipo = 1;
    int anno = 0;
    int serie = 0;
};

/// Every setting a run reads.
struct ParametriEdi {
    MittenteEdi mittente;
    /// CorrispEdiInvoic, CorrispEdiDesadv, CorrispEdiOrders: "|"-ended answer numbers.
    std::array<QString, 3> corrispondenze;
    QString CodiceFornitoreEDI;
    // The Filconad/EDI page of the printing dialog.
    bool FilconadUnico = false;
    bool FilconadEstensioneTxt = false;
    bool PiuCodiciFornitore = false;
    int TipoTracciatoFilconad = 2;
    QString CodiceFornitoreGdo;
    QString CartellaFileEdi;
    QString PrefissoPdf;
    /// The file-name suffix of the document print parameters.
    QString suffissoFile;
    bool NumerazioneAlfaOk = false;
    // Amounts and prices.
    bool PrezziIvaInclusa = false;
    int ArrotPrezziDoc = 12;
    bool TroncaDecimaliOk = true;
    int TipoArrImporti = 12;
    bool OmaggiOk = false;
    bool ScontiTestataOk = true;
    bool conai = false;  ///< CONAI management is on
    /// The five charge labels, defaults filled in.
    std::array<QString, 5> nomiSpese;
    /// The article of a row; empty fields without one. Empty: no article.
    std::function<ArticoloEdi(const ARTC&)> articolo;
    /// The first customer whose field 56 equals the code, case ignored. Empty: none.
    std::function<std::optional<ClientePuntoVendita>(const QString&)> clientePuntoVendita;
    /// The VAT description of a VAT value. Empty: DescrCodiceIva.
    std::function<QString(double)> descrizioneIva;
    /// Notes the document in the export run report. Empty: nothing.
    std::function<void()> annotaEsportazione;
};

/// What one run remembers across its documents.
struct StatoEsportazioneEdi {
    /// Store codes already reported missing, "-"-joined.
    QString PuntiVenditaMancanti;
    /// The one export file of a FilconadUnico run, opened at its first document.
    platform::AppendTarget file;
};

// Field rules.
/// Code before the first "$" and the qualifier after it (upper case), or the default.
void SeparaCodiceEdi(const QString& testo, const QString& predefinito, QString& codice,
                     QString& qualificatore);
/// UM3 upper-cased, trimmed and mapped ("MM" gives "MLT").
[[nodiscard]] QString UnitaMisuraEdi(const QString& um);
/// As UnitaMisuraEdi, with "PCE" for an empty unit when the quantity is not zero.
[[nodiscard]] QString UnitaMisuraEdiDefault(const Rec_DettFatt2v& r);
/// "ON$number$yyyymmdd$rest" for a text like "12 03/04/2024 ..."; others unchanged.
[[nodiscard]] QString RiferimentoOrdineEdi(const QString& testo);
/// The delivery address of the header under the code; nothing filled for an empty code.
[[nodiscard]] IndirizzoEdi IndirizzoConsegnaEdi(const Rec_TestFatt2v& t, const QString& codice,
                                                const QString& predefinito);
/// The store from the customers archive; a code not found is reported once per run and
/// gives an empty address.
[[nodiscard]] IndirizzoEdi IndirizzoPuntoVenditaEdi(const QString& codice, const ParametriEdi& p,
                                                    StatoEsportazioneEdi& stato);
/// The PAT account: blanks removed; over 24 characters, its last 12.
[[nodiscard]] QString ContoPagamentoEdi(const QString& conto);
/// The header's answer for item n of the kind; empty for a number outside 1..33, and
/// "Valore numerico errato (...)" for a cell that is not a number.
[[nodiscard]] QString ValoreEdi(const Rec_TestFatt2v& t, const QString& corrispondenza, int n);

// The messages, one record per line, Windows-1252, CR LF.
[[nodiscard]] QByteArray ScriviEuritmoInvoic(const DocumentoEdi& d, const ParametriEdi& p,
                                             StatoEsportazioneEdi& stato);
/// The row amounts are computed before CNT sums them.
[[nodiscard]] QByteArray ScriviEuritmoDesadv(const DocumentoEdi& d, const ParametriEdi& p,
                                             StatoEsportazioneEdi& stato);
[[nodiscard]] QByteArray ScriviEuritmoOrders(const DocumentoEdi& d, const ParametriEdi& p,
                                             StatoEsportazioneEdi& stato);

/// The export file's path; a name that would end in "." has no dot. Without FilconadUnico the
/// name ends in "." + the kind ("INVOIC", "DESADV", "ORDERS"), then ".txt" when asked.
[[nodiscard]] QString NomeFileEdi(int tipoMessaggio, const DocumentoEdi& d, const ParametriEdi& p);
/// The path of a Filconad export file for the text; the same rule on the dot.
[[nodiscard]] QString NomeFileFilconad(const QString& testo, const ParametriEdi& p);
/// The supplier code of EsportaDocumentoEDI: answer 28 or CodiceFornitoreGdo, first "|" field.
[[nodiscard]] QString CodiceFornitoreDoc(const Rec_TestFatt2v& t, const ParametriEdi& p);

/// Writes the message of the kind to NomeFileEdi: appended with FilconadUnico, through the
/// file the run's state holds open (a failed append leaves the file as it was; the run's
/// owner closes it), else the file is replaced whole (three attempts; a
/// failure leaves the old file). The failure is shown as "Scrittura su " + path; outside
/// mode 2 the end is shown. Notes the document in the run report on success.
platform::Result EsportaMessaggioEdi(int tipoMessaggio, int modo, const DocumentoEdi& d,
                                     const ParametriEdi& p, StatoEsportazioneEdi& stato,
                                     QString* percorso = nullptr);

}  // namespace docstore
