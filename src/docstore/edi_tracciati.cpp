/*
 * Builds the fixed-width records of the EURITMO messages from constant layout tables. Each table
 * lists a record's fields in position order, and each TracciatoEdi pairs a table with the record's
 * three-letter name and total length. RecordEdi starts from a record of blanks, writes the name in
 * positions 1-3, and then walks the table. Fisso fields get their default text; every other field
 * takes the next caller value and is written as trimmed text, zero-filled digits, or optionally
 * signed digits with no decimal point. Every writer stops at its field's width, so a long value is
 * cut and never shifts later fields.
 */
#include "docstore/edi_tracciati.h"

#include "base/numeri.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace docstore {

namespace {

using F = FormatoEdi;

// Every field: name, 1-based start, width, kind, default text of a Fisso field.

// clang-format off
constexpr CampoEdi kBgmInvoic[] = {
    {"mittente", 4, 35, F::Testo},          {"qualificatore", 39, 4, F::Testo},
    {"", 43, 14, F::Fisso},                 {"destinatario", 57, 35, F::Testo},
    {"qualificatoreDest", 92, 4, F::Testo}, {"", 96, 14, F::Fisso},
    {"tipoMessaggio", 110, 6, F::Testo},    {"numero", 116, 35, F::Testo},
    {"data", 151, 8, F::Zeri},              {"", 159, 4, F::Fisso},
    {"", 163, 6, F::Fisso},
};
// Each start is the previous start plus its width (codice 4 + 17 = 21, where qualificatore
// starts). The three trailing Fisso fields have no default, so they stay blank and fill the record
// out to position 676.
constexpr CampoEdi kNasInvoic[] = {
    {"codice", 4, 17, F::Testo},       {"qualificatore", 21, 3, F::Testo},
    {"ragioneSociale", 24, 70, F::Testo}, {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},      {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},         {"nazione", 217, 3, F::Testo},
    {"pivaNazionale", 220, 35, F::Testo}, {"tribunale", 255, 35, F::Testo},
    {"licenza", 290, 35, F::Testo},    {"rea", 325, 35, F::Testo},
    {"capitale", 360, 35, F::Testo},   {"codiceFiscale", 395, 35, F::Testo},
    {"pivaInternazionale", 430, 35, F::Testo}, {"telefono", 465, 25, F::Testo},
    {"telefax", 490, 25, F::Testo},    {"telex", 515, 25, F::Testo},
    {"email", 540, 70, F::Testo},      {"", 610, 35, F::Fisso},
    {"", 645, 16, F::Fisso},           {"", 661, 16, F::Fisso},
};
// RecordEdi matches values to fields by order, not by name, so the caller passes the partita IVA
// twice: once for position 4 and once for position 220. "VA" and "IT" are written without taking a
// value.
constexpr CampoEdi kNai[] = {
    {"partitaIva", 4, 17, F::Testo},  {"", 21, 3, F::Fisso, u"VA"},
    {"nome", 24, 70, F::Testo},       {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},     {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},        {"", 217, 3, F::Fisso, u"IT"},
    {"partitaIva", 220, 35, F::Testo}, {"", 255, 35, F::Fisso},
    {"codiceFiscale", 290, 35, F::Testo},
};
// The "EUR" Fisso takes no value, so the single value goes to note. A note longer than 350
// characters is cut.
constexpr CampoEdi kFtx[] = {
    {"", 4, 3, F::Fisso, u"EUR"}, {"note", 7, 350, F::Testo},
};
// abi, cab and conto are split by the fixed "-" at 93 and 99. TestoSenzaSpazi drops their inner
// blanks, so "0 3069" is written as "03069".
constexpr CampoEdi kPat[] = {
    {"", 4, 3, F::Fisso, u"10E"},   {"scadenza", 7, 8, F::Zeri},
    {"", 15, 3, F::Fisso, u"5"},    {"", 18, 3, F::Fisso},
    {"", 21, 3, F::Fisso, u"D"},    {"", 24, 3, F::Fisso},
    {"importo", 27, 16, F::S12_3},  {"", 43, 3, F::Fisso, u"EUR"},
    {"", 46, 7, F::Fisso},          {"condizioni", 53, 35, F::Testo},
    {"abi", 88, 5, F::TestoSenzaSpazi}, {"", 93, 1, F::Fisso, u"-"},
    {"cab", 94, 5, F::TestoSenzaSpazi}, {"", 99, 1, F::Fisso, u"-"},
    {"conto", 100, 23, F::TestoSenzaSpazi}, {"banca", 123, 35, F::Testo},
    {"", 158, 35, F::Fisso},        {"tipoPagamento", 193, 3, F::Testo},
    {"mezzoPagamento", 196, 3, F::Testo},
};
// Each S12_3 field is 16 wide, which is sign + 12 integer digits + 3 decimals with no point. N6_0
// contatore fills exactly its 6 positions.
constexpr CampoEdi kDet[] = {
    {"contatore", 4, 6, F::N6_0},    {"", 10, 3, F::Fisso},
    {"", 13, 6, F::Fisso},           {"articolo2", 19, 35, F::Testo},
    {"", 54, 3, F::Fisso, u"EN"},    {"", 57, 35, F::Fisso},
    {"codice", 92, 35, F::Testo},    {"articolo14", 127, 35, F::Testo},
    {"tipoRiga", 162, 3, F::Testo},  {"quantita", 165, 16, F::S12_3},
    {"unita", 181, 3, F::Testo},     {"quantita2", 184, 16, F::S12_3},
    {"unita2", 200, 3, F::Testo},    {"articolo42", 203, 16, F::S12_3},
    {"unita3", 219, 3, F::Testo},    {"prezzoNetto", 222, 16, F::S12_3},
    {"", 238, 3, F::Fisso, u"AAA"},  {"unita4", 241, 3, F::Testo},
    {"", 244, 16, F::Fisso},         {"", 260, 3, F::Fisso},
    {"", 263, 3, F::Fisso},          {"importoNetto", 266, 16, F::S12_3},
    {"", 282, 3, F::Fisso, u"EUR"},  {"", 285, 16, F::Fisso},
    {"", 301, 3, F::Fisso},          {"", 304, 9, F::Fisso},
};
constexpr CampoEdi kDes[] = {
    {"descrizione", 4, 175, F::Testo},
};
constexpr CampoEdi kRfn[] = {
    {"tipo", 4, 3, F::Testo}, {"numero", 7, 35, F::Testo}, {"data", 42, 8, F::Zeri},
};
// iva is N3_4 in 7 positions. For 22, the integer part gives "022" and the zero fraction gives
// "0000", so the field reads "0220000".
constexpr CampoEdi kTax[] = {
    {"", 4, 3, F::Fisso, u"VAT"},   {"testoIva", 7, 35, F::Testo},
    {"categoria", 42, 3, F::Testo}, {"iva", 45, 7, F::N3_4},
    {"imposta", 52, 16, F::S12_3},
};
constexpr CampoEdi kAld[] = {
    {"tipo", 4, 3, F::Testo},       {"", 7, 35, F::Fisso},
    {"", 42, 3, F::Fisso},          {"", 45, 6, F::Fisso, u"TD"},
    {"importo", 51, 16, F::S12_3},  {"percentuale", 67, 7, F::N3_4},
    {"", 74, 3, F::Fisso},
};
// dataDdt and dataOrdine are Testo, not Zeri, so they are written as given with no zero fill.
constexpr CampoEdi kNadInvoic[] = {
    {"codice", 4, 17, F::Testo},    {"qualificatore", 21, 3, F::Testo},
    {"nome", 24, 70, F::Testo},     {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},   {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},      {"nazione", 217, 3, F::Testo},
    {"numeroDdt", 220, 35, F::Testo}, {"dataDdt", 255, 8, F::Testo},
    {"numeroOrdine", 263, 35, F::Testo}, {"dataOrdine", 298, 8, F::Testo},
};
constexpr CampoEdi kFtt[] = {
    {"tipo", 4, 3, F::Testo}, {"note", 7, 350, F::Testo},
};
constexpr CampoEdi kAlt[] = {
    {"tipo", 4, 3, F::Testo},         {"descrizione", 7, 35, F::Testo},
    {"", 42, 3, F::Fisso, u"000"},    {"codice", 45, 6, F::Testo},
    {"importo", 51, 16, F::S12_3},    {"percentuale", 67, 7, F::N3_4},
};
constexpr CampoEdi kIva[] = {
    {"", 4, 3, F::Fisso, u"VAT"},     {"testoIva", 7, 35, F::Testo},
    {"categoria", 42, 3, F::Testo},   {"iva", 45, 7, F::N3_4},
    {"imponibile", 52, 16, F::S12_3}, {"imposta", 68, 16, F::S12_3},
};
constexpr CampoEdi kTma[] = {
    {"totaleConAcconti", 4, 16, F::S12_3}, {"imposta", 20, 16, F::S12_3},
    {"imponibile", 36, 16, F::S12_3},      {"merce", 52, 16, F::S12_3},
    {"acconti", 68, 16, F::S12_3},         {"totale", 84, 16, F::S12_3},
    {"", 100, 3, F::Fisso, u"EUR"},        {"", 103, 96, F::Fisso},
    {"", 199, 3, F::Fisso},                {"", 202, 16, F::Fisso},
    {"ritenuta", 218, 16, F::S12_3},
};

// These are the same first ten fields as BGM of INVOIC but without its last 6-wide Fisso, so the
// record ends at 162.
constexpr CampoEdi kBgmDesadv[] = {
    {"mittente", 4, 35, F::Testo},          {"qualificatore", 39, 4, F::Testo},
    {"", 43, 14, F::Fisso},                 {"destinatario", 57, 35, F::Testo},
    {"qualificatoreDest", 92, 4, F::Testo}, {"", 96, 14, F::Fisso},
    {"tipoMessaggio", 110, 6, F::Testo},    {"numero", 116, 35, F::Testo},
    {"data", 151, 8, F::Zeri},              {"", 159, 4, F::Fisso},
};
constexpr CampoEdi kDtmDesadv[] = {
    {"qualificatore", 4, 3, F::Testo}, {"data", 7, 35, F::Testo},
    {"", 42, 3, F::Fisso, u"102"},
};
constexpr CampoEdi kRff[] = {
    {"tipo", 4, 3, F::Testo}, {"numero", 7, 35, F::Testo},
    {"data", 42, 8, F::Testo}, {"ora", 50, 4, F::Testo},
};
// The leading parte field shifts everything by 3. codice here is 35 wide at 7, not 17 wide at 4 as
// in the INVOIC NAD.
constexpr CampoEdi kNadDesadv[] = {
    {"parte", 4, 3, F::Testo},      {"codice", 7, 35, F::Testo},
    {"qualificatore", 42, 3, F::Testo}, {"nome", 45, 70, F::Testo},
    {"indirizzo", 115, 70, F::Testo}, {"citta", 185, 35, F::Testo},
    {"provincia", 220, 9, F::Testo}, {"cap", 229, 9, F::Testo},
    {"nazione", 238, 3, F::Testo},  {"", 241, 86, F::Fisso},
};
// quantita is N12_3 in 15 positions: no sign, 12 + 3 digits.
constexpr CampoEdi kLoc[] = {
    {"codice", 4, 17, F::Testo},    {"qualificatore", 21, 3, F::Testo},
    {"nome", 24, 70, F::Testo},     {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},   {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},      {"nazione", 217, 3, F::Testo},
    {"quantita", 220, 15, F::N12_3}, {"unita", 235, 3, F::Testo},
};
constexpr CampoEdi kLinDesadv[] = {
    {"contatore", 4, 6, F::N6_0},   {"articolo2", 10, 35, F::Testo},
    {"", 45, 3, F::Fisso, u"EN"},   {"", 48, 35, F::Fisso},
    {"codice", 83, 35, F::Testo},   {"articolo14", 118, 35, F::Testo},
    {"descrizione", 153, 35, F::Testo}, {"quantita", 188, 15, F::N12_3},
    {"unita", 203, 3, F::Testo},    {"articolo42", 206, 15, F::N12_3},
    {"unita2", 221, 3, F::Testo},   {"tipoRiga", 224, 3, F::Testo},
    {"", 227, 3, F::Fisso},         {"", 230, 6, F::Fisso, u"000000"},
};
// prezzo is N15_3, so it takes 18 positions: 15 integer digits and 3 decimals.
constexpr CampoEdi kMoa[] = {
    {"", 4, 3, F::Fisso, u"146"}, {"prezzo", 7, 18, F::N15_3}, {"", 25, 3, F::Fisso, u"EUR"},
};
constexpr CampoEdi kImb[] = {
    {"contatore", 4, 6, F::N6_0},   {"articolo2", 10, 35, F::Testo},
    {"", 45, 3, F::Fisso, u"EN"},   {"articolo63", 48, 35, F::Testo},
    {"quantita", 83, 15, F::N12_3}, {"unita", 98, 3, F::Testo},
    {"", 101, 15, F::Fisso},
};
// The "17" default is padded with 8 blanks to fill its 10 positions.
constexpr CampoEdi kCci[] = {
    {"contatore", 4, 6, F::N6_0}, {"", 10, 10, F::Fisso, u"17"},
    {"articolo56", 20, 35, F::Testo}, {"", 55, 9, F::Fisso},
};
constexpr CampoEdi kCntDesadv[] = {
    {"", 4, 3, F::Fisso, u"11"}, {"importi", 7, 15, F::N12_3}, {"unita", 22, 3, F::Testo},
};

// Adds three confirmation fields after the shared BGM fields, so the record is 171 long.
constexpr CampoEdi kBgmOrders[] = {
    {"mittente", 4, 35, F::Testo},          {"qualificatore", 39, 4, F::Testo},
    {"", 43, 14, F::Fisso},                 {"destinatario", 57, 35, F::Testo},
    {"qualificatoreDest", 92, 4, F::Testo}, {"", 96, 14, F::Fisso},
    {"tipoMessaggio", 110, 6, F::Testo},    {"numero", 116, 35, F::Testo},
    {"data", 151, 8, F::Zeri},              {"", 159, 4, F::Fisso},
    {"confermaCodice", 163, 3, F::Testo},   {"confermaFlag", 166, 3, F::Testo},
    {"confermaTipo", 169, 3, F::Testo},
};
// A single 345-wide blank Fisso fills out the record from 220 to 564.
constexpr CampoEdi kNasOrders[] = {
    {"codice", 4, 17, F::Testo},       {"qualificatore", 21, 3, F::Testo},
    {"ragioneSociale", 24, 70, F::Testo}, {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},      {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},         {"nazione", 217, 3, F::Testo},
    {"", 220, 345, F::Fisso},
};
// NAB and the NAD of ORDERS share one layout.
constexpr CampoEdi kParteOrders[] = {
    {"codice", 4, 17, F::Testo},    {"qualificatore", 21, 3, F::Testo},
    {"nome", 24, 70, F::Testo},     {"indirizzo", 94, 70, F::Testo},
    {"citta", 164, 35, F::Testo},   {"provincia", 199, 9, F::Testo},
    {"cap", 208, 9, F::Testo},      {"nazione", 217, 3, F::Testo},
    {"", 220, 86, F::Fisso},
};
constexpr CampoEdi kDtmOrders[] = {
    {"data", 4, 8, F::Testo},       {"ora", 12, 4, F::Testo},
    {"qualificatore", 16, 3, F::Testo}, {"", 19, 8, F::Fisso},
    {"", 27, 4, F::Fisso},          {"", 31, 8, F::Fisso},
};
constexpr CampoEdi kLinOrders[] = {
    {"contatore", 4, 6, F::N6_0},   {"articolo2", 10, 35, F::Testo},
    {"", 45, 3, F::Fisso, u"EN"},   {"", 48, 35, F::Fisso},
    {"codice", 83, 35, F::Testo},   {"articolo14", 118, 35, F::Testo},
    {"descrizione", 153, 35, F::Testo}, {"", 188, 3, F::Fisso},
    {"quantita", 191, 15, F::N12_3}, {"unita", 206, 3, F::Testo},
    {"prezzoNetto", 209, 15, F::N12_3}, {"", 224, 3, F::Fisso, u"AAA"},
    {"unita2", 227, 3, F::Testo},   {"articolo42", 230, 15, F::N12_3},
    {"", 245, 3, F::Fisso},         {"", 248, 15, F::Fisso},
    {"", 263, 3, F::Fisso},         {"", 266, 15, F::Fisso},
    {"", 281, 3, F::Fisso},         {"", 284, 3, F::Fisso},
    {"", 287, 9, F::Fisso},
};
constexpr CampoEdi kCntOrders[] = {
    {"quantita", 4, 15, F::N12_3}, {"unita", 19, 3, F::Testo}, {"", 22, 15, F::Fisso},
};
// clang-format on

}  // namespace

