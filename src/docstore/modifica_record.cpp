/*
 * Makes byte patches to several files as one change that an interrupted run can undo.
 * ApplicaModifiche writes a mark file holding each file's old size and the old and new bytes of
 * every patch, then patches the files and removes the mark. RipristinaDaMarca finds a mark left
 * behind, puts the old bytes back through annulla and removes the mark. ScriviMarcaRipristino and
 * LeggiMarcaRipristino write and parse the mark. RimettiSeSoloNostri does a like undo from a list
 * of written pieces, acting only when every file holds nothing but the old or the new bytes.
 */
#include "docstore/modifica_record.h"

#include "base/cartelle.h"
#include "platform/append_file.h"
#include "platform/binary_record.h"
#include "platform/save_file.h"
#include "platform/write_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Signature of marks that carry only the old bytes.
constexpr char firma[] = "VVOR";
// Signature of marks that also carry, after each old piece, the new bytes written there.
constexpr char firmaNuovi[] = "VVOS";

/// The old patches whose place still holds the change's bytes, whole or torn.
std::vector<platform::FilePatch> daRimettere(const RipristinoFile& f)
{
    // A mark without new bytes cannot tell which places were reached, so every old patch is put
    // back.
    if (f.nuovi.size() != f.vecchi.size())
        return f.vecchi;
    std::vector<platform::FilePatch> out;
    for (std::size_t i = 0; i < f.vecchi.size(); ++i) {
        const platform::FilePatch& p = f.vecchi[i];
        // The current bytes at the patch, as many as its new bytes.
        const QByteArray ora = LeggiBytesFile(f.percorso, p.offset, f.nuovi[i].size());
        // A patch is put back only where the bytes differ from the old ones and every disk block
        // holds the old or the new bytes; a place holding other bytes is left as it is.
        if (ora != p.bytes && SoloVecchiONuovi(ora, p.bytes, f.nuovi[i], p.offset))
            out.push_back(p);
    }
    return out;
}

// True when both lie in the same folder, compared after cleaning the paths.
bool nellaCartellaDellaMarca(const QString& marca, const QString& percorso)
{
    // Without case: a file found in another case names its folder as the disk does.
    return QDir::cleanPath(QFileInfo(percorso).absolutePath())
               .compare(QDir::cleanPath(QFileInfo(marca).absolutePath()), Qt::CaseInsensitive) == 0;
}

// Restores each file's state from before the change: files that did not exist are removed, and the
// others get their old bytes and then their old size. The first failure stops the undo.
platform::Result annulla(const std::vector<RipristinoFile>& file)
{
    // Backwards, so a file named twice ends with its oldest bytes.
    for (auto it = file.rbegin(); it != file.rend(); ++it) {
        // dimensione -1 records a file that did not exist before the change.
        if (it->dimensione < 0) {
            if (QFile::exists(it->percorso) && !QFile::remove(it->percorso))
                return platform::Result::failure(u"Impossibile eliminare il file"_s, it->percorso);
            continue;
        }
        const std::vector<platform::FilePatch> vecchi = daRimettere(*it);
        if (!vecchi.empty())
            if (platform::Result r = platform::writePatches(it->percorso, vecchi); !r.ok)
                return r;
        // Bytes a change appended past the old size go by truncation, not by patches.
        if (QFileInfo(it->percorso).size() != it->dimensione)
            if (platform::Result r = platform::truncateFile(it->percorso, it->dimensione); !r.ok)
                return r;
    }
    return platform::Result::success();
}

}  // namespace

// Layout: signature, file count (u32), then per file its UTF-8 path after a u16 length, old size
// (i64, -1 for no file) and patch count (u32). Each patch follows with offset (i64), length (u32),
// old bytes and, in the second layout, as many new bytes.
QByteArray ScriviMarcaRipristino(const std::vector<RipristinoFile>& file)
{
    // The first layout when no file carries new bytes, so such marks read anywhere.
    bool conNuovi = false;
    for (const RipristinoFile& f : file)
        conNuovi = conNuovi || !f.nuovi.empty();
    platform::LeWriter w;
    w.raw(QByteArrayView(conNuovi ? firmaNuovi : firma, 4));
    w.u32(std::uint32_t(file.size()));
    for (const RipristinoFile& f : file) {
        // The second layout needs one new piece per old piece, of the old piece's length, since
        // the new bytes are written without a length of their own.
        Q_ASSERT(!conNuovi || f.nuovi.size() == f.vecchi.size());
        const QByteArray nome = f.percorso.toUtf8();
        w.u16(std::uint16_t(nome.size()));
        w.raw(nome);
        w.i64(f.dimensione);
        w.u32(std::uint32_t(f.vecchi.size()));
        for (std::size_t i = 0; i < f.vecchi.size(); ++i) {
            const platform::FilePatch& p = f.vecchi[i];
            w.i64(p.offset);
            w.u32(std::uint32_t(p.bytes.size()));
            w.raw(p.bytes);
            if (conNuovi)
                w.raw(f.nuovi[i]);
        }
    }
    return w.take();
}

