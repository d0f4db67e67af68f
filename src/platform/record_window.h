#pragma once

// A file of fixed-size records read through a window of bounded size: a file up to
// WholeMappedBytes is mapped whole, a larger one a RecordWindowBytes window at a time, and
// where the system maps nothing the window is read into a buffer. Holes of a sparse file
// are found without reading them.

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace platform {

inline constexpr qint64 RecordWindowBytes = qint64(32) << 20;
inline constexpr qint64 WholeMappedBytes = qint64(128) << 20;

class RecordWindow {
public:
    RecordWindow() = default;
    ~RecordWindow();
    RecordWindow(const RecordWindow&) = delete;
    RecordWindow& operator=(const RecordWindow&) = delete;

    /// Opens the file read-only (found without regard to case); a missing or unreadable file
    /// is a failure with the system's reason and leaves no records.
    Result open(const QString& path, int recordSize);
    void close();
    /// The file's size in bytes when it was opened.
    qint64 size() const { return m_size; }
    /// Whole records.
    qint64 count() const { return m_size / m_recordSize; }
    /// Record i, valid until the next call; empty past the whole records or on a read error.
    QByteArrayView record(qint64 i);
    /// The first record from i on that may hold data: the records before it lie in a hole
    /// and read as zeros. count() when no data follows.
    qint64 nextWithData(qint64 i);

private:
    bool move(qint64 start);

    QFile m_file;
    uchar* m_map = nullptr;
    QByteArray m_copy;
    QByteArrayView m_window;
    /// The file offset of the window's first byte.
    qint64 m_from = 0;
    qint64 m_size = 0;
    int m_recordSize = 1;
    /// The data region last found by nextWithData.
    qint64 m_dataFrom = 0;
    qint64 m_dataTo = 0;
};

/// The record holds zero bytes only (a hole of a sparse file, or a position never written);
/// false for an empty view, a record that could not be read.
[[nodiscard]] bool isZeroRecord(QByteArrayView record);

}  // namespace platform
