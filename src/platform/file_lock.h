#pragma once

// An exclusive lock between processes and workstations, held through a lock file.

#include <QByteArray>
#include <QString>

namespace platform {

/// The lock is the system's lock on the open lock file (an open-file-description lock), so
/// it ends with the process that holds it: a lock file left behind by a killed process,
/// empty or not, is taken over at once. The lock file exists while the lock is held.
/// Locks conflict between processes and also between two FileLock objects of one process.
/// Shared locks (readers) only conflict with an exclusive one; a shared holder neither
/// writes nor removes the lock file.
class FileLock {
public:
    enum class Outcome { Taken, Busy, Failed };
    enum class Mode { Exclusive, Shared };

    explicit FileLock(QString path, Mode mode = Mode::Exclusive);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Tries for up to waitMs milliseconds (0: once). Failed when the lock file cannot be
    /// created or locked at all (errorString() says why). Once taken, holder is written
    /// into the lock file for whoever finds it busy.
    Outcome tryLock(int waitMs, const QByteArray& holder = {});
    /// Removes the lock file and releases the lock; nothing when not held.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    /// What the holder wrote into the lock file, as read by the last Busy attempt.
    QByteArray holder() const { return m_holder; }

private:
    enum class Attempt { Taken, Busy, Retry, Failed };
    Attempt attempt(const QByteArray& holder);

    QString m_path;
    QByteArray m_name;  ///< m_path encoded once, so unlock() allocates nothing
    Mode m_mode = Mode::Exclusive;
    int m_fd = -1;
    QString m_error;
    QByteArray m_holder;
};

}  // namespace platform
