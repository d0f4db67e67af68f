/*
 * Records the file operations of the code under test in one log and rebuilds from it the disks a
 * power cut could leave. The file layer's calls in powerloss lock one recursive mutex, find the
 * registered recorder and append ops. Before each outermost Step and each note, scan compares the
 * folders with the recorder's live view of names and bytes, and logs what changed past the layer
 * as found ops. replay walks the log up to a cut, keeping for each file its bytes as last synced
 * and its data ops since then, and the name ops no folder sync has made durable yet. disksAt picks
 * subsets of those pending ops, and build applies them over the durable state.
 */
#include "platform/power_loss.h"

#include <QBitArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Note has no file and carries its text in path. describe's name table follows this order, so a
// new kind needs its name at the same place there.
enum class Kind { Create, Write, Truncate, Sync, SyncFolder, SyncAll, Link, Rename, Unlink, Note };

// file numbers a file's contents apart from its names, so a link or rename moves the same bytes to
// another name. offset is a write's start or, for Truncate, the new size. path2 is only a Rename's
// target.
struct Op {
    Kind kind = Kind::Note;
    int file = -1;
    QString path;
    QString path2;
    qint64 offset = 0;
    QByteArray bytes;
    /// Seen on disk rather than told by the file layer.
    bool found = false;
};

// The kinds cutPoints cuts around.
bool isSync(const Op& o)
{
    return o.kind == Kind::Sync || o.kind == Kind::SyncFolder || o.kind == Kind::SyncAll;
}

// Absolute, with '.', '..' and double slashes resolved as text, so paths from the file layer, the
// scan and the roots compare equal. Symlinks are not resolved.
QString clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Everything before the last '/'. A path whose only slash is the first one, such as "/a", or that
// has no slash gives "/".
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? u"/"_s : path.left(slash);
}

/// The folder a name change belongs to: the target's.
QString folderOfNameOp(const Op& o)
{
    return folderOf(o.kind == Kind::Rename ? o.path2 : o.path);
}

// A Rename of a name not in the map changes nothing. Create and Link replace whatever file the
// name held before.
void applyName(std::map<QString, int>& names, const Op& o)
{
    switch (o.kind) {
        case Kind::Create:
        case Kind::Link:
            names[o.path] = o.file;
            break;
        case Kind::Rename:
            if (auto it = names.find(o.path); it != names.end()) {
                const int f = it->second;
                names.erase(it);
                names[o.path2] = f;
            }
            break;
        case Kind::Unlink:
            names.erase(o.path);
            break;
        default:
            break;
    }
}

// Applies the first length bytes of a write; length is below the write's size only for a torn
// write. A gap past the end is filled with zeros: 4 bytes plus a 2-byte write at offset 6 give 8
// bytes, with zeros at 4 and 5. Truncate ignores length and cuts or zero-extends to offset.
void applyData(QByteArray& b, const Op& o, qint64 length)
{
    if (o.kind == Kind::Truncate) {
        if (o.offset < b.size())
            b.truncate(o.offset);
        else
            b.append(QByteArray(o.offset - b.size(), '\0'));
        return;
    }
    const qint64 end = o.offset + length;
    if (end > b.size())
        b.append(QByteArray(end - b.size(), '\0'));
    std::copy_n(o.bytes.constData(), length, b.data() + o.offset);
}

/// The disk as replayed up to a cut: what is durable, what is not yet.
struct Replay {
    // current has every data op applied; durable has only those up to the file's last sync.
    struct File {
        QByteArray current;
        QByteArray durable;
        std::vector<int> pending;  ///< data operations since the last sync
    };
    // names has every name op applied. durableNames has only those made durable by a folder or
    // global sync. pendingNames holds the indices of the other name ops in log order, and build
    // replays them in that order.
    std::map<QString, int> names;
    std::map<QString, int> durableNames;
    std::map<int, File> files;
    std::vector<int> pendingNames;
};

}  // namespace

