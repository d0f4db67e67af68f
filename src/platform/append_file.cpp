#include "platform/append_file.h"

#include "platform/append_watch.h"
#include "platform/file_faults.h"
#include "platform/power_loss.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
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
    const powerloss::Step step;
    if (!bytes.isEmpty())
        if (Result seen = AppendWatch::seen(path, bytes); !seen.ok)
            return seen;
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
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

    // With O_APPEND each write lands at the end of the file: where the first one ended,
    // less what it wrote, is where this append began.
    qint64 start = -1;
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
        const ssize_t n = ::write(fd, data, size_t(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (start < 0)
            start = end - n;
        powerloss::wrote(path, end - n, QByteArrayView(data, n));
        data += n;
        left -= n;
    }
    if (error == 0 && sync == AppendSync::Yes && bytes.size() > 0) {
        if (fileCallMustFail()) {
            error = EIO;
        } else if (!deferFileSync(path)) {
            countFileSync();
            int r;
            do {
                r = ::fsync(fd);
            } while (r != 0 && errno == EINTR);
            if (r != 0 && errno != EINVAL)
                error = errno;
            else
                powerloss::synced(path);
        }
    }
    if (error == 0) {
        ::close(fd);
        if (created && sync == AppendSync::Yes)
            syncFolderOf(path);
        return Result::success();
    }

    Result failed = Result::failure(systemError(error), path);
    if (start >= 0 && ::ftruncate(fd, start) != 0)
        failed.message += QStringLiteral(" (") + systemError(errno) + QStringLiteral(")");
    else if (start >= 0)
        powerloss::truncated(path, start);
    ::close(fd);
    if (created) {
        struct stat st {};
        if (::stat(name.constData(), &st) == 0 && st.st_size == 0 &&
            ::unlink(name.constData()) == 0)
            powerloss::removed(path);
    }
    return failed;
}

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
    if (!existed)
        powerloss::created(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int why = errno;
        ::close(fd);
        return Result::failure(systemError(why), path);
    }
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
        countFileSync();
        int r;
        do {
            r = ::fsync(fd);
        } while (r != 0 && errno == EINTR);
        if (r != 0 && errno != EINVAL)
            error = errno;
        else
            powerloss::synced(path);
    }
    if (error == 0) {
        ::close(fd);
        if (oldSize == 0)
            syncFolderOf(path);
        return Result::success();
    }
    Result failed = Result::failure(systemError(error), path);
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
