/*
 * Builds and maintains archive descriptors: the shared StatoArchivi with its four standard
 * archives, per-type constants, and tables that map standard field numbers to field positions and
 * field positions to active numbers in each of two views. RicalcolaMappaCampi fills CorrCampiDef3
 * by matching names and then calls ImpostaCampiSpeciali, which looks up positions through
 * PosizioneCampo, so the names and Arita must be set first. ElementOwner keeps heap-allocated ELEM
 * nodes, and each node stores its own slot index so that removing it takes constant time.
 */
#include "archive/archivio.h"

#include "archive/servizi_archivio.h"
#include "base/testo.h"
#include "platform/state_reset.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace archive {

// Nodes live on the heap, so the returned pointer stays valid while the vector grows, and
// ownerIndex lets destroy find the node without a search.
ELEM* ElementOwner::create()
{
    m_nodes.push_back(std::make_unique<ELEM>());
    ELEM* e = m_nodes.back().get();
    e->ownerIndex = m_nodes.size() - 1;
    return e;
}

void ElementOwner::destroy(ELEM* e)
{
    // Null, out-of-range and foreign nodes are ignored: the slot must hold this very pointer.
    if (!e || e->ownerIndex >= m_nodes.size() || m_nodes[e->ownerIndex].get() != e)
        return;
    const std::size_t i = e->ownerIndex;
    // Swap-and-pop: the last node moves into the freed slot and gets its new index; for example,
    // destroying slot 1 of 4 moves slot 3 into 1. Node order is not kept.
    if (i + 1 != m_nodes.size()) {
        m_nodes[i] = std::move(m_nodes.back());
        m_nodes[i]->ownerIndex = i;
    }
    m_nodes.pop_back();
}

StatoArchivi& statoArchivi()
{
    // Same reset pattern as the form creators: the lambda restores a default StatoArchivi.
    static const platform::StateReset reset{[] { statoArchivi() = {}; }};
    static StatoArchivi s;
    return s;
}

std::unique_ptr<RecArchivio> CreaDescrittoreArchivio(Tarchivio tipo, const QString& nome)
{
    auto arc = std::make_unique<RecArchivio>();
    arc->TipoArc7 = tipo;
    arc->NOME_ARCH7 = nome;
    // A new descriptor starts with one field, one active field in both views, and a cleared field
    // table.
    arc->Arita = 1;
    arc->AritaAtt2_0Ana1Ric = {1, 1};
    arc->TP_ARC = 1;
    AzzeraTabellaCampi(arc->DatiCampi);
    return arc;
}

void CreaDescrittoriArchivi(const QString& nomePersonale)
{
    StatoArchivi& s = statoArchivi();
    s.ArchArticoli = CreaDescrittoreArchivio(AArticoli78, u"ARTICOLI"_s);
    s.ArchClienti = CreaDescrittoreArchivio(AClienti7, u"CLIENTI"_s);
    s.ArchFornitori = CreaDescrittoreArchivio(AFornitori7, u"FORNITOR"_s);
    // Only the personnel archive takes its name from the caller; descriptors already in the state
    // are replaced.
    s.ArchPersonale = CreaDescrittoreArchivio(APersonale78, nomePersonale);
}

void AzzeraTabellaCampi(TINF_CAMPI& campi)
{
    for (INF_CAMPI& c : campi)
        c = INF_CAMPI{};
}

void AzzeraTestoRecord(REC_254& testo, bool pieno)
{
    // With pieno the text holds LunghezzaTestoPieno spaces; without it, the text is empty.
    testo.s = pieno ? QByteArray(LunghezzaTestoPieno, ' ') : QByteArray();
}

Tarchivio TipoCampiArchivio(const RecArchivio& arc)
{
    // A personnel archive uses the fields of articles or of customers, depending on
    // TipoArchArticoliOk; every other type uses its own.
    if (arc.TipoArc7 == APersonale78)
        return arc.DAT.TipoArchArticoliOk ? AArticoli78 : AClienti7;
    return arc.TipoArc7;
}

int RigaTestiArchivio(Tarchivio tipo)
{
    // Types not listed, suppliers included, fall to the default, as they also do in
    // SlotBloccoArchivio and CifraArchivio.
    switch (tipo) {
        case AArticoli78:
            return 0;
        case AClienti7:
            return 1;
        case APersonale78:
            return 3;
        default:
            return 2;
    }
}

