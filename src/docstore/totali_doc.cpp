/*
 * Computes a document's totals from its header and rows. CalcolaTotaliDoc runs a Calcolo over a
 * copy of the header. Each SommaTotaliDoc pass rounds and discounts every row and spreads the net
 * amounts into four VAT slots. It then adds transport, stamp and sundry charges, then withholding
 * and contribution, rebuilding the totals through TotaliDaAliquote after each stage. CalcolaTotali
 * wraps that pass with the automatic collection charge and, for a forfait discount, repeats it
 * with a recomputed header percentage. A fifth distinct VAT value sets eccedente, which stops
 * every stage and leaves the caller's header untouched.
 */
#include "docstore/totali_doc.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// True when a lies in [da, a2 + 1): inFascia(299.5, 200, 299) is true and 300 is not, so a
// fractional code stays in its hundred.
bool inFascia(double a, int da, int a2)
{
    return a >= da && a < a2 + 1;
}

// Exempt codes are those whose magnitude is in the 200s or the 400s; the sign is ignored.
bool codiceEsente(double iva)
{
    const double a = std::fabs(iva);
    return inFascia(a, 200, 299) || inFascia(a, 400, 499);
}

// Codes in the 300s or 400s stay out of the contribution base, so a code in the 400s is both
// exempt and outside the contribution.
bool codiceSenzaContributo(double iva)
{
    const double a = std::fabs(iva);
    return inFascia(a, 300, 399) || inFascia(a, 400, 499);
}

/// One computation over a working copy of the header.
class Calcolo {
public:
    Calcolo(Rec_TestFatt2v& t, RigheDoc& righe, const ParametriTotali& p) : t(t), righe(righe), p(p)
    {
    }

    void CalcolaTotali();
    // Set when a fifth distinct VAT value arrives; every stage checks it and stops, and
    // ivaEccedente keeps that value for the error message.
    bool eccedente = false;
    double ivaEccedente = 0;

private:
    // Rounds by the picture code only when TroncaDecimaliOk; otherwise amounts keep every decimal.
    double arr(int codice, double x) const
    {
        return p.TroncaDecimaliOk ? base::ArrotondaTipo(codice, true, x) : x;
    }
    void SommaTotaliDoc(bool forfait);
    void SommaInAliquota(bool omaggio, bool riga, double iva, double hf, double rf, double importo);
    void TotaliDaAliquote(bool finale);
    bool CalcolaRitenuta();
    bool CalcolaContributo();
    void SpostaContributoConai();
    // The automatic collection charge goes into sundry charges or into stamp charges, as the
    // setting says.
    void ImpostaSpeseAuto(double importo)
    {
        (p.SpeseIncassoSuVarie ? t.SPEVARIE : t.SPEBOLLI) = importo;
    }

    Rec_TestFatt2v& t;
    RigheDoc& righe;
    const ParametriTotali& p;
    // Accumulators of one pass, reset by SommaTotaliDoc: net amounts of negative codes, of exempt
    // codes and of codes outside the contribution.
    double NegIva = 0;
    double BaseEsente = 0;
    double BaseNoContr = 0;
};

void Calcolo::SommaInAliquota(bool omaggio, bool riga, double iva, double hf, double rf,
                              double importo)
{
    // A zero amount is skipped unless it comes from a row with a VAT code, so such a row still
    // claims a slot; a negative amount also counts as an advance.
    if (eccedente || (importo == 0 && !(riga && iva != 0)))
        return;
    if (importo < 0)
        t.TotaleAcconti += std::fabs(importo);
    // The discount has two parts: the row's own (1 - rf), then the header's on what remains. For
    // example, 100 with rf 0.9 and hf 0.95 gives 10 + 4.5 of discount and a net of 85.5.
    t.TOT_SCONTOF += arr(p.TipoArrImportiRiga, importo * (1 - rf));
    if (hf != 1)
        t.TOT_SCONTOF += arr(p.TipoArrImportiRiga, importo * rf * (1 - hf));
    const double netto = arr(p.TipoArrImportiRiga, hf * importo * rf);
    // Codes 0 and 100 are not subject to VAT and take no slot.
    if (iva == 0 || iva == 100) {
        t.TOT_NON_SOGG += netto;
        return;
    }
    if (iva < 0)
        NegIva += netto;
    if (codiceEsente(iva))
        BaseEsente += netto;
    if (codiceSenzaContributo(iva))
        BaseNoContr += netto;
    if (omaggio)
        t.TotaleOmaggio += netto;
    // A slot whose rate is 0 counts as free: the first free or matching slot takes the amount, so
    // at most four distinct values fit.
    for (std::size_t n = 0; n < 4; ++n) {
        if (t.ALQ_IVA[n] == 0 || t.ALQ_IVA[n] == iva) {
            t.ALQ_IVA[n] = iva;
            t.TOTALI_IMP[n] += netto;
            return;
        }
    }
    eccedente = true;
    ivaEccedente = iva;
}

