/*
 * Reads and writes archive files made of fixed-size records addressed by position. Each record
 * carries a number and a status byte, where 'R' means live and 'A' means cancelled. Opening nests:
 * NUM_APRI counts the opens, and only the first takes the archive's multi-user slot and opens the
 * file into one handle per record kind in the shared statoMotoreRecord. Only the last
 * CHIUDI_ARC_REC flushes, syncs and lets the slot go. So every record call must sit between
 * ApriArchivio and CHIUDI_ARC_REC. Before a rewrite or cancel, the record on disk is checked
 * against the element's CodiceInt, and a mismatch sets reloadNeeded instead of writing. The file
 * also allocates internal codes and finds duplicates, leaving flags that DescrizioneDuplicato
 * reads.
 */
#include "archive/motore_record.h"

#include "archive/calcolati.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/power_loss.h"
#include "platform/record_window.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/sync_batch.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// These are the log module for archive errors and the codes under which open, write and read
// errors are filed.
constexpr int kLogArchivi = 1;
constexpr int kCodiceApertura = 81;
constexpr int kCodiceScrittura = 84;
constexpr int kCodiceLettura = 87;

QString inTesto(std::int64_t n)
{
    return QString::number(n);
}

void logApertura(const QString& routine, const QString& nome, int aperture)
{
    base::AccodaLogModulo(
        kLogArchivi, u"Errore su "_s + routine + u": "_s + nome + u" N.Apri="_s + inTesto(aperture),
        kCodiceApertura);
}

/// Logs a failed write with the start of its text and tells the user.
void segnalaScrittura(const RecArchivio& arc, const QString& routine, const REC_254& testo)
{
    base::AccodaLogModulo(kLogArchivi,
                          u"Errore su "_s + routine + u": "_s + arc.NOME_ARCH7 + u" S="_s +
                              platform::decodeCp1252(QByteArrayView(testo.s).first(
                                  qMin<qsizetype>(99, testo.s.size()))),
                          kCodiceScrittura);
    base::ErroreTrPiu(u"Errore nel salvataggio dell'archivio "_s, arc.NOME_ARCH7);
}

void logLettura(std::int64_t pos)
{
    base::AccodaLogModulo(kLogArchivi, u"Errore su LEGGI_ARC_REC rec Num: "_s + inTesto(pos),
                          kCodiceLettura);
}

// The handles are scanned for one owned by this archive with a file open. nullptr means the
// archive is not open, and every record call below fails in that case.
RecordHandle* handleOf(const RecArchivio& arc)
{
    for (RecordHandle& h : statoMotoreRecord().handles) {
        if (h.owner == &arc && h.file)
            return &h;
    }
    return nullptr;
}

// Only whole records are counted. A 1000-byte file with 300-byte records gives 3, and the last 100
// bytes are left to controllaDanno.
std::int64_t interi(const RecordHandle& h)
{
    return h.file->size() / h.layout.size;
}

/// The file name part only: a name from data never reaches another folder.
QString nomeNudo(const QString& nome)
{
    // The scan walks back to the last path separator: "a/b/c" gives "c", and a name without one is
    // returned unchanged.
    qsizetype i = nome.size();
    while (i > 0 && !platform::isPathSeparator(nome.at(i - 1)))
        --i;
    return nome.mid(i);
}

/// Opens an existing file for reading and writing (for reading only when writing is
/// refused) into the kind's handle; the I/O code of the open.
int apriFile(RecArchivio& arc, const RecordLayout& layout, const QString& percorso)
{
    // ExistingOnly means this never creates a file; CREA_ARC_REC2 writes it first. On a failed
    // open the unique_ptr closes the file and the kind's handle is left as it was. The handle is
    // chosen by the layout's kind, so handleLibero must have cleared it.
    auto file = std::make_unique<QFile>(percorso);
    const QIODevice::OpenMode modo = QIODevice::ExistingOnly | QIODevice::Unbuffered;
    int codice = base::openWithIoCode(*file, QIODevice::ReadWrite | modo);
    if (codice == 5)
        codice = base::openWithIoCode(*file, QIODevice::ReadOnly | modo);
    if (codice != 0)
        return codice;
    RecordHandle& h = statoMotoreRecord().handles[std::size_t(kindIndex(layout.kind))];
    h.file = std::move(file);
    h.owner = &arc;
    h.layout = layout;
    return 0;
}

