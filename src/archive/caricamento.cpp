/*
 * Loads archive record files into each archive's linked element list and rewrites a record file
 * from that list. When many records are deleted, the loader can trigger that rewrite as a
 * compaction. The four archives live in statoArchivi(). Hooks installed by other units live in
 * serviziCaricamento(), and both loading and saving consult them. Loading reads the structure,
 * then the records, then options and standard names. Saving rechecks every element against the
 * current file before it replaces anything. The start-up routines walk the archives in the order
 * customers, suppliers, articles, personal.
 */
#include "archive/caricamento.h"

#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "archive/opzioni.h"
#include "archive/ordinamento.h"
#include "archive/restrizione_costi.h"
#include "archive/struttura.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "platform/record_window.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/tabella.h"

#include <QFile>
#include <QRandomGenerator>

#include <array>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

bool multiutente()
{
    // Read on each call, so a changed setting takes effect at the next load or save.
    return base::impostazioni().MultiutenteOk;
}

/// Outside multi-user mode every station; in it only station 1.
bool postazioneCompattazione()
{
    return !multiutente() || base::impostazioni().NumPostazione == 1;
}

std::vector<ELEM*> elementiInOrdine(const RecArchivio& arc)
{
    std::vector<ELEM*> v;
    std::int64_t passi = 0;
    // The walk stops at MaxPassiLista elements even if the links run longer or loop.
    for (ELEM* e = arc.PE; e && passi < MaxPassiLista; e = e->Psucc, ++passi)
        v.push_back(e);
    return v;
}

void rilasciaSlot(const RecArchivio& arc, bool avvisa)
{
    (void)base::LiberaSlotMultiUt(SlotBloccoArchivio(arc), avvisa, false);
}

void impossibileSalvare(const RecArchivio& arc)
{
    base::ErroreTrPiu(u"Impossibile salvare l'archivio "_s, arc.NOME_ARCH7);
}

}  // namespace

ServiziCaricamento& serviziCaricamento()
{
    // The reset hook assigns an empty set of services, so every hook falls back to its default.
    static const platform::StateReset reset{[] { serviziCaricamento() = {}; }};
    static ServiziCaricamento s;
    return s;
}

