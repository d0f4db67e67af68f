/*
 * Lays out the optional data blocks of the electronic-invoice data page. A fixed table pairs each
 * block with its checkbox name and two heights, and StatoBlocchiDaDati turns the saved checkbox
 * flags into a StatoBlocchiFE. The height functions then scale the table's heights by
 * FattoreDimensioneFE to size each block and the whole page. The Trasporto height includes the
 * Reso and Vettore heights, so the page total takes those two only through it.
 */
#include "docprint/blocchi_dati_fe.h"

#include "docprint/dati_fattura_xml.h"

#include <cmath>

namespace docprint {

namespace {

using B = BloccoDatiFE;

// RigaBlocco indexes this table by the enum's value, so the rows must stay in the enum's order.
constexpr std::array<RigaBloccoFE, numeroBlocchiDatiFE> kBlocchi{{
    {B::Documento, u"CheckBox_AltriDoc", 164, 57, true},
    {B::Ordini, u"CheckBox_212", 131, 22, false},
    {B::Contratti, u"CheckBox_213", 131, 22, false},
    {B::Convenzioni, u"CheckBox_214", 131, 22, false},
    {B::Ricezioni, u"CheckBox_215", 131, 22, false},
    {B::FattureCollegate, u"CheckBox_216", 131, 22, false},
    {B::Sal, u"CheckBox_217", 131, 22, false},
    {B::Ddt, u"CheckBox_218", 151, 22, false},
    {B::Trasporto, u"CheckBox_219", 136, 22, false},
    {B::Reso, u"CheckBox_21912", 105, 22, false},
    {B::Vettore, u"CheckBox_2191", 136, 22, false},
    {B::ReverseCharge, u"CheckBox_2110", 77, 22, false},
    {B::Autotrasportatore, u"CheckBox_2111", 77, 22, false},
    {B::Pagamenti, u"CheckBox_24", 182, 22, false},
    {B::Dettaglio, u"CheckBox_Dett", 68, 22, false},
    {B::Allegati, u"CheckBox_25", 131, 22, true},
    {B::Intermediario, u"CheckBox_151", 136, 39, false},
    {B::StabileOrganizzazione, u"CheckBox_143_StabOrg", 78, 22, true},
    {B::RappresentanteFiscale, u"CheckBox_144_RapprIt", 136, 22, true},
    {B::Parametri, u"CheckBox_Parm", 114, 22, true},
}};

int scala(double f, int px)
{
    return int(std::nearbyint(f * px));
}

}  // namespace

std::span<const RigaBloccoFE> TabellaBlocchiFE()
{
    return kBlocchi;
}

const RigaBloccoFE& RigaBlocco(BloccoDatiFE b)
{
    return kBlocchi[std::size_t(b)];
}

StatoBlocchiFE StatoBlocchiDaDati(const DatiCreazioneFE& d, bool altriDoc, bool dettaglio,
                                  bool parametri)
{
    StatoBlocchiFE s;
    s.imposta(B::Documento, altriDoc);
    s.imposta(B::Ordini, d.CheckBox_212);
    s.imposta(B::Contratti, d.CheckBox_213);
    s.imposta(B::Convenzioni, d.CheckBox_214);
    s.imposta(B::Ricezioni, d.CheckBox_215);
    s.imposta(B::FattureCollegate, d.CheckBox_216);
    s.imposta(B::Sal, d.CheckBox_217);
    s.imposta(B::Ddt, d.CheckBox_218);
    s.imposta(B::Trasporto, d.CheckBox_219);
    s.imposta(B::Reso, d.CheckBox_21912);
    s.imposta(B::Vettore, d.CheckBox_2191);
    s.imposta(B::ReverseCharge, d.CheckBox_2110);
    s.imposta(B::Autotrasportatore, d.CheckBox_2111);
    s.imposta(B::Pagamenti, d.CheckBox_24);
    s.imposta(B::Dettaglio, dettaglio);
    s.imposta(B::Allegati, d.CheckBox_25);
    s.imposta(B::Intermediario, d.CheckBox_151);
    s.imposta(B::StabileOrganizzazione, d.CheckBox_143_StabOrg);
    s.imposta(B::RappresentanteFiscale, d.CheckBox_144_RapprIt);
    s.imposta(B::Parametri, parametri);
    return s;
}

double FattoreDimensioneFE(int larghezzaDivisa)
{
    return larghezzaDivisa > 62 ? 1.2 : 1.0;
}

bool BloccoEsternoFE(BloccoDatiFE b)
{
    return b != B::Reso && b != B::Vettore && b != B::Autotrasportatore;
}

int AltezzaBloccoFE(BloccoDatiFE b, const StatoBlocchiFE& s, double f)
{
    const RigaBloccoFE& r = RigaBlocco(b);
    switch (b) {
        case B::Reso:
        case B::Vettore:
            // Reso and Vettore take their open height only when Trasporto is ticked as well;
            // otherwise they keep their closed height even when ticked themselves.
            return scala(f, s.spunta(B::Trasporto) && s.spunta(b) ? r.aperto : r.chiuso);
        case B::Trasporto: {
            const int proprio = scala(f, s.spunta(b) ? r.aperto : r.chiuso);
            if (!s.spunta(b))
                return proprio + 3;
            // Each part is scaled and rounded on its own before the sum, and a fixed 9 is added
            // here, against 3 when Trasporto is closed.
            return proprio + AltezzaBloccoFE(B::Reso, s, f) + AltezzaBloccoFE(B::Vettore, s, f) + 9;
        }
        case B::ReverseCharge:
        case B::Autotrasportatore: {
            // ReverseCharge and Autotrasportatore open together when either one is ticked, each
            // using its own table heights.
            const bool uno = s.spunta(B::ReverseCharge) || s.spunta(B::Autotrasportatore);
            return scala(f, uno ? r.aperto : r.chiuso);
        }
        default:
            return scala(f, s.spunta(b) ? r.aperto : r.chiuso);
    }
}

int AltezzaPaginaDatiFE(const StatoBlocchiFE& s, double f)
{
    // The page starts from a fixed 36, and a block adds to it only when BloccoEsternoFE accepts it
    // and the state's mostra is true for it.
    int totale = 36;
    for (const RigaBloccoFE& r : kBlocchi) {
        if (BloccoEsternoFE(r.blocco) && s.mostra(r.blocco))
            totale += AltezzaBloccoFE(r.blocco, s, f);
    }
    return totale;
}

}  // namespace docprint