struct PowerLoss::Impl {
    // Cleaned absolute folders. A path is tracked only when it lies strictly below one of them.
    QStringList roots;
    std::vector<QRegularExpression> skipped;
    // The log. An op's index is its cut position: cut k keeps ops 0 to k-1.
    std::vector<Op> ops;
    // The state when recording began; every replay starts from it.
    std::map<QString, int> initialNames;
    std::map<int, QByteArray> initialFiles;
    // The disk as the recorder last knew it, to tell what changed past the file layer.
    std::map<QString, int> names;
    std::map<int, QByteArray> content;
    // One numbering for initial, created, unnamed and found files. Numbers are never reused.
    int nextFile = 0;
    bool recording = true;

    // A root itself is not tracked. Skipped patterns are matched against the last part of the path
    // only, without case.
    bool tracked(const QString& path) const
    {
        bool under = false;
        for (const QString& r : roots)
            under = under || path.startsWith(r + u'/');
        if (!under)
            return false;
        const QString name = path.mid(path.lastIndexOf(u'/') + 1);
        for (const QRegularExpression& e : skipped)
            if (e.match(name).hasMatch())
                return false;
        return true;
    }

    // Lists files only, hidden ones included and symlinks left out, in every subfolder. A file
    // under two overlapping roots is read once. A file that cannot be opened is left out, so a
    // scan takes it as removed.
    std::map<QString, QByteArray> readTree() const
    {
        std::map<QString, QByteArray> out;
        for (const QString& r : roots) {
            QDirIterator it(r, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = clean(it.next());
                if (!tracked(p) || out.count(p))
                    continue;
                QFile f(p);
                if (f.open(QIODevice::ReadOnly))
                    out[p] = f.readAll();
            }
        }
        return out;
    }

    /// Records an operation and follows it in the live view.
    void record(Op o)
    {
        // Create makes an empty content entry and, when it has a path, a name. Sync and Note leave
        // the view as it is.
        switch (o.kind) {
            case Kind::Create:
                content[o.file];
                if (!o.path.isEmpty())
                    names[o.path] = o.file;
                break;
            case Kind::Write:
            case Kind::Truncate:
                applyData(content[o.file], o, o.bytes.size());
                break;
            case Kind::Link:
            case Kind::Rename:
            case Kind::Unlink:
                applyName(names, o);
                break;
            default:
                break;
        }
        ops.push_back(std::move(o));
    }

    // A write or truncation of a name the recorder has not seen first logs a found Create, so
    // replay has a file to apply it to.
    int fileOf(const QString& path)
    {
        if (auto it = names.find(path); it != names.end())
            return it->second;
        const int f = nextFile++;
        record({Kind::Create, f, path, {}, 0, {}, true});
        return f;
    }

    /// Records as writes of their own what changed on disk past the file layer.
    void scan()
    {
        // Known names missing on disk become found Unlinks. New files become a Create plus one
        // Write of all their bytes. Changed files become the Truncate and Writes below.
        const std::map<QString, QByteArray> disk = readTree();
        // A copy, because recording an Unlink erases from names while this loop is still running.
        const std::map<QString, int> before = names;
        for (const auto& [p, f] : before)
            if (!disk.count(p))
                record({Kind::Unlink, f, p, {}, 0, {}, true});
        for (const auto& [p, bytes] : disk) {
            auto it = names.find(p);
            if (it == names.end()) {
                const int f = nextFile++;
                record({Kind::Create, f, p, {}, 0, {}, true});
                if (!bytes.isEmpty())
                    record({Kind::Write, f, p, {}, 0, bytes, true});
                continue;
            }
            const int f = it->second;
            const QByteArray& now = content[f];
            if (now == bytes)
                continue;
            // The shrink is recorded first, so old below is already cut to the new size.
            if (bytes.size() < now.size())
                record({Kind::Truncate, f, p, {}, bytes.size(), {}, true});
            // Each run of changed bytes as one write; runs close together as one.
            const QByteArray old = content[f];
            qsizetype i = 0;
            while (i < bytes.size()) {
                if (i < old.size() && old[i] == bytes[i]) {
                    ++i;
                    continue;
                }
                qsizetype j = i;
                qsizetype same = 0;
                // A run ends after 64 equal bytes in a row or at the end. Bytes past the old size
                // count as changed, so growth is written out. Example: old "abcdef" and new
                // "aXcdeY" give one write of "XcdeY" at offset 1.
                while (j < bytes.size() && same < 64) {
                    same = j < old.size() && old[j] == bytes[j] ? same + 1 : 0;
                    ++j;
                }
                // Leaves out the equal bytes that closed the run.
                const qsizetype end = j - same;
                record({Kind::Write, f, p, {}, i, bytes.mid(i, end - i), true});
                i = j;
            }
        }
    }

