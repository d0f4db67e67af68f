#include "platform/save_file.h"

#include "platform/file_faults.h"
#include "platform/sync_batch.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

/// A QSaveFile written straight to its descriptor: Qt's write buffer would hide a full
/// disk until the final flush, whose failure commit() does not always report.
class SafeWriter {
public:
    explicit SafeWriter(const QString& path) : m_file(path) {}

    Result open()
    {
        if (fileCallMustFail())
            return Result::failure(systemError(EIO), m_file.fileName());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return Result::failure(m_file.errorString(), m_file.fileName());
        return Result::success();
    }

    Result write(const char* data, qint64 size)
    {
        const int fd = m_file.handle();
        if (size > 0 && fileCallMustFail())
            return fail(ENOSPC);
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail(n < 0 ? errno : ENOSPC);
            data += n;
            size -= n;
        }
        return Result::success();
    }

    /// Applied to the temporary file, before the data is synced and renamed.
    Result setAttributes(const QDateTime& modified, bool privateFile)
    {
        if (privateFile && !m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return failQt();
        if (modified.isValid() && !m_file.setFileTime(modified, QFileDevice::FileModificationTime))
            return failQt();
        return Result::success();
    }

    Result commit()
    {
        if (fileCallMustFail())
            return fail(EIO);
        if (!deferFileSync(m_file.fileName())) {
            countFileSync();
            int r;
            do {
                r = ::fsync(m_file.handle());
            } while (r != 0 && errno == EINTR);
            if (r != 0 && errno != EINVAL)  // EINVAL: a file that cannot be synced
                return fail(errno);
        }
        if (fileCallMustFail())
            return fail(EIO);
        if (!m_file.commit())
            return Result::failure(m_file.errorString(), m_file.fileName());
        syncFolderOf(m_file.fileName());
        return Result::success();
    }

private:
    Result failQt()
    {
        const QString reason = m_file.errorString();
        m_file.cancelWriting();
        return Result::failure(reason, m_file.fileName());
    }

    Result fail(int code)
    {
        m_file.cancelWriting();
        return Result::failure(systemError(code), m_file.fileName());
    }

    QSaveFile m_file;
};

}  // namespace

Result writeWholeFile(const QString& path, const QByteArray& bytes)
{
    SafeWriter w(path);
    if (Result r = w.open(); !r.ok)
        return r;
    if (Result r = w.write(bytes.constData(), bytes.size()); !r.ok)
        return r;
    return w.commit();
}

Result writePrivateFile(const QString& path, const QByteArray& bytes)
{
    SafeWriter w(path);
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result::failure(in.errorString(), source);
    const bool newFile = !QFileInfo::exists(target);
    SafeWriter w(target);
    if (Result r = w.open(); !r.ok)
        return r;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return Result::failure(in.errorString(), source);  // the copy is discarded
        if (n == 0)
            break;
        if (Result r = w.write(block.constData(), n); !r.ok)
            return r;
    }
    const QDateTime modified =
        options.keepModificationTime ? QFileInfo(in).lastModified() : QDateTime();
    if (Result r = w.setAttributes(modified, options.privateNewFile && newFile); !r.ok)
        return r;
    return w.commit();
}

void syncFolderOf(const QString& path)
{
    if (deferFolderSync(path))
        return;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    countFileSync();
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace platform