void Calcolo::TotaliDaAliquote(bool finale)
{
    // Only the final pass adds each used slot's ArrotVentIva and rounds the slots; earlier passes
    // work on unrounded slots.
    if (finale) {
        for (std::size_t n = 0; n < 4; ++n) {
            if (t.TOTALI_IMP[n] != 0)
                t.TOTALI_IMP[n] += double(t.ArrotVentIva[n]);
            t.TOTALI_IMP[n] = arr(p.TipoArrImporti, t.TOTALI_IMP[n]);
        }
    }
    t.TOT_IMPONIBILE = 0;
    t.TOT_IMPOSTA = 0;
    t.TOT_FATTURA = 0;
    for (int n = 1; n <= 4; ++n) {
        t.TOT_IMPONIBILE += t.TOTALI_IMP[std::size_t(n - 1)];
        t.TOT_IMPOSTA += ImpostaAliquotaArr(t, p, n);
    }
    // Gift rows keep their slot for the tax but leave the taxable total when DAA is below 2019.
    if (p.OmaggiOk && t.DAA < 2019)
        t.TOT_IMPONIBILE -= t.TotaleOmaggio;
    t.TOT_IMPONIBILE = arr(p.TipoArrImporti, t.TOT_IMPONIBILE);
    t.TOT_IMPOSTA = arr(p.TipoArrImporti, t.TOT_IMPOSTA);
    t.TOT_NON_SOGG = arr(p.TipoArrImporti, t.TOT_NON_SOGG);
    // Split payment keeps the VAT out of the amount due; withholding and a contribution included
    // in the amounts are taken off.
    t.TOT_FATTURA = arr(p.TipoArrImporti,
                        t.TOT_IMPONIBILE + (t.SplitPaymentOk ? 0 : t.TOT_IMPOSTA) + t.TOT_NON_SOGG -
                            t.TotaleRitAcc - ContributoScorporato(t, p.GestRitContrDoc));
}

bool Calcolo::CalcolaRitenuta()
{
    // Zero means no withholding, a positive value is a percentage and a negative one a fixed
    // amount. For example, 20% on a taxable 1000 with 200 exempt gives 160, then only PercImpRit%
    // of that under partial withholding.
    if (t.PercRitAcc == 0)
        return false;
    const double perc = t.PercRitAcc;
    double importo = 0;
    if (perc > 0) {
        // Negative-code amounts leave the base unless negative VAT is allowed.
        const double base = t.TOT_IMPONIBILE - (p.IvaNegativaOk ? 0 : NegIva);
        importo = perc * (base - BaseEsente) / 100;
        if (p.RitenutaParzialeOk && t.PercImpRit != 0)
            importo = importo * t.PercImpRit / 100;
    } else {
        importo = -perc;
    }
    t.TotaleRitAcc = arr(p.TipoArrImporti, importo);
    return true;
}