bool CaricaArchivioInMemoria(RecArchivio& arc, const QString& nome, bool compattazione,
                             bool segnala)
{
    // The articles' VAT field may name another table now: the last VAT lookup is stale.
    if (arc.TipoArc7 == AArticoli78)
        report::cacheIva() = {};
    // The old list and its counters are dropped before anything is read, so a failed load leaves
    // an empty list.
    arc.NUM_APRI = 0;
    LiberaElementi(arc);
    arc.PE = nullptr;
    arc.DAT.MaskNumPrecRic = 0;

    QString letto = nome;
    if (!LeggiStrutturaArchivio(letto, arc.Arita, arc.TP_ARC, arc.DatiCampi, arc.NUMARCH)) {
        // No field and no record kind: nothing opens the record file with a size it was not
        // written with, nor writes the structure back.
        arc.Arita = 0;
        arc.TP_ARC = -1;
        return false;
    }
    // Without the hook the restriction still applies: costs are never shown unchecked.
    if (const auto& restrizione = serviziCaricamento().ApplicaRestrizioneCosti)
        restrizione(arc);
    else
        ApplicaRestrizioneCosti(arc);
    // The name is set only after the structure was read.
    arc.NOME_ARCH7 = nome;
    // Field lengths are corrected before the active fields are recomputed, because those maps
    // depend on the lengths.
    CorreggiLunghezzeCampi(arc.Arita, arc.DatiCampi);
    RicalcolaCampiAttivi(arc);

    if (!ApriArchivio(arc, segnala, true))
        return false;
    arc.MAX_NUMCOD_EL = 0;
    arc.NUM_EL_ARCH = 0;
    std::int64_t letti = 0;
    std::int64_t cancellati = 0;
    std::int32_t caricati = 0;
    QString danno;
    ELEM* ultimo = nullptr;
    arc.listCut = false;
    // Read through a window, holes stepped over: the file's size says nothing of the records
    // it holds (a sparse file of a gigabyte may hold none).
    const platform::Result scorso =
        forEachRecord(arc, [&](std::int64_t pos, const platform::Result& esito, ArchiveRecord& r) {
            // Every record seen counts here, including deleted and damaged ones, for the
            // compaction ratio below.
            ++letti;
            if (pos > std::numeric_limits<std::int32_t>::max()) {
                // Past any position an element can name: a sparse file's stray bytes.
                if (danno.isEmpty())
                    danno =
                        PercorsoArchivio(arc.NOME_ARCH7) + u", record "_s + QString::number(pos);
                // Returning false stops the scan at this record.
                return false;
            }
            if (!esito) {
                // One damaged record does not hide the others; the file is not compacted.
                if (danno.isEmpty())
                    danno = esito.location;
                // Returning true keeps scanning, so only the first damaged location is reported.
                return true;
            }
            // The highest code includes deleted records as well as live ones.
            arc.MAX_NUMCOD_EL = qMax(arc.MAX_NUMCOD_EL, r.number);
            if (r.status == 'A') {
                ++cancellati;
                return true;
            }
            // No walk of a list goes past MaxPassiLista elements, nor does a file written by
            // the engine hold more records.
            if (caricati == MaxPassiLista) {
                // listCut later blocks both compaction and SalvaArchivio, because the records
                // beyond the cap are in no element.
                arc.listCut = true;
                return false;
            }
            ELEM* e = newElement(arc);
            e->CodiceInt = r.number;
            e->NUM_REC = std::int32_t(pos);
            e->STR_ELEM.s = std::move(r.text);
            // -1 marks the automatic code as not yet computed; MassimoCodiceNumerico fills it in
            // on demand.
            e->NumCodAuto = -1;
            e->ValidoGrd = false;
            e->ValidoSel = false;
            linkAfter(arc, ultimo, e);
            ultimo = e;
            ++caricati;
            return true;
        });
    // A scan that failed without naming a record reports the scan's own location.
    if (!scorso && danno.isEmpty())
        danno = scorso.location;
    CHIUDI_ARC_REC(arc);
    arc.NUM_EL_ARCH = caricati;
    if (!danno.isEmpty()) {
        base::ScriviErrArch(u"Record danneggiato: "_s + danno);
        base::ErroreTrPiu(u"Record danneggiato nell'archivio "_s, arc.NOME_ARCH7);
    }
    if (arc.listCut) {
        const QString resto = u" troppo grande: sono elencati solo i primi "_s +
                              QString::number(MaxPassiLista) + u" record"_s;
        base::ScriviErrArch(u"Archivio "_s + arc.NOME_ARCH7 + resto);
        base::ErroreTrPiuTr(u"Archivio "_s, arc.NOME_ARCH7, resto);
    }

    // For example, in single-user mode 100 deleted records out of 500 read gives 100 > 90 and 0.2
    // > 0.15, so compaction is due. With 100 deleted out of 1000 read, the ratio is 0.1 and it is
    // not due.
    const bool molti = cancellati > (multiutente() ? 900 : 90) &&
                       double(cancellati) / double(qMax<std::int64_t>(letti, 1)) > 0.15;
    // A damaged or truncated file is never compacted, since the rewrite would drop the records the
    // list lacks.
    if (compattazione && danno.isEmpty() && !arc.listCut && postazioneCompattazione() && molti) {
        bool procedi = true;
        if (multiutente())
            procedi = base::DomandaTrPiuTr(
                u"Riscrivo l’archivio "_s, NomeArchivioEsteso(&arc),
                u" eliminando i cancellati. Uscire dal programma dalle altre postazioni. "
                u"Posso procedere"_s);
        if (procedi && SalvaArchivio(arc) && multiutente())
            base::MessaggioTr(u"Riscrittura terminata"_s);
    }

    // Options, standard names and quick search are set up only after the list is final, compacted
    // or not.
    CaricaOpzioniArchivio(arc);
    CaricaNomiCampiStandard(arc);
    VerificaRicercaRapida(arc);
    // Clears any reload request left by a failed save.
    arc.reloadNeeded = false;
    return true;
}

