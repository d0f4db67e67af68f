#include "docstore/estratti_conto.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/motore_record.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docstore/modifica_record.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/binary_record.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/write_plan.h"
#include "shell/avvio_programma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

constexpr qint64 offsetRiservato = 335;
// Zero bytes between the description and the chain fields of each movement record: written as
// zeros and skipped on reading, so changing this length moves Successivo, Proprietario and Stato
// of every stored record.
constexpr qint64 lunghezzaRiservato = 56;

// The multi-user slot that guards both statement files of an archive: SlotEstratti gives 105 for
// customers and 106 for any other type, so every customer archive shares one slot.
int slotEstratti(const archive::RecArchivio& arc)
{
    return SlotEstratti(arc.TipoArc7);
}

// The path of one of the archive's statement files, chosen by archive number and extension: KEY,
// ARC, or the RIP, CMP, SVK and SVA marks and copies.
QString percorso(const archive::RecArchivio& arc, const QString& estensione)
{
    return NomeFileEstrattoConto(arc.NUMARCH, estensione);
}

// A record number can be followed only when it is non-negative, below the end mark and below the
// file's record count: with 10 records, both 10 and the end mark stop a walk.
bool valido(std::int32_t n, qint64 conteggio)
{
    return n >= 0 && n < NessunMovimentoEC && n < conteggio;
}

/// The statement files are read as a posting group planned them: with its writes, made only
/// once its journal is on disk.
QByteArray leggiTutto(const QString& p)
{
    platform::PlannedFile f(p);
    if (!f.open())
        return {};
    return f.readAll();
}

// A negative planned size is taken as no file.
bool esiste(const QString& p)
{
    return platform::plannedSize(p) >= 0;
}

/// The movement at record n of an open ARC file; false when it cannot be read whole.
bool leggiMovimento(platform::PlannedFile& f, std::int32_t n, MovimentoEstratto& m)
{
    // The record sits at n times the movement length; a read shorter than one whole record fails
    // the size test.
    const QByteArray b = f.read(qint64(n) * LunghezzaMovimentoEC, LunghezzaMovimentoEC);
    return b.size() == LunghezzaMovimentoEC && LeggiMovimentoEC(b, m).ok;
}

// A movement together with its record number, so a save can write the new rows over the positions
// the old chain held.
struct Anello {
    std::int32_t numero = 0;
    MovimentoEstratto mov;
};

/// The element's chain from primo: it ends at the end mark, outside the file, at a record
/// already met, or at a record that is deleted or another element's (noted in estranei).
std::vector<Anello> catena(platform::PlannedFile& f, qint64 conteggio, std::int32_t primo,
                           std::int32_t codice, std::vector<Anello>* estranei)
{
    // visti stops a looped chain: with 3 → 7 → 3 the walk reads 3 and 7, then the insert of 3
    // fails. Only the first record that is not the element's own is noted, since the walk ends
    // there.
    std::vector<Anello> out;
    std::unordered_set<std::int32_t> visti;
    for (std::int32_t n = primo; valido(n, conteggio) && visti.insert(n).second;) {
        Anello a{n, {}};
        if (!leggiMovimento(f, n, a.mov))
            break;
        if (a.mov.Proprietario != codice || a.mov.Stato == 'A') {
            if (estranei)
                estranei->push_back(a);
            break;
        }
        // Successivo is taken before the movement is moved into the list.
        n = a.mov.Successivo;
        out.push_back(std::move(a));
    }
    return out;
}

/// The text that names a movement met on the element's chain that is not the element's own.
QString testoEstraneo(const archive::RecArchivio& arc, const archive::ELEM& e,
                      const MovimentoEstratto& m)
{
    const RigaEstrattoConto& r = m.riga;
    // Amounts are shown with the statement picture of the settings.
    const int picture = base::impostazioni().TipoArrEstrattiConto;
    return u"Dati errati di: "_s + archive::CodiceElemento(&arc, &e) + u" ["_s +
           QString::number(e.CodiceInt) + u"]\r\n"_s + u"Operazione: ["_s +
           QString::number(m.Proprietario) + u"] "_s + base::DataInTesto(r.Giorno, r.Mese, r.Anno) +
           u' ' + r.Riferimento + u' ' + r.Descrizione + u' ' +
           base::FormattaNumero(picture, false, r.ImportoDare) + u"-D  "_s +
           base::FormattaNumero(picture, false, r.ImportoAvere) + u"-A"_s +
           u"\r\nConfermi lettura"_s;
}

/// Whether a movement of another element met on the chain joins the list: only with the
/// reserved commands on and the user's yes, asked once per loading; the text goes to the
/// archive error log either way. A deleted movement never joins.
bool accettaEstraneo(const archive::RecArchivio& arc, const archive::ELEM& e,
                     const MovimentoEstratto& m, bool& chiesto)
{
    QString testo = testoEstraneo(arc, e, m);
    bool si = false;
    // Deleted movements are left out by this test. chiesto turns true at the first question, so
    // any later foreign movement of the same loading is logged and refused without asking.
    if (m.Stato != 'A' && m.Proprietario != e.CodiceInt && !chiesto &&
        shell::statoProgramma().ComandiRiservatiOk) {
        chiesto = true;
        si = base::Domanda(testo);
        if (si)
            testo += u" *** Caricato ***"_s;
    }
    // The log gets the text whether or not the user was asked, marked as loaded on a yes.
    base::ScriviErrArch(testo);
    return si;
}

/// Undoes a change or a compaction that a kill cut short. The caller holds the slot
/// exclusive.
platform::Result recupera(const archive::RecArchivio& arc)
{
    // The RIP journal is handled first, before the compaction copies are looked at.
    if (platform::Result r = RipristinaDaMarca(percorso(arc, u"RIP"_s)); !r.ok)
        return r;
    const QString segno = percorso(arc, u"CMP"_s);
    // No CMP mark: no compaction was cut short, so the live files stand.
    if (!QFileInfo::exists(segno))
        return platform::Result::success();
    // compattaSottoSlot writes this mark only after both backups, so SVA and SVK hold the files as
    // they were before that compaction.
    if (platform::Result r =
            platform::copyWholeFile(percorso(arc, u"SVA"_s), percorso(arc, u"ARC"_s));
        !r.ok)
        return r;
    if (platform::Result r =
            platform::copyWholeFile(percorso(arc, u"SVK"_s), percorso(arc, u"KEY"_s));
        !r.ok)
        return r;
    // The mark goes only after both copies succeed, so a failed copy leaves it for the next run to
    // try again.
    if (!QFile::remove(segno))
        return platform::Result::failure(u"Impossibile eliminare il file"_s, segno);
    platform::syncFolderOf(segno);
    return platform::Result::success();
}