/// 0 when the kind's handle is free for the archive, else the I/O code of a refused open.
int handleLibero(const RecArchivio& arc, int tipo)
{
    // An unknown kind gives 31. A handle held by another archive whose file is open gives 32.
    // Otherwise the handle is reset, which closes any file it still holds.
    const int i = kindIndex(tipo);
    if (i < 0)
        return 31;
    RecordHandle& h = statoMotoreRecord().handles[std::size_t(i)];
    if (h.owner && h.owner != &arc && h.file)
        return 32;
    h = RecordHandle{};
    return 0;
}

/// A file ending inside a record is reported once per run.
void controllaDanno(const RecArchivio& arc, const RecordHandle& h)
{
    // The path is added to danniSegnalati, so each damaged file is reported once until the state
    // is reset. Example: 1000 bytes with 300-byte records is reported as record 3 incomplete at
    // byte 900.
    const qint64 dimensione = h.file->size();
    if (dimensione % h.layout.size == 0)
        return;
    StatoMotoreRecord& st = statoMotoreRecord();
    const QString percorso = h.file->fileName();
    if (st.danniSegnalati.contains(percorso))
        return;
    st.danniSegnalati.append(percorso);
    const std::int64_t n = dimensione / h.layout.size;
    base::AccodaLogModulo(kLogArchivi,
                          u"Errore su ApriArchivio: "_s + arc.NOME_ARCH7 + u" record "_s +
                              inTesto(n) + u" incompleto al byte "_s + inTesto(n * h.layout.size),
                          kCodiceLettura);
    base::ErroreTrPiu(u"Archivio danneggiato, l'ultimo record è incompleto: "_s, arc.NOME_ARCH7);
}

}  // namespace

StatoMotoreRecord& statoMotoreRecord()
{
    // The reset object registers a callback the first time this is called; the callback puts the
    // shared state back to its defaults.
    static const platform::StateReset reset{[] { statoMotoreRecord() = {}; }};
    static StatoMotoreRecord s;
    return s;
}

QString PercorsoArchivio(const QString& nome)
{
    // Only the bare file name from nomeNudo is joined to the archive folder, with ".A1R" added.
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nomeNudo(nome) + u".A1R"_s));
}

bool ControllaLimiteRecord(std::int64_t valore, std::int64_t massimo)
{
    // A true result means the value is over the limit and the caller must refuse the write. For
    // example, valore 5 with massimo 4 is shown, logged and gives true.
    if (valore <= massimo)
        return false;
    base::MostraErrore(u"Nel salvataggio Num="_s + inTesto(valore) + u"  Max="_s +
                       inTesto(massimo));
    base::AccodaLogModulo(kLogArchivi,
                          u"Errore nel salvataggio (> 2.000.000.000) Num="_s + inTesto(valore) +
                              u"  Max="_s + inTesto(massimo),
                          kCodiceScrittura);
    return true;
}

