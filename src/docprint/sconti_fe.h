#pragma once

// The electronic invoice's lines as the document's totals count them: unit price, the row's
// and the header's discounts, the total after them; and the rounding the lines leave over.

#include "docprint/fattura_pa.h"
#include "docstore/documento.h"
#include "docstore/totali_doc.h"

#include <vector>

namespace docprint {

/// The header's discounts as percentages in the order the totals apply them: ScontoPerc1,
/// SCONTO2PERC, SCONTO3PERC (with ScontiTestataOk), the forfait discount turned into a
/// percentage, ScontoPercAgg. A negative one is a markup. Their product is the header factor
/// of the totals.
[[nodiscard]] std::vector<double> ScontiTestataFE(const docstore::Rec_TestFatt2v& t,
                                                  const docstore::ParametriTotali& p);

/// Fills the amounts of a goods row's line: quantity, unit price (out of VAT when the prices
/// include it), the row's discounts SC1, SC2, SC_3 and then the header's as ScontoMaggiorazione,
/// and the total after all of them, rounded as the totals round a row. Where a discount cannot
/// be written as a percentage (the forfait one, more than two decimals), one amount per unit
/// closes the gap, so that unit price x quantity after the discounts gives the total.
void ImportiRigaFE(RigaFE& x, const docstore::Rec_TestFatt2v& t, const docstore::ARTC& riga,
                   const docstore::ParametriTotali& p);

/// Per rate (and nature, at a zero rate) of an ordinary invoice, the cents by which the lines
/// and the pension-fund contributions miss the summary's taxable amount (the totals round a
/// slot as a whole, ArrotVentIva) become an "Arrotondamento" line, when they are at most one
/// euro; a larger gap is left for the totals check to report.
void RigheArrotondamentoFE(FatturaFE& f);

}  // namespace docprint