    // A cut beyond the log is clamped to its end.
    Replay replay(int cut) const
    {
        Replay r;
        r.names = initialNames;
        r.durableNames = initialNames;
        for (const auto& [f, b] : initialFiles)
            r.files[f] = {b, b, {}};
        for (int i = 0; i < cut && i < int(ops.size()); ++i) {
            const Op& o = ops[std::size_t(i)];
            switch (o.kind) {
                // A named Create is a pending name op like Link, Rename and Unlink; an unnamed one
                // only gets a file entry.
                case Kind::Create:
                    r.files[o.file];
                    if (!o.path.isEmpty()) {
                        applyName(r.names, o);
                        r.pendingNames.push_back(i);
                    }
                    break;
                case Kind::Write:
                case Kind::Truncate: {
                    Replay::File& f = r.files[o.file];
                    applyData(f.current, o, o.bytes.size());
                    f.pending.push_back(i);
                    break;
                }
                case Kind::Sync: {
                    Replay::File& f = r.files[o.file];
                    f.durable = f.current;
                    f.pending.clear();
                    break;
                }
                // Only name ops whose folder (a rename's target folder) is exactly this cleaned
                // path become durable, in log order; the rest stay pending.
                case Kind::SyncFolder: {
                    std::vector<int> left;
                    for (const int j : r.pendingNames) {
                        const Op& n = ops[std::size_t(j)];
                        if (folderOfNameOp(n) == o.path)
                            applyName(r.durableNames, n);
                        else
                            left.push_back(j);
                    }
                    r.pendingNames = std::move(left);
                    break;
                }
                // Makes every file's bytes and every name durable.
                case Kind::SyncAll:
                    for (auto& [n, f] : r.files) {
                        f.durable = f.current;
                        f.pending.clear();
                    }
                    r.durableNames = r.names;
                    r.pendingNames.clear();
                    break;
                case Kind::Link:
                case Kind::Rename:
                case Kind::Unlink:
                    applyName(r.names, o);
                    r.pendingNames.push_back(i);
                    break;
                case Kind::Note:
                    break;
            }
        }
        return r;
    }

    /// A file's bytes with only the kept unsynced writes (the torn one cut to its length).
    QByteArray bytesOf(const Replay::File& f, const std::set<int>& kept, int torn,
                       qint64 tornLength) const
    {
        const QByteArray& d = f.durable;
        QByteArray out = d;
        // Gives -1 for an op that is not kept, the torn length for the torn write, and the full
        // size otherwise.
        const auto length = [&](const Op& o, int i) -> qint64 {
            if (!kept.count(i))
                return -1;
            return i == torn ? tornLength : o.bytes.size();
        };
        for (const int i : f.pending) {
            const Op& o = ops[std::size_t(i)];
            const qint64 n = length(o, i);
            // A write torn at zero bytes writes nothing. A kept Truncate applies in full.
            if (n < 0 || (o.kind == Kind::Write && n == 0))
                continue;
            applyData(out, o, n);
        }
        // A byte a later write lost goes back to the disk's, not to an earlier write's.
        QBitArray decided(int(out.size()));
        // Walks the writes from newest to oldest, so the newest write over a byte decides it. When
        // that write is lost, or torn before the byte, the byte takes the durable content, or zero
        // past its end. Example: durable "AAAA", write "BB" at 0 kept, then "CC" at 0 lost: the
        // first pass gives "BBAA" and this pass restores "AAAA".
        for (auto it = f.pending.rbegin(); it != f.pending.rend(); ++it) {
            const Op& o = ops[std::size_t(*it)];
            if (o.kind != Kind::Write)
                continue;
            const qint64 n = length(o, *it);
            const qint64 end = std::min<qint64>(o.offset + o.bytes.size(), out.size());
            for (qint64 b = o.offset; b < end; ++b) {
                if (decided.testBit(int(b)))
                    continue;
                decided.setBit(int(b));
                if (b - o.offset >= n)
                    out[b] = b < d.size() ? d[b] : '\0';
            }
        }
        return out;
    }