bool serveRecupero(const archive::RecArchivio& arc)
{
    // Both marks are looked for without the slot, so readers take the exclusive slot only when
    // there is something to undo.
    return QFileInfo::exists(percorso(arc, u"RIP"_s)) || QFileInfo::exists(percorso(arc, u"CMP"_s));
}

/// recupera under the exclusive slot, for readers that find a mark.
platform::Result recuperaSeServe(const archive::RecArchivio& arc)
{
    if (!serveRecupero(arc))
        return platform::Result::success();
    const int slot = slotEstratti(arc);
    // A busy slot fails the call; readers then give back no statement rather than read unsettled
    // files.
    if (base::BloccaSlotMultiUt(slot, false) != 0)
        return platform::Result::failure(u"Estratti Conto occupati"_s);
    platform::Result r = recupera(arc);
    base::LiberaSlotMultiUt(slot, true, false);
    return r;
}

std::int32_t primoDaChiave(const QString& pathKey, const archive::ELEM& e)
{
    // A pointer below zero, or at or past the end mark, means no key.
    if (e.NREC_FILE1 < 0 || e.NREC_FILE1 >= NessunMovimentoEC)
        return NessunMovimentoEC;
    // Only the one key record is read. A read that yields less than one whole record decodes to no
    // record and is refused by the size test below.
    const QByteArray b =
        LeggiBytesFile(pathKey, qint64(e.NREC_FILE1) * LunghezzaChiaveEC, LunghezzaChiaveEC);
    const FileChiaviEC k = LeggiFileChiaviEC(b);
    // A key of another element or a deleted one is no key of this element.
    if (k.record.size() != 1 || k.record[0].CodiceInt != e.CodiceInt || k.record[0].Stato == 'A')
        return NessunMovimentoEC;
    return k.record[0].PrimoMovimento;
}

// The same checks as primoDaChiave, giving only whether the element's key record is valid.
bool haChiave(const QString& pathKey, const archive::ELEM& e)
{
    if (e.NREC_FILE1 < 0 || e.NREC_FILE1 >= NessunMovimentoEC)
        return false;
    const QByteArray b =
        LeggiBytesFile(pathKey, qint64(e.NREC_FILE1) * LunghezzaChiaveEC, LunghezzaChiaveEC);
    const FileChiaviEC k = LeggiFileChiaviEC(b);
    return k.record.size() == 1 && k.record[0].CodiceInt == e.CodiceInt && k.record[0].Stato != 'A';
}

/// A row as the statement stores it.
RigaEstrattoConto comeSalvata(RigaEstrattoConto r)
{
    // A reference of one to nine digits, blanks around it trimmed, fills a missing document
    // number: " 00123 " gives 123. Nine digits stay within int.
    const QString rif = r.Riferimento.trimmed();
    if (r.NumDoc == 0 && !rif.isEmpty() && rif.size() <= 9 &&
        std::all_of(rif.begin(), rif.end(), [](QChar c) { return c.isDigit(); }))
        r.NumDoc = rif.toInt();
    // A missing document year takes the movement's year.
    if (r.AnnoDoc == 0)
        r.AnnoDoc = std::int16_t(r.Anno);
    return r;
}

/// The caller holds the slot exclusive; the list is sorted and has no empty description.
platform::Result salvaSottoSlot(archive::RecArchivio& arc, archive::ELEM& e,
                                const std::vector<RigaEstrattoConto>& lista, bool giaChiesto)
{
    // Recovering first makes the sizes below those of settled files.
    if (platform::Result r = recupera(arc); !r.ok)
        return r;

    const QString pathKey = percorso(arc, u"KEY"_s);
    const QString pathArc = percorso(arc, u"ARC"_s);
    const qint64 dimKey = DimensioneFile(pathKey);
    const qint64 dimArc = DimensioneFile(pathArc);
    // Appending to a file that ends in half a record would shift every later record.
    if (dimKey % LunghezzaChiaveEC != 0)
        return platform::Result::failure(u"File danneggiato"_s, pathKey);
    if (dimArc % LunghezzaMovimentoEC != 0)
        return platform::Result::failure(u"File danneggiato"_s, pathArc);
    const qint64 nKey = dimKey / LunghezzaChiaveEC;
    const qint64 nArc = dimArc / LunghezzaMovimentoEC;

    const bool chiave = haChiave(pathKey, e);
    // No key and nothing to store: no file is created.
    if (!chiave && lista.empty())
        return platform::Result::success();
    // The movement file is offered for creation only when there are rows. giaChiesto passes on a
    // question the caller already asked.
    if (!lista.empty() && !esiste(pathArc) &&
        !base::ChiediCreaFile(2, pathArc, u"Archivio Estratti Conto"_s, giaChiesto))
        return platform::Result::failure(u"Archivio Estratti Conto non creato"_s, pathArc);
    // The key file is needed only when a new key must be written.
    if (!chiave && !esiste(pathKey) &&
        !base::ChiediCreaFile(2, pathKey, u"Archivio Key Estratti Conto"_s, giaChiesto))
        return platform::Result::failure(u"Archivio Key Estratti Conto non creato"_s, pathKey);

    std::vector<Anello> vecchia;
    // The old chain is read only through a valid key. A movement file that fails to open gives an
    // empty old chain, so every row is appended.
    if (chiave) {
        platform::PlannedFile f(pathArc);
        if (f.open())
            vecchia = catena(f, nArc, primoDaChiave(pathKey, e), e.CodiceInt, nullptr);
    }

    std::vector<std::int32_t> numeri;
    std::int32_t prossimo = std::int32_t(nArc);
    // Row i reuses the old chain's i-th record, and the rest are appended from the current end:
    // old records 4 and 9 with three rows give 4, 9 and nArc.
    for (std::size_t i = 0; i < lista.size(); ++i)
        numeri.push_back(i < vecchia.size() ? vecchia[i].numero : prossimo++);
    // The check comes before anything is written, since a record number that reaches the end mark
    // could not be told from it.
    if (prossimo >= NessunMovimentoEC)
        return platform::Result::failure(u"Archivio Estratti Conto pieno"_s, pathArc);

    ModificaFile modArc{pathArc, {}};
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const RigaEstrattoConto r = comeSalvata(lista[i]);
        // Each row points to the next row's record and the last to the end mark; all are owned by
        // the element and marked 'N'.
        MovimentoEstratto m{r, i + 1 < lista.size() ? numeri[i + 1] : NessunMovimentoEC,
                            e.CodiceInt, 'N'};
        modArc.patch.push_back({qint64(numeri[i]) * LunghezzaMovimentoEC, ScriviMovimentoEC(m)});
    }
    // When the old chain is longer than the list, its extra records are unlinked and marked
    // deleted, so scans and compaction skip them.
    for (std::size_t i = lista.size(); i < vecchia.size(); ++i) {
        MovimentoEstratto m = vecchia[i].mov;
        m.Successivo = NessunMovimentoEC;
        m.Stato = 'A';
        modArc.patch.push_back(
            {qint64(vecchia[i].numero) * LunghezzaMovimentoEC, ScriviMovimentoEC(m)});
    }

    // An empty list keeps the key, but with no first movement.
    const std::int32_t primo = lista.empty() ? NessunMovimentoEC : numeri[0];
    // An existing key is written in place; a new one goes after the last key record.
    const std::int32_t numKey = chiave ? e.NREC_FILE1 : std::int32_t(nKey);
    ModificaFile modKey{
        pathKey, {{qint64(numKey) * LunghezzaChiaveEC, ScriviChiaveEC({e.CodiceInt, primo, 'N'})}}};
    // Both files change in one ApplicaModifiche journaled by the RIP mark, which recupera handles
    // if the save is cut short.
    if (platform::Result r = ApplicaModifiche(percorso(arc, u"RIP"_s), {modKey, modArc}); !r.ok)
        return r;
    // The in-memory pointer and the created flag change only after the files did.
    e.NREC_FILE1 = numKey;
    arc.DAT.CreatoEC_Ok = true;
    return platform::Result::success();
}

