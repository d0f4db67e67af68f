#pragma once

// The fixed-width record layouts of the EURITMO messages, as data, and the one routine that
// writes a record from its layout.

#include <QString>

#include <initializer_list>
#include <span>

namespace docstore {

/// How a field of a EURITMO record is written.
enum class FormatoEdi {
    Fisso,            ///< the default text of the layout, padded; takes no value
    Testo,            ///< trimmed, padded with blanks on the right and cut
    TestoSenzaSpazi,  ///< every blank removed, then as Testo
    Zeri,             ///< "0" added on the left to the width, then cut
    S12_3,            ///< sign, 12 digits, 3 decimals; blanks for zero
    N12_3,
    N15_3,
    N3_4,
    N6_0,
};

/// One field: 1-based start, width, kind and, for Fisso, its text.
struct CampoEdi {
    const char* campo;
    int inizio;
    int larghezza;
    FormatoEdi formato;
    const char16_t* predefinito = u"";
};

/// A record: its three-letter name (positions 1-3), its length and fields from position 4.
struct TracciatoEdi {
    const char16_t* record;
    int lunghezza;
    std::span<const CampoEdi> campi;
};

/// A value for a field that is not Fisso: a text, or a number for the numeric kinds.
struct DatoEdi {
    QString testo;
    double numero = 0;
    DatoEdi(const QString& t) : testo(t) {}
    DatoEdi(double x) : numero(x) {}
};

/// The record as text of exactly the layout's length. The values fill the fields that are
/// not Fisso, in table order; a missing value is empty (blanks).
[[nodiscard]] QString RecordEdi(const TracciatoEdi& t, std::initializer_list<DatoEdi> valori);

/// One field written by its kind.
[[nodiscard]] QString CampoFissoEdi(FormatoEdi formato, int larghezza, const DatoEdi& v);

// INVOIC
extern const TracciatoEdi TracciatoBgmInvoic;
extern const TracciatoEdi TracciatoNasInvoic;
extern const TracciatoEdi TracciatoNai;
extern const TracciatoEdi TracciatoFtx;
extern const TracciatoEdi TracciatoPat;
extern const TracciatoEdi TracciatoDet;
extern const TracciatoEdi TracciatoDes;
extern const TracciatoEdi TracciatoRfn;
extern const TracciatoEdi TracciatoTax;
extern const TracciatoEdi TracciatoAld;
extern const TracciatoEdi TracciatoNadInvoic;
extern const TracciatoEdi TracciatoFtt;
extern const TracciatoEdi TracciatoAlt;
extern const TracciatoEdi TracciatoIva;
extern const TracciatoEdi TracciatoTma;
// DESADV
extern const TracciatoEdi TracciatoBgmDesadv;
extern const TracciatoEdi TracciatoDtmDesadv;
extern const TracciatoEdi TracciatoRff;
extern const TracciatoEdi TracciatoNadDesadv;
extern const TracciatoEdi TracciatoLoc;
extern const TracciatoEdi TracciatoLinDesadv;
extern const TracciatoEdi TracciatoMoa;
extern const TracciatoEdi TracciatoImb;
extern const TracciatoEdi TracciatoCci;
extern const TracciatoEdi TracciatoCntDesadv;
// ORDERS
extern const TracciatoEdi TracciatoBgmOrders;
extern const TracciatoEdi TracciatoNasOrders;
extern const TracciatoEdi TracciatoNab;
extern const TracciatoEdi TracciatoNadOrders;
extern const TracciatoEdi TracciatoDtmOrders;
extern const TracciatoEdi TracciatoLinOrders;
extern const TracciatoEdi TracciatoCntOrders;

/// Every layout, for the checks that fields follow each other and fill the record.
[[nodiscard]] std::span<const TracciatoEdi* const> TracciatiEdi();

}  // namespace docstore