bool Calcolo::CalcolaContributo()
{
    // The amount is |PercContrb3|% of the taxable total less the codes outside it. Only a positive
    // percentage puts it into a VAT slot, which may raise eccedente; a negative one stays out of
    // the slots and ContributoScorporato takes it off the total.
    if (t.PercContrb3 == 0)
        return false;
    const double importo = (t.TOT_IMPONIBILE - BaseNoContr) * std::fabs(t.PercContrb3) / 100;
    t.TotaleContrb = arr(p.TipoArrImporti, importo);
    if (t.PercContrb3 > 0) {
        // When DAA is below 2015, a contribution with no VAT code takes the default one.
        if (t.IvaContrb3 == 0 && t.DAA < 2015)
            t.IvaContrb3 = float(p.IvaContributoDoc);
        if (t.TotaleContrb != 0)
            SommaInAliquota(false, false, t.IvaContrb3, 1, 1, t.TotaleContrb);
    }
    // With TpContributi_123 at 2 the withholding also runs on the contribution; CalcolaRitenuta
    // has already run, so this adds to its result.
    if (t.TpContributi_123 == 2 && t.TotaleContrb != 0 && t.PercRitAcc > 0)
        t.TotaleRitAcc += t.PercRitAcc * t.TotaleContrb / 100;
    return true;
}

void Calcolo::SpostaContributoConai()
{
    // TotaleContrb is always zero here, since SommaTotaliDoc resets it and calls this before
    // CalcolaContributo. The two percentages are moved into PercEsenzCONAI and TotLordoCONAI and
    // cleared.
    if (t.DAA <= 2018 && t.PercContrb3 != 0 && p.GestioneConai == 2 && p.campo47 && p.campo53 &&
        t.TotaleContrb == 0) {
        t.PercEsenzCONAI = t.PercContrb3;
        t.TotLordoCONAI = t.PercRitAcc;
        t.PercContrb3 = 0;
        t.PercRitAcc = 0;
    }
}

