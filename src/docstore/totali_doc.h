#pragma once

// Document totals: VAT slots, discounts, charges, withholding, contributions and rounding,
// computed from a header and its rows with the settings passed in.

#include "docstore/documento.h"
#include "platform/result.h"

#include <QString>

#include <functional>
#include <optional>

namespace docstore {

/// What the totals read of a row's article.
struct ArticoloTotali {
    double peso = 0;   ///< field 48, weight per unit
    double conai = 0;  ///< field 53, packaging charge per unit
};

/// Every setting the totals read; ParametriTotaliCorrenti() fills them from the run.
struct ParametriTotali {
    bool TroncaDecimaliOk = true;
    int TipoArrImporti = 12;
    int TipoArrImportiRiga = 12;
    int ArrotPrezziDoc = 12;  ///< unit prices of the document's side
    int TipoArrQuantita = 14;
    bool PrezziIvaInclusa = false;
    bool ScontiTestataOk = true;
    bool OmaggiOk = false;
    // Per-type document parameters.
    int GestioneConai = 0;
    bool IvaNegativaOk = true;
    bool RitenutaParzialeOk = false;
    bool SpeseIncassoSuVarie = false;
    bool SpeseIncassoPerScadenza = false;
    bool GestRitContrDoc = true;
    double IvaBolliDoc = 0;
    double IvaContributoDoc = 22;
    bool SpeseIncassoAutoOk = false;
    QString PagamentiSpeseIncasso;
    double SpesaIncassoFissa = 0;
    double SpesaIncassoMille = 0;
    // The articles archive defines fields 47, 48 and 53.
    bool campo47 = false;
    bool campo48 = false;
    bool campo53 = false;
    /// The article of a row; nullopt when none is found. Empty: no article is ever found.
    std::function<std::optional<ArticoloTotali>(const ARTC& riga)> articolo;
};

inline constexpr char16_t MessaggioAliquoteEccedenti[] =
    u"Il programma gestisce al massimo 4 aliquote IVA";

/// (1 - c/100) x (1 - b/100) x (1 - a/100).
[[nodiscard]] double FattoreSconti(double a, double b, double c);
/// The header's discount factor; 1 without header discounts except ScontoPercAgg.
[[nodiscard]] double FattoreScontiDoc(const Rec_TestFatt2v& t, bool ScontiTestataOk);
/// The header factor the totals apply to every row: FattoreScontiDoc with, for a forfait
/// discount, ScontoPerc1 (its percentage) applied before ScontoPercAgg.
[[nodiscard]] double FattoreScontiRighe(const Rec_TestFatt2v& t, bool ScontiTestataOk,
                                        bool forfait);
/// QTA1 x PRZ x the row's discount factor, into Importo3.
void CalcolaImportoRiga(ARTC& nodo);
[[nodiscard]] bool RigaOmaggio(const ARTC& nodo, bool OmaggiOk);
[[nodiscard]] bool CodiceIvaImponibile(double iva, bool IvaNegativaOk);
[[nodiscard]] double ContributoScorporato(const Rec_TestFatt2v& t, bool GestRitContrDoc);
[[nodiscard]] double TotaleDocLordo(const Rec_TestFatt2v& t, bool GestRitContrDoc);
[[nodiscard]] double TotaleDocConIva(const Rec_TestFatt2v& t);
/// 0.01 for mode 2; for mode 3, 0.01 when the tax is not zero and the total ends in ,99.
[[nodiscard]] double ArrotondaTotDoc(int modo, double totale, double imposta);
/// The VAT of slot n (1..4), rounded to the totals' picture code; 0 outside.
[[nodiscard]] double ImpostaAliquota(const Rec_TestFatt2v& t, const ParametriTotali& p, int n);
/// ImpostaAliquota with the extra cent of the rounding on the slot of the largest rate.
[[nodiscard]] double ImpostaAliquotaArr(const Rec_TestFatt2v& t, const ParametriTotali& p, int n);
/// sc1 as a percentage, then "+" sc2 and "+" sc3; empty when sc1 is zero.
[[nodiscard]] QString TestoSconti(double sc2, double sc3, double sc1, int TipoArrPercPiu);

/// Computes every total of the header from its rows (QTA1 and PRZ rounded in the rows,
/// Peso3 and SpVarie3 set). A fifth distinct VAT value fails the whole computation with
/// MessaggioAliquoteEccedenti and leaves the header as it was; the document must not be
/// output then. Reads no global.
[[nodiscard]] platform::Result CalcolaTotaliDoc(Rec_TestFatt2v& t, RigheDoc& righe,
                                                const ParametriTotali& p);

/// The settings of the run for the current document type.
[[nodiscard]] ParametriTotali ParametriTotaliCorrenti();
/// The current document's totals; a failure is shown once and blocks its output.
platform::Result CalcolaTotaliDoc();

}  // namespace docstore