platform::Result salva(archive::RecArchivio& arc, archive::ELEM& e,
                       std::vector<RigaEstrattoConto> lista, bool giaChiesto)
{
    // Rows with no description are dropped before sorting, as salvaSottoSlot requires.
    std::erase_if(lista, [](const RigaEstrattoConto& r) { return r.Descrizione.isEmpty(); });
    OrdinaEstratto(lista);
    const int slot = slotEstratti(arc);
    if (base::BloccaSlotMultiUt(slot, false) != 0)
        return platform::Result::failure(u"Estratti Conto occupati"_s);
    platform::Result r = salvaSottoSlot(arc, e, lista, giaChiesto);
    base::LiberaSlotMultiUt(slot, true, false);
    // The customer's fields show only movements that were stored.
    if (r.ok)
        TotaliEstrattoConto(arc, e, lista);
    return r;
}

/// The caller holds the slot exclusive.
platform::Result compattaSottoSlot(archive::RecArchivio& arc);

}  // namespace

// Three fields, 4 + 4 + 1 = 9 bytes, in the order LeggiFileChiaviEC reads them.
QByteArray ScriviChiaveEC(const ChiaveEstratto& k)
{
    platform::LeWriter w;
    w.i32(k.CodiceInt);
    w.i32(k.PrimoMovimento);
    w.u8(std::uint8_t(k.Stato));
    return w.take();
}

// The field order, with Avere before Dare, must match LeggiMovimentoEC exactly. The two texts go
// in fixed slots of the reference and description lengths.
QByteArray ScriviMovimentoEC(const MovimentoEstratto& m)
{
    const RigaEstrattoConto& r = m.riga;
    platform::LeWriter w;
    w.u16(r.Giorno);
    w.u16(r.Mese);
    w.u16(r.Anno);
    w.f64(r.ImportoAvere);
    w.f64(r.ImportoDare);
    w.i32(r.NumDoc);
    w.i16(r.AnnoDoc);
    w.u8(r.SerieDoc);
    w.i32(r.Progressivo);
    w.textSlot(r.Riferimento, LunghezzaRiferimentoEC);
    w.textSlot(r.Descrizione, LunghezzaDescrizioneEC);
    w.zeros(lunghezzaRiservato);
    w.i32(m.Successivo);
    w.i32(m.Proprietario);
    w.u8(std::uint8_t(m.Stato));
    return w.take();
}

platform::Result LeggiMovimentoEC(QByteArrayView b, MovimentoEstratto& m)
{
    // A record of the wrong length is refused before any field is read.
    if (b.size() != LunghezzaMovimentoEC)
        return platform::Result::failure(u"Record di lunghezza errata"_s,
                                         u"byte "_s + QString::number(b.size()));
    platform::LeReader rd(b);
    RigaEstrattoConto& r = m.riga;
    r.Giorno = rd.u16();
    r.Mese = rd.u16();
    r.Anno = rd.u16();
    r.ImportoAvere = rd.f64();
    r.ImportoDare = rd.f64();
    r.NumDoc = rd.i32();
    r.AnnoDoc = rd.i16();
    r.SerieDoc = rd.u8();
    r.Progressivo = rd.i32();
    r.Riferimento = rd.textSlot(LunghezzaRiferimentoEC);
    r.Descrizione = rd.textSlot(LunghezzaDescrizioneEC);
    rd.skip(lunghezzaRiservato);
    m.Successivo = rd.i32();
    m.Proprietario = rd.i32();
    m.Stato = char(rd.u8());
    // The reader's failure flag covers every field, the text slots included, and the offset it
    // reports goes into the message.
    if (rd.failed())
        return platform::Result::failure(u"Lunghezza di testo errata"_s,
                                         u"byte "_s + QString::number(rd.failOffset()));
    return platform::Result::success();
}

FileChiaviEC LeggiFileChiaviEC(QByteArrayView b, const QString& nome)
{
    FileChiaviEC out;
    // Only whole records are decoded: with 9-byte keys, 20 bytes give two keys and an esito naming
    // record 2 at byte 18, where the cut record starts.
    const qint64 n = b.size() / LunghezzaChiaveEC;
    out.record.reserve(std::size_t(n));
    for (qint64 i = 0; i < n; ++i) {
        platform::LeReader rd(b.sliced(i * LunghezzaChiaveEC, LunghezzaChiaveEC));
        ChiaveEstratto k;
        k.CodiceInt = rd.i32();
        k.PrimoMovimento = rd.i32();
        k.Stato = char(rd.u8());
        out.record.push_back(k);
    }
    if (b.size() % LunghezzaChiaveEC != 0)
        out.esito = platform::Result::failure(
            u"Record troncato"_s,
            nome + u" record "_s + QString::number(n) + u" byte "_s + QString::number(n * 9));
    return out;
}