void Calcolo::SommaTotaliDoc(bool forfait)
{
    // TpBloccaTot 1 keeps every stored total; higher values only change the final rounding.
    if (t.TpBloccaTot == 1)
        return;
    // Packaging charges are rebuilt from the rows when this handling is on and field 53 exists, so
    // SPEVARIE is cleared first.
    const bool conai = p.GestioneConai > 0 && p.campo53;
    const bool peso = p.campo48;
    t.TOTALI_IMP = {};
    t.ALQ_IVA = {};
    t.TOT_NON_SOGG = 0;
    t.TOT_SCONTOF = 0;
    t.TotaleMerce = 0;
    t.TotaleOmaggio = 0;
    t.TotaleContrb = 0;
    t.TotaleAcconti = 0;
    t.TotaleRitAcc = 0;
    t.TotalePeso = 0;
    NegIva = BaseEsente = BaseNoContr = 0;
    if (conai)
        t.SPEVARIE = 0;

    const double hf = FattoreScontiRighe(t, p.ScontiTestataOk, forfait);

    for (ARTC& a : righe) {
        Rec_DettFatt2v& r = a.REC;
        // Rows with neither code nor description are skipped; rows with no price and no VAT code
        // add only weight and charges.
        if (r.CodArt.isEmpty() && r.DSCR.isEmpty())
            continue;
        if (r.PRZ != 0 || r.IVA3 != 0) {
            // The rounding is written into the rows themselves, not into the working copy of the
            // header.
            if (p.TroncaDecimaliOk) {
                r.QTA1 = arr(p.TipoArrQuantita, r.QTA1);
                r.PRZ = arr(p.ArrotPrezziDoc, r.PRZ);
            }
            double prezzo = r.PRZ;
            // VAT-inclusive prices are brought to net before summing.
            if (p.PrezziIvaInclusa)
                prezzo = arr(p.ArrotPrezziDoc, base::ScorporaIva(true, r.IVA3, r.PRZ));
            SommaInAliquota(RigaOmaggio(a, p.OmaggiOk), true, r.IVA3, hf,
                            FattoreSconti(r.SC_3, r.SC2, r.SC1), r.QTA1 * prezzo);
            if (eccedente)
                return;
        }
        if (peso || conai) {
            const std::optional<ArticoloTotali> art =
                p.articolo ? p.articolo(a) : std::optional<ArticoloTotali>();
            // Mode 1 charges per unit and mode 2 per unit of weight; without field 48, Peso3 is 0,
            // so mode 2 adds nothing.
            a.Peso3 = peso && art ? art->peso : 0;
            t.TotalePeso += a.Peso3 * r.QTA1;
            if (conai) {
                a.SpVarie3 = art ? art->conai : 0;
                t.SPEVARIE +=
                    p.GestioneConai == 1 ? a.SpVarie3 * r.QTA1 : a.SpVarie3 * r.QTA1 * a.Peso3;
            }
        }
    }
    SpostaContributoConai();
    // With an exemption, TotLordoCONAI keeps the gross charge and SPEVARIE keeps the unexempt
    // part: 50 with 40% gives 30, and from 100.01% on it is zero.
    if (conai && t.PercEsenzCONAI != 0 && p.GestioneConai == 2 && p.campo47 && p.campo53) {
        t.TotLordoCONAI = float(t.SPEVARIE);
        t.SPEVARIE = t.PercEsenzCONAI >= 100.01f ? 0 : t.SPEVARIE * (1 - t.PercEsenzCONAI / 100);
    }
    // This first pass covers rows only. TotaleMerce adds the advances back and undoes the header
    // factor, so 900 with hf 0.9 gives 1000.
    TotaliDaAliquote(false);
    const double merce = t.TOT_IMPONIBILE + t.TotaleAcconti;
    t.TotaleMerce = hf != 1 && hf != 0 ? merce / hf : merce;

    if (t.TrasportoDoc != 0) {
        // Below 0.5 in magnitude, TrasportoDoc is a fraction of the taxable goods: 0.03 on 1000
        // gives 30. Otherwise it is the amount itself.
        const double trasporto =
            std::fabs(t.TrasportoDoc) < 0.5 ? t.TrasportoDoc * t.TOT_IMPONIBILE : t.TrasportoDoc;
        t.TotTrasportoDoc = float(trasporto);
        SommaInAliquota(false, false, t.IVATRASP, 1, 1, trasporto);
    } else {
        t.TotTrasportoDoc = 0;
    }
    SommaInAliquota(false, false, p.IvaBolliDoc, 1, 1, t.SPEBOLLI);
    SommaInAliquota(false, false, t.IVAVARIE, 1, 1, t.SPEVARIE);
    if (eccedente)
        return;
    // A document netting to about zero (within 0.5) through negative rows is not reported as
    // advances: a taxable -100 with 100 of advances clears them.
    if (t.TOT_IMPONIBILE < -0.001 && t.TotaleAcconti > 0.001 &&
        std::fabs(t.TOT_IMPONIBILE + t.TotaleAcconti) < 0.5)
        t.TotaleAcconti = 0;
    // Totals are computed again with the charges in, so withholding and contribution see the full
    // taxable amount.
    TotaliDaAliquote(false);
    if (p.GestRitContrDoc) {
        const bool ritenuta = CalcolaRitenuta();
        const bool contributo = CalcolaContributo();
        if (ritenuta || contributo)
            TotaliDaAliquote(false);
    }
    // The contribution may have claimed a fifth slot.
    if (eccedente)
        return;
    TotaliDaAliquote(true);
    // Modes 2 and 3 add ArrotondaTotDoc's cent to both VAT and total; mode 0 adds the manual
    // rounding ArrotTotDoc.
    if (t.TpBloccaTot >= 2) {
        const double c = ArrotondaTotDoc(t.TpBloccaTot, t.TOT_FATTURA, t.TOT_IMPOSTA);
        t.TOT_IMPOSTA += c;
        t.TOT_FATTURA += c;
    } else if (t.TpBloccaTot == 0) {
        t.TOT_FATTURA += double(t.ArrotTotDoc);
    }
}

