/*
 * Hides the purchase-cost fields of articles-type archives from a login without the right. It
 * clears their active flags in both views and records each cleared flag in NascostoCosti, so a
 * later login with the right restores exactly what was turned off. The shared state is set to 1 by
 * RiattivaRestrizioneCosti and resolved to 0 or 2 by ApplicaRestrizioneCosti. CampoVisibileUtente
 * and TestoRecordVisibile read that state, not the field flags, whenever values are shown or
 * searched.
 */
#include "archive/restrizione_costi.h"

#include "platform/state_reset.h"
#include "shell/accessi.h"

#include <algorithm>

namespace archive {

namespace {

// Only flags marked as hidden by the restriction are turned back on. The return value tells the
// caller whether a recompute of the active maps is needed.
bool ripristinaCampiNascosti(RecArchivio& arc)
{
    bool ripristinato = false;
    for (INF_CAMPI& c : arc.DatiCampi) {
        for (std::size_t vista = 0; vista < 2; ++vista) {
            if (!c.NascostoCosti[vista])
                continue;
            c.CampoAttivoOk_0Ana1Ric_Att[vista] = true;
            c.NascostoCosti[vista] = false;
            ripristinato = true;
        }
    }
    return ripristinato;
}

}  // namespace

StatoRestrizione& statoRestrizione()
{
    // The lambda puts back a default-built state, which is 0: no restriction.
    static const platform::StateReset reset{[] { statoRestrizione() = {}; }};
    static StatoRestrizione s;
    return s;
}

void ApplicaRestrizioneCosti(RecArchivio& arc)
{
    int& stato = statoRestrizione().StatoRestrizioneCosti;
    if (!arc.DAT.TipoArchArticoliOk)
        return;
    // The login's right is asked only while the state is above 0; once it is 0 it stays 0 until
    // RiattivaRestrizioneCosti.
    if (stato > 0 && shell::AccessoCostiAcquisto())
        stato = 0;
    if (stato <= 0) {
        if (ripristinaCampiNascosti(arc))
            RicalcolaCampiAttivi(arc);
        return;
    }
    stato = 2;
    for (const int numero : CampiCostiAcquisto) {
        if (!EsisteCampo(&arc, numero))
            continue;
        INF_CAMPI& c = arc.DatiCampi[std::size_t(PosizioneCampo(&arc, numero))];
        for (std::size_t vista = 0; vista < 2; ++vista) {
            // A field that was already off is not marked, so a restore leaves it off. A mark from
            // an earlier pass is never cleared here, so applying twice loses nothing.
            if (c.CampoAttivoOk_0Ana1Ric_Att[vista])
                c.NascostoCosti[vista] = true;
            c.CampoAttivoOk_0Ana1Ric_Att[vista] = false;
        }
    }
    RicalcolaCampiAttivi(arc);
}

bool CampoVisibileUtente(const RecArchivio* arc, int pos)
{
    // A null archive, a non-articles archive or state 0 shows every field.
    if (!arc || !arc->DAT.TipoArchArticoliOk || statoRestrizione().StatoRestrizioneCosti <= 0)
        return true;
    for (const int numero : CampiCostiAcquisto)
        if (EsisteCampo(arc, numero) && PosizioneCampo(arc, numero) == pos)
            return false;
    return true;
}

void RiattivaRestrizioneCosti()
{
    statoRestrizione().StatoRestrizioneCosti = 1;
}

void ApplicaRestrizioneArchivi()
{
    StatoArchivi& s = statoArchivi();
    for (RecArchivio* arc : {s.ArchArticoli.get(), s.ArchClienti.get(), s.ArchFornitori.get(),
                             s.ArchPersonale.get()}) {
        if (!arc)
            continue;
        ApplicaRestrizioneCosti(*arc);
        // Recomputed again here even when ApplicaRestrizioneCosti already did it.
        RicalcolaCampiAttivi(*arc);
    }
}

QByteArray TestoRecordVisibile(const RecArchivio* arc, QByteArrayView testo)
{
    QByteArray r = testo.toByteArray();
    if (!arc)
        return r;
    for (int pos = 1; pos <= std::min(arc->Arita, MaxCampiArchivio); ++pos) {
        if (CampoVisibileUtente(arc, pos))
            continue;
        const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
        // InizioCampo is 1-based. A field starting at 5 with length 3 blanks bytes 4..6; on a
        // 5-byte record only byte 4 is blanked, and a start past the end blanks nothing.
        const qsizetype inizio = qsizetype(c.InizioCampo) - 1;
        if (inizio < 0 || c.LunghCampo <= 0 || inizio >= r.size())
            continue;
        const qsizetype n = std::min<qsizetype>(c.LunghCampo, r.size() - inizio);
        r.replace(inizio, n, QByteArray(n, ' '));
    }
    return r;
}

}  // namespace archive
