#pragma once

// Appends that either add all their bytes or leave the file as it was.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

enum class AppendSync { No, Yes };

/// Adds the bytes at the end of the file with one unbuffered write, creating the file when
/// missing; never truncates what was there. When the write fails (a full disk included)
/// the file is cut back to its old end with the system's truncate, and a file the call
/// created is removed, so the file is byte for byte as before. With AppendSync::Yes the
/// bytes are on disk when the call returns, or at the flush of an open SyncBatch.
Result appendBytes(const QString& path, QByteArrayView bytes, AppendSync sync = AppendSync::No);

/// appendBytes, synced, under a mark written first beside the file (its name and ".acc"): the
/// mark (the file's size before and the bytes) is on disk before any byte of the append, and
/// goes once they are. A power cut in between leaves the mark, and settleAppend then takes
/// out whatever of the append landed, whole, torn or with blocks the disk never wrote. The
/// mark's lock (its name and ".lck") is held from before the mark is written until it goes,
/// so appends under one mark, from any process or station, go one after the other.
Result appendWithMark(const QString& path, QByteArrayView bytes, const QString& mark);
/// Settles the mark of an append cut short: the bytes it names are taken out of the end of
/// the file, whole or in part, then the mark goes. Bytes the file holds past them, or other
/// bytes in their place, are left alone, and so is any file but the one the mark is beside.
/// No mark: success at once. A mark whose lock is held is an append under way elsewhere,
/// not one cut short: it is left to its writer.
Result settleAppend(const QString& mark);

/// What an append's mark holds ("VVOA", u16 length, UTF-8 path, i64 size before or -1, u32
/// length, the bytes).
struct AppendMark {
    QString path;
    qint64 before = -1;
    QByteArray bytes;
    bool operator==(const AppendMark&) const = default;
};
QByteArray writeAppendMark(const AppendMark& mark);
/// Nothing for bytes that are not exactly one mark: one the writer never finished.
std::optional<AppendMark> readAppendMark(QByteArrayView bytes);

/// Cuts a file to a size and makes the cut durable (inside a SyncBatch, at its flush).
Result truncateFile(const QString& path, qint64 size);

/// A disk writes a block of this size whole or not at all: what a power cut can tear a
/// write at.
inline constexpr qint64 DiskBlock = 512;

/// Calls f(from, to) for each piece of a span of size bytes, written at offset, that lies in
/// one disk block, in order; false as soon as f refuses a piece.
template <typename F>
bool eachDiskBlock(qint64 offset, qint64 size, F&& f)
{
    for (qint64 from = 0; from < size;) {
        const qint64 to =
            std::min<qint64>(size, (offset + from) / DiskBlock * DiskBlock + DiskBlock - offset);
        if (!f(from, to))
            return false;
        from = to;
    }
    return true;
}

/// Whether the bytes at the end of a file, from offset on, are an append's or its first part,
/// each 512-byte block of the file holding the append's bytes or zeros (a block the disk
/// never wrote): what an append cut short by a power cut leaves.
bool tailOfAppend(QByteArrayView tail, QByteArrayView appended, qint64 offset);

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
