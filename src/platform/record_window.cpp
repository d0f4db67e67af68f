/*
 * Reads a file of fixed-size records through a window: the whole file when it is small, otherwise
 * a window starting on a 2 MiB boundary. The window is mapped when the system allows it and copied
 * with pread when it doesn't. record moves the window whenever a record falls outside it.
 * nextWithData skips holes with SEEK_DATA and SEEK_HOLE, and remembers the last data run it found.
 */
#include "platform/record_window.h"

#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

/// Windows start on a large page's boundary, so the system may map them in large pages: a
/// file read forward maps each of its pages once.
constexpr qint64 largePage = qint64(2) << 20;

}  // namespace

RecordWindow::~RecordWindow()
{
    close();
}

void RecordWindow::close()
{
    if (m_map)
        m_file.unmap(m_map);
    m_map = nullptr;
    m_copy = QByteArray();
    m_window = {};
    m_from = 0;
    m_size = 0;
    m_dataFrom = 0;
    m_dataTo = 0;
    if (m_file.isOpen())
        m_file.close();
}

Result RecordWindow::open(const QString& path, int recordSize)
{
    close();
    // At least one byte per record, so record offsets and divisions by the record size stay valid.
    m_recordSize = std::max(1, recordSize);
    m_file.setFileName(findExistingPath(path));
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Result::failure(m_file.errorString(), path);
    m_size = m_file.size();
    return Result::success();
}

bool RecordWindow::move(qint64 start)
{
    if (m_map)
        m_file.unmap(m_map);
    m_map = nullptr;
    m_window = {};
    qint64 n = m_size;
    m_from = 0;
    // A file up to WholeMappedBytes is windowed whole from 0. A larger file is windowed from the
    // large page that holds start: start 5,000,000 gives 4,194,304.
    if (m_size > WholeMappedBytes) {
        m_from = start / largePage * largePage;
        n = std::min(RecordWindowBytes, m_size - m_from);
    }
    if (n <= 0)
        return false;
    if (uchar* map = m_file.map(m_from, n)) {
        m_map = map;
        m_window = QByteArrayView(reinterpret_cast<const char*>(map), n);
        return true;
    }
    // When mapping fails, the window is read with pread, retrying on EINTR. A short read leaves no
    // window.
    m_copy.resize(qsizetype(n));
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(m_file.handle(), m_copy.data() + done, std::size_t(n - done),
                                  off_t(m_from + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += r;
    }
    if (done != n) {
        m_copy = QByteArray();
        return false;
    }
    m_window = m_copy;
    return true;
}

QByteArrayView RecordWindow::record(qint64 i)
{
    if (i < 0 || i >= count())
        return {};
    const qint64 start = i * m_recordSize;
    if (start < m_from || start + m_recordSize > m_from + m_window.size()) {
        if (!move(start))
            return {};
    }
    return m_window.sliced(qsizetype(start - m_from), m_recordSize);
}

qint64 RecordWindow::nextWithData(qint64 i)
{
    const qint64 n = count();
    if (i >= n)
        return n;
    i = std::max<qint64>(i, 0);
    const qint64 start = i * m_recordSize;
    // A start inside the data run found last time needs no system call.
    if (start >= m_dataFrom && start < m_dataTo)
        return i;
    const int fd = m_file.handle();
    const off_t data = ::lseek(fd, off_t(start), SEEK_DATA);
    if (data < 0) {
        // No data past it; a system without holes answers with the offset itself.
        if (errno == ENXIO)
            return n;
        m_dataFrom = start;
        m_dataTo = m_size;
        return i;
    }
    const off_t hole = ::lseek(fd, data, SEEK_HOLE);
    m_dataFrom = data;
    m_dataTo = hole < 0 ? m_size : qint64(hole);
    // The record that holds the first data byte: with record size 100, data at 4096 gives record
    // 40.
    return std::max(i, qint64(data) / m_recordSize);
}

// True when every byte equals the first and the first is zero; the overlapping compare checks each
// byte against the next one. An empty record gives false.
bool isZeroRecord(QByteArrayView record)
{
    const char* p = record.data();
    const qsizetype n = record.size();
    return n > 0 && p[0] == 0 && std::memcmp(p, p + 1, std::size_t(n - 1)) == 0;
}

}  // namespace platform