bool SalvaArchivio(RecArchivio& arc)
{
    // An empty list would write an empty record file, so the user must confirm.
    if (!arc.PE && !base::DomandaTr(u"L'archivio non ha elementi; confermi aggiornamento"_s))
        return false;
    // The backup's extension is "Sr" followed by a random value below 9, kept to at most three
    // characters.
    const QString copia =
        (u"Sr"_s + base::InteroInTestoOVuoto(int(QRandomGenerator::global()->bounded(9)))).left(3);
    // A non-zero result means the slot could not be taken, so nothing is read or written.
    if (base::BloccaSlotMultiUt(SlotBloccoArchivio(arc), false) != 0) {
        impossibileSalvare(arc);
        return false;
    }

    const QString percorso = PercorsoArchivio(arc.NOME_ARCH7);
    const std::optional<RecordLayout> layout = recordLayout(arc.TP_ARC);
    // Checked after the slot is taken, so the slot is released on this path too.
    if (arc.listCut) {
        // The records past the list's bound are in no element: a rewrite would drop them.
        impossibileSalvare(arc);
        rilasciaSlot(arc, false);
        return false;
    }
    // Read through a window: the file may be far larger than the records it holds.
    platform::RecordWindow vecchio;
    bool aperto = false;
    // A record kind without a layout leaves aperto false and ends in the same error as an
    // unreadable file.
    if (layout) {
        aperto = vecchio.open(percorso, layout->size).ok;
        if (!aperto)
            (void)base::ControllaIOLettura(u"SAVE"_s, QFile::exists(percorso) ? 5 : 2);
    }
    if (!aperto) {
        base::ErroreTr(u"Copia SVR non presente su disco"_s);
        rilasciaSlot(arc, false);
        return false;
    }
    // Only the elements' records are read; a record cut short at the end belongs to none.
    const std::vector<ELEM*> elementi = elementiInOrdine(arc);
    std::vector<ArchiveRecord> nuovi;
    nuovi.reserve(elementi.size());
    // Each element's record is read back from the file at its NUM_REC. A different code or status
    // means the file no longer matches the list.
    for (const ELEM* e : elementi) {
        ArchiveRecord r;
        const bool letto =
            e->NUM_REC >= 0 && decodeRecord(*layout, vecchio.record(e->NUM_REC), e->NUM_REC, r).ok;
        if (!letto || r.number != e->CodiceInt || r.status != 'R') {
            // Another station changed the file since it was loaded.
            arc.reloadNeeded = true;
            impossibileSalvare(arc);
            rilasciaSlot(arc, false);
            return false;
        }
        // Each record is written live, in list order.
        nuovi.push_back({e->CodiceInt, 'R', std::move(r.text)});
    }
    vecchio.close();
    const QByteArray nuovo = formatRecordFile(arc.TP_ARC, nuovi);
    const RecordFile verifica = parseRecordFile(arc.TP_ARC, nuovo);
    // The new bytes are parsed back and compared code by code and text by text before the old file
    // is touched.
    bool ok = verifica.status.ok && verifica.records.size() == nuovi.size();
    for (std::size_t i = 0; ok && i < nuovi.size(); ++i)
        ok = verifica.records[i].number == nuovi[i].number &&
             verifica.records[i].text == nuovi[i].text;
    if (ok)
        ok = platform::copyWholeFile(percorso, base::CambiaEstensione(percorso, copia)).ok;
    if (ok && serviziCaricamento().primaDellaSostituzione)
        serviziCaricamento().primaDellaSostituzione();
    if (ok)
        ok = platform::writeWholeFile(percorso, nuovo).ok;
    if (!ok) {
        (void)base::ControllaIOScrittura(u"SAVE"_s, 31);
        impossibileSalvare(arc);
        rilasciaSlot(arc, false);
        return false;
    }
    // NUM_REC becomes the element's index in the new file only after the write succeeded. On
    // failure the old positions still match the old file.
    for (std::size_t i = 0; i < elementi.size(); ++i)
        elementi[i]->NUM_REC = std::int32_t(i);
    arc.DAT.ArchModifOk = true;
    // Releasing with the notice tells the other stations the file changed.
    rilasciaSlot(arc, true);
    return true;
}