bool ApriArchivio(RecArchivio& arc, bool segnala, bool condiviso)
{
    // A negative counter is treated as 0. The old count is kept so every failure below can put it
    // back.
    const std::int32_t prima = qMax(0, arc.NUM_APRI);
    arc.NUM_APRI = prima + 1;
    // A nested open only logs and succeeds. It reuses the handle of the first open and touches
    // neither the lock nor the file.
    if (arc.NUM_APRI >= 2) {
        base::ScriviErrDebug(u"@01 Apertura Arch"_s, arc.NUM_APRI);
        logApertura(u"ApriArchivio"_s, arc.NOME_ARCH7, arc.NUM_APRI);
        return true;
    }
    const int slot = SlotBloccoArchivio(arc);
    int preso = 1;
    try {
        preso = base::BloccaSlotMultiUt(slot, condiviso);
    } catch (...) {
        // The counter is restored before the exception goes on, so a later close does not count an
        // open that never happened.
        arc.NUM_APRI = prima;
        throw;
    }
    if (preso != 0) {
        arc.NUM_APRI = prima;
        return false;
    }
    const std::optional<RecordLayout> layout = recordLayout(arc.TP_ARC);
    // With no layout, code 31 makes both the handle step and the file step skip, so *layout is
    // never read.
    int codice = layout ? handleLibero(arc, arc.TP_ARC) : 31;
    if (codice == 0)
        codice = apriFile(arc, *layout, PercorsoArchivio(arc.NOME_ARCH7));
    if (base::ControllaIOLettura(u"ApriArchivio"_s, codice)) {
        // Opening succeeded and the file is in the handle; the size is then checked for a record
        // cut short at the end.
        controllaDanno(arc, *handleOf(arc));
        return true;
    }
    if (segnala)
        base::ErroreTrPiu(u"Nell'apertura dell'archivio "_s, arc.NOME_ARCH7);
    else
        base::ScriviErrDebug(u"@08 Apertura Arch"_s + arc.NOME_ARCH7, arc.NUM_APRI);
    logApertura(u"ApriArchivio"_s, arc.NOME_ARCH7, arc.NUM_APRI);
    // On failure the counter goes back to its old value and the slot taken above is released.
    arc.NUM_APRI = prima;
    // Nothing was written under the hold, so no station is told of a change.
    (void)base::LiberaSlotMultiUt(slot, false, false);
    return false;
}

platform::Result CREA_ARC_REC2(RecArchivio& arc, const QString& nome, int tipo, bool bloccaEChiudi)
{
    // An archive already open is forced to a count of 1, so one CHIUDI_ARC_REC closes it
    // completely before the file is made again.
    if (arc.NUM_APRI > 0) {
        base::ScriviErrDebug(u"@02 Crea Arch"_s, arc.NUM_APRI);
        logApertura(u"CREA_ARC_REC2"_s, nome, arc.NUM_APRI);
        arc.NUM_APRI = 1;
        CHIUDI_ARC_REC(arc);
    }
    // With bloccaEChiudi the counter stays at 0 and the file is made under the slot's lock.
    // Without it, the counter is 1 and the file is left open, so the caller must close it.
    arc.NUM_APRI = bloccaEChiudi ? 0 : 1;
    const int slot = SlotBloccoArchivio(arc);
    if (bloccaEChiudi && base::BloccaSlotMultiUt(slot, true) != 0)
        return platform::Result::failure(u"Archivio occupato"_s, nome);

    const std::optional<RecordLayout> layout = recordLayout(tipo);
    int codice = layout ? handleLibero(arc, tipo) : 31;
    const QString percorso = PercorsoArchivio(nome);
    platform::Result esito = platform::Result::success();
    if (codice == 0)
        esito = platform::writeWholeFile(percorso, {});
    else
        esito = platform::Result::failure(u"Tipo di archivio non disponibile"_s, percorso);
    if (esito && !bloccaEChiudi) {
        codice = apriFile(arc, *layout, percorso);
        if (codice != 0)
            esito = platform::Result::failure(u"Apertura non riuscita"_s, percorso);
    }
    // On any failure the counter goes back to 0, whichever mode was asked for.
    if (!esito) {
        logApertura(u"CREA_ARC_REC2"_s, nome, arc.NUM_APRI);
        arc.NUM_APRI = 0;
    }
    if (bloccaEChiudi)
        (void)base::LiberaSlotMultiUt(slot, true, false);
    return esito;
}

namespace {

/// Syncs an open record file, or leaves it to the open batch's flush.
bool sincronizza(RecordHandle& h)
{
    // A sync inside an open batch is deferred to that batch. Otherwise the descriptor is synced at
    // once and the path is reported as synced.
    const platform::powerloss::Step passo;
    const QString percorso = h.file->fileName();
    if (platform::deferFileSync(percorso))
        return true;
    if (platform::syncDescriptor(h.file->handle()) != 0)
        return false;
    platform::powerloss::synced(percorso);
    return true;
}

}  // namespace