void Calcolo::CalcolaTotali()
{
    // Locked totals keep the whole header, the percentage a forfait was spread into too: the
    // stored totals and the e-invoice's discount line are made of it.
    if (t.TpBloccaTot == 1)
        return;
    // With a forfait, ScontoPerc1 is recomputed below, so it is cleared before the first pass.
    if (t.ScontoForf3 != 0)
        t.ScontoPerc1 = 0;
    // The per-mille rate counts only strictly between 0.01 and 1000.
    const bool milleValido = p.SpesaIncassoMille > 0.01 && p.SpesaIncassoMille < 1000;
    // The automatic charge applies when the first answer contains the payment text, compared
    // without case.
    if (p.SpeseIncassoAutoOk && !p.PagamentiSpeseIncasso.isEmpty() &&
        (p.SpesaIncassoFissa != 0 || milleValido) &&
        t.RISPOSTE3[0].toUpper().contains(p.PagamentiSpeseIncasso.toUpper())) {
        double fissa = p.SpesaIncassoFissa;
        // The fixed part is multiplied by the integer before the first '|' of sScadDoc; text that
        // is not a number gives 0.
        if (p.SpeseIncassoPerScadenza && fissa != 0)
            fissa *= t.sScadDoc.section(u'|', 0, 0).trimmed().toInt();
        if (milleValido) {
            // The per-mille part needs the total without the charge, so a pass runs with the
            // charge at zero first. For example, 2000 at 3 per mille plus 2 fixed gives 8.
            ImpostaSpeseAuto(0);
            SommaTotaliDoc(false);
            if (eccedente)
                return;
            ImpostaSpeseAuto(fissa + t.TOT_FATTURA * p.SpesaIncassoMille / 1000);
        } else {
            ImpostaSpeseAuto(fissa);
        }
    }
    SommaTotaliDoc(false);
    if (eccedente || t.ScontoForf3 == 0)
        return;
    const double totale = t.TOT_FATTURA;
    const double forfait = t.ScontoForf3;
    double s = 0;
    // The forfait becomes a header percentage of the undiscounted total; rounding and the
    // undiscounted charges keep the result off target, so each pass corrects by the last miss d.
    // For example, 122 on 1220 starts at 10%; a result of 1098.01 makes s -0.01 and the next
    // percentage 122.01 / 1220 × 100. After 11 passes the last result stays.
    for (int passo = 0; passo < 11; ++passo) {
        t.ScontoPerc1 = totale == 0 ? 0 : (forfait - s) / totale * 100;
        SommaTotaliDoc(true);
        if (eccedente)
            return;
        const double d = (totale - forfait) - t.TOT_FATTURA;
        if (std::fabs(d) < 0.005)
            return;
        s += d;
    }
}

}  // namespace

double FattoreSconti(double a, double b, double c)
{
    // Cascaded discounts multiply: 10 and 5 give 0.9 × 0.95 = 0.855, a 14.5% discount.
    return (1 - c / 100) * (1 - b / 100) * (1 - a / 100);
}

double FattoreScontiDoc(const Rec_TestFatt2v& t, bool ScontiTestataOk)
{
    // With a forfait, ScontoPerc1 holds its spread percentage and is left out here.
    double f = ScontiTestataOk ? FattoreSconti(t.SCONTO3PERC, t.SCONTO2PERC,
                                               t.ScontoForf3 != 0 ? 0 : t.ScontoPerc1)
                               : 1;
    if (t.ScontoPercAgg != 0)
        f *= 1 - t.ScontoPercAgg / 100;
    return f;
}

double FattoreScontiRighe(const Rec_TestFatt2v& t, bool ScontiTestataOk, bool forfait)
{
    double hf = ScontiTestataOk ? FattoreSconti(t.SCONTO3PERC, t.SCONTO2PERC,
                                                t.ScontoForf3 != 0 ? 0 : t.ScontoPerc1)
                                : 1;
    if (forfait)
        hf *= 1 - t.ScontoPerc1 / 100;
    if (t.ScontoPercAgg != 0)
        hf *= 1 - t.ScontoPercAgg / 100;
    return hf;
}

void CalcolaImportoRiga(ARTC& nodo)
{
    const Rec_DettFatt2v& r = nodo.REC;
    // The amount is unrounded and uses the price as entered, with no VAT taken out.
    nodo.Importo3 = r.QTA1 * r.PRZ * FattoreSconti(r.SC_3, r.SC2, r.SC1);
}

