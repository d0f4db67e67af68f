/*
 * Makes appends that add all their bytes or leave the file as it was, writes patches at offsets,
 * and keeps a mark beside a file so an append a power cut tore can be taken back. AppendTarget
 * keeps one O_APPEND descriptor and reuses it only while the path still names the same device and
 * inode; when a write or sync fails, it cuts the file back to where the append began and removes
 * an empty file it made itself. appendWithMark takes the mark's lock, settles any old mark, writes
 * the new mark durably, makes the synced append, then unlinks the mark and syncs its folder.
 * settleHeld reads a mark and cuts the file back only when the tail past the recorded size is,
 * block by block, the mark's bytes or zeros. Each change is first shown to AppendWatch or the
 * write plan, which may answer for the call, and is then reported to powerloss.
 */
#include "platform/append_file.h"

#include "platform/append_watch.h"
#include "platform/binary_record.h"
#include "platform/file_faults.h"
#include "platform/file_lock.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "platform/write_plan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

/// The status of a file just opened; on failure the file is closed again.
Result statOpened(int fd, const QString& path, struct stat& st)
{
    if (::fstat(fd, &st) == 0)
        return Result::success();
    // errno is saved before close, which may change it, so the message names the fstat failure.
    const int why = errno;
    ::close(fd);
    return Result::failure(systemError(why), path);
}

// Retries an open that a signal interrupts; with O_APPEND each write goes to the current end of
// the file, and 0666 matters only when flags include O_CREAT.
int openForAppend(const QByteArray& name, int flags)
{
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

// A fresh target per call: its destructor closes the descriptor before this returns.
Result appendBytes(const QString& path, QByteArrayView bytes, AppendSync sync)
{
    AppendTarget target;
    return target.append(path, bytes, sync);
}

AppendTarget::~AppendTarget()
{
    close();
}

// The members start at their defaults, so the close() inside the assignment has no descriptor to
// close.
AppendTarget::AppendTarget(AppendTarget&& other) noexcept
{
    *this = std::move(other);
}

AppendTarget& AppendTarget::operator=(AppendTarget&& other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        // other is left holding -1, so its destructor does not close the descriptor this target
        // now owns.
        m_fd = std::exchange(other.m_fd, -1);
        m_created = other.m_created;
        m_device = other.m_device;
        m_inode = other.m_inode;
        other.m_path.clear();
    }
    return *this;
}

void AppendTarget::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_created = false;
}

