#include "platform/sync_batch.h"

#include "platform/file_faults.h"
#include "platform/power_loss.h"

#include <QFile>
#include <QList>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Up to this many files and folders a flush syncs each one; past it, one syncfs per file
// system is cheaper (a sync per file costs a journal commit each, tens of milliseconds on
// a busy disk, while syncfs writes everything dirty at once).
constexpr qsizetype MostSingleSyncs = 64;

/// Names in the order they were first written: a flush syncs them in that order, so what a
/// save wrote first (a document's main copy, a mark) is on disk before what it wrote after.
struct InOrder {
    QList<QByteArray> order;
    QSet<QByteArray> seen;
    void insert(const QByteArray& n)
    {
        if (!seen.contains(n)) {
            seen.insert(n);
            order.append(n);
        }
    }
    void clear()
    {
        order.clear();
        seen.clear();
    }
    qsizetype size() const { return order.size(); }
};

struct BatchState {
    int depth = 0;
    bool pending = false;
    bool perFileSystem = false;  // too many names, or one we could not reopen
    InOrder files;
    InOrder folders;
    /// Files given a name in the batch (made, or renamed over the old one).
    QSet<QByteArray> named;
    QSet<QByteArray> foldersSeen;
    // One open folder per file system, taken at its first write: syncfs reports the
    // write-back errors of the file system since that open.
    std::map<dev_t, int> fileSystems;
    QByteArray firstFolder;
};

thread_local BatchState batch;
std::atomic<int> syncsMade{0};
std::atomic<bool> simulated{false};

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QByteArray folderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

int openForSync(const QByteArray& name, bool folder)
{
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void noteFolder(BatchState& s, const QByteArray& folder)
{
    if (s.foldersSeen.contains(folder))
        return;
    s.foldersSeen.insert(folder);
    if (s.firstFolder.isEmpty())
        s.firstFolder = folder;
    const int fd = openForSync(folder, true);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    if (!s.fileSystems.emplace(st.st_dev, fd).second)
        ::close(fd);
}

void noteName(BatchState& s, InOrder& set, const QByteArray& name)
{
    if (s.perFileSystem)
        return;
    set.insert(name);
    if (s.files.size() + s.folders.size() > MostSingleSyncs) {
        s.perFileSystem = true;
        s.files.clear();
        s.folders.clear();
    }
}

/// 0, or the error of a sync that failed. A name gone since was removed after its write
/// and needs nothing; one that cannot be opened is left to syncfs (-1).
int syncName(const QByteArray& name, bool folder)
{
    const int fd = openForSync(name, folder);
    if (fd < 0)
        return errno == ENOENT ? 0 : -1;
    const int why = syncDescriptor(fd);
    ::close(fd);
    if (why == 0) {
        if (folder)
            powerloss::syncedFolder(QFile::decodeName(name));
        else
            powerloss::synced(QFile::decodeName(name));
    }
    // A folder's failure is ignored as syncFolderOf does.
    return folder ? 0 : why;
}

Result flushAll(BatchState& s)
{
    if (!s.pending)
        return Result::success();
    Result out = Result::success();
    if (fileCallMustFail()) {
        out = Result::failure(systemError(EIO), QFile::decodeName(s.firstFolder));
    } else {
        bool bySystem = s.perFileSystem;
        if (!bySystem) {
            // The files a name was given to and their names first, then the bytes written
            // over files that had one: a file is on disk before what may refer to it (a
            // document's mark of its PDF).
            const auto file = [&](const QByteArray& f) {
                const int why = syncName(f, false);
                if (why < 0) {
                    bySystem = true;
                } else if (why > 0 && out.ok) {
                    out = Result::failure(systemError(why), QFile::decodeName(f));
                }
            };
            for (const QByteArray& f : std::as_const(s.files.order))
                if (s.named.contains(f))
                    file(f);
            for (const QByteArray& d : std::as_const(s.folders.order))
                (void)syncName(d, true);
            for (const QByteArray& f : std::as_const(s.files.order))
                if (!s.named.contains(f))
                    file(f);
        }
        if (bySystem) {
            for (const auto& [dev, fd] : s.fileSystems) {
                if (const int why = syncDescriptor(fd, true); why != 0) {
                    if (out.ok)
                        out = Result::failure(systemError(why), QFile::decodeName(s.firstFolder));
                } else {
                    powerloss::syncedAll();
                }
            }
        }
    }
    for (const auto& [dev, fd] : s.fileSystems)
        ::close(fd);
    const int depth = s.depth;
    s = BatchState();
    s.depth = depth;
    return out;
}

}  // namespace

SyncBatch::SyncBatch()
{
    ++batch.depth;
}

SyncBatch::~SyncBatch()
{
    if (batch.depth == 1) {
        const powerloss::Step step;
        (void)flushAll(batch);
    }
    --batch.depth;
}

Result SyncBatch::flush()
{
    if (batch.depth > 1)
        return Result::success();
    const powerloss::Step step;
    return flushAll(batch);
}

struct SyncBatchPause::Saved {
    BatchState state;
};

SyncBatchPause::SyncBatchPause() : m_saved(new Saved{std::move(batch)})
{
    batch = BatchState();
}

SyncBatchPause::~SyncBatchPause()
{
    // Anything written while paused was synced by its writer.
    batch = std::move(m_saved->state);
    delete m_saved;
}

bool syncBatchActive()
{
    return batch.depth > 0;
}

bool syncBatchPending()
{
    return batch.pending;
}

int fileSyncsMade()
{
    return syncsMade;
}

void countFileSync()
{
    ++syncsMade;
}

bool syncNow(const QString& path)
{
    const powerloss::Step step;
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const int why = syncDescriptor(fd);
    ::close(fd);
    if (why == 0)
        powerloss::synced(path);
    errno = why;
    return why == 0;
}

int syncDescriptor(int fd, bool fileSystem)
{
    countFileSync();
    if (simulated)
        return 0;
    int r;
    do {
        r = fileSystem ? ::syncfs(fd) : ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL ? 0 : errno;
}

void simulateDiskSyncs(bool on)
{
    simulated = on;
}

bool deferFileSync(const QString& path)
{
    BatchState& s = batch;
    if (s.depth == 0)
        return false;
    const QByteArray name = QFile::encodeName(path);
    s.pending = true;
    noteFolder(s, folderOf(name));
    noteName(s, s.files, name);
    return true;
}

bool deferFolderSync(const QString& path)
{
    BatchState& s = batch;
    if (s.depth == 0)
        return false;
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = folderOf(name);
    s.pending = true;
    s.named.insert(name);
    noteFolder(s, folder);
    noteName(s, s.folders, folder);
    return true;
}

}  // namespace platform