    // Starts from the durable names and replays the kept pending name ops in log order. It then
    // gives each tracked name its file's bytes, or empty bytes when the file has no entry.
    Disk build(const Replay& r, const std::set<int>& kept, int torn, qint64 tornLength,
               const QString& description) const
    {
        Disk disk;
        disk.description = description;
        std::map<QString, int> names = r.durableNames;
        for (const int j : r.pendingNames)
            if (kept.count(j))
                applyName(names, ops[std::size_t(j)]);
        for (const auto& [p, f] : names) {
            if (!tracked(p))
                continue;
            auto it = r.files.find(f);
            disk.files[p] =
                it == r.files.end() ? QByteArray() : bytesOf(it->second, kept, torn, tornLength);
        }
        return disk;
    }
};

namespace {

// The one recorder at a time. It is loaded without the lock, so a file-layer call costs one atomic
// load while no test records.
std::atomic<PowerLoss::Impl*> recorder{nullptr};
// Recursive, so record calls inside a Step, and synced calling syncedFolder, can lock it again on
// the same thread.
std::recursive_mutex recorderMutex;
// How deeply Steps are nested on this thread; only the outermost one scans.
thread_local int depth = 0;

/// Spread picks of at most `most` of the items.
std::vector<int> spread(const std::vector<int>& items, std::size_t most)
{
    if (items.size() <= most)
        return items;
    std::vector<int> out;
    for (std::size_t k = 0; k < most; ++k)
        out.push_back(items[k * items.size() / most]);
    return out;
}

}  // namespace

// Registers itself as the only recorder. A second one made while another is registered fails the
// assertion in debug builds and is not registered.
PowerLoss::PowerLoss(const QStringList& folders, const QStringList& skipped)
    : d(std::make_unique<Impl>())
{
    for (const QString& f : folders)
        d->roots << clean(f);
    for (const QString& s : skipped)
        d->skipped.emplace_back(QRegularExpression::fromWildcard(s, Qt::CaseInsensitive));
    const std::lock_guard<std::recursive_mutex> lock(recorderMutex);
    // Each file starts under the same number in the baseline and in the live view.
    for (const auto& [p, bytes] : d->readTree()) {
        const int f = d->nextFile++;
        d->initialNames[p] = f;
        d->initialFiles[f] = bytes;
        d->names[p] = f;
        d->content[f] = bytes;
    }
    Impl* none = nullptr;
    const bool alone = recorder.compare_exchange_strong(none, d.get());
    Q_ASSERT(alone);
    (void)alone;
}

PowerLoss::~PowerLoss()
{
    stop();
}

// A last scan catches changes made past the layer. Later calls do nothing, and the log stays for
// replay.
void PowerLoss::stop()
{
    const std::lock_guard<std::recursive_mutex> lock(recorderMutex);
    if (!d->recording)
        return;
    d->scan();
    d->recording = false;
    recorder = nullptr;
}

// Scans first, so changes made on disk before the note come before it in the log.
void PowerLoss::note(const QString& what)
{
    const std::lock_guard<std::recursive_mutex> lock(recorderMutex);
    if (!d->recording)
        return;
    d->scan();
    d->record({Kind::Note, -1, what, {}, 0, {}, false});
}

int PowerLoss::operations() const
{
    return int(d->ops.size());
}

