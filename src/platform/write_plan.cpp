/*
 * Keeps a per-thread stack of write plans: each WritePlan pushes its Impl on a thread_local chain,
 * and the plan functions send a path to the innermost plan whose takes accepts it. Writes are
 * stored under a cleaned absolute path, and each file's disk size first seen is kept beside its
 * planned end. plannedRead lays planned writes over the disk bytes and records every disk size and
 * read, so unchanged can later compare the disk with them. Plans must be destroyed in the reverse
 * order of their creation.
 */
#include "platform/write_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <tuple>
#include <unistd.h>

namespace platform {

namespace {

QString key(const QString& path)
{
    // Different spellings of one file (relative, with "..") map to one key, so their writes and
    // sizes are shared.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

qint64 diskSize(const QString& path)
{
    const QFileInfo i(path);
    // -1 keeps a missing file apart from an empty one (0).
    return i.exists() ? i.size() : -1;
}

QByteArray diskRead(const QString& path, qint64 offset, qint64 n)
{
    QFile f(path);
    // A non-positive count, an unopenable file or a failed seek gives an empty array; near the end
    // the read can be shorter than n.
    if (n <= 0 || !f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(n);
}

}  // namespace

/// Whether the file could be written now: opened for writing, or created in its folder.
Result writable(const QString& path)
{
    // Opens without O_CREAT, so the check never creates the file; EINTR is retried. A folder in
    // the file's place or a missing right to write fails here with its errno.
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        ::close(fd);
        return Result::success();
    }
    int why = errno;
    // A missing file is writable when its folder can be written and searched, since the write
    // would create it there.
    if (why == ENOENT) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::access(folder.constData(), W_OK | X_OK) == 0)
            return Result::success();
        // The folder's own errno replaces ENOENT, so the message tells why the folder refuses.
        why = errno;
    }
    return Result::failure(QString::fromLocal8Bit(std::strerror(why)), path);
}

struct WritePlan::Impl {
    std::function<bool(const QString&)> takes;
    std::vector<PlannedWrite> writes;
    // The writable result of each key, computed once per plan; later checks repeat the first
    // answer.
    std::map<QString, Result> checked;
    /// Each file's size on disk as the plan first saw it, and its planned end since.
    std::map<QString, std::pair<qint64, qint64>> sizes;
    std::vector<DiskRead> reads;
    // (path, offset, length asked) of each read already recorded, with (path, -1, -1) for a size;
    // only the first read of each is kept in reads.
    std::set<std::tuple<QString, qint64, qint64>> seen;
    Impl* previous = nullptr;

    void noteSize(const QString& k, qint64 size)
    {
        if (seen.insert({k, -1, -1}).second)
            reads.push_back({k, 0, {}, true, size});
    }
    void noteRead(const QString& k, qint64 offset, const QByteArray& bytes, qint64 asked)
    {
        if (seen.insert({k, offset, asked}).second)
            reads.push_back({k, offset, bytes, false, -1});
    }
    Result check(const QString& k)
    {
        auto it = checked.find(k);
        if (it == checked.end())
            it = checked.emplace(k, writable(k)).first;
        return it->second;
    }
    qint64 size(const QString& k)
    {
        auto it = sizes.find(k);
        if (it == sizes.end()) {
            const qint64 s = diskSize(k);
            noteSize(k, s);
            it = sizes.emplace(k, std::pair{s, s}).first;
        }
        return it->second.second;
    }
    // size() first creates the entry from the disk size; sizes[...] alone would make a missing
    // entry {0, 0}. A file of 10 bytes with a 3-byte patch at 4 keeps end 10; a 5-byte append at
    // 10 moves it to 15.
    void planned(const PlannedWrite& w)
    {
        (void)size(w.path);
        qint64& fine = sizes[w.path].second;
        fine = std::max(fine, w.offset + qint64(w.bytes.size()));
        writes.push_back(w);
    }
    // A maximum cannot be undone, so every planned end is rebuilt from the disk size and the
    // writes kept.
    void forget(std::size_t n)
    {
        writes.resize(n);
        for (auto& [k, s] : sizes) {
            s.second = s.first;
            for (const PlannedWrite& w : writes)
                if (w.path == k)
                    s.second = std::max(s.second, w.offset + qint64(w.bytes.size()));
        }
    }
};

namespace {

// thread_local keeps another thread's plans out of this thread's writes.
thread_local WritePlan::Impl* innermost = nullptr;

/// The plan of this thread that takes the path, innermost first.
WritePlan::Impl* planOf(const QString& path)
{
    for (WritePlan::Impl* p = innermost; p; p = p->previous)
        if (p->takes(path))
            return p;
    return nullptr;
}

}  // namespace

WritePlan::WritePlan(std::function<bool(const QString& path)> takes) : d(std::make_unique<Impl>())
{
    d->takes = std::move(takes);
    d->previous = innermost;
    innermost = d.get();
}