bool CHIUDI_ARC_REC(RecArchivio& arc)
{
    // A close with nothing open only writes a debug line and succeeds.
    if (arc.NUM_APRI <= 0) {
        base::ScriviErrDebug(u"@03 Chiusura Arch"_s, arc.NUM_APRI);
        return true;
    }
    arc.NUM_APRI -= 1;
    // Inner closes only count down; the handle stays open for the outer caller.
    if (arc.NUM_APRI > 0) {
        base::ScriviErrDebug(u"@04 Chiusura Arch"_s, arc.NUM_APRI);
        return true;
    }
    int codice = 0;
    if (RecordHandle* h = handleOf(arc)) {
        // The records written reach the disk before the archive is let go: once at the end
        // of a run of rewrites, not record by record.
        if (h->scritto && (!h->file->flush() || !sincronizza(*h)))
            codice = 31;
        h->file->close();
        if (h->file->error() != QFileDevice::NoError)
            codice = 31;
        *h = RecordHandle{};
    }
    const bool ok = base::ControllaIOScrittura(u"CHIUDI_ARC_REC"_s, codice);
    // The slot is released only when the close is accepted. On an error it is logged, and the slot
    // is not released here.
    if (ok)
        (void)base::LiberaSlotMultiUt(SlotBloccoArchivio(arc), true, false);
    else
        logApertura(u"CHIUDI_ARC_REC"_s, arc.NOME_ARCH7, arc.NUM_APRI);
    return ok;
}

std::int64_t recordCount(const RecArchivio& arc)
{
    const RecordHandle* h = handleOf(arc);
    // -1 means not open, which keeps it apart from an open but empty archive (0).
    return h ? interi(*h) : -1;
}

platform::Result readRecord(RecArchivio& arc, std::int64_t pos, ArchiveRecord& out)
{
    // out is reset first, so a failure never leaves an earlier record in it.
    out = ArchiveRecord{};
    RecordHandle* h = handleOf(arc);
    if (!h) {
        logLettura(pos);
        return platform::Result::failure(u"Archivio non aperto"_s, arc.NOME_ARCH7);
    }
    // The position must fall inside the whole records. A partial tail is never read.
    if (pos < 0 || pos >= interi(*h)) {
        logLettura(pos);
        return platform::Result::failure(u"Record oltre la fine dell'archivio"_s,
                                         h->file->fileName() + u", record "_s + inTesto(pos));
    }
    QByteArray bytes;
    // A failed seek leaves bytes empty, and decodeRecord judges what it gets, short or empty reads
    // included. A decode error's location gains the file name.
    if (h->file->seek(pos * h->layout.size))
        bytes = h->file->read(h->layout.size);
    platform::Result r = decodeRecord(h->layout, bytes, pos, out);
    if (!r) {
        logLettura(pos);
        r.location = h->file->fileName() + u", "_s + r.location;
    }
    return r;
}

platform::Result forEachRecord(RecArchivio& arc, const RecordVisitor& visit)
{
    RecordHandle* h = handleOf(arc);
    if (!h)
        return platform::Result::failure(u"Archivio non aperto"_s, arc.NOME_ARCH7);
    const QString percorso = h->file->fileName();
    // Records are read through a separate window on the same path, not through the handle's QFile.
    // Regions without data and all-zero records are skipped.
    platform::RecordWindow finestra;
    if (platform::Result r = finestra.open(percorso, h->layout.size); !r)
        return r;
    const std::int64_t n = finestra.count();
    for (std::int64_t pos = finestra.nextWithData(0); pos < n;
         pos = finestra.nextWithData(pos + 1)) {
        const QByteArrayView bytes = finestra.record(pos);
        if (platform::isZeroRecord(bytes))
            continue;
        ArchiveRecord rec;
        platform::Result r = decodeRecord(h->layout, bytes, pos, rec);
        // A record that fails to decode does not stop the walk. Its failed result goes to visit,
        // which returns false to end the walk early.
        if (!r) {
            logLettura(pos);
            r.location = percorso + u", "_s + r.location;
        }
        if (!visit(pos, r, rec))
            break;
    }
    // Success here only means the window opened; failures of single records went to visit.
    return platform::Result::success();
}

