/*
 * Takes a lock file in layers. tryLock applies the fault switch and waits by polling, attempt
 * makes one open-and-lock try and classifies the result, and unlock releases the lock. The open
 * descriptor in m_fd is the lock itself: isLocked tests it, and the destructor unlocks.
 */
#include "platform/file_lock.h"

#include "platform/file_faults.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int pollMs = 50;
constexpr int maxRetries = 100;

bool setLock(int fd, short type)
{
    // Zero start and length from SEEK_SET cover the whole file, however far it grows.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    int r;
    do {
        // F_OFD_SETLK never waits: a conflict returns at once with EAGAIN or EACCES, so tryLock
        // does the waiting.
        r = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

QByteArray readAll(int fd)
{
    QByteArray out;
    char buf[256];
    qint64 pos = 0;
    // Stops once 4096 bytes are in, so a large lock file costs at most one more 256-byte chunk.
    // pread leaves the file offset untouched.
    while (out.size() < 4096) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, pos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buf, n);
        pos += n;
    }
    return out;
}

}  // namespace

FileLock::FileLock(QString path, Mode mode)
    : m_path(std::move(path)), m_name(QFile::encodeName(m_path)), m_mode(mode)
{
}

FileLock::~FileLock()
{
    unlock();
}

FileLock::Attempt FileLock::attempt(const QByteArray& holder)
{
    const QByteArray& name = m_name;
    int fd;
    do {
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Attempt::Failed;
    }
    if (!setLock(fd, m_mode == Mode::Shared ? F_RDLCK : F_WRLCK)) {
        const int why = errno;
        if (why == EAGAIN || why == EACCES) {
            // The holder text is read through the descriptor that failed to lock, since the lock
            // does not block reading.
            m_holder = readAll(fd);
            ::close(fd);
            return Attempt::Busy;
        }
        m_error = QString::fromLocal8Bit(std::strerror(why));
        ::close(fd);
        return Attempt::Failed;
    }
    // The holder before us may have removed the file between our open and our lock:
    // then the lock is on a file nobody else will look at.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(name.constData(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        ::close(fd);
        // The retry opens the name again; O_CREAT makes a fresh file if the old one was removed.
        return Attempt::Retry;
    }
    // Truncating first means a shorter holder text leaves no tail of an earlier holder's text. A
    // failed write still leaves the lock taken.
    if (m_mode == Mode::Exclusive && ::ftruncate(fd, 0) == 0 && !holder.isEmpty())
        (void)::pwrite(fd, holder.constData(), size_t(holder.size()), 0);
    m_fd = fd;
    return Attempt::Taken;
}

FileLock::Outcome FileLock::tryLock(int waitMs, const QByteArray& holder)
{
    if (isLocked())
        return Outcome::Taken;
    m_error.clear();
    m_holder.clear();
    // A due fault counts the lock as one file call and fails with the EIO text without touching
    // the file.
    if (fileCallMustFail()) {
        m_error = QString::fromLocal8Bit(std::strerror(EIO));
        return Outcome::Failed;
    }
    QDeadlineTimer deadline(std::max(waitMs, 0));
    int retries = 0;
    for (;;) {
        switch (attempt(holder)) {
            case Attempt::Taken:
                return Outcome::Taken;
            case Attempt::Failed:
                return Outcome::Failed;
            case Attempt::Retry:
                // Retries skip the sleep and the deadline. After 100 changes in a row, the attempt
                // gives up as Failed.
                if (++retries < maxRetries)
                    continue;
                m_error = QStringLiteral("il file di blocco cambia di continuo");
                return Outcome::Failed;
            case Attempt::Busy:
                break;
        }
        if (deadline.hasExpired())
            return Outcome::Busy;
        // Sleeps 50 ms or the time left, at least 1 ms. With 20 ms left, it sleeps 20 ms and makes
        // one more attempt before returning Busy.
        QThread::msleep(qMin<qint64>(pollMs, std::max<qint64>(deadline.remainingTime(), 1)));
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so a waiter that gets the old file sees it is gone. A
    // reader leaves it: other readers may hold it too.
    if (m_mode == Mode::Exclusive)
        ::unlink(m_name.constData());
    ::close(m_fd);
    m_fd = -1;
}

}  // namespace platform