// For example, archive 3 with "KEY" gives EstCon_3.KEY in the statements folder.
QString NomeFileEstrattoConto(int numeroArchivio, const QString& estensione)
{
    // The setting may be relative to the data folder (".Archivi/"), as every data folder is.
    const QString p =
        base::UnisciPercorso(base::cartelle().CartellaEstrattiConto,
                             u"EstCon_"_s + QString::number(numeroArchivio) + u'.' + estensione);
    // The archive's files may come from Windows in any case; the marks and copies beside them
    // are this program's own, and looking for one that is not there would list the folder.
    return estensione == u"KEY"_s || estensione == u"ARC"_s ? platform::findExistingPath(p) : p;
}

void CaricaChiaviEstrattiConto(archive::RecArchivio& arc, bool compatta, bool marcaOrfani)
{
    // When a cut-short change cannot be undone nothing is loaded, and every element keeps its old
    // pointer.
    if (!recuperaSeServe(arc).ok)
        return;
    const int slot = slotEstratti(arc);
    // The slot is exclusive (false) only when orphan keys may be marked deleted.
    if (base::BloccaSlotMultiUt(slot, !marcaOrfani) != 0)
        return;
    QHash<std::int32_t, archive::ELEM*> perCodice;
    std::int64_t passi = 0;
    // Every pointer is cleared first, so an element without a key ends with the end mark.
    // MaxPassiLista bounds the walk over a looped list.
    for (archive::ELEM* e = arc.PE; e && passi < archive::MaxPassiLista; e = e->Psucc, ++passi) {
        e->NREC_FILE1 = NessunMovimentoEC;
        // When two elements share one code, only the later one stays in the hash.
        perCodice.insert(e->CodiceInt, e);
    }
    const QString pathKey = percorso(arc, u"KEY"_s);
    qint64 conteggio = 0;
    qint64 cancellati = 0;
    bool cambiato = false;
    {
        const FileChiaviEC k = LeggiFileChiaviEC(leggiTutto(pathKey), pathKey);
        conteggio = qint64(k.record.size());
        ModificaFile orfani{pathKey, {}};
        for (qint64 i = 0; i < conteggio; ++i) {
            const ChiaveEstratto& c = k.record[std::size_t(i)];
            // Deleted keys count toward compaction.
            if (c.Stato == 'A') {
                ++cancellati;
                continue;
            }
            if (archive::ELEM* e = perCodice.value(c.CodiceInt)) {
                // When two live keys carry the same code, the later record wins.
                e->NREC_FILE1 = std::int32_t(i);
            } else if (marcaOrfani && k.esito.ok) {
                ChiaveEstratto a = c;
                a.Stato = 'A';
                orfani.patch.push_back({i * LunghezzaChiaveEC, ScriviChiaveEC(a)});
                ++cancellati;
            }
        }
        // The marks go through the RIP journal. A failure is logged and the load goes on.
        if (!orfani.patch.empty()) {
            const platform::Result r = ApplicaModifiche(percorso(arc, u"RIP"_s), {orfani});
            cambiato = r.ok;
            if (!r.ok)
                base::ScriviErrArch(u"Estratti Conto: "_s + r.message + u' ' + r.location);
        }
    }
    // The slot is released before compacting, since CompattaEstrattiConto takes it itself.
    base::LiberaSlotMultiUt(slot, cambiato, true);
    // Compaction runs when more than 300 keys are deleted and they are over a fifth of all keys:
    // 1000 keys with 301 deleted give 3.3, which is below 5.
    if (compatta && cancellati > 300 && double(conteggio) / double(cancellati) < 5) {
        const platform::Result r = CompattaEstrattiConto(arc);
        if (!r.ok)
            base::ScriviErrArch(u"Compattazione Estratti Conto: "_s + r.message + u' ' +
                                r.location);
    }
}

void CaricaChiaviEstrattiContoAvvio()
{
    archive::StatoArchivi& s = archive::statoArchivi();
    // Startup allows compaction but marks no orphan key.
    for (archive::RecArchivio* arc : {s.ArchClienti.get(), s.ArchFornitori.get()})
        if (arc)
            CaricaChiaviEstrattiConto(*arc, true, false);
}

platform::Result CompattaEstrattiConto(archive::RecArchivio& arc)
{
    const int slot = slotEstratti(arc);
    if (base::BloccaSlotMultiUt(slot, false) != 0)
        return platform::Result::failure(u"Estratti Conto occupati"_s);
    platform::Result r = compattaSottoSlot(arc);
    base::LiberaSlotMultiUt(slot, true, false);
    return r;
}