void SalvaStrutturaArchivio(RecArchivio& arc, bool ricarica, bool attesa)
{
    const ServiziCaricamento& servizi = serviziCaricamento();
    // The window opens only when both hooks exist, so it is never opened without a way to close
    // it.
    const bool finestra = attesa && servizi.ApriAttesaTrPiu && servizi.ChiudiAttesa;
    if (finestra)
        servizi.ApriAttesaTrPiu(u"Salvo i dati"_s, QString());
    // The field tables are checked only when a wait window was requested.
    if (attesa)
        VerificaTabelleCampi(arc.DatiCampi);
    // Whoever renamed a field is waiting: a structure kept only in memory would bring the
    // old name back at the next start.
    if (!ScriviStrutturaArchivio(arc.NOME_ARCH7, arc.Arita, arc.TP_ARC, arc.DatiCampi, arc.NUMARCH))
        impossibileSalvare(arc);
    if (ricarica)
        (void)CaricaArchivioInMemoria(arc, arc.NOME_ARCH7, false, false);
    if (finestra)
        servizi.ChiudiAttesa();
}

namespace {

/// Loads the archives a kind needs; the kind of the first one that failed, if any.
std::optional<Tarchivio> caricaArchivi(Tarchivio tipo, bool liberaPrima)
{
    if (liberaPrima)
        LiberaArchivi();
    // Clears the last wrong number text before loading.
    base::statoNumeri().UltimoTestoErrato.clear();
    StatoArchivi& s = statoArchivi();
    // A combined kind sets several flags. For example, AArtCliFor7 loads articles, customers and
    // suppliers.
    const bool articoli =
        tipo == AArticoli78 || tipo == AArtCli7 || tipo == AArtCliFor7 || tipo == AArtFor7;
    const bool clienti = tipo == AClienti7 || tipo == AArtCli7 || tipo == AArtCliFor7;
    const bool fornitori = tipo == AFornitori7 || tipo == AArtCliFor7 || tipo == AArtFor7;
    const bool personale = tipo == APersonale78;
    std::optional<Tarchivio> fallito;
    const auto carica = [&fallito](RecArchivio* arc, const QString& nome, Tarchivio quale) {
        // An archive whose descriptor does not exist counts as a failed load.
        if (!arc) {
            if (!fallito)
                fallito = quale;
            return;
        }
        // Asked every time, so a notice seen now is not seen again later.
        const bool cambiato = base::AvvisoModificaMultiUt(SlotBloccoArchivio(*arc)) != 0;
        // A loaded list is kept when no other station changed the file and no failed save asked
        // for a reload.
        if (arc->PE && !cambiato && !arc->reloadNeeded)
            return;
        if (CaricaArchivioInMemoria(*arc, nome, false, true))
            VerificaTabelleCampi(arc->DatiCampi);
        else if (!fallito)
            fallito = quale;
    };
    if (articoli)
        carica(s.ArchArticoli.get(), u"ARTICOLI"_s, AArticoli78);
    if (clienti)
        carica(s.ArchClienti.get(), u"CLIENTI"_s, AClienti7);
    if (fornitori)
        carica(s.ArchFornitori.get(), u"FORNITOR"_s, AFornitori7);
    if (personale)
        carica(s.ArchPersonale.get(), s.ArchPersonale ? s.ArchPersonale->NOME_ARCH7 : QString(),
               APersonale78);
    return fallito;
}

}  // namespace

