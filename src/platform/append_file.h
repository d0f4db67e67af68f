#pragma once

// Appends that either add all their bytes or leave the file as it was.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform {

enum class AppendSync { No, Yes };

/// Adds the bytes at the end of the file with one unbuffered write, creating the file when
/// missing; never truncates what was there. When the write fails (a full disk included)
/// the file is cut back to its old end with the system's truncate, and a file the call
/// created is removed, so the file is byte for byte as before. With AppendSync::Yes the
/// bytes are on disk when the call returns, or at the flush of an open SyncBatch.
Result appendBytes(const QString& path, QByteArrayView bytes, AppendSync sync = AppendSync::No);

/// A file kept open for a run of appends, each as appendBytes makes it: all its bytes, or
/// the file as it was. It opens on the first append to a path and again when another path
/// comes, or when the file on disk is no longer the one held (removed or replaced); closed
/// by close() or the destructor.
class AppendTarget {
public:
    AppendTarget() = default;
    ~AppendTarget();
    AppendTarget(AppendTarget&& other) noexcept;
    AppendTarget& operator=(AppendTarget&& other) noexcept;
    AppendTarget(const AppendTarget&) = delete;
    AppendTarget& operator=(const AppendTarget&) = delete;

    Result append(const QString& path, QByteArrayView bytes, AppendSync sync = AppendSync::No);
    void close();
    /// The path held open; empty when none.
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    [[nodiscard]] bool stillThere() const;

    QString m_path;
    int m_fd = -1;
    bool m_created = false;  ///< this target made the file
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

/// Bytes to be written at a byte offset of a file.
struct FilePatch {
    qint64 offset = 0;
    QByteArray bytes;
};

/// Writes each patch at its offset through one open of the file (created when missing) and
/// makes them durable before returning (inside a SyncBatch, at its flush). When a write or the sync
/// fails, the file is cut back to its old size, so nothing past the old end is left half-written;
/// patches inside the old end may have landed, so callers put into place only bytes nothing refers
/// to.
Result writePatches(const QString& path, const std::vector<FilePatch>& patches);

}  // namespace platform