namespace {

platform::Result compattaSottoSlot(archive::RecArchivio& arc)
{
    // Compaction starts from settled files; with no key file there is nothing to rebuild.
    if (platform::Result r = recupera(arc); !r.ok)
        return r;
    const QString pathKey = percorso(arc, u"KEY"_s);
    const QString pathArc = percorso(arc, u"ARC"_s);
    if (!QFileInfo::exists(pathKey))
        return platform::Result::success();
    // Both files are read whole, and these original bytes become the backups below.
    const QByteArray vecchieChiavi = leggiTutto(pathKey);
    const QByteArray vecchiMov = leggiTutto(pathArc);
    const FileChiaviEC chiavi = LeggiFileChiaviEC(vecchieChiavi, pathKey);
    const qint64 nArc = vecchiMov.size() / LunghezzaMovimentoEC;

    platform::LeWriter nuoveChiavi;
    platform::LeWriter nuoviMov;
    std::int32_t nChiavi = 0;
    std::int32_t nMov = 0;
    std::vector<std::pair<archive::ELEM*, std::int32_t>> numeri;
    std::unordered_set<std::int32_t> chiaviUsate;
    std::int64_t passi = 0;
    // Elements are walked in list order, and each gets its new key number in numeri; that number
    // stays the end mark until a key is written for the element.
    for (archive::ELEM* e = arc.PE; e && passi < archive::MaxPassiLista; e = e->Psucc, ++passi) {
        const std::int32_t n = e->NREC_FILE1;
        numeri.emplace_back(e, NessunMovimentoEC);
        // A key record serves one element at most: a second element pointing to it gets no
        // statement in the new files.
        if (n < 0 || qint64(n) >= qint64(chiavi.record.size()) || !chiaviUsate.insert(n).second)
            continue;
        const ChiaveEstratto& k = chiavi.record[std::size_t(n)];
        // Deleted keys, keys of another code and keys with no valid first movement are dropped.
        if (k.Stato == 'A' || k.CodiceInt != e->CodiceInt || !valido(k.PrimoMovimento, nArc))
            continue;
        std::vector<MovimentoEstratto> propri;
        std::unordered_set<std::int32_t> visti;
        // The same walk as catena, over the bytes in memory.
        for (std::int32_t m = k.PrimoMovimento; valido(m, nArc) && visti.insert(m).second;) {
            MovimentoEstratto mov;
            if (!LeggiMovimentoEC(
                     vecchiMov.sliced(qint64(m) * LunghezzaMovimentoEC, LunghezzaMovimentoEC), mov)
                     .ok ||
                mov.Proprietario != e->CodiceInt || mov.Stato == 'A')
                break;
            m = mov.Successivo;
            propri.push_back(std::move(mov));
        }
        // A key with no movement of its own is dropped with the pointer to it.
        if (propri.empty())
            continue;
        // The new key points at the position where this element's first movement goes. A with
        // chain 5 → 2, then B with 0, give A's movements at 0 and 1 and B's at 2, with keys A → 0
        // and B → 2.
        nuoveChiavi.raw(ScriviChiaveEC({e->CodiceInt, nMov, 'N'}));
        numeri.back().second = nChiavi++;
        for (std::size_t i = 0; i < propri.size(); ++i) {
            MovimentoEstratto mov = std::move(propri[i]);
            // Movements are written one after another, so each links to the next position.
            mov.Successivo = i + 1 < propri.size() ? nMov + 1 : NessunMovimentoEC;
            nuoviMov.raw(ScriviMovimentoEC(mov));
            ++nMov;
        }
    }

    // The backups first: the mark that follows tells a later run to put them back.
    const QString segno = percorso(arc, u"CMP"_s);
    if (platform::Result r = platform::writeWholeFile(percorso(arc, u"SVK"_s), vecchieChiavi);
        !r.ok)
        return r;
    if (platform::Result r = platform::writeWholeFile(percorso(arc, u"SVA"_s), vecchiMov); !r.ok)
        return r;
    if (platform::Result r = platform::writeWholeFile(segno, {}); !r.ok)
        return r;
    // The new movement file goes before the new keys. A failure of either puts both back from the
    // backups through the mark.
    platform::Result r = platform::writeWholeFile(pathArc, nuoviMov.bytes());
    if (r.ok)
        r = platform::writeWholeFile(pathKey, nuoveChiavi.bytes());
    if (!r.ok) {
        (void)recupera(arc);
        return r;
    }
    // The element pointers change only once the mark is gone. While the mark stays, recupera would
    // restore the old files, which the old pointers still match.
    if (!QFile::remove(segno))
        return platform::Result::failure(u"Impossibile eliminare il file"_s, segno);
    platform::syncFolderOf(segno);
    for (const auto& [e, n] : numeri)
        e->NREC_FILE1 = n;
    return platform::Result::success();
}

}  // namespace

// The first movement of the element's chain, or the end mark when recovery fails, the slot is busy
// or the key is not the element's.
std::int32_t LeggiChiaveEstratto(const archive::RecArchivio& arc, const archive::ELEM& e)
{
    if (!recuperaSeServe(arc).ok)
        return NessunMovimentoEC;
    const int slot = slotEstratti(arc);
    // Held with true, as the readers here hold it, and released with false.
    if (base::BloccaSlotMultiUt(slot, true) != 0)
        return NessunMovimentoEC;
    const std::int32_t primo = primoDaChiave(percorso(arc, u"KEY"_s), e);
    base::LiberaSlotMultiUt(slot, false, false);
    return primo;
}

Estratto CaricaEstratto(const archive::RecArchivio& arc, const archive::ELEM& e, bool scansione)
{
    Estratto out;
    // Files a crash left half changed read as no statement at all: a save over an empty
    // chain read from them would, once they are settled, write over the customer's movements.
    if (!recuperaSeServe(arc).ok)
        return out;
    const int slot = slotEstratti(arc);
    if (base::BloccaSlotMultiUt(slot, true) != 0)
        return out;
    // The key is read under the same hold as the chain: another workstation rewriting the
    // files in between would leave it pointing into records that are no longer its own.
    const std::int32_t primo = primoDaChiave(percorso(arc, u"KEY"_s), e);
    const QString pathArc = percorso(arc, u"ARC"_s);
    platform::PlannedFile f(pathArc);
    bool aperto = false;
    std::vector<MovimentoEstratto> letti;
    std::vector<Anello> estranei;
    // A missing file is not retried: only one held by another program may open later.
    for (int tentativo = 1; esiste(pathArc) && !(aperto = f.open()); ++tentativo) {
        if (tentativo >= 6)
            break;
        base::AttendiSecondi(0.15 * (tentativo + 1));
    }
    if (aperto) {
        out.aperto = true;
        // Whole records only; a cut tail is not read.
        const qint64 conteggio = f.size() / LunghezzaMovimentoEC;
        // Scan mode ignores the key and the links: every record of the file is read in order and
        // kept when it is the element's own and not deleted.
        if (scansione) {
            for (qint64 n = 0; n < conteggio; ++n) {
                MovimentoEstratto m;
                if (leggiMovimento(f, std::int32_t(n), m) && m.Proprietario == e.CodiceInt &&
                    m.Stato != 'A')
                    letti.push_back(std::move(m));
            }
        } else {
            // Chain mode follows the key. A foreign movement that ends the chain is kept aside in
            // estranei.
            for (Anello& a : catena(f, conteggio, primo, e.CodiceInt, &estranei))
                letti.push_back(std::move(a.mov));
        }
    }
    base::LiberaSlotMultiUt(slot, false, false);
    // Asked with the slot free: the chain ends at the movement in any case, so a yes copies
    // it into this statement and leaves the other element's chain as it is.
    bool chiesto = false;
    for (Anello& a : estranei)
        if (accettaEstraneo(arc, e, a.mov, chiesto))
            letti.push_back(std::move(a.mov));
    for (MovimentoEstratto& m : letti) {
        m.riga.Descrizione =
            base::ApplicaStileTesto(m.riga.Descrizione).left(LunghezzaDescrizioneEC);
        out.ListaEstratto.push_back(std::move(m.riga));
    }
    OrdinaEstratto(out.ListaEstratto);
    // Rows up to 2005 with no document number and no progressive take the number from their
    // reference, their own year and series 0.
    for (RigaEstrattoConto& r : out.ListaEstratto)
        if (r.Anno <= 2005 && r.NumDoc == 0 && r.Progressivo == 0) {
            r.NumDoc = NumeroDaRiferimento(r.Riferimento);
            r.AnnoDoc = std::int16_t(r.Anno);
            r.SerieDoc = 0;
        }
    return out;
}

