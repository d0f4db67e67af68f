/*
 * Maps numbered lines of two stored tables onto option fields through constant tables of member
 * pointers. Each kOpzioni row ties one line of base::Ultima::numeroRiga to a field of
 * OpzioniFinestraFE. LeggiOpzioniFE, ScriviOpzioniFE and OpzioniFEDiverse all walk those same
 * rows, so a row added there is read, written and compared alike. The kOpzioniDdt rows tie lines
 * of ParametriDocumento::numero to OpzioniDdtFE fields and are only read. Every reader treats a
 * non-finite stored value as 0.
 */
#include "docprint/opzioni_fe.h"

#include "base/ultima.h"
#include "docprint/parametri_documento.h"

#include <array>
#include <cmath>

namespace docprint {

namespace {

using O = OpzioniFinestraFE;
using T = TipoOpzioneFE;

// Defaults are those of the lines (B T, N T, B F, I 0), which match the window's.
constexpr std::array<RigaOpzioneFE, 13> kOpzioni{{
    {110, T::Scelta, nullptr, &O::RadioGroup_Antpr, 3},
    {459, T::Spunta, &O::CheckBox_VisPec, nullptr, 0},
    {460, T::Spunta, &O::CheckBox_AltriDoc, nullptr, 0},
    {461, T::Spunta, &O::CheckBox1_Parm, nullptr, 0},
    {467, T::Indice, nullptr, &O::RadioGroup_Enasarco, 2},
    {484, T::Scelta, nullptr, &O::RadioGroup_Link, 4},
    {616, T::Spunta, &O::CheckBox_LineeDdt, nullptr, 0},
    {617, T::Spunta, &O::CheckBox_ContrDest, nullptr, 0},
    {618, T::Spunta, &O::CheckBox_ContrIdFisc, nullptr, 0},
    {619, T::Spunta, &O::CheckBox_ContrCifra, nullptr, 0},
    {620, T::Spunta, &O::CheckBox_ContrTot, nullptr, 0},
    {621, T::Spunta, &O::CheckBox_ContrPag, nullptr, 0},
    {622, T::Spunta, &O::CheckBox_ContrNatura, nullptr, 0},
}};

// Row handling (0-1 merge descriptions, 2 drop non-goods rows, 3 leave them), removal of
// the reference rows, merged texts appended to the previous goods row.
constexpr std::array<RigaOpzioneDdtFE, 3> kOpzioniDdt{{
    {470, nullptr, &OpzioniDdtFE::modoRighe, 4, 3},
    {473, &OpzioniDdtFE::rimuoviRiferimenti, nullptr, 0, 0},
    {476, &OpzioniDdtFE::accodaAllaPrecedente, nullptr, 0, 0},
}};

}  // namespace

std::span<const RigaOpzioneDdtFE> TabellaOpzioniDdtFE()
{
    return kOpzioniDdt;
}

void LeggiOpzioniDdtFE(const ParametriDocumento& p, OpzioniDdtFE& o)
{
    for (const RigaOpzioneDdtFE& r : kOpzioniDdt) {
        const double v = p.numero[std::size_t(r.riga)];
        // A NaN or infinite value falls to 0, so a flag reads off and a choice takes 0 when 0 is
        // below voci.
        const double n = std::isfinite(v) ? v : 0;
        if (r.spunta)
            o.*r.spunta = n != 0;
        else
            o.*r.scelta = n >= 0 && n < r.voci && n == std::trunc(n) ? int(n) : r.predefinita;
    }
}

std::span<const RigaOpzioneFE> TabellaOpzioniFE()
{
    return kOpzioni;
}

void LeggiOpzioniFE(const base::Ultima& u, OpzioniFinestraFE& o)
{
    for (const RigaOpzioneFE& r : kOpzioni) {
        const double v = u.numeroRiga[std::size_t(r.riga)];
        const double n = std::isfinite(v) ? v : 0;
        switch (r.tipo) {
            case T::Spunta:
                o.*r.spunta = n != 0;
                break;
            case T::Scelta: {
                const int i = n > 3 && n - 3 < r.voci ? int(n) - 3 : 0;
                o.*r.scelta = i;
                break;
            }
            case T::Indice:
                // Any non-zero value, not only 1, selects the second item.
                o.*r.scelta = n != 0 ? 1 : 0;
                break;
        }
    }
}

void ScriviOpzioniFE(const OpzioniFinestraFE& o, base::Ultima& u)
{
    for (const RigaOpzioneFE& r : kOpzioni) {
        double& v = u.numeroRiga[std::size_t(r.riga)];
        switch (r.tipo) {
            case T::Spunta:
                v = o.*r.spunta ? 1 : 0;
                break;
            case T::Scelta:
                // Inverse of the Scelta read, so indices 0 .. voci - 1 survive a write and a read.
                v = o.*r.scelta + 3;
                break;
            case T::Indice:
                v = o.*r.scelta != 0 ? 1 : 0;
                break;
        }
    }
}

bool OpzioniFEDiverse(const OpzioniFinestraFE& a, const OpzioniFinestraFE& b)
{
    for (const RigaOpzioneFE& r : kOpzioni) {
        // A row with a tick pointer compares the bool field. Scelta and Indice rows both compare
        // the int field.
        if (r.spunta ? a.*r.spunta != b.*r.spunta : a.*r.scelta != b.*r.scelta)
            return true;
    }
    return false;
}

}  // namespace docprint
