#pragma once

// What the printed values of one document are computed from, and what a print run keeps
// between them: the document, its layout and type parameters, the printing dialog's
// options, the store's routines, and the running subtotals, ditto memory and totals of the
// run.

#include "docprint/layout.h"
#include "docprint/servizi_documento.h"
#include "docprint/tag_ch.h"
#include "docstore/documento.h"
#include "docstore/parametri_tipo.h"

#include <QString>

#include <array>
#include <vector>

namespace docprint {

/// The settings' picture codes the printed values take: amounts, quantities, positive
/// percentages, the second currency and each additional column.
struct ArrotondamentiValori {
    int TipoArrImporti = 12;
    int TipoArrQuantita = 14;
    int TipoArrPercPiu = 14;
    int TipoArrMoneta2 = 1;
    std::array<int, 12> TipoArrColAgg{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
};

struct ContestoValori {
    // The document.
    int TipoDocCorrente = 1;
    int serie = 0;
    const docstore::Rec_TestFatt2v* Testata = nullptr;
    const docstore::RigheDoc* righe = nullptr;
    /// With split descriptions: for each row of righe, whether it is a further piece of the
    /// document row before it (the row number belongs to the first piece).
    const std::vector<bool>* pezziSeguenti = nullptr;

    // How it is printed.
    const LayoutPdp* layout = nullptr;
    const docstore::DocTypeParams* parametri = nullptr;
    const ServiziDocumento* servizi = nullptr;
    /// The custom values [CHn] of the last rebuild.
    const TagPersonalizzati* tagCH = nullptr;

    bool SenzaPrezziOk = false;  ///< the printing dialog hides prices
    bool SenzaTotaliOk = false;  ///< and totals
    bool SenzaPesoOk = false;    ///< and weights
    /// Frames and placeholders for a designer: additional data print their names.
    bool VisualizzaDimensioneDati = false;
    /// An empty row resets the running subtotals.
    bool SubtotaliAzzeraOk = false;
    int TipoArrAliquote = 14;
    /// Picture codes of the settings (amounts, quantities, percentages, second currency).
    int TipoArrImporti = 12;
    int TipoArrQuantita = 14;
    int TipoArrPercPiu = 14;
    int TipoArrMoneta2 = 1;
    std::array<int, 12> TipoArrColAgg{11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
    int NumPagina = 1;

    // What the run keeps.
    /// Quantity, amount before discounts, discounted amount (detail codes 3, 7, 9).
    std::array<double, 3> subtotali{};
    /// The code and description of the last printed row; forgotten at every page.
    bool dittoOk = false;
    QString codiceDitto;
    QString descrizioneDitto;
    /// The total tax holds more than the four VAT slots: a gift's tax (ImpostaExtra).
    bool OmaggioExtraOk = false;
    double ImpostaExtra = 0;
    double imponibileMoneta2 = 0;
    double impostaMoneta2 = 0;
    bool TotaleMoneta2DaDocOk = false;
};

/// The picture codes of a run into the values' context.
void ImpostaArrotondamentiValori(ContestoValori& c, const ArrotondamentiValori& a);
/// The start of a render that prints detail rows: subtotals cleared, the gift's extra tax
/// found.
void IniziaValoriDettaglio(ContestoValori& c);
/// A new page: the ditto memory is forgotten.
void IniziaPaginaValori(ContestoValori& c);
/// The second-currency taxable and tax, before the totals are drawn.
void PreparaTotaliMoneta2(ContestoValori& c);

}  // namespace docprint