std::int32_t APPEND_ARC_REC(RecArchivio& arc, const REC_254& testo, std::int32_t& numero,
                            bool alzaNumero)
{
    // The modified flag is set before any check, so it stays set even when the append is refused.
    arc.DAT.ArchModifOk = true;
    RecordHandle* h = handleOf(arc);
    if (!h) {
        segnalaScrittura(arc, u"APPEND_ARC_REC"_s, testo);
        return -1;
    }
    const std::int64_t n = interi(*h);
    if (ControllaLimiteRecord(n, MaxRecordAccodati))
        return -1;
    // The next number is raised above the last record's. Only its first 4 bytes are read, as a
    // little-endian int32. Example: last 41 and numero 40 make numero 42; numero 50 stays 50.
    if (alzaNumero && n > 0) {
        // Only the number counts: a damaged text in the last record does not stop appends.
        QByteArray bytes;
        if (h->file->seek((n - 1) * h->layout.size))
            bytes = h->file->read(4);
        platform::LeReader r(bytes);
        const std::int32_t ultimo = r.i32();
        if (r.failed()) {
            logLettura(n - 1);
            segnalaScrittura(arc, u"APPEND_ARC_REC"_s, testo);
            return -1;
        }
        if (ultimo >= numero)
            numero = ultimo + 1;
    }
    // A record cut short at the end is one no reader can use: the new one takes its place.
    const qint64 fine = n * h->layout.size;
    // A partial tail is cut off first. For 1000 bytes and 300-byte records the file goes to 900,
    // and the new record lands at position 3.
    bool ok = h->file->size() == fine || h->file->resize(fine);
    if (ok)
        ok = platform::appendBytes(h->file->fileName(),
                                   encodeRecord(h->layout, numero, 'R', testo.s))
                 .ok;
    if (!ok) {
        segnalaScrittura(arc, u"APPEND_ARC_REC"_s, testo);
        return -1;
    }
    h->scritto = true;
    // The new record's position, n, is returned. The bytes were appended through the path, not the
    // handle, and the handle is marked written so the last close syncs.
    return std::int32_t(n);
}

platform::Result RISCRIVI_ARC_REC(RecArchivio& arc, std::int32_t pos, const REC_254& testo,
                                  bool mantieniNumero, std::int32_t numero)
{
    if (pos < 0)
        return platform::Result::failure(u"Posizione del record errata"_s, inTesto(pos));
    // Both limit checks come before the modified flag and before the open check.
    if (ControllaLimiteRecord(pos, MaxPosizioneRiscritta))
        return platform::Result::failure(u"Troppi record"_s, inTesto(pos));
    arc.DAT.ArchModifOk = true;
    RecordHandle* h = handleOf(arc);
    if (!h) {
        segnalaScrittura(arc, u"RISCRIVI_ARC_REC"_s, testo);
        return platform::Result::failure(u"Archivio non aperto"_s, arc.NOME_ARCH7);
    }
    const QString dove = h->file->fileName() + u", record "_s + inTesto(pos);
    const std::int64_t n = interi(*h);
    // With mantieniNumero, the record on disk must read cleanly and carry the same number and
    // status 'R'. Otherwise nothing is written and the archive is marked for reload.
    if (mantieniNumero) {
        ArchiveRecord attuale;
        const bool letto = pos < n && readRecord(arc, pos, attuale).ok;
        if (!letto || attuale.number != numero || attuale.status != 'R') {
            // Another station moved the records (a compaction): never write over another one.
            arc.reloadNeeded = true;
            base::AccodaLogModulo(kLogArchivi,
                                  u"Errore su RISCRIVI_ARC_REC: "_s + arc.NOME_ARCH7 +
                                      u" record "_s + inTesto(pos) + u" non corrisponde a "_s +
                                      inTesto(numero),
                                  kCodiceScrittura);
            base::ErroreTrPiu(u"Record non corrispondente, archivio da ricaricare: "_s,
                              arc.NOME_ARCH7);
            return platform::Result::failure(u"Record non corrispondente"_s, dove);
        }
    } else if (pos > n) {
        segnalaScrittura(arc, u"RISCRIVI_ARC_REC"_s, testo);
        return platform::Result::failure(u"Record oltre la fine dell'archivio"_s, dove);
    }
    const QByteArray bytes = encodeRecord(h->layout, numero, 'R', testo.s);
    const qint64 inizio = qint64(pos) * h->layout.size;
    const qint64 dimensione = h->file->size();
    const bool ok = h->file->seek(inizio) && h->file->write(bytes) == bytes.size();
    // The handle is marked written even if the write fails, so the last close still syncs.
    h->scritto = true;
    if (!ok) {
        // A record written past the old end in part goes again.
        if (h->file->size() > dimensione)
            (void)h->file->resize(dimensione);
        segnalaScrittura(arc, u"RISCRIVI_ARC_REC"_s, testo);
        return platform::Result::failure(h->file->errorString(), dove);
    }
    return platform::Result::success();
}

