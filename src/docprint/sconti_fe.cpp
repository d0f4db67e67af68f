/*
 * Turns document lines into the invoice format's line amounts and discounts, and adds rounding
 * lines so that lines and summary agree. ImportiRigaFE takes the header discounts from
 * ScontiTestataFE and computes each line's net total with the same factors as the document totals.
 * It writes every percentage the format can hold and adds one per-unit amount for whatever those
 * percentages leave. RigheArrotondamentoFE then compares, for each VAT group in cents, the
 * summary's taxable amount with the lines and fund amounts, and appends an "Arrotondamento" line
 * for a gap of at most one unit.
 */
#include "docprint/sconti_fe.h"

#include "base/numeri.h"
#include "base/routine_varie.h"

#include <QString>

#include <cmath>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Amounts are compared as whole cents, so floating-point noise in the doubles cannot make two
// equal amounts differ.
qint64 centesimi(double x)
{
    return qint64(std::nearbyint(x * 100.0));
}

// Rounds by the picture code only when TroncaDecimaliOk is set; otherwise the value passes through
// unchanged.
double arr(const docstore::ParametriTotali& p, int codice, double x)
{
    return p.TroncaDecimaliOk ? base::ArrotondaTipo(codice, true, x) : x;
}

// The percentage as the format writes it (two decimals, at most 100), when it is one; the
// percentages stored as singles carry noise below a thousandth of a cent.
bool percentualeScrivibile(double perc, double& scritta)
{
    // For example, 12.5 gives 1250 cents with no gap and is written as 12.5, while 33.333 gives
    // 3333.3, a gap of 0.3, and is refused. The sign is dropped here; the caller reads it as a
    // surcharge.
    const double centesimiPerc = std::nearbyint(std::fabs(perc) * 100.0);
    if (std::fabs(std::fabs(perc) * 100.0 - centesimiPerc) > 1e-3 || centesimiPerc > 10000)
        return false;
    scritta = centesimiPerc / 100.0;
    return true;
}

// Rates match to the cent; a zero rate is further split by nature, while a nonzero rate ignores
// nature.
bool stessoGruppo(double aliquota, const QString& natura, double aliquota2, const QString& natura2)
{
    return centesimi(aliquota) == centesimi(aliquota2) && (aliquota != 0 || natura == natura2);
}

}  // namespace

// Zero percentages are skipped. A forfait ScontoPerc1 comes after the other header discounts even
// when ScontiTestataOk is off. ScontoPercAgg is always last.
std::vector<double> ScontiTestataFE(const docstore::Rec_TestFatt2v& t,
                                    const docstore::ParametriTotali& p)
{
    const bool forfait = t.ScontoForf3 != 0;
    std::vector<double> sconti;
    auto aggiungi = [&](double s) {
        if (s != 0)
            sconti.push_back(s);
    };
    if (p.ScontiTestataOk) {
        if (!forfait)
            aggiungi(t.ScontoPerc1);
        aggiungi(t.SCONTO2PERC);
        aggiungi(t.SCONTO3PERC);
    }
    if (forfait)
        aggiungi(t.ScontoPerc1);
    aggiungi(t.ScontoPercAgg);
    return sconti;
}