QString PowerLoss::describe(int k) const
{
    // Any k outside the log, such as -1 for a cut at 0, gives "(fine)".
    if (k < 0 || k >= operations())
        return u"(fine)"_s;
    const Op& o = d->ops[std::size_t(k)];
    static const char* const nomi[] = {"create",   "write", "truncate", "sync",   "sync folder",
                                       "sync all", "link",  "rename",   "unlink", "note"};
    QString out = QString::number(k) + u' ' + QString::fromLatin1(nomi[int(o.kind)]);
    if (o.found)
        out += u" (seen on disk)"_s;
    if (!o.path.isEmpty())
        out += u' ' + o.path;
    if (!o.path2.isEmpty())
        out += u" -> "_s + o.path2;
    if (o.kind == Kind::Write)
        out += u" @"_s + QString::number(o.offset) + u" +"_s + QString::number(o.bytes.size());
    if (o.kind == Kind::Truncate)
        out += u" to "_s + QString::number(o.offset);
    return out;
}

QStringList PowerLoss::notesBefore(int cut) const
{
    QStringList out;
    for (int i = 0; i < cut && i < operations(); ++i)
        if (d->ops[std::size_t(i)].kind == Kind::Note)
            out << d->ops[std::size_t(i)].path;
    return out;
}

// Cut k keeps ops 0 to k-1, so k falls just before the sync and k+1 just after it. The set removes
// duplicates and sorts. Random cuts are drawn from 0 to n inclusive, and none are drawn when the
// log is empty.
std::vector<int> PowerLoss::cutPoints(int casuali, unsigned seed) const
{
    std::set<int> punti;
    const int n = operations();
    for (int k = 0; k < n; ++k)
        if (isSync(d->ops[std::size_t(k)])) {
            punti.insert(k);
            punti.insert(k + 1);
        }
    punti.insert(n);
    QRandomGenerator g(seed);
    for (int i = 0; i < casuali && n > 0; ++i)
        punti.insert(int(g.bounded(n + 1)));
    return {punti.begin(), punti.end()};
}