// A file removed since it was opened makes stat fail, and one replaced shows another device or
// inode; either way the next append reopens by path instead of writing into the old inode.
bool AppendTarget::stillThere() const
{
    struct stat st {};
    return ::stat(QFile::encodeName(m_path).constData(), &st) == 0 &&
           quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

Result AppendTarget::append(const QString& path, QByteArrayView bytes, AppendSync sync)
{
    const powerloss::Step step;
    // An empty append is not shown to the watch.
    if (!bytes.isEmpty())
        if (Result seen = AppendWatch::seen(path, bytes); !seen.ok)
            return seen;
    // When the plan takes the append, its result is returned and this call writes nothing to disk.
    if (Result inPlan; planAppend(path, bytes, inPlan))
        return inPlan;
    const QByteArray name = QFile::encodeName(path);
    if (m_fd >= 0 && (path != m_path || !stillThere()))
        close();
    bool createdNow = false;
    if (m_fd < 0) {
        bool created = false;
        // The first open does not create the file. Only after ENOENT does an exclusive create run,
        // so m_created is set only when this call made the file. If another process creates it in
        // between (EEXIST), that file is opened without being claimed.
        int fd = openForAppend(name, 0);
        if (fd < 0 && errno == ENOENT) {
            fd = openForAppend(name, O_CREAT | O_EXCL);
            created = fd >= 0;
            if (created)
                powerloss::created(path);
            if (fd < 0 && errno == EEXIST)
                fd = openForAppend(name, 0);
        }
        if (fd < 0)
            return Result::failure(systemError(errno), path);
        struct stat st {};
        // statOpened closes fd on failure, so no descriptor leaks.
        if (Result r = statOpened(fd, path, st); !r.ok)
            return r;
        m_fd = fd;
        m_path = path;
        m_created = created;
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
        // This tells a file made by this call from one made by an earlier append on the same
        // target: only the first gets its folder synced.
        createdNow = created;
    }

    // With O_APPEND each write lands at the end of the file: where the first one ended,
    // less what it wrote, is where this append began. Asked only when it is needed: after a
    // first write that more will follow, or at a failure.
    qint64 start = -1;
    qint64 written = 0;
    int error = 0;
    const char* data = bytes.data();
    qint64 left = bytes.size();
    // An injected fault lands half the bytes first, as a disk filling up mid-write would.
    qint64 stopAt = left > 0 && fileCallMustFail() ? left / 2 : -1;
    while (left > 0) {
        if (stopAt >= 0 && bytes.size() - left >= stopAt) {
            error = ENOSPC;
            break;
        }
        // The chunk never reaches past stopAt, so an injected fault leaves exactly the first half
        // written.
        const qint64 chunk = stopAt >= 0 ? stopAt - (bytes.size() - left) : left;
        const ssize_t n = ::write(m_fd, data, size_t(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as ENOSPC, so the loop cannot spin on it.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        // Example: the file has 100 bytes, and a first write of 40 out of 100 leaves the offset at
        // 140, so start is 100.
        if (start < 0 && n < left)
            start = ::lseek(m_fd, 0, SEEK_CUR) - n;
        // These bytes began at the offset after the write, less n.
        if (step.active())
            powerloss::wrote(path, ::lseek(m_fd, 0, SEEK_CUR) - n, QByteArrayView(data, n));
        data += n;
        left -= n;
        written += n;
    }
    // A deferred sync, for example one inside a SyncBatch, leaves durability to that batch.
    if (error == 0 && sync == AppendSync::Yes && bytes.size() > 0) {
        if (fileCallMustFail()) {
            error = EIO;
        } else if (!deferFileSync(path)) {
            error = syncDescriptor(m_fd);
            if (error == 0)
                powerloss::synced(path);
        }
    }
    if (error == 0) {
        // Syncing the folder makes the new file's directory entry durable as well.
        if (createdNow && sync == AppendSync::Yes)
            syncFolderOf(path);
        return Result::success();
    }

    Result failed = Result::failure(systemError(error), path);
    // Here a later write or the sync failed: start comes from all bytes written. Example: written
    // 40 and offset 140 give 100.
    if (start < 0 && written > 0)
        start = ::lseek(m_fd, 0, SEEK_CUR) - written;
    // When the cut fails, its reason is added in parentheses to the message and the written bytes
    // stay.
    if (start >= 0 && ::ftruncate(m_fd, start) != 0)
        failed.message += QStringLiteral(" (") + systemError(errno) + QStringLiteral(")");
    else if (start >= 0)
        powerloss::truncated(path, start);
    // A file this target made and nothing stayed in goes, as if never made.
    const bool created = m_created;
    close();
    if (created) {
        // The file is removed only if it is still empty: bytes another writer added keep it.
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && st.st_size == 0 &&
            ::unlink(name.constData()) == 0)
            powerloss::removed(path);
    }
    return failed;
}

namespace {

// The four bytes that lead each mark. They are written with an explicit length of 4, so the
// array's terminating NUL is left out.
constexpr char appendMark[] = "VVOA";

}  // namespace

bool tailOfAppend(QByteArrayView tail, QByteArrayView appended, qint64 offset)
{
    // A tail longer than the append holds bytes past it, so it is not the append's.
    if (tail.isEmpty() || tail.size() > appended.size())
        return false;
    // Example: offset 500 and a 30-byte tail are checked as pieces [0,12), which ends the block at
    // 512, and [12,30). Each piece must equal the append there or be all zeros.
    return eachDiskBlock(offset, tail.size(), [&](qint64 from, qint64 to) {
        const QByteArrayView here = tail.sliced(from, to - from);
        return here == appended.sliced(from, to - from) ||
               std::all_of(here.begin(), here.end(), [](char c) { return c == 0; });
    });
}

Result truncateFile(const QString& path, qint64 size)
{
    const powerloss::Step step;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Result::failure(systemError(errno), path);
    // The descriptor is closed whether the cut or the sync fails.
    int e = ::ftruncate(fd, off_t(size)) == 0 ? 0 : errno;
    if (e == 0) {
        powerloss::truncated(path, size);
        if (!deferFileSync(path)) {
            e = syncDescriptor(fd);
            if (e == 0)
                powerloss::synced(path);
        }
    }
    ::close(fd);
    return e == 0 ? Result::success() : Result::failure(systemError(e), path);
}

QByteArray writeAppendMark(const AppendMark& mark)
{
    const QByteArray name = mark.path.toUtf8();
    // The field order here is the one readAppendMark expects.
    LeWriter w;
    w.raw(QByteArrayView(appendMark, 4));
    w.u16(std::uint16_t(name.size()));
    w.raw(name);
    w.i64(mark.before);
    w.u32(std::uint32_t(mark.bytes.size()));
    w.raw(mark.bytes);
    return w.take();
}

std::optional<AppendMark> readAppendMark(QByteArrayView bytes)
{
    LeReader r(bytes);
    AppendMark m;
    const QByteArray magic = r.raw(4);
    const std::uint16_t n = r.u16();
    // Comparing with the array stops at its NUL, so all four bytes read are matched against the
    // four of the array.
    if (r.failed() || magic != appendMark || n == 0 || n > r.remaining())
        return std::nullopt;
    const QByteArray name = r.raw(n);
    m.path = QString::fromUtf8(name);
    m.before = r.i64();
    const std::uint32_t length = r.u32();
    // A name that does not survive decoding and re-encoding as UTF-8, a size below -1, or a length
    // past the end rejects the mark. Trailing bytes do so just below. A torn mark therefore reads
    // as nothing.
    if (r.failed() || m.path.toUtf8() != name || m.before < -1 || length > r.remaining())
        return std::nullopt;
    m.bytes = r.raw(length);
    if (r.failed() || r.remaining() != 0)
        return std::nullopt;
    return m;
}

namespace {

/// Held by whoever writes or settles a mark, as long as the mark may be on disk: a mark
/// whose lock is held is another writer's append under way, not one a cut left.
QString lockOfMark(const QString& mark)
{
    return mark + QStringLiteral(".lck");
}

/// How long an append waits for another station's append to the same file.
constexpr int markLockWaitMs = 10000;

// Declared here because appendWithMark calls it before its definition.
Result settleHeld(const QString& mark);

}  // namespace

Result appendWithMark(const QString& path, QByteArrayView bytes, const QString& mark)
{
    // An empty append takes no lock, writes no mark and creates no file.
    if (bytes.isEmpty())
        return Result::success();
    // A planned append needs no mark: what plans it puts its own on disk first.
    if (planned(path)) {
        if (Result r = settleAppend(mark); !r.ok)
            return r;
        return appendBytes(path, bytes, AppendSync::Yes);
    }
    FileLock lock(lockOfMark(mark));
    // Waits up to markLockWaitMs. If the lock is still busy, the append fails with the file
    // untouched.
    switch (lock.tryLock(markLockWaitMs)) {
        case FileLock::Outcome::Taken:
            break;
        case FileLock::Outcome::Busy:
            return Result::failure(QStringLiteral("file in uso da un'altra postazione"), path);
        case FileLock::Outcome::Failed:
            return Result::failure(lock.errorString(), lock.path());
    }
    // An earlier cut's mark is settled before the new mark overwrites it. Otherwise its record
    // would be lost and its torn bytes would stay.
    if (Result r = settleHeld(mark); !r.ok)
        return r;
    struct stat st {};
    // -1 when the file is missing, so settling removes the file the append creates instead of
    // truncating it.
    const qint64 before =
        ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
    // The mark reaches the disk whole on its own, even inside a batch: it must be there first.
    const SyncBatchPause subito;
    if (Result r = writeWholeFile(mark, writeAppendMark({path, before, bytes.toByteArray()}));
        !r.ok)
        return r;
    // On failure appendBytes has already cut the file back, so settleHeld finds nothing past
    // before and just removes the mark. The append's own error is returned.
    Result r = appendBytes(path, bytes, AppendSync::Yes);
    if (!r.ok) {
        (void)settleHeld(mark);
        return r;
    }
    {
        const powerloss::Step step;
        if (::unlink(QFile::encodeName(mark).constData()) != 0)
            return Result::failure(systemError(errno), mark);
        powerloss::removed(mark);
    }
    // If this sync fails, the unlinked mark may come back after a power cut, and a later settle
    // would then take the synced append back out.
    if (!syncNow(QFileInfo(mark).absolutePath()))
        return Result::failure(systemError(errno), mark);
    return Result::success();
}

Result settleAppend(const QString& mark)
{
    struct stat st {};
    // Without a mark, no lock file is made.
    if (::stat(QFile::encodeName(mark).constData(), &st) != 0)
        return Result::success();
    FileLock lock(lockOfMark(mark));
    // Does not wait: a lock held now means an append under way.
    switch (lock.tryLock(0)) {
        case FileLock::Outcome::Taken:
            return settleHeld(mark);
        case FileLock::Outcome::Busy:
            // Another writer's append is under way: its mark goes with it.
            return Result::success();
        case FileLock::Outcome::Failed:
            break;
    }
    return Result::failure(lock.errorString(), lock.path());
}

namespace {

// The caller holds the mark's lock.
Result settleHeld(const QString& mark)
{
    QFile m(mark);
    if (!m.open(QIODevice::ReadOnly))
        return m.exists() ? Result::failure(m.errorString(), mark) : Result::success();
    const std::optional<AppendMark> letto = readAppendMark(m.readAll());
    m.close();
    // A mark that does not read whole was never written: the append had not begun. One naming
    // another file than the one it is beside is none of ours.
    const auto pulito = [](const QString& p) {
        return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    };
    if (letto && mark.endsWith(QStringLiteral(".acc")) &&
        pulito(letto->path) == pulito(mark.chopped(4))) {
        const QString& path = letto->path;
        const qint64 before = letto->before;
        const QByteArray& appended = letto->bytes;
        const QByteArray file = QFile::encodeName(path);
        struct stat st {};
        const bool exists = ::stat(file.constData(), &st) == 0;
        // A file missing before the append is compared from offset 0.
        const qint64 from = qMax<qint64>(before, 0);
        if (exists && st.st_size > from) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
                return Result::failure(f.errorString(), path);
            // One byte more than the append is read. Example: 100 appended bytes with 101 in the
            // file past from give a 101-byte tail, which tailOfAppend refuses, so the file is left
            // alone.
            const QByteArray tail = f.read(appended.size() + 1);
            f.close();
            if (tailOfAppend(tail, appended, from)) {
                const powerloss::Step step;
                // A file the append created is removed, not cut to zero.
                if (before < 0) {
                    if (::unlink(file.constData()) != 0)
                        return Result::failure(systemError(errno), path);
                    powerloss::removed(path);
                } else if (Result t = truncateFile(path, before); !t.ok) {
                    return t;
                }
            }
        } else if (exists && before < 0 && st.st_size == 0) {
            // Created by the append and left empty.
            const powerloss::Step step;
            if (::unlink(file.constData()) == 0)
                powerloss::removed(path);
        }
    }
    {
        const powerloss::Step step;
        // Another settler may have taken it already.
        if (::unlink(QFile::encodeName(mark).constData()) != 0 && errno != ENOENT)
            return Result::failure(systemError(errno), mark);
        powerloss::removed(mark);
    }
    // The folder sync's result is ignored: the settle already succeeded.
    syncNow(QFileInfo(mark).absolutePath());
    return Result::success();
}

}  // namespace

Result writePatches(const QString& path, const std::vector<FilePatch>& patches)
{
    const powerloss::Step step;
    const QByteArray name = QFile::encodeName(path);
    struct stat esistente {};
    const bool existed = ::stat(name.constData(), &esistente) == 0;
    {
        // A patch that starts where the file ends appends to it, one inside it overwrites:
        // both shown to the watch first.
        struct stat before {};
        // Example: a 100-byte file with patches at 50 (10 bytes), 100 (20 bytes) and 130 shows the
        // first as an overwrite and the second as an append, moving end to 120. The third is shown
        // as neither.
        qint64 end = ::stat(name.constData(), &before) == 0 ? qint64(before.st_size) : 0;
        for (const FilePatch& p : patches) {
            if (p.bytes.isEmpty())
                continue;
            if (p.offset < end) {
                if (Result seen = AppendWatch::seenOverwrite(path, p.offset, p.bytes); !seen.ok)
                    return seen;
                continue;
            }
            if (p.offset != end)
                continue;
            if (Result seen = AppendWatch::seen(path, p.bytes); !seen.ok)
                return seen;
            end += p.bytes.size();
        }
    }
    if (Result inPlan; planPatches(path, patches, inPlan))
        return inPlan;
    int fd;
    do {
        // Created when missing but without O_EXCL. existed comes from the stat taken before the
        // watch.
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Result::failure(systemError(errno), path);
    if (!existed)
        powerloss::created(path);
    struct stat st {};
    if (Result r = statOpened(fd, path, st); !r.ok)
        return r;
    const off_t oldSize = st.st_size;
    // An injected fault here stops before any byte is written.
    int error = fileCallMustFail() ? ENOSPC : 0;
    for (const FilePatch& p : patches) {
        const char* data = p.bytes.constData();
        qint64 left = p.bytes.size();
        off_t at = off_t(p.offset);
        while (error == 0 && left > 0) {
            // Each write names its offset, so later patches overwrite earlier ones where they
            // overlap.
            const ssize_t n = ::pwrite(fd, data, size_t(left), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                error = n < 0 ? errno : ENOSPC;
            else {
                powerloss::wrote(path, qint64(at), QByteArrayView(data, n));
                data += n;
                left -= n;
                at += n;
            }
        }
        if (error != 0)
            break;
    }
    if (error == 0 && fileCallMustFail())
        error = EIO;
    if (error == 0 && !deferFileSync(path)) {
        error = syncDescriptor(fd);
        if (error == 0)
            powerloss::synced(path);
    }
    if (error == 0) {
        ::close(fd);
        // An old size of 0 covers a file this call created, whose directory entry then needs
        // syncing.
        if (oldSize == 0)
            syncFolderOf(path);
        return Result::success();
    }
    Result failed = Result::failure(systemError(error), path);
    // Only growth past the old size is cut back. Overwrites inside the old end stay as written.
    if (::fstat(fd, &st) == 0 && st.st_size > oldSize) {
        if (::ftruncate(fd, oldSize) != 0)
            failed.message += QStringLiteral(" (") + systemError(errno) + QStringLiteral(")");
        else
            powerloss::truncated(path, oldSize);
    }
    ::close(fd);
    return failed;
}

}  // namespace platform