WritePlan::~WritePlan()
{
    // Plans end in the order they began.
    Q_ASSERT(innermost == d.get());
    innermost = d->previous;
}

const std::vector<PlannedWrite>& WritePlan::writes() const
{
    return d->writes;
}

void WritePlan::rollback(std::size_t n)
{
    // An n at or beyond the count of writes leaves the plan as it is.
    if (n < d->writes.size())
        d->forget(n);
}

std::vector<WritePlan::DiskRead> WritePlan::diskReads() const
{
    return d->reads;
}

bool WritePlan::unchanged(const std::function<bool(const QString& path)>& which) const
{
    for (const DiskRead& r : d->reads) {
        if (!which(r.path))
            continue;
        // A size record compares the current disk size; a byte record re-reads as many bytes as
        // were found at the same offset.
        if (r.size ? diskSize(r.path) != r.sizeSeen
                   : diskRead(r.path, r.offset, r.bytes.size()) != r.bytes)
            return false;
    }
    return true;
}

bool planAppend(const QString& path, QByteArrayView bytes, Result& result)
{
    WritePlan::Impl* p = planOf(path);
    if (!p)
        return false;
    const QString k = key(path);
    result = p->check(k);
    if (result.ok && !bytes.isEmpty())
        p->planned({k, std::max<qint64>(p->size(k), 0), bytes.toByteArray(), true});
    return true;
}

bool planPatches(const QString& path, const std::vector<FilePatch>& patches, Result& result)
{
    WritePlan::Impl* p = planOf(path);
    if (!p)
        return false;
    const QString k = key(path);
    result = p->check(k);
    // A file that cannot be written plans none of the patches.
    if (!result.ok)
        return true;
    for (const FilePatch& f : patches)
        if (!f.bytes.isEmpty())
            p->planned({k, f.offset, f.bytes, false});
    return true;
}

bool planCreate(const QString& path, const QByteArray& bytes, Result& result)
{
    WritePlan::Impl* p = planOf(path);
    if (!p)
        return false;
    const QString k = key(path);
    // A file present on disk, or already created or appended to by this plan, has a size of 0 or
    // more and is refused.
    if (p->size(k) >= 0) {
        result = Result::failure(QStringLiteral("Scritture in sospeso sul file"), path);
        return true;
    }
    result = p->check(k);
    if (result.ok)
        p->planned({k, 0, bytes, true, true});
    return true;
}

bool planned(const QString& path)
{
    return planOf(path) != nullptr;
}

qint64 plannedSize(const QString& path)
{
    WritePlan::Impl* p = planOf(path);
    return p ? p->size(key(path)) : diskSize(path);
}

QByteArray plannedRead(const QString& path, qint64 offset, qint64 n)
{
    WritePlan::Impl* p = planOf(path);
    if (!p)
        return diskRead(path, offset, n);
    const QString k = key(path);
    const qint64 size = p->size(k);
    // n is clamped to the planned end. With 10 bytes on disk and a 5-byte append planned at 10,
    // reading 6 at 8 gives n 6: the disk yields 2 bytes, 4 zeros pad them, and the append's first
    // 4 bytes are copied over the zeros.
    n = std::min(n, size - offset);
    if (n <= 0 || offset < 0)
        return {};
    QByteArray out = diskRead(k, offset, n);
    // Records the disk bytes before the overlay, so unchanged compares only what the disk held.
    p->noteRead(k, offset, out, n);
    out.append(QByteArray(n - out.size(), '\0'));
    // Writes are applied in planned order, so a later write over the same range wins.
    for (const PlannedWrite& w : p->writes) {
        if (w.path != k)
            continue;
        const qint64 from = std::max(offset, w.offset);
        const qint64 to = std::min(offset + n, w.offset + qint64(w.bytes.size()));
        if (from < to)
            std::copy_n(w.bytes.constData() + (from - w.offset), to - from,
                        out.data() + (from - offset));
    }
    return out;
}

PlannedFile::PlannedFile(const QString& path) : m_path(path) {}

PlannedFile::~PlannedFile() = default;

bool PlannedFile::open()
{
    if (planned(m_path)) {
        m_planned = true;
        m_size = plannedSize(m_path);
        // Through a plan, open fails only when the file is missing and nothing planned creates it.
        return *m_size >= 0;
    }
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::ReadOnly))
        return false;
    m_size = m_file->size();
    return true;
}

qint64 PlannedFile::size() const
{
    // -1 before open or when a disk open failed, since m_size is then unset.
    return m_size.value_or(-1);
}

QByteArray PlannedFile::read(qint64 offset, qint64 n)
{
    if (m_planned)
        return plannedRead(m_path, offset, n);
    if (!m_file || !m_file->seek(offset))
        return {};
    return m_file->read(n);
}

QByteArray PlannedFile::readAll()
{
    // A size of -1 is clamped to 0, giving an empty result.
    return read(0, std::max<qint64>(size(), 0));
}

}  // namespace platform
