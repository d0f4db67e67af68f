/*
 * Records the changes a posting run makes to data files and undoes them later. ScriviVoceGiornale
 * encodes each change as a tagged entry and LeggiGiornale reads entries back in order.
 * AnnullaGiornale walks the entries from last to first and sends each to its undo by kind. It
 * groups one archive's Pezzi entries for RimettiPezzi and takes the others through
 * togliSottoBlocco to TogliMovimenti, TogliEstratto, RimettiRecord or TogliAccodato. It then
 * rebuilds the totals the Saldi entries name and shrinks or removes the journal only if nothing
 * failed. Each undo compares what the file now holds with the entry and leaves the file untouched
 * when the two don't match.
 */
#include "docprint/giornale_contabilizzazione.h"

#include "archive/archivio.h"
#include "base/cartelle.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "cashbook/saldi.h"
#include "docstore/estratti_conto.h"
#include "docstore/modifica_record.h"
#include "docstore/movimenti_magazzino.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

/// The year of a stock movement file, from its name; 0 for any other file.
int annoMovimenti(const QString& percorso)
{
    // Matches the bare file name, case-insensitive, ending in ".q" or ".a" after two digits.
    static const QRegularExpression forma(u"^PnotaMag_(\\d\\d)\\.[qa]$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(QFileInfo(percorso).fileName());
    // The two digits are a year past 2000: "PnotaMag_23.A" gives 2023; "PnotaMag_2023.q" does not
    // match and gives 0.
    return m.hasMatch() ? 2000 + m.captured(1).toInt() : 0;
}

/// Undoes one entry holding what the file's appenders hold while they write to it.
platform::Result togliSottoBlocco(const VoceGiornale& v)
{
    // An entry naming a file outside the data folders counts as done, so it never blocks the
    // journal's removal.
    if (!base::InCartellaDati(v.percorso))
        return platform::Result::success();
    if (v.tipo == VoceGiornale::Tipo::Movimenti) {
        // A movement file whose name gives no year is treated as done and is not changed.
        const int anno = annoMovimenti(v.percorso);
        if (anno == 0)
            return platform::Result::success();
        // The year's slot is held for the rest of this block. When it is not held, the failure
        // keeps the journal for another try.
        const docstore::MovementYearLock slot(anno);
        if (!slot.held())
            return platform::Result::failure(u"Archivio in uso"_s, v.percorso);
        return TogliMovimenti(v);
    }
    // Statement and record entries are passed on here without taking any lock in this function.
    if (v.tipo == VoceGiornale::Tipo::Estratto)
        return TogliEstratto(v);
    // An article's record is checked against the run's bytes before it is put back.
    if (v.tipo == VoceGiornale::Tipo::Record)
        return RimettiRecord(v);
    const QString nome = QFileInfo(v.percorso).fileName();
    // Other appended files are changed only while the file's archive lock is held, waited for
    // under the file's bare name. A wait given up is a failure.
    if (!base::AttendiBloccoArchivioTitolo(v.percorso, nome))
        return platform::Result::failure(u"Archivio occupato"_s, v.percorso);
    // The result is kept before unlocking, so the lock is released whether or not the undo worked.
    const platform::Result r = TogliAccodato(v);
    try {
        base::SbloccaArchivio(v.percorso);
    } catch (const std::exception& e) {
        // A throwing unlock is only logged: the undo's own result is what the caller gets.
        base::RegistraErrore(u"Sblocco archivio "_s + v.percorso + u": "_s +
                             QString::fromLocal8Bit(e.what()));
    }
    return r;
}

}  // namespace