std::vector<PowerLoss::Disk> PowerLoss::disksAt(int cut, int casuali, unsigned seed,
                                                int singoli) const
{
    const Replay r = d->replay(cut);
    // data holds the pending data ops of all files in log order and nomi the pending name ops.
    // tutti is all of them; soloNomi is the name ops only.
    std::vector<int> data;
    for (const auto& [n, f] : r.files)
        data.insert(data.end(), f.pending.begin(), f.pending.end());
    std::sort(data.begin(), data.end());
    const std::vector<int>& nomi = r.pendingNames;
    std::set<int> tutti(data.begin(), data.end());
    tutti.insert(nomi.begin(), nomi.end());
    const std::set<int> soloNomi(nomi.begin(), nomi.end());

    std::vector<Disk> out;
    std::set<QByteArray> visti;
    // Keeps a disk only when no earlier disk has the same files. The SHA-1 covers each path, its
    // bytes' length and the bytes.
    const auto add = [&](const std::set<int>& kept, int torn, qint64 tornLength,
                         const QString& what) {
        Disk disk = d->build(
            r, kept, torn, tornLength,
            u"cut after "_s + QString::number(cut) + u" ("_s + describe(cut - 1) + u"): "_s + what);
        QCryptographicHash h(QCryptographicHash::Sha1);
        for (const auto& [p, b] : disk.files) {
            h.addData(p.toUtf8());
            h.addData(QByteArray::number(b.size()));
            h.addData(b);
        }
        if (visti.insert(h.result()).second)
            out.push_back(std::move(disk));
    };
    add({}, -1, 0, u"nothing unsynced kept"_s);
    add(tutti, -1, 0, u"everything kept"_s);
    add(soloNomi, -1, 0, u"no unsynced write kept"_s);
    for (const int i : spread(data, std::size_t(singoli))) {
        std::set<int> k = tutti;
        k.erase(i);
        add(k, -1, 0, u"write "_s + describe(i) + u" lost"_s);
        std::set<int> solo = soloNomi;
        solo.insert(i);
        add(solo, -1, 0, u"only write "_s + describe(i) + u" kept"_s);
    }
    // The last write torn at 512-byte boundaries of the file.
    for (auto it = data.rbegin(); it != data.rend(); ++it) {
        // Only the newest pending Write is torn. The loop stops after it even when that write
        // crosses no boundary.
        const Op& o = d->ops[std::size_t(*it)];
        if (o.kind != Kind::Write)
            continue;
        std::vector<qint64> tagli;
        // Cut lengths at each 512-byte file boundary inside the write. Example: 2000 bytes at
        // offset 1000 cross 1024, 1536, 2048 and 2560, giving 24, 536, 1048 and 1560; spread keeps
        // 24, 536 and 1048.
        for (qint64 b = (o.offset / 512 + 1) * 512; b < o.offset + o.bytes.size(); b += 512)
            tagli.push_back(b - o.offset);
        std::vector<int> indici;
        for (std::size_t t = 0; t < tagli.size(); ++t)
            indici.push_back(int(t));
        for (const int t : spread(indici, 3)) {
            add(tutti, *it, tagli[std::size_t(t)],
                u"write "_s + describe(*it) + u" torn after "_s +
                    QString::number(tagli[std::size_t(t)]));
            std::set<int> solo = soloNomi;
            solo.insert(*it);
            add(solo, *it, tagli[std::size_t(t)],
                u"only write "_s + describe(*it) + u" kept, torn after "_s +
                    QString::number(tagli[std::size_t(t)]));
        }
        break;
    }
    // Undoes each pending name op alone and keeps everything else.
    for (const int j : spread(nomi, std::size_t(singoli))) {
        std::set<int> k = tutti;
        k.erase(j);
        add(k, -1, 0, describe(j) + u" undone"_s);
    }
    {
        std::set<int> k(data.begin(), data.end());
        add(k, -1, 0, u"no unsynced name change kept"_s);
    }
    // The cut is mixed into the seed so each cut gets its own draws. Each pending op is then kept
    // with even chance.
    QRandomGenerator g(seed ^ unsigned(cut) * 2654435761u);
    for (int c = 0; c < casuali && !tutti.empty(); ++c) {
        std::set<int> k;
        for (const int i : tutti)
            if (g.bounded(2) == 1)
                k.insert(i);
        add(k, -1, 0, u"random choice "_s + QString::number(c));
    }
    return out;
}

// Removes each tracked file that is not on the disk; files matching the skipped patterns stay, and
// so do folders left empty. It then writes each file of the disk in full, making its folders
// first. It must run after stop.
void PowerLoss::restore(const Disk& disk) const
{
    const std::lock_guard<std::recursive_mutex> lock(recorderMutex);
    Q_ASSERT(!d->recording);
    for (const auto& [p, b] : d->readTree())
        if (!disk.files.count(p))
            QFile::remove(p);
    for (const auto& [p, b] : disk.files) {
        QDir().mkpath(folderOf(p));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(b);
    }
}