platform::Result LEGGI_ARC_REC(RecArchivio& arc, std::int32_t pos, REC_254& testo,
                               std::int32_t codiceInt)
{
    // testo is cleared first, so any failure leaves it empty.
    testo.s.clear();
    if (pos < 0)
        return platform::Result::failure(u"Posizione del record errata"_s, inTesto(pos));
    ArchiveRecord rec;
    platform::Result r = readRecord(arc, pos, rec);
    if (!r)
        return r;
    // A number or status that does not match CodiceInt means the records have moved, so the
    // archive is marked for reload and no text is returned.
    if (rec.number != codiceInt || rec.status != 'R') {
        arc.reloadNeeded = true;
        base::AccodaLogModulo(kLogArchivi,
                              u"Errore su LEGGI_ARC_REC rec Num: "_s + inTesto(pos) +
                                  u" non corrisponde a "_s + inTesto(codiceInt),
                              kCodiceLettura);
        return platform::Result::failure(u"Record non corrispondente"_s,
                                         arc.NOME_ARCH7 + u", record "_s + inTesto(pos));
    }
    testo.s = std::move(rec.text);
    return r;
}

std::int32_t AccodaRecordArchivio(RecArchivio& arc, const REC_254& testo, std::int32_t& numero)
{
    StatoMotoreRecord& st = statoMotoreRecord();
    bool vuoto = true;
    // A text is blank when every byte is below 33, that is, only spaces and control bytes.
    for (char c : testo.s)
        vuoto = vuoto && quint8(c) < 33;
    if (vuoto)
        ++st.chiamateTestoVuoto;
    // The blank-text count only grows and is shared for the run. Once it passes 30000, every later
    // call is refused, blank or not, until the state is reset.
    if (st.chiamateTestoVuoto > 30000) {
        base::ErroreTr(u"Nel salvataggio dell'anagrafica, record vuoto"_s);
        return -1;
    }
    if (!ApriArchivio(arc, true, false))
        return -1;
    // The archive is opened and closed around the single append. In multi-user mode the number is
    // raised above the last record on disk.
    const std::int32_t pos = APPEND_ARC_REC(arc, testo, numero, base::impostazioni().MultiutenteOk);
    CHIUDI_ARC_REC(arc);
    return pos;
}

// No open happens here, so the archive must already be open or the rewrite fails. The element
// takes the recalculated text before the write, so it holds the text even when the write fails.
platform::Result AggiornaElemento(RecArchivio& arc, ELEM* e, const REC_254& testo)
{
    if (!e) {
        base::ErroreTr(u"Elemento nullo II°"_s);
        return platform::Result::failure(u"Elemento nullo II°"_s);
    }
    REC_254 ricalcolato = testo;
    RicalcolaCampiCalcolati(&arc, ricalcolato);
    e->STR_ELEM = ricalcolato;
    return RISCRIVI_ARC_REC(arc, e->NUM_REC, ricalcolato, true, e->CodiceInt);
}

platform::Result RiscriviElemento(RecArchivio& arc, ELEM* e, const REC_254& testo, bool ricalcola)
{
    if (!e) {
        base::ErroreTr(u"Elemento nullo I°"_s);
        return platform::Result::failure(u"Elemento nullo I°"_s);
    }
    // NumCodAuto is set to -1 before anything else, even if the open fails. The recalculation runs
    // only when ricalcola is set.
    e->NumCodAuto = -1;
    REC_254 ricalcolato = testo;
    if (ricalcola)
        RicalcolaCampiCalcolati(&arc, ricalcolato);
    e->STR_ELEM = ricalcolato;
    if (!ApriArchivio(arc, true, false))
        return platform::Result::failure(u"Nell'apertura dell'archivio "_s + arc.NOME_ARCH7);
    platform::Result r = RISCRIVI_ARC_REC(arc, e->NUM_REC, ricalcolato, true, e->CodiceInt);
    CHIUDI_ARC_REC(arc);
    return r;
}