// Each length is where the last field of its table ends. For example, 163 + 6 - 1 = 168 here and
// 661 + 16 - 1 = 676 for NAS. The bound assertion in RecordEdi relies on this.
const TracciatoEdi TracciatoBgmInvoic{u"BGM", 168, kBgmInvoic};
const TracciatoEdi TracciatoNasInvoic{u"NAS", 676, kNasInvoic};
const TracciatoEdi TracciatoNai{u"NAI", 324, kNai};
const TracciatoEdi TracciatoFtx{u"FTX", 356, kFtx};
const TracciatoEdi TracciatoPat{u"PAT", 198, kPat};
const TracciatoEdi TracciatoDet{u"DET", 312, kDet};
const TracciatoEdi TracciatoDes{u"DES", 178, kDes};
const TracciatoEdi TracciatoRfn{u"RFN", 49, kRfn};
const TracciatoEdi TracciatoTax{u"TAX", 67, kTax};
const TracciatoEdi TracciatoAld{u"ALD", 76, kAld};
const TracciatoEdi TracciatoNadInvoic{u"NAD", 305, kNadInvoic};
const TracciatoEdi TracciatoFtt{u"FTT", 356, kFtt};
const TracciatoEdi TracciatoAlt{u"ALT", 73, kAlt};
const TracciatoEdi TracciatoIva{u"IVA", 83, kIva};
const TracciatoEdi TracciatoTma{u"TMA", 233, kTma};
const TracciatoEdi TracciatoBgmDesadv{u"BGM", 162, kBgmDesadv};
const TracciatoEdi TracciatoDtmDesadv{u"DTM", 44, kDtmDesadv};
const TracciatoEdi TracciatoRff{u"RFF", 53, kRff};
const TracciatoEdi TracciatoNadDesadv{u"NAD", 326, kNadDesadv};
const TracciatoEdi TracciatoLoc{u"LOC", 237, kLoc};
const TracciatoEdi TracciatoLinDesadv{u"LIN", 235, kLinDesadv};
const TracciatoEdi TracciatoMoa{u"MOA", 27, kMoa};
const TracciatoEdi TracciatoImb{u"IMB", 115, kImb};
const TracciatoEdi TracciatoCci{u"CCI", 63, kCci};
const TracciatoEdi TracciatoCntDesadv{u"CNT", 24, kCntDesadv};
const TracciatoEdi TracciatoBgmOrders{u"BGM", 171, kBgmOrders};
const TracciatoEdi TracciatoNasOrders{u"NAS", 564, kNasOrders};
// NAB and the ORDERS NAD use the same table and differ only in the name written to positions 1-3.
const TracciatoEdi TracciatoNab{u"NAB", 305, kParteOrders};
const TracciatoEdi TracciatoNadOrders{u"NAD", 305, kParteOrders};
const TracciatoEdi TracciatoDtmOrders{u"DTM", 38, kDtmOrders};
const TracciatoEdi TracciatoLinOrders{u"LIN", 295, kLinOrders};
const TracciatoEdi TracciatoCntOrders{u"CNT", 36, kCntOrders};