namespace powerloss {

namespace {

// Also null once the recorder has stopped recording.
PowerLoss::Impl* live()
{
    PowerLoss::Impl* r = recorder.load(std::memory_order_acquire);
    return r && r->recording ? r : nullptr;
}

}  // namespace

// Takes the lock only when a recorder is registered and holds it until the destructor. m_active
// records this, so the destructor unlocks only what was locked.
Step::Step()
{
    if (!recorder.load(std::memory_order_acquire))
        return;
    recorderMutex.lock();
    m_active = true;
    if (depth++ == 0)
        if (PowerLoss::Impl* r = live())
            r->scan();
}

Step::~Step()
{
    if (!m_active)
        return;
    --depth;
    recorderMutex.unlock();
}

// Returns from the calling function when no recorder is recording. Otherwise it keeps the lock
// held and r set for the rest of that function.
#define VVO_RECORDER                                                  \
    if (!recorder.load(std::memory_order_acquire))                    \
        return;                                                       \
    const std::lock_guard<std::recursive_mutex> guard(recorderMutex); \
    PowerLoss::Impl* r = live();                                      \
    if (!r)                                                           \
        return;

// The Create always gets a new number, even for a known name, so the name now points to a new,
// empty file.
void created(const QString& path)
{
    VVO_RECORDER
    const QString p = clean(path);
    if (!r->tracked(p))
        return;
    r->record({Kind::Create, r->nextFile++, p, {}, 0, {}, false});
}

// The Create has no path, so neither the live view nor replay gives the file a name until linked.
int unnamed(const QString& target)
{
    if (!recorder.load(std::memory_order_acquire))
        return -1;
    const std::lock_guard<std::recursive_mutex> guard(recorderMutex);
    PowerLoss::Impl* r = live();
    if (!r || !r->tracked(clean(target)))
        return -1;
    const int f = r->nextFile++;
    r->record({Kind::Create, f, {}, {}, 0, {}, false});
    return f;
}

void wrote(const QString& path, qint64 offset, QByteArrayView bytes)
{
    VVO_RECORDER
    const QString p = clean(path);
    // Empty writes are not logged.
    if (!r->tracked(p) || bytes.isEmpty())
        return;
    r->record({Kind::Write, r->fileOf(p), p, {}, offset, bytes.toByteArray(), false});
}

void wroteTo(int file, qint64 offset, QByteArrayView bytes)
{
    VVO_RECORDER
    if (file < 0 || bytes.isEmpty())
        return;
    r->record({Kind::Write, file, {}, {}, offset, bytes.toByteArray(), false});
}

void truncated(const QString& path, qint64 size)
{
    VVO_RECORDER
    const QString p = clean(path);
    if (!r->tracked(p))
        return;
    r->record({Kind::Truncate, r->fileOf(p), p, {}, size, {}, false});
}

void truncatedTo(int file, qint64 size)
{
    VVO_RECORDER
    if (file >= 0)
        r->record({Kind::Truncate, file, {}, {}, size, {}, false});
}

// A sync of a folder path counts as a folder sync. A file the recorder has no name for is ignored.
void synced(const QString& path)
{
    VVO_RECORDER
    const QString p = clean(path);
    if (QFileInfo(p).isDir()) {
        syncedFolder(p);
        return;
    }
    if (!r->tracked(p))
        return;
    if (auto it = r->names.find(p); it != r->names.end())
        r->record({Kind::Sync, it->second, p, {}, 0, {}, false});
}

void syncedFile(int file)
{
    VVO_RECORDER
    if (file >= 0)
        r->record({Kind::Sync, file, {}, {}, 0, {}, false});
}

// Not checked against the folders. A sync of a folder outside them matches no name op.
void syncedFolder(const QString& folder)
{
    VVO_RECORDER
    r->record({Kind::SyncFolder, -1, clean(folder), {}, 0, {}, false});
}

void syncedAll()
{
    VVO_RECORDER
    r->record({Kind::SyncAll, -1, {}, {}, 0, {}, false});
}

void linked(int file, const QString& path)
{
    VVO_RECORDER
    const QString p = clean(path);
    if (file < 0 || !r->tracked(p))
        return;
    r->record({Kind::Link, file, p, {}, 0, {}, false});
}

// Logged only when the source is a known name and the target is under the folders. Otherwise a
// later scan logs whatever changed on disk.
void renamed(const QString& from, const QString& to)
{
    VVO_RECORDER
    const QString a = clean(from);
    const QString b = clean(to);
    auto it = r->names.find(a);
    if (it == r->names.end() || !r->tracked(b))
        return;
    r->record({Kind::Rename, it->second, a, b, 0, {}, false});
}

// Names the recorder does not know are ignored.
void removed(const QString& path)
{
    VVO_RECORDER
    const QString p = clean(path);
    if (auto it = r->names.find(p); it != r->names.end())
        r->record({Kind::Unlink, it->second, p, {}, 0, {}, false});
}

#undef VVO_RECORDER

}  // namespace powerloss

}  // namespace platform
