#pragma once

// Writes planned first and made later, once what names them is on disk: a write-ahead log's
// side of the file layer.

#include "platform/append_file.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFile;

namespace platform {

/// One write a plan holds: the bytes at an offset of the file as the plan sees it (an
/// append lands where the file then ended).
struct PlannedWrite {
    QString path;
    qint64 offset = 0;
    QByteArray bytes;
    bool append = false;
    /// A file written whole (writeWholeFile) when it was missing: made only if still missing.
    bool create = false;
};

/// While alive, on this thread, appendBytes, appendWithMark and writePatches of the files it
/// takes write nothing, nor does writeWholeFile of one missing (a file another write of the plan
/// has not created either; of any other it fails): each is planned, in order, and answers
/// success, so the caller can
/// put on disk first what names the writes (a journal), then make them. Reads that must see
/// what was planned go through plannedSize, plannedRead and PlannedFile, which read the
/// disk with the planned writes over it, and remember what they read from the disk, so the
/// caller can check that nobody changed it before the writes are made.
class WritePlan {
public:
    /// takes: whether a write to the path is planned (the path as the caller passed it).
    explicit WritePlan(std::function<bool(const QString& path)> takes);
    ~WritePlan();
    WritePlan(const WritePlan&) = delete;
    WritePlan& operator=(const WritePlan&) = delete;

    [[nodiscard]] const std::vector<PlannedWrite>& writes() const;
    /// Forgets the writes from the n-th on (those of a step that failed).
    void rollback(std::size_t n);

    /// What a read found on the disk: bytes at an offset, or the size (-1 missing).
    struct DiskRead {
        QString path;
        qint64 offset = 0;
        QByteArray bytes;
        bool size = false;
        qint64 sizeSeen = -1;
    };
    [[nodiscard]] std::vector<DiskRead> diskReads() const;
    /// Whether the disk still holds what every read of the paths found.
    [[nodiscard]] bool unchanged(const std::function<bool(const QString& path)>& which) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

/// For the file layer: plans an append, patches or a whole new file when a plan of this thread
/// takes the path; false when none does. A file that could not be written (a folder in its
/// place, no right to write it or its folder) fails at once, as the write would.
[[nodiscard]] bool planAppend(const QString& path, QByteArrayView bytes, Result& result);
[[nodiscard]] bool planPatches(const QString& path, const std::vector<FilePatch>& patches,
                               Result& result);
[[nodiscard]] bool planCreate(const QString& path, const QByteArray& bytes, Result& result);
/// Whether a plan of this thread takes the path.
[[nodiscard]] bool planned(const QString& path);

/// The file's size with the planned writes (-1: no file and none planned).
[[nodiscard]] qint64 plannedSize(const QString& path);
/// Bytes [offset, offset + n) of the file with the planned writes over it; fewer at its end.
[[nodiscard]] QByteArray plannedRead(const QString& path, qint64 offset, qint64 n);

/// A file read through the plan when one takes it, else straight from the disk.
class PlannedFile {
public:
    explicit PlannedFile(const QString& path);
    ~PlannedFile();
    PlannedFile(const PlannedFile&) = delete;
    PlannedFile& operator=(const PlannedFile&) = delete;
    /// False for a missing file (none planned either) or one that cannot be opened.
    [[nodiscard]] bool open();
    [[nodiscard]] qint64 size() const;
    [[nodiscard]] QByteArray read(qint64 offset, qint64 n);
    [[nodiscard]] QByteArray readAll();

private:
    QString m_path;
    bool m_planned = false;
    std::optional<qint64> m_size;
    std::unique_ptr<QFile> m_file;
};

}  // namespace platform
