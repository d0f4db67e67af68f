/*
 * Tests the panel heights of the electronic-invoice data page. AltezzaBloccoFE gives a block's
 * height from the blocks ticked in a StatoBlocchiFE and from a size factor. AltezzaPaginaDatiFE
 * sums the shown blocks and adds 36, and FattoreDimensioneFE picks the factor from the width of
 * the currency list. StatoBlocchiDaDati derives the ticks from DatiCreazioneFE. Scaled heights are
 * rounded to the nearest unit: 164 × 1.2 = 196.8 gives 197, and 57 × 1.2 = 68.4 gives 68.
 */
#include "docprint/blocchi_dati_fe.h"
#include "docprint/dati_fattura_xml.h"

#include <gtest/gtest.h>

#include <vector>

using namespace docprint;
using B = BloccoDatiFE;

TEST(BlocchiDatiFe, PanelHeightsByTicksAndSizeFactor)
{
    struct Caso {
        std::vector<B> spunte;
        double f;
        B blocco;
        int altezza;
    };
    // A closed Trasporto is 25. Once ticked, it sums 136, a reso part (22, or 105 when ticked), a
    // carrier part (22, or 136 when ticked) and 9. The factor scales each part but not the 9,
    // giving 163 + 26 + 163 + 9 at 1.2. Ticking Reso or Vettore alone leaves 25.
    const std::vector<Caso> casi{
        {{}, 1, B::Documento, 57},
        {{B::Documento}, 1, B::Documento, 164},
        {{B::Documento}, 1.2, B::Documento, 197},  // 196.8
        {{}, 1.2, B::Documento, 68},               // 68.4
        {{}, 1, B::Ordini, 22},
        {{B::Sal}, 1, B::Sal, 131},
        {{B::Ddt}, 1, B::Ddt, 151},
        {{}, 1, B::Trasporto, 25},
        {{B::Reso, B::Vettore}, 1, B::Trasporto, 25},
        {{B::Trasporto}, 1, B::Trasporto, 136 + 22 + 22 + 9},
        {{B::Trasporto, B::Reso}, 1, B::Trasporto, 136 + 105 + 22 + 9},
        {{B::Trasporto, B::Vettore}, 1.2, B::Trasporto, 163 + 26 + 163 + 9},
        {{B::Reso}, 1, B::Reso, 22},
        {{B::Trasporto, B::Reso}, 1, B::Reso, 105},
        {{}, 1, B::ReverseCharge, 22},
        {{B::Autotrasportatore}, 1, B::ReverseCharge, 77},
        {{B::ReverseCharge}, 1.2, B::ReverseCharge, 92},
        {{B::Pagamenti}, 1, B::Pagamenti, 182},
        {{B::Dettaglio}, 1, B::Dettaglio, 68},
        {{B::Allegati}, 1, B::Allegati, 131},
        {{}, 1, B::Intermediario, 39},
        {{B::Intermediario}, 1, B::Intermediario, 136},
        {{B::StabileOrganizzazione}, 1, B::StabileOrganizzazione, 78},
        {{B::RappresentanteFiscale}, 1, B::RappresentanteFiscale, 136},
        {{B::Parametri}, 1, B::Parametri, 114},
        {{}, 1, B::Parametri, 22},
    };
    // Each case starts from a fresh state, so only its own ticks count.
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::Message() << int(c.blocco) << " f " << c.f);
        StatoBlocchiFE s;
        for (B b : c.spunte)
            s.imposta(b, true);
        EXPECT_EQ(AltezzaBloccoFE(c.blocco, s, c.f), c.altezza);
    }
}

TEST(BlocchiDatiFe, PageIsTheSumOfItsShownPanelsPlus36)
{
    StatoBlocchiFE s;
    // All closed: Documento 57, 14 blocks of 22, transport 25, intermediary 39.
    const int chiusi = 57 + 14 * 22 + 25 + 39;
    EXPECT_EQ(AltezzaPaginaDatiFE(s, 1), chiusi + 36);
    s.imposta(B::Pagamenti, true);
    EXPECT_EQ(AltezzaPaginaDatiFE(s, 1), chiusi - 22 + 182 + 36);
    // A simplified invoice hides its blocks: they take no room.
    for (const RigaBloccoFE& r : TabellaBlocchiFE())
        s.visibile[std::size_t(r.blocco)] = r.semplificata;
    EXPECT_EQ(AltezzaPaginaDatiFE(s, 1), 57 + 22 + 22 + 22 + 22 + 36);
}

TEST(BlocchiDatiFe, SizeFactorFromTheCurrencyListWidth)
{
    // Widths up to 62 keep the factor at 1.0, and 63 already gives 1.2.
    EXPECT_EQ(FattoreDimensioneFE(50), 1.0);
    EXPECT_EQ(FattoreDimensioneFE(62), 1.0);
    EXPECT_EQ(FattoreDimensioneFE(63), 1.2);
}

TEST(BlocchiDatiFe, TicksOfTheDataStringOpenTheirPanels)
{
    DatiCreazioneFE d;
    StatoBlocchiFE s = StatoBlocchiDaDati(d, true, false, false);
    EXPECT_EQ(AltezzaBloccoFE(B::Documento, s, 1), 164);
    EXPECT_EQ(AltezzaBloccoFE(B::Ddt, s, 1), 22);
    EXPECT_EQ(AltezzaBloccoFE(B::Trasporto, s, 1), 25);
    EXPECT_EQ(AltezzaBloccoFE(B::Intermediario, s, 1), 39);
    d.CheckBox_218 = true;
    d.CheckBox_219 = true;
    d.CheckBox_2191 = true;
    d.CheckBox_2111 = true;
    // The second call opens Ddt, Trasporto with its carrier, ReverseCharge and Dettaglio at factor
    // 1.2, while Documento drops back to its closed 57, scaled to 68. Dettaglio is 82 (68 × 1.2 =
    // 81.6).
    s = StatoBlocchiDaDati(d, false, true, false);
    EXPECT_EQ(AltezzaBloccoFE(B::Documento, s, 1.2), 68);  // 57 x 1.2 = 68.4
    EXPECT_EQ(AltezzaBloccoFE(B::Ddt, s, 1.2), 181);       // 151 x 1.2 = 181.2
    EXPECT_EQ(AltezzaBloccoFE(B::Trasporto, s, 1.2), 163 + 26 + 163 + 9);
    EXPECT_EQ(AltezzaBloccoFE(B::ReverseCharge, s, 1.2), 92);
    EXPECT_EQ(AltezzaBloccoFE(B::Dettaglio, s, 1.2), 82);
}
