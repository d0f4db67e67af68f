#include "platform/append_file.h"

#include "platform/append_watch.h"
#include "platform/file_faults.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QFile>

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
    const int why = errno;
    ::close(fd);
    return Result::failure(systemError(why), path);
}

int openForAppend(const QByteArray& name, int flags)
{
    int fd;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

Result appendBytes(const QString& path, QByteArrayView bytes, AppendSync sync)
{
    AppendTarget target;
    return target.append(path, bytes, sync);
}

AppendTarget::~AppendTarget()
{
    close();
}

AppendTarget::AppendTarget(AppendTarget&& other) noexcept
{
    *this = std::move(other);
}

AppendTarget& AppendTarget::operator=(AppendTarget&& other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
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

bool AppendTarget::stillThere() const
{
    struct stat st {};
    return ::stat(QFile::encodeName(m_path).constData(), &st) == 0 &&
           quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode;
}

Result AppendTarget::append(const QString& path, QByteArrayView bytes, AppendSync sync)
{
    if (!bytes.isEmpty())
        if (Result seen = AppendWatch::seen(path, bytes); !seen.ok)
            return seen;
    const QByteArray name = QFile::encodeName(path);
    if (m_fd >= 0 && (path != m_path || !stillThere()))
        close();
    bool createdNow = false;
    if (m_fd < 0) {
        bool created = false;
        int fd = openForAppend(name, 0);
        if (fd < 0 && errno == ENOENT) {
            fd = openForAppend(name, O_CREAT | O_EXCL);
            created = fd >= 0;
            if (fd < 0 && errno == EEXIST)
                fd = openForAppend(name, 0);
        }
        if (fd < 0)
            return Result::failure(systemError(errno), path);
        struct stat st {};
        if (Result r = statOpened(fd, path, st); !r.ok)
            return r;
        m_fd = fd;
        m_path = path;
        m_created = created;
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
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
        const qint64 chunk = stopAt >= 0 ? stopAt - (bytes.size() - left) : left;
        const ssize_t n = ::write(m_fd, data, size_t(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        if (start < 0 && n < left)
            start = ::lseek(m_fd, 0, SEEK_CUR) - n;
        data += n;
        left -= n;
        written += n;
    }
    if (error == 0 && sync == AppendSync::Yes && bytes.size() > 0) {
        if (fileCallMustFail()) {
            error = EIO;
        } else if (!deferFileSync(path)) {
            countFileSync();
            int r;
            do {
                r = ::fsync(m_fd);
            } while (r != 0 && errno == EINTR);
            if (r != 0 && errno != EINVAL)
                error = errno;
        }
    }
    if (error == 0) {
        if (createdNow && sync == AppendSync::Yes)
            syncFolderOf(path);
        return Result::success();
    }

    Result failed = Result::failure(systemError(error), path);
    if (start < 0 && written > 0)
        start = ::lseek(m_fd, 0, SEEK_CUR) - written;
    if (start >= 0 && ::ftruncate(m_fd, start) != 0)
        failed.message += QStringLiteral(" (") + systemError(errno) + QStringLiteral(")");
    // A file this target made and nothing stayed in goes, as if never made.
    const bool created = m_created;
    close();
    if (created) {
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && st.st_size == 0)
            ::unlink(name.constData());
    }
    return failed;
}

Result writePatches(const QString& path, const std::vector<FilePatch>& patches)
{
    const QByteArray name = QFile::encodeName(path);
    {
        // A patch that starts where the file ends appends to it, one inside it overwrites:
        // both shown to the watch first.
        struct stat before {};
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
    int fd;
    do {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Result::failure(systemError(errno), path);
    struct stat st {};
    if (Result r = statOpened(fd, path, st); !r.ok)
        return r;
    const off_t oldSize = st.st_size;
    int error = fileCallMustFail() ? ENOSPC : 0;
    for (const FilePatch& p : patches) {
        const char* data = p.bytes.constData();
        qint64 left = p.bytes.size();
        off_t at = off_t(p.offset);
        while (error == 0 && left > 0) {
            const ssize_t n = ::pwrite(fd, data, size_t(left), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                error = n < 0 ? errno : ENOSPC;
            else {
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
        countFileSync();
        int r;
        do {
            r = ::fsync(fd);
        } while (r != 0 && errno == EINTR);
        if (r != 0 && errno != EINVAL)
            error = errno;
    }
    if (error == 0) {
        ::close(fd);
        if (oldSize == 0)
            syncFolderOf(path);
        return Result::success();
    }
    Result failed = Result::failure(systemError(error), path);
    if (::fstat(fd, &st) == 0 && st.st_size > oldSize && ::ftruncate(fd, oldSize) != 0)
        failed.message += QStringLiteral(" (") + systemError(errno) + QStringLiteral(")");
    ::close(fd);
    return failed;
}

}  // namespace platform
