#include "platform/save_file.h"

#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/sync_batch.h"
#include "platform/write_plan.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local int t_lastSaveError = 0;

QString systemError(int code)
{
    t_lastSaveError = code;
    return QString::fromLocal8Bit(std::strerror(code));
}

/// A temporary file beside the target, written straight to its descriptor and renamed over
/// the target. Not QSaveFile: its write buffer hid a full disk until a final flush whose
/// failure commit() did not always report, and its commit syncs the data itself, which a
/// SyncBatch must be able to leave to its flush.
class SafeWriter {
public:
    /// privateFile: the temporary file is made for the user alone from its creation, so no
    /// one can open it while the bytes go in.
    explicit SafeWriter(const QString& path, bool privateFile = false)
        : m_path(path), m_private(privateFile)
    {
    }
    ~SafeWriter() { discard(); }
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    Result open()
    {
        if (fileCallMustFail())
            return Result::failure(systemError(EIO), m_path);
        m_target = QFile::encodeName(m_path);
        struct stat st {};
        bool exists = ::lstat(m_target.constData(), &st) == 0;
        if (exists && S_ISLNK(st.st_mode)) {
            // The link stays a link: its target gets the new content.
            m_target = QFile::encodeName(QFileInfo(m_path).symLinkTarget());
            exists = ::stat(m_target.constData(), &st) == 0;
        }
        if (exists && S_ISDIR(st.st_mode))
            return Result::failure(systemError(EISDIR), m_path);
        const mode_t mode = m_private ? mode_t(S_IRUSR | S_IWUSR)
                            : exists  ? mode_t(st.st_mode & 07777)
                                      : mode_t(0666);
        const QByteArray folder = folderOf(m_target);
        // An unnamed file first: a process killed before the rename leaves nothing behind.
        if (procFdAvailable()) {
            do {
                m_fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return Result::failure(systemError(errno), m_path);
            if (m_fd >= 0)
                m_recorded = powerloss::unnamed(QFile::decodeName(m_target));
        }
        if (m_fd < 0) {
            for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
                m_tempName = temporaryName();
                do {
                    m_fd = ::open(m_tempName.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC,
                                  mode);
                } while (m_fd < 0 && errno == EINTR);
                if (m_fd < 0 && errno != EEXIST)
                    break;
            }
            if (m_fd < 0) {
                const int why = errno;
                m_tempName.clear();
                return Result::failure(systemError(why), m_path);
            }
            powerloss::created(QFile::decodeName(m_tempName));
        }
        // The mode asked for went through the umask: an existing file keeps its own.
        if (exists && ::fchmod(m_fd, mode) != 0)
            return fail(errno);
        m_newFile = !exists;
        return Result::success();
    }

    Result write(const char* data, qint64 size)
    {
        if (size > 0 && fileCallMustFail())
            return fail(ENOSPC);
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : ENOSPC);
            noteWrite(data, n);
            data += n;
            size -= n;
        }
        return Result::success();
    }

    /// Leaves n bytes unwritten, a hole that reads as zeros once the file's size covers it.
    Result skip(qint64 n)
    {
        if (n > 0 && ::lseek(m_fd, off_t(n), SEEK_CUR) < 0)
            return fail(errno);
        m_offset += n > 0 ? n : 0;
        return Result::success();
    }

    /// Sets the file's size: a hole at the end needs it.
    Result resize(qint64 size)
    {
        int r;
        do {
            r = ::ftruncate(m_fd, off_t(size));
        } while (r != 0 && errno == EINTR);
        if (r != 0)
            return fail(errno);
        if (m_tempName.isEmpty())
            powerloss::truncatedTo(m_recorded, size);
        else
            powerloss::truncated(QFile::decodeName(m_tempName), size);
        return Result::success();
    }

    /// Applied to the temporary file, before the data is synced and renamed.
    Result setAttributes(const QDateTime& modified, bool privateFile)
    {
        if (privateFile && ::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0)
            return fail(errno);
        if (modified.isValid()) {
            const qint64 ms = modified.toMSecsSinceEpoch();
            timespec times[2];
            times[0].tv_sec = 0;
            times[0].tv_nsec = UTIME_OMIT;
            times[1].tv_sec = time_t(ms / 1000);
            times[1].tv_nsec = long(ms % 1000) * 1000000L;
            if (times[1].tv_nsec < 0) {
                times[1].tv_sec -= 1;
                times[1].tv_nsec += 1000000000L;
            }
            if (::futimens(m_fd, times) != 0)
                return fail(errno);
        }
        return Result::success();
    }

    Result commit()
    {
        if (fileCallMustFail())
            return fail(EIO);
        if (!deferFileSync(m_path)) {
            if (const int why = syncDescriptor(m_fd); why != 0)
                return fail(why);
            if (m_tempName.isEmpty())
                powerloss::syncedFile(m_recorded);
            else
                powerloss::synced(QFile::decodeName(m_tempName));
        }
        if (fileCallMustFail())
            return fail(EIO);
        if (m_tempName.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            // A new file shows up whole under its own name at once, with no rename: one
            // system call less for each file of a run of exports.
            if (m_newFile) {
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, m_target.constData(),
                             AT_SYMLINK_FOLLOW) == 0) {
                    powerloss::linked(m_recorded, QFile::decodeName(m_target));
                    return closeLinkedTarget();
                }
                if (errno != EEXIST)
                    return fail(errno);
                // Made by someone else since open(): replaced like any existing file.
            }
            // The unnamed file gets a name beside the target, then takes its place.
            for (int attempt = 0; m_tempName.isEmpty() && attempt < 100; ++attempt) {
                const QByteArray name = temporaryName();
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                             AT_SYMLINK_FOLLOW) == 0) {
                    m_tempName = name;
                    powerloss::linked(m_recorded, QFile::decodeName(name));
                } else if (errno != EEXIST)
                    return fail(errno);
            }
            if (m_tempName.isEmpty())
                return fail(EEXIST);
        }
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            return fail(errno);
        if (::rename(m_tempName.constData(), m_target.constData()) != 0)
            return fail(errno);
        powerloss::renamed(QFile::decodeName(m_tempName), QFile::decodeName(m_target));
        m_tempName.clear();
        syncFolderOf(QFile::decodeName(m_target));
        return Result::success();
    }