// Any sign of damage gives nullopt: an unknown signature, a length running past the data, a
// negative offset, an empty path, a size below -1, a failed read or bytes left over.
std::optional<std::vector<RipristinoFile>> LeggiMarcaRipristino(QByteArrayView b)
{
    platform::LeReader r(b);
    const QByteArray segno = r.raw(4);
    const bool conNuovi = segno == QByteArrayView(firmaNuovi, 4);
    if (!conNuovi && segno != QByteArrayView(firma, 4))
        return std::nullopt;
    const std::uint32_t nFile = r.u32();
    std::vector<RipristinoFile> out;
    // Loops stop on a failed read, and the check after them turns that into nullopt.
    for (std::uint32_t i = 0; i < nFile && !r.failed(); ++i) {
        RipristinoFile f;
        const std::uint16_t lung = r.u16();
        if (lung > r.remaining())
            return std::nullopt;
        f.percorso = QString::fromUtf8(r.raw(lung));
        f.dimensione = r.i64();
        const std::uint32_t nPatch = r.u32();
        for (std::uint32_t k = 0; k < nPatch && !r.failed(); ++k) {
            platform::FilePatch p;
            p.offset = r.i64();
            const std::uint32_t n = r.u32();
            if (p.offset < 0 || n > std::uint64_t(r.remaining()))
                return std::nullopt;
            p.bytes = r.raw(n);
            f.vecchi.push_back(std::move(p));
            if (conNuovi) {
                if (n > std::uint64_t(r.remaining()))
                    return std::nullopt;
                f.nuovi.push_back(r.raw(n));
            }
        }
        if (f.percorso.isEmpty() || f.dimensione < -1)
            return std::nullopt;
        out.push_back(std::move(f));
    }
    if (r.failed() || r.remaining() != 0)
        return std::nullopt;
    return out;
}

platform::Result RipristinaDaMarca(const QString& marca)
{
    QFile f(marca);
    // A missing mark means nothing to undo.
    if (!f.exists())
        return platform::Result::success();
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), marca);
    const QByteArray b = f.readAll();
    f.close();
    const std::optional<std::vector<RipristinoFile>> letto = LeggiMarcaRipristino(b);
    // A damaged mark names no file we could trust; nothing was changed under it. A mark
    // lies in a shared folder, so one naming a file outside the mark's own folder and the
    // data folders was never written by a save and is not followed.
    if (!letto || !std::all_of(letto->begin(), letto->end(), [&](const RipristinoFile& r) {
            return nellaCartellaDellaMarca(marca, r.percorso) || base::InCartellaDati(r.percorso);
        }))
        return platform::Result::failure(u"Segno di ripristino danneggiato"_s, marca);
    if (platform::Result r = annulla(*letto); !r.ok)
        return r;
    // The mark goes only after the undo succeeded, so a failed undo leaves it for the next call to
    // try again.
    if (!QFile::remove(marca))
        return platform::Result::failure(u"Impossibile eliminare il file"_s, marca);
    platform::syncFolderOf(marca);
    return platform::Result::success();
}

namespace {

// 4 MiB, the largest span of old bytes read in one go.
constexpr qint64 TrattoLettoUnico = qint64(4) << 20;

}  // namespace