platform::Result CancellaElemento(RecArchivio& arc, ELEM* e)
{
    if (!e)
        return platform::Result::failure(u"Elemento nullo"_s);
    if (!ApriArchivio(arc, true, false))
        return platform::Result::failure(u"Nell'apertura dell'archivio "_s + arc.NOME_ARCH7);
    platform::Result r = platform::Result::success();
    RecordHandle* h = handleOf(arc);
    ArchiveRecord attuale;
    // The record must still carry the element's number and status 'R'. A mismatch marks the
    // archive for reload and nothing is written.
    if (!h || !readRecord(arc, e->NUM_REC, attuale).ok || attuale.number != e->CodiceInt ||
        attuale.status != 'R') {
        arc.reloadNeeded = true;
        base::ErroreTrPiu(u"Record non corrispondente, archivio da ricaricare: "_s, arc.NOME_ARCH7);
        r = platform::Result::failure(u"Record non corrispondente"_s,
                                      arc.NOME_ARCH7 + u", record "_s + inTesto(e->NUM_REC));
    } else {
        arc.DAT.ArchModifOk = true;
        // The record keeps its number and text and only its status becomes 'A'. It is flushed at
        // once rather than left to the close.
        const QByteArray bytes = encodeRecord(h->layout, attuale.number, 'A', attuale.text);
        h->scritto = true;
        if (!h->file->seek(qint64(e->NUM_REC) * h->layout.size) ||
            h->file->write(bytes) != bytes.size() || !h->file->flush()) {
            segnalaScrittura(arc, u"CancellaElemento"_s, e->STR_ELEM);
            r = platform::Result::failure(h->file->errorString(), h->file->fileName());
        }
    }
    CHIUDI_ARC_REC(arc);
    // The element leaves the list only after the archive is closed and the mark succeeded. The
    // count never goes below 0.
    if (r.ok) {
        deleteElement(arc, e);
        if (arc.NUM_EL_ARCH > 0)
            --arc.NUM_EL_ARCH;
    }
    return r;
}

bool LeggiTestoElemento(RecArchivio* arc, const ELEM* e, REC_254& testo)
{
    // A null element gives a blank text and false.
    if (!e) {
        AzzeraTestoRecord(testo, true);
        return false;
    }
    // In single-user mode, or with no archive, the element's copy in memory is used.
    if (!base::impostazioni().MultiutenteOk || !arc) {
        TestoElemento(e, testo);
        return true;
    }
    // An emptied text must never reach a save: the caller gives up on a false.
    if (!ApriArchivio(*arc, true, true)) {
        AzzeraTestoRecord(testo, true);
        return false;
    }
    // The read runs under a shared open. A failed read falls back to the memory copy and still
    // returns true; only a failed open returns false.
    const platform::Result r = LEGGI_ARC_REC(*arc, e->NUM_REC, testo, e->CodiceInt);
    CHIUDI_ARC_REC(*arc);
    if (!r)
        TestoElemento(e, testo);
    return true;
}