bool RigaOmaggio(const ARTC& nodo, bool OmaggiOk)
{
    if (!OmaggiOk)
        return false;
    const Rec_DettFatt2v& r = nodo.REC;
    // A gift is a row discounted 100% (within 0.01), a row with quantity and no price, or one
    // whose description contains OMAGGIO in any case.
    return std::fabs(r.SC1 - 100) <= 0.01 || (r.PRZ == 0 && r.QTA1 != 0) ||
           r.DSCR.toUpper().contains(u"OMAGGIO"_s);
}

bool CodiceIvaImponibile(double iva, bool IvaNegativaOk)
{
    // Taxable means a nonzero code outside the exempt ranges and non-negative unless negative VAT
    // is allowed; 100 and the 300s count as taxable here.
    return iva != 0 && !codiceEsente(iva) && (iva >= 0 || IvaNegativaOk);
}

double ContributoScorporato(const Rec_TestFatt2v& t, bool GestRitContrDoc)
{
    // Only a negative percentage marks a contribution included in the amounts, which TOT_FATTURA
    // then leaves out.
    return GestRitContrDoc && t.PercContrb3 < 0 ? t.TotaleContrb : 0;
}

double TotaleDocLordo(const Rec_TestFatt2v& t, bool GestRitContrDoc)
{
    // Adds back what TOT_FATTURA leaves out: withholding, the included contribution and
    // split-payment VAT.
    return t.TOT_FATTURA + t.TotaleRitAcc + ContributoScorporato(t, GestRitContrDoc) +
           (t.SplitPaymentOk ? t.TOT_IMPOSTA : 0);
}

double TotaleDocConIva(const Rec_TestFatt2v& t)
{
    return t.TOT_FATTURA + (t.SplitPaymentOk ? t.TOT_IMPOSTA : 0);
}

double ArrotondaTotDoc(int modo, double totale, double imposta)
{
    if (modo == 2)
        return 0.01;
    // The fractional cents are compared as a whole number: 120.99 gives 99 and the cent makes
    // 121.00, while a negative total gives -99 and no cent.
    if (modo == 3 && imposta != 0 && std::nearbyint((totale - std::trunc(totale)) * 100) == 99)
        return 0.01;
    return 0;
}

double ImpostaAliquota(const Rec_TestFatt2v& t, const ParametriTotali& p, int n)
{
    if (n < 1 || n > 4)
        return 0;
    const std::size_t i = std::size_t(n - 1);
    // The rate is the one base::AliquotaIva returns for the slot's code, applied to the slot's
    // taxable amount.
    const double v = base::AliquotaIva(t.ALQ_IVA[i]) / 100 * t.TOTALI_IMP[i];
    return p.TroncaDecimaliOk ? base::ArrotondaTipo(p.TipoArrImporti, true, v) : v;
}

double ImpostaAliquotaArr(const Rec_TestFatt2v& t, const ParametriTotali& p, int n)
{
    const double v = ImpostaAliquota(t, p, n);
    if (t.TpBloccaTot < 2 || n < 1 || n > 4)
        return v;
    // The slot of the largest rate takes the cent the total was rounded by.
    int massima = 0;
    double aliquotaMassima = 0;
    // On a tie the earlier slot wins; with no positive rate, no slot takes the cent.
    for (int k = 1; k <= 4; ++k) {
        const double a = base::AliquotaIva(t.ALQ_IVA[std::size_t(k - 1)]);
        if (a > aliquotaMassima) {
            aliquotaMassima = a;
            massima = k;
        }
    }
    if (n != massima)
        return v;
    double somma = 0;
    for (int k = 1; k <= 4; ++k)
        somma += ImpostaAliquota(t, p, k);
    // The cent goes only when the stored TOT_IMPOSTA exceeds the four slots' sum by exactly one
    // cent.
    return std::nearbyint((t.TOT_IMPOSTA - somma) * 100) == 1 ? v + 0.01 : v;
}

QString TestoSconti(double sc2, double sc3, double sc1, int TipoArrPercPiu)
{
    // sc2 is always written as a whole number (5.4 gives 5), and sc3 only follows a nonzero sc2.
    if (sc1 == 0)
        return {};
    QString s = base::FormattaNumero(TipoArrPercPiu, true, sc1).trimmed();
    if (sc2 != 0) {
        s += u'+' + QString::number(qint64(std::nearbyint(sc2)));
        if (sc3 != 0)
            s += u'+' + base::FormattaNumero(TipoArrPercPiu, true, sc3).trimmed();
    }
    return s;
}

