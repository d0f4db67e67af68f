/*
 * Builds cleared headers, rows and key records for new documents, and works on a document's row
 * list: appending, removing, counting, summing and reordering. Rows are classed by the first five
 * characters of their code, and the sums of quantities and of additional columns count only rows
 * of kind 0.
 */
#include "docstore/documento.h"

#include "base/numeri.h"
#include "base/testo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docstore {

std::uint8_t TipoDocFornDefault(int opzioneAcquisti)
{
    // E.g. setting 2 gives 10; any other value gives 11.
    return opzioneAcquisti == 2 ? 10 : 11;
}

FileRec_TestFatt2v AzzeraTestata(const DefaultDocumento& d)
{
    FileRec_TestFatt2v t;
    t.Stato2 = u'A';
    t.REC.DGG = d.giorno;
    t.REC.DMM = d.mese;
    t.REC.DAA = d.anno;
    t.REC.Listino = 1;
    t.REC.NOMECLIFATT = -1;
    t.REC.TipoDocForn2 = TipoDocFornDefault(d.opzioneAcquisti);
    // Rounding of totals sets the total lock to 3, else 0.
    t.REC.TpBloccaTot = d.arrotondaTotaliOk ? 3 : 0;
    return t;
}

Rec_DettFatt2v AzzeraRecDettaglio(double ivaDefault)
{
    Rec_DettFatt2v r;
    r.IVA3 = ivaDefault;
    return r;
}

void AzzeraArtc(ARTC& nodo, double ivaDefault)
{
    nodo.REC = AzzeraRecDettaglio(ivaDefault);
    nodo.PArtc3 = nullptr;
    nodo.ArtcRaggrOk = false;
    nodo.Importo3 = 0;
    nodo.Peso3 = 0;
    nodo.SpVarie3 = 0;
    nodo.ecAnno = 0;
    nodo.ecNdoc = 0;
    nodo.Tp = 0;
    nodo.Note_FE.clear();
}

RecKeyDoc AzzeraRecKey()
{
    return {};
}

ARTC& AccodaArtc(RigheDoc& righe, ARTC nodo)
{
    righe.push_back(std::move(nodo));
    // The reference stays valid while other nodes are added or removed.
    return righe.back();
}

RigheDoc::iterator EliminaArtc(RigheDoc& righe, RigheDoc::iterator nodo)
{
    // The end position comes back unchanged, with nothing erased.
    if (nodo == righe.end())
        return nodo;
    return righe.erase(nodo);
}

void LiberaListaArtc(RigheDoc& righe)
{
    righe.clear();
}

int ContaNodiArtc(const RigheDoc& righe)
{
    return int(righe.size());
}

int ContaRigheConCodice(const RigheDoc& righe)
{
    return int(std::count_if(righe.begin(), righe.end(), [](const ARTC& a) {
        return !base::TogliSpazi(a.REC.CodArt).isEmpty();
    }));
}

double SommaColliRighe(const RigheDoc& righe)
{
    double somma = 0;
    for (const ARTC& a : righe)
        somma += a.REC.Ncolli;
    return somma;
}

int TipoRigaCodice(const ARTC* nodo)
{
    if (!nodo)
        return 0;
    // E.g. " pv.c.12" becomes "PV.C." and gives kind 1.
    const QString codice = base::TogliTuttiSpazi(nodo->REC.CodArt).left(5).toUpper();
    if (codice == u"PV.C."_s)
        return 1;
    if (codice == u"PV.D."_s)
        return 2;
    if (codice == u"RF.N."_s)
        return 3;
    return 0;
}

double SommaQtaRighe(const RigheDoc& righe)
{
    double somma = 0;
    for (const ARTC& a : righe) {
        if (TipoRigaCodice(&a) <= 0)
            somma += a.REC.QTA1;
    }
    return somma;
}

double SommaColAggRighe(const RigheDoc& righe, int n)
{
    if (n < 1 || n > 12)
        return 0;
    double somma = 0;
    for (const ARTC& a : righe) {
        if (TipoRigaCodice(&a) <= 0)
            somma += base::TestoInNumero(a.REC.ColAgg2[std::size_t(n - 1)], 17);
    }
    return somma;
}

void AzzeraRaggrRighe(RigheDoc& righe)
{
    for (ARTC& a : righe)
        a.ArtcRaggrOk = false;
}

void OrdinaRigheDoc(RigheDoc& righe, int modo)
{
    if (modo != 2 && modo != 3)
        return;
    // The list is swapped out, then copied back in two passes, one for coded rows and one for
    // uncoded rows.
    RigheDoc vecchia;
    vecchia.swap(righe);
    const auto passo = [&](bool conCodice) {
        for (const ARTC& a : vecchia) {
            // A row without a description is skipped in both passes, so it is dropped.
            if (a.REC.DSCR.isEmpty() || a.REC.CodArt.isEmpty() == conCodice)
                continue;
            AccodaArtc(righe, a);
        }
    };
    passo(modo == 3);
    passo(modo != 3);
}

void DataCompetenzaDoc(const Rec_TestFatt2v& t, int& giorno, int& mese, int& anno)
{
    // The year CpA is taken as stored, without a check.
    if (t.CpG != 0 && t.CpM >= 1 && t.CpM <= 12) {
        giorno = t.CpG;
        mese = t.CpM;
        anno = t.CpA;
        return;
    }
    giorno = t.DGG;
    mese = t.DMM;
    anno = t.DAA;
}

}  // namespace docstore