// The array of 32 pointers is built on the first call, with static initialisation that is
// thread-safe in C++. The returned span views it, ordered INVOIC, DESADV, ORDERS.
std::span<const TracciatoEdi* const> TracciatiEdi()
{
    // The size must match the list: a shorter list would leave null pointers at the end.
    static const std::array<const TracciatoEdi*, 32> tutti{
        &TracciatoBgmInvoic, &TracciatoNasInvoic, &TracciatoNai,       &TracciatoFtx,
        &TracciatoPat,       &TracciatoDet,       &TracciatoDes,       &TracciatoRfn,
        &TracciatoTax,       &TracciatoAld,       &TracciatoNadInvoic, &TracciatoFtt,
        &TracciatoAlt,       &TracciatoIva,       &TracciatoTma,       &TracciatoBgmDesadv,
        &TracciatoDtmDesadv, &TracciatoRff,       &TracciatoNadDesadv, &TracciatoLoc,
        &TracciatoLinDesadv, &TracciatoMoa,       &TracciatoImb,       &TracciatoCci,
        &TracciatoCntDesadv, &TracciatoBgmOrders, &TracciatoNasOrders, &TracciatoNab,
        &TracciatoNadOrders, &TracciatoDtmOrders, &TracciatoLinOrders, &TracciatoCntOrders,
    };
    return tutti;
}