int SlotBloccoArchivio(const RecArchivio& arc)
{
    switch (arc.TipoArc7) {
        case AArticoli78:
            return 103;
        case AClienti7:
            return 101;
        case APersonale78:
            return 104;
        default:
            return 102;
    }
}

QString CifraArchivio(Tarchivio tipo)
{
    switch (tipo) {
        case AArticoli78:
            return u"3"_s;
        case AClienti7:
            return u"1"_s;
        case APersonale78:
            return u"4"_s;
        default:
            return u"2"_s;
    }
}

QString NomeRisorsaArchivio(const QString& prefisso, Tarchivio tipo, int numero)
{
    // For example, prefix "X" with AClienti7 and 5 gives "X15".
    return prefisso + CifraArchivio(tipo) + QString::number(numero);
}

int NumeroCampiStandard(const RecArchivio& arc)
{
    // Switches on TipoCampiArchivio, so a personnel archive gets the count of articles or
    // customers.
    switch (TipoCampiArchivio(arc)) {
        case AArticoli78:
            return 94;
        case AClienti7:
            return 76;
        case AFornitori7:
            return 56;
        default:
            return 10;
    }
}

int NumeroCampoPaese(const RecArchivio* arc)
{
    // Any non-null descriptor gives 50, and null gives 0.
    return arc ? 50 : 0;
}

bool CampiUltimaVersioneOk(const RecArchivio* arc)
{
    const ServiziArchivio& s = serviziArchivio();
    // False unless the service is installed and reports true; the check uses TipoArc7, so
    // personnel and article archives always give false.
    if (!arc || !s.CampiDocRecentiOk || !s.CampiDocRecentiOk())
        return false;
    const auto tutti = [arc](std::initializer_list<int> numeri) {
        for (int n : numeri) {
            if (!EsisteCampo(arc, n))
                return false;
        }
        return true;
    };
    if (arc->TipoArc7 == AClienti7)
        return tutti({74, 75, 76});
    if (arc->TipoArc7 == AFornitori7)
        return tutti({54, 55, 56});
    return false;
}

bool PosizioneValida(int indice, int conteggio)
{
    // Positions are 1-based, so 0 means no field.
    return indice >= 1 && indice <= conteggio;
}

int PosizioneCampo(const RecArchivio* arc, int numero)
{
    // Only numbers from 1 to MaxNumeroCampo - 1 are looked up. A stored position beyond Arita
    // counts as absent; for example, position 12 with Arita 10 gives 0.
    if (!arc || numero < 1 || numero > MaxNumeroCampo - 1)
        return 0;
    const int p = arc->DAT.CorrCampiDef3[std::size_t(numero)];
    return p > arc->Arita ? 0 : p;
}

bool EsisteCampo(const RecArchivio* arc, int numero)
{
    return arc && PosizioneValida(PosizioneCampo(arc, numero), arc->Arita);
}

bool EsisteCampoArch(const RecArchivio* arc, int numero)
{
    return EsisteCampo(arc, numero);
}

namespace {

int aritaLimitata(const RecArchivio& arc)
{
    // Keeps the loops inside the field table even when Arita is negative or too large.
    return qBound(0, arc.Arita, MaxCampiArchivio);
}

}  // namespace

void RicalcolaMappaCampi(RecArchivio& arc)
{
    const int arita = aritaLimitata(arc);
    // Names are upper-cased once per position so that each standard name is compared without
    // regard to case; slot 0 stays unused.
    std::array<QString, MaxCampiArchivio + 1> nomi;
    for (int p = 1; p <= arita; ++p)
        nomi[std::size_t(p)] = base::Maiuscolo(arc.DatiCampi[std::size_t(p)].NomeCampo);
    // The loop also reaches MaxNumeroCampo, which has no standard name and is always set to 0.
    // When two positions share a name, the first one wins.
    for (int n = 1; n <= MaxNumeroCampo; ++n) {
        std::int32_t trovato = 0;
        if (n < MaxNumeroCampo) {
            const QString cercato = base::Maiuscolo(arc.NomeCampiDef3[std::size_t(n)]);
            for (int p = 1; p <= arita; ++p) {
                if (nomi[std::size_t(p)] == cercato) {
                    trovato = p;
                    break;
                }
            }
        }
        arc.DAT.CorrCampiDef3[std::size_t(n)] = trovato;
    }
    arc.DAT.CorrCampiDef3[0] = 0;
    // The special positions read the map just built, so this call must come last.
    ImpostaCampiSpeciali(arc);
}