platform::Result CalcolaTotaliDoc(Rec_TestFatt2v& t, RigheDoc& righe, const ParametriTotali& p)
{
    // Working on a copy means a failure leaves the header as it was; the rows are changed in place
    // either way.
    Rec_TestFatt2v lavoro = t;
    Calcolo c(lavoro, righe, p);
    c.CalcolaTotali();
    if (c.eccedente)
        return platform::Result::failure(QString::fromUtf16(MessaggioAliquoteEccedenti),
                                         u"IVA "_s + QString::number(c.ivaEccedente));
    t = std::move(lavoro);
    return platform::Result::success();
}

ParametriTotali ParametriTotaliCorrenti()
{
    const base::Impostazioni& i = base::impostazioni();
    const StatoDocumenti& s = stato();
    const DocTypeParams& d = s.ParametriDoc;
    const bool acquisto = DocAcquisto(s.TipoDocCorrente);
    ParametriTotali p;
    p.TroncaDecimaliOk = i.TroncaDecimaliOk;
    p.TipoArrImporti = i.TipoArrImporti;
    p.TipoArrImportiRiga = i.TipoArrImportiDoc;
    // Purchase documents round prices with the purchase code and every other type with the sale
    // one; sale documents take the first VAT-inclusive setting and all others the second.
    p.ArrotPrezziDoc = acquisto ? i.TipoArrPrezziAcquisto : i.TipoArrPrezziVendita;
    p.TipoArrQuantita = i.TipoArrQuantita;
    p.PrezziIvaInclusa =
        DocVendita(s.TipoDocCorrente) ? i.PrezziIvaInclusa1Ok : i.PrezziIvaInclusa2Ok;
    // The document discount option the workstations share: header discounts apply.
    p.ScontiTestataOk = i.OpzioneSys021;
    p.OmaggiOk = i.GestioneOmaggiOk;
    p.GestioneConai = d.GestioneConai;
    p.IvaNegativaOk = d.IvaNegativaOk;
    p.RitenutaParzialeOk = d.RitenutaParzialeOk;
    p.SpeseIncassoSuVarie = d.SpeseIncassoSuVarie;
    p.SpeseIncassoPerScadenza = d.SpeseIncassoPerScadenza;
    p.GestRitContrDoc = d.GestRitContrDoc;
    p.IvaBolliDoc = d.IvaBolliDoc;
    p.IvaContributoDoc = d.IvaContributoDoc;
    p.SpeseIncassoAutoOk = d.SpeseIncassoAutoOk;
    p.PagamentiSpeseIncasso = d.PagamentiSpeseIncasso;
    p.SpesaIncassoFissa = d.SpesaIncassoFissa;
    p.SpesaIncassoMille = d.SpesaIncassoMille;
    p.campo47 = CampoArticoloAssegnato(47);
    p.campo48 = CampoArticoloAssegnato(48);
    p.campo53 = CampoArticoloAssegnato(53);
    // The article lookup exists only when field 48 or 53 is defined; otherwise it stays empty and
    // no row finds an article.
    if (p.campo48 || p.campo53) {
        p.articolo = [](const ARTC& riga) -> std::optional<ArticoloTotali> {
            const archive::ELEM* e = ArticoloDiRiga(riga);
            if (!e)
                return std::nullopt;
            return ArticoloTotali{CampoNumArticolo(e, 48), CampoNumArticolo(e, 53)};
        };
    }
    return p;
}

platform::Result CalcolaTotaliDoc()
{
    StatoDocumenti& s = stato();
    const platform::Result r = CalcolaTotaliDoc(s.Testata.REC, s.Righe, ParametriTotaliCorrenti());
    // TotaliErrati follows the result and is set back to false on success.
    s.TotaliErrati = !r.ok;
    if (!r.ok)
        base::MostraErrore(r.message);
    return r;
}

}  // namespace docstore
