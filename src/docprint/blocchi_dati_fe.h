#pragma once

// The blocks of the creation window's "Dati" page: their tick boxes, open and closed heights
// and which of them a simplified invoice hides.

#include <array>
#include <span>

namespace docprint {

struct DatiCreazioneFE;

enum class BloccoDatiFE {
    Documento,  // " Documento ", ticked by "Altri ..."
    Ordini,
    Contratti,
    Convenzioni,
    Ricezioni,
    FattureCollegate,
    Sal,
    Ddt,
    Trasporto,
    Reso,     // inside Trasporto
    Vettore,  // inside Trasporto
    ReverseCharge,
    Autotrasportatore,  // shares the panel of ReverseCharge
    Pagamenti,
    Dettaglio,
    Allegati,
    Intermediario,
    StabileOrganizzazione,
    RappresentanteFiscale,
    Parametri,
};
inline constexpr int numeroBlocchiDatiFE = 20;

struct RigaBloccoFE {
    BloccoDatiFE blocco;
    const char16_t* spunta;  ///< objectName of the block's tick box
    int aperto;              ///< height in pixels at size factor 1
    int chiuso;
    bool semplificata;  ///< still shown for a simplified invoice
};

/// One row a block, in the order of the page.
[[nodiscard]] std::span<const RigaBloccoFE> TabellaBlocchiFE();
[[nodiscard]] const RigaBloccoFE& RigaBlocco(BloccoDatiFE b);

/// The ticks of the blocks and which of their panels the page shows.
struct StatoBlocchiFE {
    std::array<bool, numeroBlocchiDatiFE> spuntato{};
    std::array<bool, numeroBlocchiDatiFE> visibile{};

    StatoBlocchiFE() { visibile.fill(true); }
    [[nodiscard]] bool spunta(BloccoDatiFE b) const { return spuntato[std::size_t(b)]; }
    void imposta(BloccoDatiFE b, bool si) { spuntato[std::size_t(b)] = si; }
    [[nodiscard]] bool mostra(BloccoDatiFE b) const { return visibile[std::size_t(b)]; }
};

/// The ticks the data string holds; "Altri ...", the detail and the "Parametri ..." boxes
/// are not in it and come as arguments.
[[nodiscard]] StatoBlocchiFE StatoBlocchiDaDati(const DatiCreazioneFE& d, bool altriDoc,
                                                bool dettaglio, bool parametri);

/// 1.2 when the currency list is wider than 62 pixels (enlarged fonts), else 1.
[[nodiscard]] double FattoreDimensioneFE(int larghezzaDivisa);

/// The height of a block's own panel: f x open or closed height, rounded. The transport
/// panel holds the return and carrier panels: their three heights + 9 when ticked, else its
/// own + 3; "Reverse charge" and the haulier share one panel, open when either is ticked.
/// Reso, Vettore and Autotrasportatore give the height they take inside their outer panel.
[[nodiscard]] int AltezzaBloccoFE(BloccoDatiFE b, const StatoBlocchiFE& s, double f);
/// True for the blocks that are panels of the page itself.
[[nodiscard]] bool BloccoEsternoFE(BloccoDatiFE b);
/// The page's inner panel: the outer panels shown, summed, + 36.
[[nodiscard]] int AltezzaPaginaDatiFE(const StatoBlocchiFE& s, double f);

}  // namespace docprint