void ImpostaCampiSpeciali(RecArchivio& arc)
{
    struct Numeri {
        int attivo, email, colSfo, colArt, scadenza, catRic, condPag, ricRapd, tabPrz;
        int note, incPag, prcCrt;
    };
    const Tarchivio tipo = TipoCampiArchivio(arc);
    // A zero number gives position 0 through PosizioneCampo, which marks that field as absent for
    // this type.
    Numeri n{};
    if (tipo == AClienti7)
        n = {28, 30, 32, 0, 31, 36, 37, 45, 0, 29, 40, 42};
    else if (tipo == AFornitori7)
        n = {23, 25, 27, 0, 26, 28, 29, 35, 0, 24, 30, 32};
    else
        n = {54, 0, 57, 51, 56, 58, 0, 71, 72, 55, 0, 64};
    REC_DATILOC& d = arc.DAT;
    const RecArchivio* a = &arc;
    d.iNcAttivo = PosizioneCampo(a, n.attivo);
    d.iNcEmail = PosizioneCampo(a, n.email);
    d.iNcColSfo = PosizioneCampo(a, n.colSfo);
    // Customers and suppliers have no article colour: the value stays as it was.
    if (n.colArt > 0)
        d.iNcColArt = PosizioneCampo(a, n.colArt);
    d.iNcScadenza = PosizioneCampo(a, n.scadenza);
    d.iNcCatRic = PosizioneCampo(a, n.catRic);
    d.iNcCondPag = PosizioneCampo(a, n.condPag);
    // Only suppliers get this position, read from field number 22; every other type gets 0.
    d.iNcRegPnot = tipo == AFornitori7 ? PosizioneCampo(a, 22) : 0;
    d.iNcRicRapd = PosizioneCampo(a, n.ricRapd);
    d.iNcTabPrz = PosizioneCampo(a, n.tabPrz);
    // These three store standard field numbers, not positions.
    d.NcNote = n.note;
    d.NcIncPag = n.incPag;
    d.NcPrcCrt = n.prcCrt;
    d.EsisteCampoRicercaRapidaOk = PosizioneValida(d.iNcRicRapd, arc.Arita);
    // Quick search is managed only when its field exists and the parameter asks for it.
    d.GestRicercaRapidaOk = d.EsisteCampoRicercaRapidaOk && d.ParGestireRicercaRapidaOk;
}

void RicalcolaCampiAttivi(RecArchivio& arc)
{
    const int arita = aritaLimitata(arc);
    // Views 0 and 1 are rebuilt independently. Both maps are cleared over the whole table,
    // including slots beyond Arita.
    for (std::size_t vista = 0; vista < 2; ++vista) {
        for (INF_CAMPI& c : arc.DatiCampi) {
            c.CorrDaNumAAtt12_0Ana1Ric[vista] = 0;
            c.CorrDaAttANum21_0Ana1Ric[vista] = 0;
        }
        int k = 0;
        // Active fields get consecutive active numbers. For example, with fields 2 and 5 active,
        // field 2 maps to 1 and field 5 to 2, while active slots 1 and 2 map back to 2 and 5.
        for (int p = 1; p <= arita; ++p) {
            INF_CAMPI& c = arc.DatiCampi[std::size_t(p)];
            if (!c.CampoAttivoOk_0Ana1Ric_Att[vista])
                continue;
            ++k;
            c.CorrDaNumAAtt12_0Ana1Ric[vista] = k;
            arc.DatiCampi[std::size_t(k)].CorrDaAttANum21_0Ana1Ric[vista] = p;
        }
        // A view with no active field makes every field active with the identity map, so AritaAtt
        // equals Arita and is never 0 while Arita is positive.
        if (k == 0) {
            for (int p = 1; p <= arita; ++p) {
                INF_CAMPI& c = arc.DatiCampi[std::size_t(p)];
                c.CampoAttivoOk_0Ana1Ric_Att[vista] = true;
                c.CorrDaNumAAtt12_0Ana1Ric[vista] = p;
                c.CorrDaAttANum21_0Ana1Ric[vista] = p;
            }
            k = arita;
        }
        arc.AritaAtt2_0Ana1Ric[vista] = k;
    }
}

}  // namespace archive