std::int32_t NuovoCodiceInterno(RecArchivio& arc)
{
    // A maximum of 0 or less is rebuilt from the list, bounded by MaxPassiLista steps. The element
    // count is rebuilt in the same pass.
    if (arc.MAX_NUMCOD_EL <= 0) {
        std::int32_t massimo = 0;
        std::int32_t conta = 0;
        std::int64_t passi = 0;
        for (const ELEM* p = arc.PE; p && passi < MaxPassiLista; p = p->Psucc, ++passi) {
            massimo = qMax(massimo, p->CodiceInt);
            ++conta;
        }
        arc.MAX_NUMCOD_EL = massimo;
        arc.NUM_EL_ARCH = conta;
    }
    const bool multiutente = base::impostazioni().MultiutenteOk;
    const std::int64_t massimo = arc.MAX_NUMCOD_EL;
    // The search for the smallest free code starts at 99999999, or, in single-user mode, at
    // 99000000 when the codes are at least five times the element count. This branch changes
    // neither the maximum nor the count.
    if (massimo >= 99999999 ||
        (!multiutente && massimo >= 99000000 && massimo >= 5 * std::int64_t(arc.NUM_EL_ARCH))) {
        // Codes 1..n+1 cannot all be taken by n elements.
        std::vector<bool> preso;
        std::int64_t passi = 0;
        for (const ELEM* p = arc.PE; p && passi < MaxPassiLista; p = p->Psucc, ++passi) {
            // Codes above MaxPassiLista+1 are ignored, which bounds the vector. Example: codes
            // {1,2,4} give 3. If codes 1 to 3 are all taken, the loop stops at the vector's size
            // and gives 4.
            if (p->CodiceInt >= 1 && p->CodiceInt <= MaxPassiLista + 1) {
                if (preso.size() <= std::size_t(p->CodiceInt))
                    preso.resize(std::size_t(p->CodiceInt) + 1, false);
                preso[std::size_t(p->CodiceInt)] = true;
            }
        }
        std::int32_t c = 1;
        while (std::size_t(c) < preso.size() && preso[std::size_t(c)])
            ++c;
        return c;
    }
    // Normally the maximum and the count both grow by one, so a maximum of 120 gives 121.
    arc.MAX_NUMCOD_EL += 1;
    arc.NUM_EL_ARCH += 1;
    return arc.MAX_NUMCOD_EL;
}

bool ElementoDuplicato(const RecArchivio* arc, const QString& valore1, const QString& valore2)
{
    StatoMotoreRecord& st = statoMotoreRecord();
    // Both flags are cleared first, so DescrizioneDuplicato never shows a result from an earlier
    // call.
    st.primoCampoDuplicatoOk = false;
    st.secondoCampoDuplicatoOk = false;
    if (!arc)
        return false;
    const QString v1 = base::MaiuscoloPulito(valore1);
    QString v2 = base::MaiuscoloPulito(valore2);
    const int p1 = arc->DAT.CAMPO_EL_CONTR1;
    const int p2 = arc->DAT.CAMPO_EL_CONTR2;
    // The first field position must be valid or nothing is a duplicate. An invalid second position
    // drops the second value.
    if (!PosizioneValida(p1, arc->Arita))
        return false;
    const bool secondo = PosizioneValida(p2, arc->Arita);
    if (!secondo)
        v2.clear();
    if (v1.isEmpty() && v2.isEmpty())
        return false;
    // Each field is compared with either value, so a match with v2 in the first field also counts.
    // An empty field never matches.
    const auto corrisponde = [&](const ELEM* e, int pos) {
        const QString t =
            base::MaiuscoloPulito(platform::decodeCp1252(TestoCampoPosElemGrezzo(arc, e, pos)));
        return !t.isEmpty() && ((!v1.isEmpty() && t == v1) || (!v2.isEmpty() && t == v2));
    };
    std::int64_t passi = 0;
    for (const ELEM* p = arc->PE; p && passi < MaxPassiLista; p = p->Psucc, ++passi) {
        // The flags of the first matching element are kept for DescrizioneDuplicato. When nothing
        // matches, both end false.
        st.primoCampoDuplicatoOk = corrisponde(p, p1);
        st.secondoCampoDuplicatoOk = secondo && corrisponde(p, p2);
        if (st.primoCampoDuplicatoOk || st.secondoCampoDuplicatoOk)
            return true;
    }
    st.primoCampoDuplicatoOk = false;
    st.secondoCampoDuplicatoOk = false;
    return false;
}

QString DescrizioneDuplicato(const QString& testo1, const QString& testo2)
{
    // The result is built from the flags of the last ElementoDuplicato call. With both flags set
    // it is "1> a   2> b", with testo2 passed through TogliSpazi.
    const StatoMotoreRecord& st = statoMotoreRecord();
    QString out;
    if (st.primoCampoDuplicatoOk)
        out = u"1> "_s + testo1;
    if (st.secondoCampoDuplicatoOk)
        out += u"   2> "_s + base::TogliSpazi(testo2);
    return out;
}

}  // namespace archive