namespace {

// Fields are written in place into a record already filled with blanks.

void scriviTesto(char16_t* p, QStringView t, int w)
{
    // Both ends are trimmed, so leading blanks never shift the text inside its field.
    t = t.trimmed();
    // Only up to the field width is copied. The rest keeps the blanks already in the record, which
    // gives the right padding.
    const qsizetype n = std::min<qsizetype>(t.size(), w);
    // A line break inside a text (a description of two lines) must not split the record.
    std::transform(t.utf16(), t.utf16() + n, p, [](char16_t c) { return c < 32 ? u' ' : c; });
}

// The digits of a whole number, zero-filled on the left to larghezza; returns how many were
// written (more than larghezza when they do not fit; at most spazio).
int cifre(char16_t* p, int spazio, double x, int larghezza)
{
    // Digits are collected least significant first. 400 covers both the 20 digits of an unsigned
    // long long and the 309 integer digits of the largest double.
    char buffer[400];
    int n = 0;
    // Below 1e15, the integral value converts to unsigned long long exactly. Larger values are
    // printed with no decimals instead.
    if (x < 1e15) {
        auto v = static_cast<unsigned long long>(x);
        // do-while, so that 0 still yields one digit "0".
        do {
            buffer[n++] = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
    } else {
        const QByteArray b = QByteArray::number(x, 'f', 0);
        for (qsizetype i = b.size() - 1; i >= 0 && n < 400; --i)
            buffer[n++] = b[i];
    }
    int k = 0;
    // Zero-fills up to larghezza. For 42 with larghezza 6, n is 2, so four '0's are written before
    // "42".
    for (int i = n; i < larghezza && k < spazio; ++i)
        p[k++] = u'0';
    // The most significant digit goes first. When spazio runs out, the low digits are dropped:
    // 1234567 in 6 positions gives "123456".
    while (n > 0 && k < spazio)
        p[k++] = char16_t(buffer[--n]);
    return k;
}

// The same digits as base::NumeroCampoFisso; a number too large for its digits is cut, so
// it never pushes the fields after it.
void scriviNumero(char16_t* p, int w, bool segno, int interi, int decimali, double x)
{
    // A value that ValoreNullo accepts writes nothing, so the field keeps its blanks.
    if (base::ValoreNullo(x))
        return;
    int k = 0;
    // '+' is written for zero and positive values, and '-' otherwise. The digits that follow are
    // of the absolute value.
    if (segno)
        p[k++] = x >= 0 ? u'+' : u'-';
    x = std::abs(x);
    // For N6_0, nearbyint rounds to nearest, with ties to even under the default rounding mode, so
    // 2.5 gives 2.
    if (decimali == 0) {
        cifre(p + k, w - k, std::nearbyint(x), interi);
        return;
    }
    double intero = std::trunc(x);
    const double frazione = x - intero;
    const double scala = base::PotenzaDieci(decimali);
    double parte = 0.0;
    // A fraction this close to 1 is carried into the integer part, and the decimals stay 0.
    if (frazione > 0.9999999) {
        intero += 1.0;
    } else {
        parte = std::nearbyint(frazione * scala);
        // Rounding can reach scala. With scala 1000, 2.9996 gives parte 1000, which becomes intero
        // 3 and parte 0, written as 3 then "000".
        if (parte >= scala) {
            intero += 1.0;
            parte -= scala;
        }
    }
    // k moves past the integer digits so the decimals follow them directly. With S12_3, 12.5
    // becomes "+000000000012500".
    k += cifre(p + k, w - k, intero, interi);
    // Decimals are zero-filled on the left, so a parte of 5 with three decimals is written "005".
    cifre(p + k, w - k, parte, decimali);
}

// Text kinds read only testo and numeric kinds read only numero. A DatoEdi built from a QString
// has numero 0, so giving text to a numeric field writes its number as 0.
void scriviCampo(char16_t* p, FormatoEdi formato, int larghezza, const DatoEdi& v)
{
    switch (formato) {
        // Here Fisso writes the given text, which is the path CampoFissoEdi takes. RecordEdi
        // writes Fisso defaults itself and never passes them here.
        case F::Fisso:
        case F::Testo:
            scriviTesto(p, v.testo, larghezza);
            break;
        case F::TestoSenzaSpazi: {
            QString s = v.testo;
            // Only U+0020 is removed. Other control characters become blanks in scriviTesto.
            s.remove(u' ');
            scriviTesto(p, s, larghezza);
            break;
        }
        case F::Zeri:
            scriviTesto(p, base::ZeriASinistraFisso(v.testo.trimmed(), larghezza), larghezza);
            break;
        case F::S12_3:
            // The table width is passed separately from the digit counts. If it is narrower than
            // sign + digits, cifre cuts at the width.
            scriviNumero(p, larghezza, true, 12, 3, v.numero);
            break;
        case F::N12_3:
            scriviNumero(p, larghezza, false, 12, 3, v.numero);
            break;
        case F::N15_3:
            scriviNumero(p, larghezza, false, 15, 3, v.numero);
            break;
        case F::N3_4:
            scriviNumero(p, larghezza, false, 3, 4, v.numero);
            break;
        case F::N6_0:
            scriviNumero(p, larghezza, false, 6, 0, v.numero);
            break;
    }
}

}  // namespace

// Starts from larghezza blanks. Every writer stops at that width, so the result is always exactly
// larghezza long.
QString CampoFissoEdi(FormatoEdi formato, int larghezza, const DatoEdi& v)
{
    QString r(larghezza, u' ');
    scriviCampo(reinterpret_cast<char16_t*>(r.data()), formato, larghezza, v);
    return r;
}

QString RecordEdi(const TracciatoEdi& t, std::initializer_list<DatoEdi> valori)
{
    // The blank prefill is both the padding of short texts and the content of empty or missing
    // fields.
    QString r(t.lunghezza, u' ');
    char16_t* p = reinterpret_cast<char16_t*>(r.data());
    // The record name takes positions 1-3, and the tables start at 4.
    scriviTesto(p, QStringView(t.record), 3);
    auto v = valori.begin();
    for (const CampoEdi& c : t.campi) {
        // Q_ASSERT is active only in debug builds; in release builds a field past the end is not
        // checked.
        Q_ASSERT(c.inizio + c.larghezza - 1 <= t.lunghezza);
        // Fisso fields never consume a value, so callers list values only for the other fields.
        if (c.formato == F::Fisso) {
            scriviTesto(p + c.inizio - 1, QStringView(c.predefinito), c.larghezza);
        } else if (v != valori.end()) {
            scriviCampo(p + c.inizio - 1, c.formato, c.larghezza, *v);
            ++v;
        }
    }
    // Surplus values trip this assertion in debug builds. In release builds they are ignored.
    Q_ASSERT(v == valori.end());
    return r;
}

}  // namespace docstore