platform::Result SalvaEstratto(archive::RecArchivio& arc, archive::ELEM& e,
                               std::vector<RigaEstrattoConto> lista)
{
    // A plain save, with no creation question already asked.
    return salva(arc, e, std::move(lista), false);
}

std::int32_t NumeroDaRiferimento(const QString& riferimento)
{
    const QString t = riferimento.trimmed();
    // A positive number between the first '[' and the next ']' wins, so "FT [123] X" gives 123;
    // "[0]" or "[x]" falls through to the digits.
    const qsizetype a = t.indexOf(u'[');
    const qsizetype c = a >= 0 ? t.indexOf(u']', a + 1) : -1;
    if (c > a && a >= 0) {
        bool ok = false;
        const int n = t.mid(a + 1, c - a - 1).trimmed().toInt(&ok);
        if (ok && n > 0)
            return n;
    }
    // Otherwise the first eight characters that SoloNumeri keeps are read as a number, which stays
    // within int. Text that is no number gives 0.
    return base::SoloNumeri(t).left(8).toInt();
}

void OrdinaEstratto(std::vector<RigaEstrattoConto>& lista)
{
    // A stable sort on the date key, then on Progressivo: rows equal in both keep the order they
    // were given in.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const RigaEstrattoConto& a, const RigaEstrattoConto& b) {
                         const int ka = base::ChiaveData31(a.Giorno, a.Mese, a.Anno);
                         const int kb = base::ChiaveData31(b.Giorno, b.Mese, b.Anno);
                         if (ka != kb)
                             return ka < kb;
                         return a.Progressivo < b.Progressivo;
                     });
}

TotaliEC CalcolaTotaliEC(const std::vector<RigaEstrattoConto>& lista, bool fornitori, int tipo,
                         const QDate& oggi)
{
    TotaliEC t;
    const int anno = oggi.year();
    const int chiaveOggi = base::ChiaveData(oggi.day(), oggi.month(), anno);
    const int inizioPrec = base::ChiaveData(1, 1, anno - 1);
    const int stessoGiornoPrec = base::ChiaveData(oggi.day(), oggi.month(), anno - 1);
    // With tipo 2 the first period is the whole previous year. Otherwise it ends on today's day
    // and month of the previous year, so both years are compared over the same stretch.
    const int fineS1 = tipo == 2 ? base::ChiaveData(31, 12, anno - 1) : stessoGiornoPrec;
    const int inizioAnno = base::ChiaveData(1, 1, anno);
    int chiaveUltimo = 0;
    int chiavePrimo = 0;
    for (const RigaEstrattoConto& r : lista) {
        t.sommaA += r.ImportoAvere;
        t.sommaD += r.ImportoDare;
        // Every row feeds the Avere and Dare sums. The period figures use Avere for suppliers and
        // Dare for customers, and rows where that amount is zero are left out of them.
        const double v = fornitori ? r.ImportoAvere : r.ImportoDare;
        if (v == 0)
            continue;
        const int k = base::ChiaveData(r.Giorno, r.Mese, r.Anno);
        if (k >= inizioPrec && k <= fineS1)
            t.S1 += v;
        // The current year has no upper bound, so rows dated after today count.
        if (k >= inizioAnno)
            t.S2 += v;
        // The last twelve months, from today's date of last year through today.
        if (k >= stessoGiornoPrec && k <= chiaveOggi)
            t.S12 += v;
        t.T += v;
        // The latest date marks the last movement; on equal dates, a later row of the list takes
        // it.
        if (!t.ultimo || k >= chiaveUltimo) {
            chiaveUltimo = k;
            t.ultimoMov = r;
            t.importoUltimo = v;
        }
        // The earliest date feeds the yearly average.
        if (!t.ultimo || k < chiavePrimo) {
            chiavePrimo = k;
            t.primaData = QDate(r.Anno, r.Mese, r.Giorno);
        }
        t.ultimo = true;
    }
    return t;
}

void TotaliEstrattoConto(archive::RecArchivio& arc, archive::ELEM& e,
                         const std::vector<RigaEstrattoConto>& lista)
{
    const base::Impostazioni& imp = base::impostazioni();
    const int tipo = imp.OpzioneSys018;
    // Totals are kept only with option 1 or 2.
    if (tipo != 1 && tipo != 2)
        return;
    const bool fornitori = arc.NOME_ARCH7.compare(u"FORNITOR"_s, Qt::CaseInsensitive) == 0;
    // The rolling-year and average fields have other numbers in the supplier layout.
    const int campoS12 = fornitori ? 52 : 63;
    const int campoMedia = fornitori ? 31 : 41;
    const std::vector<int> campi = {11, 12, 13, 14, 15, 16, 17, campoS12, campoMedia};
    // When the layout has no totals field, the record is neither read nor written.
    if (std::none_of(campi.begin(), campi.end(),
                     [&](int n) { return archive::PosizioneCampo(&arc, n) > 0; }))
        return;
    const base::StatoDate& d = base::statoDate();
    const QDate oggi(d.AnnoLavoro, d.MeseLavoro, d.GiornoLavoro);
    const TotaliEC t = CalcolaTotaliEC(lista, fornitori, tipo, oggi);

    archive::REC_254 testo;
    // Totals are never written over a record that could not be read.
    if (!archive::LeggiTestoElemento(&arc, &e, testo)) {
        base::ScriviErrArch(u"Totali E/C: Nell'apertura dell'archivio "_s + arc.NOME_ARCH7);
        return;
    }
    const auto scrivi = [&](int numero, double valore, int picture, bool biancoZero) {
        const int pos = archive::PosizioneCampo(&arc, numero);
        if (pos <= 0)
            return;
        const archive::INF_CAMPI& c = arc.DatiCampi[std::size_t(pos)];
        // An explicit picture wins. Otherwise the field's own rounding is used when NUMOK is 1,
        // else the statement setting.
        const int codice = picture >= 0   ? picture
                           : c.NUMOK == 1 ? c.ARRNM
                                          : imp.TipoArrEstrattiConto;
        archive::ScriviCampoPos(&arc, testo, base::FormattaNumero(codice, biancoZero, valore), pos);
    };
    scrivi(11, t.S1, -1, true);
    scrivi(12, t.S2, -1, true);
    // The change of the current year over the previous one, in percent, and 0 when the previous
    // year is zero: 200 then 250 gives 25.
    scrivi(13, t.S1 == 0 ? 0 : (t.S2 - t.S1) * 100 / t.S1, 10, true);
    // The balance is Avere less Dare or the reverse, chosen by option 017, and it is written even
    // when zero.
    scrivi(14, imp.OpzioneSys017 ? t.sommaA - t.sommaD : t.sommaD - t.sommaA, -1, false);
    scrivi(15, t.T, -1, true);
    if (const int pos = archive::PosizioneCampo(&arc, 16); pos > 0) {
        QString data;
        if (t.ultimo) {
            const RigaEstrattoConto& u = t.ultimoMov;
            data = base::DataInTesto(u.Giorno, u.Mese, u.Anno);
            // A field of at least 13 characters also takes "-" and the reference after the date.
            if (arc.DatiCampi[std::size_t(pos)].LunghCampo >= 13)
                data += u'-' + u.Riferimento;
        }
        archive::ScriviCampoPos(&arc, testo, data, pos);
    }
    scrivi(17, t.importoUltimo, -1, true);
    scrivi(campoS12, t.S12, -1, true);
    double media = 0;
    if (t.ultimo && t.primaData.isValid()) {
        const QDate ultimaData(t.ultimoMov.Anno, t.ultimoMov.Mese, t.ultimoMov.Giorno);
        const QDate fine = ultimaData.isValid() && ultimaData > oggi ? ultimaData : oggi;
        // The total is spread over the years from the first movement to the later of the last
        // movement and today, with at least one year: 3650 over 730 days gives 1825.
        media = t.T / qMax(1.0, double(t.primaData.daysTo(fine)) / 365.0);
    }
    scrivi(campoMedia, media, -1, true);
    // A failed write is only logged; the statement itself was already saved.
    const platform::Result r = archive::RiscriviElemento(arc, &e, testo);
    if (!r.ok)
        base::ScriviErrArch(u"Totali E/C: "_s + r.message + u' ' + r.location);
}