QByteArray ScriviVoceGiornale(const VoceGiornale& v)
{
    // Every entry starts with a tag byte, a u16 length and the UTF-8 path; the fields after these
    // depend on the kind.
    platform::LeWriter w;
    const QByteArray nome = v.percorso.toUtf8();
    if (v.tipo == VoceGiornale::Tipo::Record) {
        w.u8('R');
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.i64(v.prima);
        w.u32(std::uint32_t(v.vecchio.size()));
        w.raw(v.vecchio);
        w.u32(std::uint32_t(v.byte.size()));
        w.raw(v.byte);
    } else if (v.tipo == VoceGiornale::Tipo::Estratto) {
        w.u8('E');
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.u16(std::uint16_t(v.tipoArchivio));
        w.i32(v.numeroArchivio);
        w.i32(v.codice);
        w.u32(std::uint32_t(v.byte.size()));
        w.raw(v.byte);
    } else if (v.tipo == VoceGiornale::Tipo::Pezzi) {
        w.u8('P');
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.u16(std::uint16_t(v.tipoArchivio));
        w.i32(v.numeroArchivio);
        w.i64(v.prima);
        w.u32(std::uint32_t(v.pezzi.size()));
        // Each piece is written as its offset, then its old bytes and its new bytes, each with its
        // own u32 length.
        for (const docstore::PezzoScritto& p : v.pezzi) {
            w.i64(p.offset);
            w.u32(std::uint32_t(p.vecchio.size()));
            w.raw(p.vecchio);
            w.u32(std::uint32_t(p.nuovo.size()));
            w.raw(p.nuovo);
        }
    } else if (v.tipo != VoceGiornale::Tipo::Saldi) {
        // Accodato and Movimenti share one layout and differ only in their tag.
        w.u8(v.tipo == VoceGiornale::Tipo::Accodato ? 'A' : 'M');
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.i64(v.prima);
        w.u32(std::uint32_t(v.byte.size()));
        w.raw(v.byte);
    } else {
        w.u8('S');
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.boolean(v.schedaUnica);
        w.u16(std::uint16_t(v.anno));
    }
    return w.take();
}

std::vector<VoceGiornale> LeggiGiornale(QByteArrayView b)
{
    std::vector<VoceGiornale> out;
    platform::LeReader r(b);
    // Any check that fails stops the whole read, so that entry and every entry after it are
    // dropped.
    while (r.remaining() > 0) {
        VoceGiornale v;
        const std::uint8_t tipo = r.u8();
        // An unknown tag ends the journal here, including a tag byte read past the end.
        if (tipo != 'A' && tipo != 'M' && tipo != 'S' && tipo != 'R' && tipo != 'E' && tipo != 'P')
            break;
        v.tipo = tipo == 'A'   ? VoceGiornale::Tipo::Accodato
                 : tipo == 'M' ? VoceGiornale::Tipo::Movimenti
                 : tipo == 'R' ? VoceGiornale::Tipo::Record
                 : tipo == 'E' ? VoceGiornale::Tipo::Estratto
                 : tipo == 'P' ? VoceGiornale::Tipo::Pezzi
                               : VoceGiornale::Tipo::Saldi;
        const std::uint16_t lung = r.u16();
        // An empty path, or one longer than the bytes left, means the entry was cut short.
        if (r.failed() || lung == 0 || lung > r.remaining())
            break;
        const QByteArray nome = r.raw(lung);
        v.percorso = QString::fromUtf8(nome);
        // The path must survive a round trip through UTF-8; bytes that don't decode stop the read.
        if (v.percorso.toUtf8() != nome)
            break;
        if (v.tipo == VoceGiornale::Tipo::Record) {
            v.prima = r.i64();
            const std::uint32_t nv = r.u32();
            // A record's offset can't be negative, and its old bytes must fit in what is left.
            if (r.failed() || v.prima < 0 || nv > std::uint64_t(r.remaining()))
                break;
            v.vecchio = r.raw(nv);
            const std::uint32_t n = r.u32();
            if (r.failed() || n > std::uint64_t(r.remaining()))
                break;
            v.byte = r.raw(n);
        } else if (v.tipo == VoceGiornale::Tipo::Estratto) {
            v.tipoArchivio = r.u16();
            v.numeroArchivio = r.i32();
            v.codice = r.i32();
            const std::uint32_t n = r.u32();
            if (r.failed() || n > std::uint64_t(r.remaining()))
                break;
            v.byte = r.raw(n);
        } else if (v.tipo == VoceGiornale::Tipo::Pezzi) {
            v.tipoArchivio = r.u16();
            v.numeroArchivio = r.i32();
            v.prima = r.i64();
            const std::uint32_t quanti = r.u32();
            // The size before may be -1 (no file) but nothing lower. A failed count read stops
            // reading before any piece.
            bool intero = !r.failed() && v.prima >= -1;
            for (std::uint32_t i = 0; intero && i < quanti; ++i) {
                docstore::PezzoScritto p;
                p.offset = r.i64();
                const std::uint32_t nv = r.u32();
                intero = !r.failed() && p.offset >= 0 && nv <= std::uint64_t(r.remaining());
                if (!intero)
                    break;
                p.vecchio = r.raw(nv);
                const std::uint32_t nn = r.u32();
                // A piece's new bytes must be at least as long as its old ones, and both must fit
                // in the bytes left.
                intero = !r.failed() && nn <= std::uint64_t(r.remaining()) && nv <= nn;
                if (!intero)
                    break;
                p.nuovo = r.raw(nn);
                v.pezzi.push_back(std::move(p));
            }
            if (!intero)
                break;
        } else if (v.tipo != VoceGiornale::Tipo::Saldi) {
            v.prima = r.i64();
            const std::uint32_t n = r.u32();
            // An append's size before is either -1 (no file) or an actual size, never lower.
            if (r.failed() || v.prima < -1 || n > std::uint64_t(r.remaining()))
                break;
            v.byte = r.raw(n);
        } else {
            // The year is read before the sheet flag is checked; only 0 or 1 are accepted as the
            // flag.
            const std::uint8_t unica = r.u8();
            v.schedaUnica = unica == 1;
            v.anno = r.u16();
            if (unica > 1)
                break;
        }
        // This catches short reads of fixed fields that were not checked above, such as a
        // statement's codes.
        if (r.failed())
            break;
        out.push_back(std::move(v));
    }
    return out;
}