platform::Result ApplicaModifiche(const QString& marca, const std::vector<ModificaFile>& modifiche)
{
    // Settles any earlier change under this mark first, so the old bytes recorded below are the
    // files' present state.
    if (platform::Result r = RipristinaDaMarca(marca); !r.ok)
        return r;
    // Patches a write plan takes are made once the plan's own journal is on disk: no mark.
    if (std::all_of(modifiche.begin(), modifiche.end(),
                    [](const ModificaFile& m) { return platform::planned(m.percorso); })) {
        for (const ModificaFile& m : modifiche)
            if (platform::Result r = platform::writePatches(m.percorso, m.patch); !r.ok)
                return r;
        return platform::Result::success();
    }
    // One entry per modification, in order: the file's old size and, for each patch inside it, the
    // old bytes and the new bytes that will lie there.
    std::vector<RipristinoFile> vecchi;
    for (const ModificaFile& m : modifiche) {
        RipristinoFile v;
        v.percorso = m.percorso;
        v.dimensione = QFileInfo::exists(m.percorso) ? DimensioneFile(m.percorso) : -1;
        // A run patches a record per row: the bytes they cover are read in one go when the
        // span is small, else patch by patch, through one open of the file.
        qint64 da = v.dimensione;
        qint64 a = 0;
        for (const platform::FilePatch& p : m.patch) {
            // Only patches that start inside the old size count, and the span is cut at the old
            // end.
            if (p.offset < v.dimensione && !p.bytes.isEmpty()) {
                da = qMin(da, p.offset);
                a = qMax(a, qMin(p.offset + p.bytes.size(), v.dimensione));
            }
        }
        QFile f(m.percorso);
        // A new file, or no patch inside the file, leaves nothing to read.
        const bool aperto = a > da && f.open(QIODevice::ReadOnly);
        QByteArray tratto;
        // A span over 4 MiB, or a failed seek, falls back to one read per patch.
        const bool unico = aperto && a - da <= TrattoLettoUnico && f.seek(da);
        if (unico)
            tratto = f.read(a - da);
        for (const platform::FilePatch& p : m.patch) {
            // Patches past the old end record nothing, since truncating to the old size undoes
            // them.
            if (p.offset >= v.dimensione)
                continue;
            // A patch crossing the old end records only its part inside: with old size 1040, a
            // 104-byte patch at 1000 records 40 bytes, old and new.
            const qint64 n = qMin<qint64>(p.bytes.size(), v.dimensione - p.offset);
            QByteArray vecchio;
            if (unico)
                vecchio = tratto.mid(p.offset - da, n);
            else if (aperto && n > 0 && f.seek(p.offset))
                vecchio = f.read(n);
            v.vecchi.push_back({p.offset, vecchio});
            v.nuovi.push_back(p.bytes.first(n));
        }
        vecchi.push_back(std::move(v));
    }
    // The whole mark is written before the first patch.
    if (platform::Result r = platform::writeWholeFile(marca, ScriviMarcaRipristino(vecchi)); !r.ok)
        return r;
    for (const ModificaFile& m : modifiche) {
        if (m.patch.empty())
            continue;
        // On a failed write the change is undone at once. The mark is removed only when that undo
        // succeeded; otherwise it stays for RipristinaDaMarca.
        if (platform::Result r = platform::writePatches(m.percorso, m.patch); !r.ok) {
            if (annulla(vecchi).ok && QFile::remove(marca))
                platform::syncFolderOf(marca);
            return r;
        }
    }
    if (!QFile::remove(marca))
        return platform::Result::failure(u"Impossibile eliminare il file"_s, marca);
    platform::syncFolderOf(marca);
    return platform::Result::success();
}

// True when all three lengths match and each disk block of the range, placed by its file offset,
// equals the old bytes or the new ones as a whole; a block mixing the two fails.
bool SoloVecchiONuovi(QByteArrayView ora, QByteArrayView vecchi, QByteArrayView nuovi,
                      qint64 offset)
{
    if (ora.size() != nuovi.size() || vecchi.size() != nuovi.size())
        return false;
    return platform::eachDiskBlock(offset, ora.size(), [&](qint64 da, qint64 a) {
        const QByteArrayView qui = ora.sliced(da, a - da);
        return qui == vecchi.sliced(da, a - da) || qui == nuovi.sliced(da, a - da);
    });
}