private:
    /// The unnamed file was linked as the new target: a failed close takes the name away
    /// again, as there was no file before.
    Result closeLinkedTarget()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            const int why = errno;
            if (::unlink(m_target.constData()) == 0)
                powerloss::removed(QFile::decodeName(m_target));
            return fail(why);
        }
        syncFolderOf(QFile::decodeName(m_target));
        return Result::success();
    }

    static bool procFdAvailable()
    {
        static const bool available = ::access("/proc/self/fd", X_OK) == 0;
        return available;
    }

    static QByteArray folderOf(const QByteArray& name)
    {
        const qsizetype slash = name.lastIndexOf('/');
        if (slash < 0)
            return QByteArrayLiteral(".");
        return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
    }

    QByteArray temporaryName() const
    {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray name = m_target + ".tmp";
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        return name;
    }

    void discard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        if (!m_tempName.isEmpty() && ::unlink(m_tempName.constData()) == 0)
            powerloss::removed(QFile::decodeName(m_tempName));
        m_tempName.clear();
    }

    /// Tells a power-loss recorder what was written.
    void noteWrite(const char* data, qint64 n)
    {
        if (m_tempName.isEmpty())
            powerloss::wroteTo(m_recorded, m_offset, QByteArrayView(data, n));
        else
            powerloss::wrote(QFile::decodeName(m_tempName), m_offset, QByteArrayView(data, n));
        m_offset += n;
    }

    Result fail(int code)
    {
        discard();
        return Result::failure(systemError(code), m_path);
    }

    QString m_path;
    QByteArray m_target;
    QByteArray m_tempName;
    int m_fd = -1;
    bool m_private = false;
    bool m_newFile = false;
    /// The unnamed file's number for a power-loss recorder, and where the next write lands.
    int m_recorded = -1;
    qint64 m_offset = 0;
};

}  // namespace

int lastSaveError()
{
    return t_lastSaveError;
}

Result writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const powerloss::Step step;
    if (Result inPlan; planCreate(path, bytes, inPlan))
        return inPlan;
    SafeWriter w(path);
    if (Result r = w.open(); !r.ok)
        return r;
    if (Result r = w.write(bytes.constData(), bytes.size()); !r.ok)
        return r;
    return w.commit();
}

Result writePrivateFile(const QString& path, const QByteArray& bytes)
{
    const powerloss::Step step;
    SafeWriter w(path, true);
    if (Result r = w.open(); !r.ok)
        return r;
    if (Result r = w.setAttributes(QDateTime(), true); !r.ok)
        return r;
    if (Result r = w.write(bytes.constData(), bytes.size()); !r.ok)
        return r;
    return w.commit();
}

Result copyWholeFile(const QString& source, const QString& target)
{
    return copyWholeFile(source, target, CopyOptions{});
}

Result copyWholeFile(const QString& source, const QString& target, const CopyOptions& options)
{
    const powerloss::Step step;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result::failure(in.errorString(), source);
    const bool newFile = !QFileInfo::exists(target);
    SafeWriter w(target, options.privateNewFile && newFile);
    if (Result r = w.open(); !r.ok)
        return r;
    // The holes of a sparse source stay holes: a gigabyte of them is neither read nor written.
    QByteArray block(1 << 20, Qt::Uninitialized);
    const int fd = in.handle();
    qint64 at = 0;
    for (;;) {
        off_t data = ::lseek(fd, off_t(at), SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO)
                data = off_t(at);  // a system without holes: everything is data
            else if (const off_t end = ::lseek(fd, 0, SEEK_END); end >= 0)
                data = end;
            else
                return Result::failure(systemError(errno), source);
        }
        if (qint64(data) > at) {
            if (Result r = w.skip(qint64(data) - at); !r.ok)
                return r;
            at = qint64(data);
        }
        off_t hole = ::lseek(fd, off_t(at), SEEK_HOLE);
        if (hole < 0)
            hole = off_t(std::numeric_limits<qint64>::max());
        qint64 n = 0;
        while (at < qint64(hole)) {
            const qint64 want = std::min<qint64>(block.size(), qint64(hole) - at);
            n = ::pread(fd, block.data(), std::size_t(want), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)  // the copy is discarded
                return Result::failure(systemError(errno), source);
            if (n == 0)
                break;
            if (Result r = w.write(block.constData(), n); !r.ok)
                return r;
            at += n;
        }
        if (n == 0 && at < qint64(hole))
            break;  // the end of the file
        if (hole == off_t(std::numeric_limits<qint64>::max()))
            break;
    }
    if (Result r = w.resize(at); !r.ok)
        return r;
    const QDateTime modified =
        options.keepModificationTime ? QFileInfo(in).lastModified() : QDateTime();
    if (Result r = w.setAttributes(modified, options.privateNewFile && newFile); !r.ok)
        return r;
    return w.commit();
}

void syncFolderOf(const QString& path)
{
    const powerloss::Step step;
    if (deferFolderSync(path))
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (syncDescriptor(fd) == 0)
        powerloss::syncedFolder(QFile::decodeName(folder));
    ::close(fd);
}

}  // namespace platform