platform::Result AccodaVoceGiornale(const QString& giornale, const VoceGiornale& v)
{
    return platform::appendBytes(giornale, ScriviVoceGiornale(v), platform::AppendSync::Yes);
}

platform::Result ScriviGiornale(const QString& giornale, const std::vector<VoceGiornale>& voci)
{
    // Entries are joined in order, so LeggiGiornale returns them in the same order.
    QByteArray tutto;
    for (const VoceGiornale& v : voci)
        tutto += ScriviVoceGiornale(v);
    // Whole and synced before its name, past an open batch: the journal goes first.
    const platform::SyncBatchPause subito;
    return platform::writeWholeFile(giornale, tutto);
}

platform::Result TogliAccodato(const VoceGiornale& v)
{
    // A journal is data like any other file of the folder: an entry naming a file outside
    // the program's own data folders was never written by a run, and is left alone.
    if (!base::InCartellaDati(v.percorso))
        return platform::Result::success();
    // An append whose file is not there, or is no file, never landed.
    QFile f(v.percorso);
    // No bytes to take out, or no plain file at the path: the append never took effect.
    if (v.byte.isEmpty() || !QFileInfo(v.percorso).isFile())
        return platform::Result::success();
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), v.percorso);
    const QByteArray dati = f.readAll();
    f.close();
    // The search starts at the size before, clamped to the file. For example, a size before of -1
    // searches from 0, and a size before of 500 with a 300-byte file searches from 300 and finds
    // nothing.
    qsizetype at = dati.indexOf(v.byte, qMin<qint64>(qMax<qint64>(v.prima, 0), dati.size()));
    if (at < 0)
        at = dati.lastIndexOf(v.byte);
    if (at < 0) {
        // What a power cut left of them at the end: their first part, or blocks of zeros.
        const qint64 da = qMax<qint64>(v.prima, 0);
        // Only the part from the size before onward is checked. A file no longer than that holds
        // nothing of the append.
        if (dati.size() <= da ||
            !platform::tailOfAppend(QByteArrayView(dati).sliced(da), v.byte, da))
            return platform::Result::success();
        // With no file before, the file is removed. With an empty file before, it is cut to zero
        // bytes.
        if (v.prima < 0 || da == 0) {
            if (v.prima >= 0)
                return platform::truncateFile(v.percorso, 0);
            if (!QFile::remove(v.percorso))
                return platform::Result::failure(u"Impossibile eliminare il file"_s, v.percorso);
            platform::syncFolderOf(v.percorso);
            return platform::Result::success();
        }
        // For example, 80 bytes appended at size 1200 but only 40 written: the file is cut back to
        // 1200.
        return platform::truncateFile(v.percorso, da);
    }
    // Only the run's bytes are cut out; whatever other users appended after them stays.
    const QByteArray resto = dati.left(at) + dati.mid(at + v.byte.size());
    // Only a file the append created is removed when left empty. A file that existed before, even
    // empty, is rewritten empty.
    if (resto.isEmpty() && v.prima < 0) {
        if (!QFile::remove(v.percorso))
            return platform::Result::failure(u"Impossibile eliminare il file"_s, v.percorso);
        platform::syncFolderOf(v.percorso);
        return platform::Result::success();
    }
    return platform::writeWholeFile(v.percorso, resto);
}