void ImportiRigaFE(RigaFE& x, const docstore::Rec_TestFatt2v& t, const docstore::ARTC& riga,
                   const docstore::ParametriTotali& p)
{
    const docstore::Rec_DettFatt2v& r = riga.REC;
    double prezzo = r.PRZ;
    if (p.PrezziIvaInclusa)
        prezzo = arr(p, p.ArrotPrezziDoc, base::ScorporaIva(true, r.IVA3, r.PRZ));
    const double rf = docstore::FattoreSconti(r.SC_3, r.SC2, r.SC1);
    // The totals' own header factor, so that a row rounds to the same cent.
    const double hf = docstore::FattoreScontiRighe(t, p.ScontiTestataOk, t.ScontoForf3 != 0);
    // This is header factor × quantity × price × row factor, rounded by the row-amount picture
    // code.
    const double netto = arr(p, p.TipoArrImportiRiga, hf * (r.QTA1 * prezzo) * rf);

    x.sconti.clear();
    x.prezzoTotale = netto;
    if (r.QTA1 == 0) {
        // Without a quantity the line counts once: its price is what it adds, nothing.
        x.quantita = 0;
        x.prezzoUnitario = netto;
        return;
    }
    // The format has no negative quantity: a returned item is a negative price.
    x.quantita = std::fabs(r.QTA1);
    x.prezzoUnitario = r.QTA1 < 0 ? -prezzo : prezzo;

    std::vector<double> percentuali;
    for (double s : {r.SC1, double(r.SC2), double(r.SC_3)}) {
        if (s != 0)
            percentuali.push_back(s);
    }
    for (double s : ScontiTestataFE(t, p))
        percentuali.push_back(s);
    double unitario = x.prezzoUnitario;
    bool esatto = true;
    for (double s : percentuali) {
        double scritta = 0;
        // A percentage that cannot be written is left out but marks the line inexact, so the
        // residue below carries its effect.
        if (!percentualeScrivibile(s, scritta)) {
            esatto = false;
            continue;
        }
        ScontoFE sc;
        sc.maggiorazione = s < 0;
        sc.percentuale = scritta;
        x.sconti.push_back(sc);
        unitario *= sc.maggiorazione ? 1 + scritta / 100 : 1 - scritta / 100;
    }
    // What the written percentages leave of the total, as an amount per unit, within the
    // exchange system's cent.
    const double totale = double(centesimi(netto)) / 100.0;
    // For example, quantity 3, price 10 and an unwritable 33.333% give netto 20 and resto 10. The
    // result is a discount of 3.33333333 per unit, rounded to eight decimals. A negative resto
    // gives a surcharge.
    const double resto = unitario * x.quantita - totale;
    if (!esatto || std::fabs(resto) > 0.009) {
        const double perUnita = std::nearbyint(resto / x.quantita * 1e8) / 1e8;
        if (perUnita != 0) {
            ScontoFE sc;
            sc.maggiorazione = perUnita < 0;
            sc.importo = std::fabs(perUnita);
            x.sconti.push_back(sc);
        }
    }
}

void RigheArrotondamentoFE(FatturaFE& f)
{
    if (f.semplificata)
        return;
    std::vector<RigaFE> arrotondamenti;
    for (size_t i = 0; i < f.riepilogo.size(); ++i) {
        const RiepilogoFE& r = f.riepilogo[i];
        bool giaVisto = false;
        // Each group is handled only at its first summary entry, so a group is never given two
        // rounding lines.
        for (size_t k = 0; k < i; ++k)
            giaVisto = giaVisto || stessoGruppo(f.riepilogo[k].aliquota, f.riepilogo[k].natura,
                                                r.aliquota, r.natura);
        if (giaVisto)
            continue;
        qint64 riepilogo = 0;
        for (const RiepilogoFE& x : f.riepilogo) {
            if (stessoGruppo(x.aliquota, x.natura, r.aliquota, r.natura))
                riepilogo += centesimi(x.imponibile);
        }
        qint64 righe = 0;
        const RigaFE* modello = nullptr;
        for (const RigaFE& x : f.righe) {
            if (stessoGruppo(x.aliquota, x.natura, r.aliquota, r.natura)) {
                righe += centesimi(x.prezzoTotale);
                if (!modello)
                    modello = &x;
            }
        }
        // Pension-fund amounts of the group count on the lines' side.
        for (const CassaFE& c : f.casse) {
            if (stessoGruppo(c.aliquotaIva, c.natura, r.aliquota, r.natura))
                righe += centesimi(c.importo);
        }
        const qint64 differenza = riepilogo - righe;
        // Gaps of zero or over 100 cents get no line.
        if (differenza == 0 || std::llabs(differenza) > 100)
            continue;
        RigaFE a;
        a.descrizione = u"Arrotondamento"_s;
        a.prezzoUnitario = double(differenza) / 100.0;
        a.prezzoTotale = a.prezzoUnitario;
        a.aliquota = r.aliquota;
        a.natura = r.aliquota == 0 ? r.natura : QString();
        // The VAT code is taken from the group's first line; without one, the rate stands in.
        a.codiceIva = modello ? modello->codiceIva : r.aliquota;
        arrotondamenti.push_back(a);
    }
    // The new lines are added only after every group is measured, so f.righe never grows while it
    // is being walked.
    for (RigaFE& a : arrotondamenti)
        f.righe.push_back(std::move(a));
}

}  // namespace docprint