bool CaricaArchivi(Tarchivio tipo, bool liberaPrima)
{
    // has_value() is true when some load failed, so true here means failure.
    return caricaArchivi(tipo, liberaPrima).has_value();
}

bool ArchivioDisponibile(Tarchivio tipo)
{
    // A kind that needs several archives names the one that is missing, not the kind.
    const std::optional<Tarchivio> mancante = caricaArchivi(tipo, false);
    if (!mancante)
        return true;
    base::ErroreTrPiuTr(u"Archivio "_s, NomeArchivioTipo(*mancante), u" non trovato"_s);
    return false;
}

QString NomeArchivioTipo(Tarchivio tipo)
{
    switch (tipo) {
        case AArticoli78:
            return u"Articoli"_s;
        case AClienti7:
            return u"Clienti"_s;
        case AFornitori7:
            return u"Fornitori"_s;
        default:
            // Every kind other than the three above, including the combined kinds, is named as the
            // personal archive.
            return u"Personale"_s;
    }
}

void LiberaArchivi()
{
    StatoArchivi& s = statoArchivi();
    for (RecArchivio* arc :
         {s.ArchClienti.get(), s.ArchFornitori.get(), s.ArchArticoli.get(), s.ArchPersonale.get()})
        if (arc)
            LiberaElementi(*arc);
}

namespace {

/// The four archives in the start-up's order.
std::array<RecArchivio*, 4> archiviAvvio()
{
    StatoArchivi& s = statoArchivi();
    return {s.ArchClienti.get(), s.ArchFornitori.get(), s.ArchArticoli.get(),
            s.ArchPersonale.get()};
}

}  // namespace

void CaricaArchiviAvvio(bool compattazione)
{
    const std::array<RecArchivio*, 4> archivi = archiviAvvio();
    for (std::size_t i = 0; i < archivi.size(); ++i)
        if (RecArchivio* arc = archivi[i])
            (void)CaricaArchivioInMemoria(*arc, arc->NOME_ARCH7, compattazione, i < 3);
}

void OrdinaArchiviAvvio()
{
    for (RecArchivio* arc : archiviAvvio())
        if (arc)
            OrdinaArchivioAvvio(*arc);
}

void VerificaTabelleArchivi()
{
    for (RecArchivio* arc : archiviAvvio())
        if (arc)
            VerificaTabelleCampi(arc->DatiCampi);
}

void ChiudiArchivi()
{
    // Element lists are freed while the descriptors still exist, then the whole state is reset.
    LiberaArchivi();
    statoArchivi() = {};
}

QString NomeModuloDaArchivi(int modulo)
{
    const StatoArchivi& s = statoArchivi();
    const QString clienti = s.ArchClienti ? NomeElementiClienti() : QString();
    const QString fornitori = s.ArchFornitori ? NomeElementiFornitori() : QString();
    const QString articoli = s.ArchArticoli ? NomeElementiArticoli() : QString();
    const auto con = [](const QString& prefisso, const QString& nome) {
        // A missing archive or an empty element name gives an empty module name rather than a bare
        // prefix.
        return nome.isEmpty() ? QString() : prefisso + nome;
    };
    switch (modulo) {
        case 1:
            return con(u"Anagrafica "_s, clienti);
        case 2:
            return con(u"Anagrafica "_s, fornitori);
        case 3:
            return con(u"Anagrafica "_s, articoli);
        case 5:
            return con(u"DdT "_s, clienti);
        case 6:
            return con(u"Fatture "_s, clienti);
        case 9:
            return con(u"Fatture "_s, fornitori);
        case 10:
            return con(u"E/C "_s, clienti);
        case 11:
            return con(u"E/C "_s, fornitori);
        case 19:
            return con(u"Ordini "_s, clienti);
        case 20:
            return con(u"Ordini "_s, fornitori);
        case 21:
            return con(u"DdT "_s, fornitori);
        default:
            return {};
    }
}

}  // namespace archive