namespace {

/// Whether the file holds nothing but the change's bytes or the old ones; the old bytes to
/// put back.
bool soloNostri(const FileScritto& f, std::vector<platform::FilePatch>& vecchi, qint64& ora)
{
    const QFileInfo info(f.percorso);
    ora = info.exists() ? info.size() : -1;
    // A missing file holds nothing to put back.
    if (ora < 0)
        return true;
    // A save's old bytes lie within the file's old size, its pieces where a file can reach,
    // and it never shortens the file: a file or a piece saying otherwise is none of its, and
    // nothing is put back past the file's end.
    const qint64 vecchiaFine = qMax<qint64>(f.dimensione, 0);
    if (ora < vecchiaFine)
        return false;
    qint64 fine = vecchiaFine;
    for (const PezzoScritto& p : f.pezzi) {
        // Rejects negative offsets, ends that would overflow qint64, and old bytes reaching past
        // the old size.
        if (p.offset < 0 || p.offset > std::numeric_limits<qint64>::max() - p.nuovo.size() ||
            p.vecchio.size() > vecchiaFine || p.offset > vecchiaFine - p.vecchio.size())
            return false;
        // fine is the farthest the change could have made the file reach: with old size 104 and a
        // 10-byte piece at 100, it is 110.
        fine = qMax(fine, p.offset + p.nuovo.size());
    }
    if (ora > fine)
        return false;
    for (const PezzoScritto& p : f.pezzi) {
        // The current bytes where the piece's new bytes went; fewer when the file ends first.
        const QByteArray qui = LeggiBytesFile(f.percorso, p.offset, p.nuovo.size());
        const bool nostro =
            platform::eachDiskBlock(p.offset, p.nuovo.size(), [&](qint64 da, qint64 a) {
                // The current and old slices are clipped to what exists, so a block past their end
                // compares as empty.
                const QByteArrayView letto =
                    QByteArrayView(qui).sliced(std::min<qint64>(da, qui.size()),
                                               std::clamp<qint64>(qui.size() - da, 0, a - da));
                const QByteArrayView nuovo = QByteArrayView(p.nuovo).sliced(da, a - da);
                const QByteArrayView vecchio = QByteArrayView(p.vecchio).sliced(
                    std::min<qint64>(da, p.vecchio.size()),
                    std::clamp<qint64>(p.vecchio.size() - da, 0, a - da));
                // A block the disk did not write holds the old bytes, and past the old size zeros
                // or nothing.
                const qsizetype comune = std::min(letto.size(), vecchio.size());
                const QByteArrayView oltre = letto.sliced(comune);
                const bool comePrima =
                    letto.first(comune) == vecchio.first(comune) &&
                    std::all_of(oltre.begin(), oltre.end(), [](char c) { return c == 0; });
                // Otherwise the block must hold a prefix of the new bytes, which also accepts a
                // block cut short by the file's end.
                return comePrima || letto == nuovo.first(letto.size());
            });
        if (!nostro)
            return false;
        // Old bytes are put back only where the file no longer begins the piece with them.
        if (!p.vecchio.isEmpty() && qui.left(p.vecchio.size()) != p.vecchio)
            vecchi.push_back({p.offset, p.vecchio});
    }
    return true;
}

}  // namespace

// Every file is checked before any is touched. If one holds other bytes, nothing changes and
// success comes back with rimesso false.
platform::Result RimettiSeSoloNostri(const std::vector<FileScritto>& file, bool& rimesso)
{
    rimesso = false;
    std::vector<std::vector<platform::FilePatch>> vecchi(file.size());
    std::vector<qint64> ora(file.size(), -1);
    for (std::size_t i = 0; i < file.size(); ++i)
        if (!soloNostri(file[i], vecchi[i], ora[i]))
            return platform::Result::success();
    for (std::size_t i = 0; i < file.size(); ++i) {
        const FileScritto& f = file[i];
        if (ora[i] < 0)
            continue;
        // A file that did not exist before the change is removed.
        if (f.dimensione < 0) {
            if (!QFile::remove(f.percorso))
                return platform::Result::failure(u"Impossibile eliminare il file"_s, f.percorso);
            platform::syncFolderOf(f.percorso);
            continue;
        }
        if (!vecchi[i].empty())
            if (platform::Result r = platform::writePatches(f.percorso, vecchi[i]); !r.ok)
                return r;
        // Bytes past the old size go by truncation.
        if (ora[i] > f.dimensione)
            if (platform::Result r = platform::truncateFile(f.percorso, f.dimensione); !r.ok)
                return r;
    }
    rimesso = true;
    return platform::Result::success();
}

QByteArray LeggiBytesFile(const QString& percorso, qint64 offset, qint64 n)
{
    return platform::plannedRead(percorso, offset, n);
}

qint64 DimensioneFile(const QString& percorso)
{
    // A negative size from plannedSize counts as 0.
    return qMax<qint64>(platform::plannedSize(percorso), 0);
}

}  // namespace docstore