platform::Result TogliMovimenti(const VoceGiornale& v)
{
    if (!base::InCartellaDati(v.percorso) || v.byte.isEmpty() || !QFileInfo(v.percorso).isFile())
        return platform::Result::success();
    // Movements are fixed-length records, and a record's number is its position divided by that
    // length.
    const qint64 lung = docstore::LunghezzaRecMovMag;
    const qint64 da = qMax<qint64>(v.prima, 0);
    // Movements are numbered by their place: the run's lie where they were appended or nowhere.
    if (da % lung != 0)
        return platform::Result::success();
    const qint64 dimensione = QFileInfo(v.percorso).size();
    // These are the bytes now at the run's place, up to the file's end.
    const QByteArray qui = docstore::LeggiBytesFile(v.percorso, da, v.byte.size());
    if (dimensione <= da + v.byte.size()) {
        // Nothing follows: cut away, a part that a kill cut short too, or a power cut (blocks
        // the disk never wrote read as zeros), and a file the run created even when killed
        // before its first byte.
        if (qui.isEmpty() ? v.prima >= 0 : !platform::tailOfAppend(qui, v.byte, da))
            return platform::Result::success();
        if (v.prima < 0) {
            if (!QFile::remove(v.percorso))
                return platform::Result::failure(u"Impossibile eliminare il file"_s, v.percorso);
            platform::syncFolderOf(v.percorso);
            return platform::Result::success();
        }
        return platform::truncateFile(v.percorso, da);
    }
    // Other users' movements follow, numbered after the run's: each of the run's becomes an
    // empty movement with its number. A try cut short left some empty already.
    std::vector<platform::FilePatch> vuoti;
    // Only whole records of the entry are walked; a trailing partial record is skipped.
    for (qint64 k = 0; k + lung <= v.byte.size(); k += lung) {
        docstore::REC_PNOT2v vuoto;
        // The empty movement carries its place as its number. For example, place 10 records in,
        // with k one record further on, gives number 11.
        vuoto.NumPN = std::int32_t((da + k) / lung);
        bool lungo = false;
        const QByteArray byte = docstore::ScriviRecMovMag(vuoto, lungo);
        const QByteArray ora = qui.mid(k, lung);
        // This slot was emptied by an earlier try that was cut short.
        if (ora == byte)
            continue;
        // A record of the run's, or one a power cut left unwritten.
        if (ora != v.byte.mid(k, lung) &&
            !std::all_of(ora.begin(), ora.end(), [](char c) { return c == 0; }))
            return platform::Result::success();
        vuoti.push_back({da + k, byte});
    }
    if (vuoti.empty())
        return platform::Result::success();
    return platform::writePatches(v.percorso, vuoti);
}

platform::Result RimettiRecord(const VoceGiornale& v)
{
    // An entry with no offset, no bytes or no file has nothing to put back.
    if (!base::InCartellaDati(v.percorso) || v.byte.isEmpty() || v.prima < 0 ||
        !QFileInfo(v.percorso).isFile())
        return platform::Result::success();
    // As many bytes are read as the run wrote, starting at the record's offset.
    const QByteArray ora = docstore::LeggiBytesFile(v.percorso, v.prima, v.byte.size());
    // Bytes already old mean nothing to do. When SoloVecchiONuovi rejects the current bytes, the
    // record stays as it is.
    if (ora == v.vecchio || !docstore::SoloVecchiONuovi(ora, v.vecchio, v.byte, v.prima))
        return platform::Result::success();
    // The old bytes go back with a single patch at the record's offset.
    return platform::writePatches(v.percorso, {{v.prima, v.vecchio}});
}

platform::Result RimettiPezzi(const std::vector<VoceGiornale>& voci)
{
    if (voci.empty())
        return platform::Result::success();
    // The group's archive is taken from its first entry; only client and supplier archives are
    // handled.
    const int tipo = voci.front().tipoArchivio;
    const int numero = voci.front().numeroArchivio;
    if (tipo != archive::AClienti7 && tipo != archive::AFornitori7)
        return platform::Result::success();
    // Each entry names a statement file of its archive: any other is none of the run's.
    const auto pulito = [](const QString& p) {
        // Paths are compared after making them absolute and clean, so different spellings of one
        // file compare equal.
        return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    };
    const QString arc = pulito(docstore::NomeFileEstrattoConto(numero, u"ARC"_s));
    const QString key = pulito(docstore::NomeFileEstrattoConto(numero, u"KEY"_s));
    std::vector<docstore::FileScritto> file;
    for (const VoceGiornale& v : voci) {
        // A single entry outside this archive's two statement files makes the whole group count as
        // done, untouched.
        if (v.tipoArchivio != tipo || v.numeroArchivio != numero ||
            !base::InCartellaDati(v.percorso) ||
            (pulito(v.percorso) != arc && pulito(v.percorso) != key))
            return platform::Result::success();
        file.push_back({v.percorso, v.prima, v.pezzi});
    }
    return docstore::RimettiPezziEstratto(tipo, numero, file);
}

