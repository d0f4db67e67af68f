#pragma once

// The print layout of a document: where and how every piece of it is drawn on the sheet.
//
// One plain value, shared by the layout file (file_layout.h), the engine that draws a
// document through it and the editor that changes it. Every length and coordinate is in
// millimetres of the sheet, measured from its margins.
//
// What a layout holds:
// - nine tables of items (RecParDoc2), one item per printable datum; slot n of a table is
//   its element n - 1, and the codes that name the slots are the catalogues' (valori_*.h):
//     ParTestata     150  header data                       tag TS
//     ParDatiAgg      33  additional header data            tag TD   names NomiDatiAgg
//     ParDettaglio   150  columns of a detail row           tag DT
//     ParTotali      150  document totals                   tag TT
//     ParNomi         90  texts printed in every detail row          texts TestiNomi
//     ParArticoli    240  fields of the row's article
//     ParAnagrafica  240  fields of the customer or supplier tag AN
//     ParCostanti    240  constant texts                             texts TestiCostanti
//     ParElettronico 240  electronic-invoice data           tag EL
// - 180 drawings (Disegni, a note each in NoteDisegni), 4 picture blocks (picture 4 is also
//   the optional final page) and 6 code blocks (1-5 free codes, 6 the SEPA payment code);
// - 72 page settings, declared below in the order the file keeps them (the comment before
//   each group gives their numbers).
// A cleared layout is a default-constructed one; ClearLayout makes one in place.

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace docprint {

/// One printable datum: drawn at up to two positions, each with its own font, and as a
/// barcode.
struct RecParDoc2 {
    QString Cart1;  ///< font name of position 1
    QString Cart2;
    /// Alignment: mod 100 gives 1 left, 2 centre, 3 right, else the item's default; 100 or
    /// more also puts the item's caption before its value.
    std::int32_t Alln1 = 0;
    std::int32_t Alln2 = 0;
    std::int32_t Styl1t = 0;  ///< font style bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    std::int32_t Styl2t = 0;
    std::int32_t Size1 = 0;  ///< points
    std::int32_t Size2 = 0;
    std::int32_t Colr1 = 0;  ///< 0x00BBGGRR
    std::int32_t Colr2 = 0;
    double Lung1 = 0;  ///< width of the text box; 0: the position is not printed
    double Lung2 = 0;
    double x1 = 0;  ///< left edge of the text box
    double x2 = 0;
    double y1 = 0;  ///< vertical centre line of the text
    double y2 = 0;
    double xCodBar = 0;
    double yCodBar = 0;
    double hCodBar = 0;  ///< barcode height; 0: no barcode
    double sCodBar = 0;  ///< narrowest bar; 0.01 or less: the layout's ModuloCodBarDefault
    bool DisCodBarOk = false;
    bool DisParamOk = false;
    QString Prefisso;  ///< put before the value; tags allowed
    QString Suffisso;

    bool operator==(const RecParDoc2&) const = default;
};

struct RecDisegnoPdp {
    /// 0 none, 1 rectangle, 2 line, 3 rounded rectangle, 4 ellipse, 5 filled rectangle,
    /// 6 filled rounded rectangle.
    std::int32_t TipoDis = 0;
    std::int32_t ColLinea = 0;
    std::int32_t ColSfondo = 0;  ///< fill of kinds 5 and 6
    std::int32_t Spessore = 1;   ///< pen width in device pixels
    double X1 = 0;
    double X2 = 0;
    double Y1 = 0;
    double Y2 = 0;

    bool operator==(const RecDisegnoPdp&) const = default;
};

struct ImmaginePdp {
    bool Inserire = false;
    QString NomeFile;
    std::int32_t X1 = 0;
    std::int32_t X2 = 0;  ///< below 1: automatic
    std::int32_t Y1 = 0;
    std::int32_t Y2 = 0;  ///< below 1: automatic
    bool CentraX = true;
    bool CentraY = true;

    bool operator==(const ImmaginePdp&) const = default;
};

struct CodicePdp {
    bool Inserire = false;
    double X = 0;  ///< left
    double Y = 0;  ///< top
    double L = 0;  ///< width
    double H = 0;  ///< height
    /// 0 QR code, 1 Data Matrix, 2 Maxicode, 3 Code 128, 4..12 further symbologies; always 0
    /// for the SEPA block.
    std::int32_t TipoCodice = 0;
    /// The payload lines, each followed by "<i>"; tags allowed. The SEPA block holds
    /// beneficiary, IBAN, BIC, amount and reason.
    QString Testo;

    bool operator==(const CodicePdp&) const = default;
};

inline constexpr int NumSlotTestata = 150;
inline constexpr int NumSlotDatiAgg = 33;
inline constexpr int NumSlotDettaglio = 150;
inline constexpr int NumSlotTotali = 150;
inline constexpr int NumSlotNomi = 90;
inline constexpr int NumSlotArticoli = 240;
inline constexpr int NumSlotAnagrafica = 240;
inline constexpr int NumSlotCostanti = 240;
inline constexpr int NumSlotElettronico = 240;
inline constexpr int NumDisegni = 180;
inline constexpr int NumImmagini = 4;
inline constexpr int NumCodici = 6;

struct LayoutPdp {
    std::array<RecParDoc2, NumSlotTestata> ParTestata;
    std::array<RecParDoc2, NumSlotDatiAgg> ParDatiAgg;
    std::array<QString, NumSlotDatiAgg> NomiDatiAgg;
    std::array<RecParDoc2, NumSlotDettaglio> ParDettaglio;
    std::array<RecParDoc2, NumSlotTotali> ParTotali;
    std::array<RecParDoc2, NumSlotNomi> ParNomi;
    std::array<QString, NumSlotNomi> TestiNomi;
    std::array<RecParDoc2, NumSlotArticoli> ParArticoli;
    std::array<RecParDoc2, NumSlotAnagrafica> ParAnagrafica;
    std::array<RecParDoc2, NumSlotCostanti> ParCostanti;
    std::array<QString, NumSlotCostanti> TestiCostanti;
    std::array<RecParDoc2, NumSlotElettronico> ParElettronico;
    std::array<RecDisegnoPdp, NumDisegni> Disegni;
    std::array<QString, NumDisegni> NoteDisegni;
    std::array<ImmaginePdp, NumImmagini> Immagini;
    std::array<CodicePdp, NumCodici> Codici;

    // 1-11
    QString TitoloModulo;              ///< shown in the layout list
    std::int32_t AltezzaFoglio = 0;    ///< below 2: width x 297 / 210
    std::int32_t LarghezzaFoglio = 0;  ///< sheet width
    std::int32_t YInizioDettaglio = 0;
    std::int32_t YFineDettaglio = 0;  ///< detail rows print only when start < end
    double PassoRighe = 0;            ///< step between two detail rows
    std::int32_t SpazioIniziale = 0;  ///< top margin added to every Y
    std::int32_t SpazioSinistro = 0;  ///< left margin added to every X
    bool PiedeManualeOk = false;      ///< the footer line at XPiede/YPiede
    std::int32_t XPiede = 1;
    std::int32_t YPiede = 279;
    // 12-18
    QString CampoAggDettaglio;  ///< article field printed as detail column 18
    bool StampaDoppiaVertOk = false;
    bool StretchDrawOk = false;
    bool StampaDoppiaOrizOk = false;
    bool StampaSerieOk = false;  ///< "/" + series letter after the document number
    bool ImportiIvaCompresaOk = false;
    bool FotoOk = false;
    // 19-30
    std::int32_t FotoX1 = 0;
    std::int32_t FotoX2 = 0;  ///< 0: automatic
    std::int32_t FotoSpazioSopra = 0;
    std::int32_t FotoAltezza = 0;  ///< 0: one row step
    bool CodiceSenzaLottoOk = false;
    bool RigaSepOk = false;
    double RigaSepX1 = 0;
    double RigaSepX2 = 0;
    double RigaSepSpazio = 0;
    std::int32_t RigaSepColore = 0;
    std::int32_t VariazioneCarStampa = 0;  ///< points added to every font on the printer
    std::int32_t TipoCategorie = 0;        ///< 0 number, 1 description, 2 number "-" description
    // 31-40
    bool StampaAnnoOk = false;         ///< "/" + year after the document number
    bool StampaPrefissoNumOk = false;  ///< "N. " before the document number
    std::int32_t CifreMinNumDoc = 0;
    bool CodBarRigaOk = false;
    bool CodBarRigaCifreOk = false;
    double CodBarRigaX = 0;
    double CodBarRigaSopra = 0;
    double CodBarRigaAltezza = 0;
    double CodBarRigaModulo = 0;
    std::int32_t RiduzioneModuloPerc = 0;
    // 41-51
    bool RiduciCaratteriOk = true;  ///< a text that does not fit gets smaller fonts
    double ModuloCodBarDefault = 0;
    std::int32_t LungMaxCodBar = 0;  ///< 0: no limit
    double PassoAnnotazioni = 3.0;
    bool PassoAnnotazioniOk = false;
    bool DettaglioColonneOk = false;
    std::int32_t NumColonne = 0;
    double LarghezzaColonna = 0;
    bool SoloIvaEsenteOk = true;  ///< VAT descriptions (totals 30..33) only for exempt VAT
    bool DividiDescrizioniOk = true;
    bool EliminaPiedeOk = false;
    // 52-64
    bool RigaSepImportiOk = false;
    std::int32_t RigaCostSplitPayment = 0;  ///< constant 1..240 printed only under split payment
    bool RigaSepDopoOk = false;
    bool FotoPassoDiversoOk = false;
    double FotoPasso = 16.0;
    bool PaginaFinaleOk = false;
    std::int32_t ColoreRigheScure = 0;
    double RigheScureX1 = 0;
    double RigheScureX2 = 0;
    bool RigheChiareScureOk = false;
    bool RigaSepVuoteOk = false;
    std::int32_t VariazioneCarPdf = 0;
    std::int32_t DatoAggCambio = 0;  ///< datum 1..33 with the exchange rate; 0 the lira rate
    // 65-67
    std::int32_t FonteImmagine3 = 0;  ///< 0 file, 1 JPG attachment, 2 signature, 3 photo
    QString RigheDaStampare;
    QString ScrittaSconto100;  ///< printed instead of the amount of a row discounted by 100%
    // 68-72
    bool PercorsoCompletoOk = false;
    std::int32_t Orientamento = 0;  ///< 0 printer default, 1 landscape, 2 portrait
    std::int32_t FonteImmagine4 = 0;
    bool UsaFoto2Ok = false;
    bool SdoppiaBarraOk = false;  ///< "a|b" prints a at position 1 and b at position 2

    bool operator==(const LayoutPdp&) const = default;
};

/// Every table, drawing, block and setting back to its default, in place.
void ClearLayout(LayoutPdp& layout);

/// Not switched off and with a width at one of its positions.
[[nodiscard]] bool ItemActive(const RecParDoc2& item);
/// Active, or printing only its barcode.
[[nodiscard]] bool ItemPresent(const RecParDoc2& item);
/// One slot of the table is active.
[[nodiscard]] bool AnyActive(std::span<const RecParDoc2> tabella);

/// Slot n (1-based) of a table; nullptr outside it.
[[nodiscard]] const RecParDoc2* SlotItem(std::span<const RecParDoc2> tabella, int n);

}  // namespace docprint