platform::Result AggiornaEstrattoConto(archive::RecArchivio& arc, archive::ELEM* e,
                                       const ContestoDocumento& documento, int giorno, int mese,
                                       int anno, int annoDoc, const QString& descrizione,
                                       const QString& riferimento, double importoD, double importoA,
                                       int numDoc, int serie, int tipoRif)
{
    if (!e) {
        base::ErroreTr(u"Aggiornamento E/C"_s);
        return platform::Result::failure(u"Aggiornamento E/C"_s);
    }
    const QString blocco = archive::NomeRisorsaArchivio(u"RecEsC"_s, arc.TipoArc7, e->CodiceInt);
    // The per-element lock is held to the end, and every return below releases it.
    if (!base::AttendiBloccoArchivioTitolo(blocco, u"Estratti Conto"_s))
        return platform::Result::failure(u"Estratti Conto occupati"_s, blocco);
    // Keys are reloaded so NREC_FILE1 matches files another workstation may have changed, with no
    // compaction and no orphan marking.
    CaricaChiaviEstrattiConto(arc, false, false);
    const int progressivo =
        serviziEstratti().ProssimoProgressivo ? serviziEstratti().ProssimoProgressivo() : 0;

    // An empty description becomes "-", since save drops rows with none.
    QString descr = descrizione.isEmpty() ? u"-"_s : descrizione;
    QString rif = riferimento;
    // A reference over the limit is cut after the last '-' within its first limit+1 characters, or
    // at the limit when there is none. Up to 100 of the cut characters go in front of the
    // description.
    if (rif.size() > LunghezzaRiferimentoEC) {
        const qsizetype trattino = rif.left(LunghezzaRiferimentoEC + 1).lastIndexOf(u'-');
        const qsizetype taglio = trattino >= 0 ? trattino + 1 : LunghezzaRiferimentoEC;
        QString resto = rif.mid(taglio).left(100);
        rif = rif.left(taglio);
        // When the moved text, a blank and the description would reach 256 characters, the moved
        // text is dropped if 9 or fewer places are left, and shortened to fit otherwise.
        if (resto.size() + 1 + descr.size() >= 256) {
            if (255 - descr.size() <= 9)
                resto.clear();
            else
                resto = base::TroncaConPuntini(resto, int(254 - descr.size()));
        }
        if (!resto.isEmpty())
            descr = resto + u' ' + descr;
    }
    rif = rif.left(LunghezzaRiferimentoEC);
    const bool legame = stato().impostazioni.LegamePrimaNotaOk;
    // With the journal link on for this kind of reference, the journal reference goes at the end
    // of the description, which is cut to make room.
    if (LegamePrimaNota(legame, tipoRif)) {
        const QString rifPN = RifDocPrimaNota(legame, documento.tipo, documento.anno,
                                              documento.numero, documento.serie, tipoRif == 2);
        if (!rifPN.isEmpty())
            descr = descr.left(qMax<qsizetype>(0, LunghezzaDescrizioneEC - rifPN.size())) + rifPN;
    }
    // The final cut keeps the stored description length.
    descr = base::TroncaConPuntini(descr, LunghezzaDescrizioneEC).left(LunghezzaDescrizioneEC);

    RigaEstrattoConto r;
    r.Giorno = std::uint16_t(giorno);
    r.Mese = std::uint16_t(mese);
    r.Anno = std::uint16_t(anno);
    r.ImportoDare = importoD;
    r.ImportoAvere = importoA;
    r.Progressivo = progressivo;
    r.Riferimento = rif;
    r.Descrizione = descr;
    // A given document number wins. Otherwise the number comes from the reference, with the
    // movement's year and series 0.
    if (numDoc > 0) {
        r.NumDoc = numDoc;
        r.AnnoDoc = std::int16_t(annoDoc);
        r.SerieDoc = std::uint8_t(serie);
    } else {
        r.NumDoc = NumeroDaRiferimento(rif);
        r.AnnoDoc = std::int16_t(anno);
        r.SerieDoc = 0;
    }

    // The statement is reloaded along its chain while the element lock is held.
    Estratto est = CaricaEstratto(arc, *e, false);
    if (est.aperto)
        arc.DAT.CreatoEC_Ok = true;
    // A movement file there but not read (busy, refused): saving the new movement alone would
    // write over the chain it could not read.
    if (!est.aperto && esiste(percorso(arc, u"ARC"_s))) {
        base::SbloccaArchivio(blocco);
        return platform::Result::failure(u"Archivio Estratti Conto non letto"_s,
                                         percorso(arc, u"ARC"_s));
    }
    bool chiesto = false;
    // No file was read and the archive is not known as created: the user is asked here and the
    // answer logged. chiesto then goes to salvaSottoSlot as a question already asked.
    if (!est.aperto && !arc.DAT.CreatoEC_Ok) {
        const QString domanda = u"Archivio E/C Vuoto, Lo creo"_s;
        const bool si = base::Domanda(domanda);
        base::ScriviErrArch(u"Domanda: ["_s + domanda + u"]. Risposta "_s +
                            (si ? u"Si"_s : u"No"_s));
        if (!si) {
            base::SbloccaArchivio(blocco);
            return platform::Result::failure(u"Archivio Estratti Conto non creato"_s,
                                             percorso(arc, u"ARC"_s));
        }
        chiesto = true;
    }
    // The hook sees the movement in its stored form with no successor. Its failure stops the
    // change before any write.
    if (const auto& visto = serviziEstratti().MovimentoAggiunto) {
        const MovimentoEstratto m{comeSalvata(r), NessunMovimentoEC, e->CodiceInt, 'N'};
        if (platform::Result v = visto(arc, e->CodiceInt, ScriviMovimentoEC(m)); !v.ok) {
            base::SbloccaArchivio(blocco);
            return v;
        }
    }
    // The new row goes in front, and salva sorts it into place.
    est.ListaEstratto.insert(est.ListaEstratto.begin(), r);
    const platform::Result esito = salva(arc, *e, std::move(est.ListaEstratto), chiesto);
    if (!esito.ok)
        base::ScriviErrArch(u"Aggiornamento E/C: "_s + esito.message + u' ' + esito.location);
    base::SbloccaArchivio(blocco);
    return esito;
}