platform::Result TogliEstratto(const VoceGiornale& v)
{
    if (!base::InCartellaDati(v.percorso) || v.byte.isEmpty() ||
        (v.tipoArchivio != archive::AClienti7 && v.tipoArchivio != archive::AFornitori7))
        return platform::Result::success();
    // The entry names the file it changes: one naming another is no movement of the run's.
    const auto pulito = [](const QString& p) {
        return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    };
    // Only an entry naming the archive's movement file, the ARC one, goes on to be undone.
    if (pulito(v.percorso) != pulito(docstore::NomeFileEstrattoConto(v.numeroArchivio, u"ARC"_s)))
        return platform::Result::success();
    return docstore::TogliMovimentoEstratto(v.tipoArchivio, v.numeroArchivio, v.codice, v.byte);
}

platform::Result AnnullaGiornale(const QString& giornale, std::size_t da)
{
    QFile f(giornale);
    if (!f.exists())
        return platform::Result::success();
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), giornale);
    const std::vector<VoceGiornale> voci = LeggiGiornale(f.readAll());
    f.close();
    // Every entry is tried; the first failure keeps the journal for the next try. The pieces
    // of one archive's statement files go back together, when the first of them is met.
    platform::Result esito = platform::Result::success();
    // Marks the Pezzi entries already handled as part of a group, so the backward walk skips them.
    std::vector<bool> fatte(voci.size(), false);
    // Walks from the last entry down to index da. For example, 5 entries with da 2 visit indices
    // 4, 3 and 2.
    for (std::size_t i = voci.size(); i > da; --i) {
        const VoceGiornale& v = voci[i - 1];
        // Saldi entries are handled in the second pass, after every file they depend on has been
        // put back.
        if (v.tipo == VoceGiornale::Tipo::Saldi || fatte[i - 1])
            continue;
        platform::Result r = platform::Result::success();
        if (v.tipo == VoceGiornale::Tipo::Pezzi) {
            std::vector<VoceGiornale> stesse;
            // The group is collected from all entries from da on, in journal order, not only those
            // the walk has reached so far.
            for (std::size_t k = da; k < voci.size(); ++k)
                if (voci[k].tipo == VoceGiornale::Tipo::Pezzi &&
                    voci[k].tipoArchivio == v.tipoArchivio &&
                    voci[k].numeroArchivio == v.numeroArchivio) {
                    stesse.push_back(voci[k]);
                    fatte[k] = true;
                }
            r = RimettiPezzi(stesse);
        } else {
            r = togliSottoBlocco(v);
        }
        // Only the first failure is kept, and the remaining entries are still tried.
        if (!r.ok && esito.ok)
            esito = r;
    }
    // The totals from the month files as they now are: the other users' rows stay counted.
    // Each account and year once, however many documents named it.
    QSet<QString> ricalcolati;
    for (std::size_t i = da; i < voci.size(); ++i) {
        const VoceGiornale& v = voci[i];
        if (v.tipo != VoceGiornale::Tipo::Saldi)
            continue;
        const QString chiave =
            v.percorso + u'|' + QString::number(v.anno) + u'|' + (v.schedaUnica ? u'1' : u'0');
        if (ricalcolati.contains(chiave))
            continue;
        ricalcolati.insert(chiave);
        if (platform::Result r = cashbook::recomputeTotals(v.percorso, v.schedaUnica, v.anno);
            !r.ok && esito.ok)
            esito = r;
    }
    // Any failure returns before the journal is touched, so the next try sees every entry again.
    if (!esito.ok)
        return esito;
    if (da == 0) {
        if (!QFile::remove(giornale))
            return platform::Result::failure(u"Impossibile eliminare il file"_s, giornale);
        platform::syncFolderOf(giornale);
        return platform::Result::success();
    }
    QByteArray resto;
    // The first da entries are encoded again, not copied byte for byte, and qMin stops at the
    // entries that were actually read.
    for (std::size_t i = 0; i < qMin(da, voci.size()); ++i)
        resto += ScriviVoceGiornale(voci[i]);
    return platform::writeWholeFile(giornale, resto);
}

}  // namespace docprint