platform::Result TogliMovimentoEstratto(int tipoArchivio, int numeroArchivio, std::int32_t codice,
                                        QByteArrayView movimento)
{
    const auto tipo = archive::Tarchivio(tipoArchivio);
    MovimentoEstratto tolto;
    // Bytes that do not decode remove nothing, and the call succeeds.
    if (!LeggiMovimentoEC(movimento, tolto).ok)
        return platform::Result::success();
    // Compared as stored, whatever the next movement.
    const auto forma = [](MovimentoEstratto m) {
        m.Successivo = NessunMovimentoEC;
        m.Stato = 'N';
        return ScriviMovimentoEC(m);
    };
    const QByteArray cercato = forma(tolto);
    // A descriptor built from type and number alone, which is what the paths and the slot use.
    const std::unique_ptr<archive::RecArchivio> arc =
        archive::CreaDescrittoreArchivio(tipo, QString());
    arc->NUMARCH = numeroArchivio;
    const QString blocco = archive::NomeRisorsaArchivio(u"RecEsC"_s, tipo, codice);
    if (!base::AttendiBloccoArchivioTitolo(blocco, u"Estratti Conto"_s))
        return platform::Result::failure(u"Estratti Conto occupati"_s, blocco);
    const int slot = slotEstratti(*arc);
    platform::Result esito = platform::Result::success();
    int preso = 0;
    // If taking the slot throws, the element lock is released before the exception goes on.
    try {
        preso = base::BloccaSlotMultiUt(slot, false);
    } catch (...) {
        base::SbloccaArchivio(blocco);
        throw;
    }
    if (preso != 0) {
        esito = platform::Result::failure(u"Estratti Conto occupati"_s);
    } else {
        esito = [&]() {
            if (platform::Result r = recupera(*arc); !r.ok)
                return r;
            const QString pathKey = percorso(*arc, u"KEY"_s);
            const QString pathArc = percorso(*arc, u"ARC"_s);
            const FileChiaviEC k = LeggiFileChiaviEC(leggiTutto(pathKey), pathKey);
            archive::ELEM e;
            e.CodiceInt = codice;
            e.NREC_FILE1 = NessunMovimentoEC;
            // The key is found by scanning the key file; with several live keys of the code, the
            // last one is used.
            for (std::size_t i = 0; i < k.record.size(); ++i)
                if (k.record[i].CodiceInt == codice && k.record[i].Stato != 'A')
                    e.NREC_FILE1 = std::int32_t(i);
            if (e.NREC_FILE1 == NessunMovimentoEC)
                return platform::Result::success();
            platform::PlannedFile f(pathArc);
            // With no movement file there is nothing to remove.
            if (!esiste(pathArc))
                return platform::Result::success();
            if (!f.open())
                return platform::Result::failure(u"File non leggibile"_s, pathArc);
            const std::vector<Anello> vecchia =
                catena(f, DimensioneFile(pathArc) / LunghezzaMovimentoEC, primoDaChiave(pathKey, e),
                       codice, nullptr);
            std::vector<RigaEstrattoConto> lista;
            bool trovato = false;
            // Only the first movement equal to the given one is taken out; identical ones after it
            // stay.
            for (const Anello& a : vecchia) {
                if (!trovato && forma(a.mov) == cercato)
                    trovato = true;
                else
                    lista.push_back(a.mov.riga);
            }
            if (!trovato)
                return platform::Result::success();
            // The list is saved directly under the held slot, with creation already agreed, and
            // the element's totals are not recomputed.
            return salvaSottoSlot(*arc, e, lista, true);
        }();
        base::LiberaSlotMultiUt(slot, esito.ok, false);
    }
    base::SbloccaArchivio(blocco);
    return esito;
}

int SlotEstratti(int tipoArchivio)
{
    return tipoArchivio == archive::AClienti7 ? 105 : 106;
}

platform::Result RimettiPezziEstratto(int tipoArchivio, int numeroArchivio,
                                      const std::vector<FileScritto>& file)
{
    const std::unique_ptr<archive::RecArchivio> arc =
        archive::CreaDescrittoreArchivio(archive::Tarchivio(tipoArchivio), QString());
    arc->NUMARCH = numeroArchivio;
    // Under the exclusive slot the marks are settled before RimettiSeSoloNostri runs, and rimesso
    // goes to the release as its second argument.
    const int slot = slotEstratti(*arc);
    if (base::BloccaSlotMultiUt(slot, false) != 0)
        return platform::Result::failure(u"Estratti Conto occupati"_s);
    platform::Result esito = recupera(*arc);
    bool rimesso = false;
    if (esito.ok)
        esito = RimettiSeSoloNostri(file, rimesso);
    base::LiberaSlotMultiUt(slot, rimesso, false);
    return esito;
}

ServiziEstratti& serviziEstratti()
{
    // The hooks live in a function-local static. A platform::StateReset built on the first call
    // holds a lambda that assigns default hooks.
    static const platform::StateReset reset{[] { serviziEstratti() = {}; }};
    static ServiziEstratti s;
    return s;
}

}  // namespace docstore
