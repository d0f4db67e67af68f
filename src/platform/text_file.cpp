/*
 * Converts between Windows-1252 bytes and lists of text lines, and reads, rewrites or appends
 * whole lines to such files. Reads go straight to QFile and splitCp1252Lines; whole rewrites hand
 * joinCp1252Lines' bytes to writeWholeFile; appends build their bytes in textLinesToAppend, which
 * checks the file's last byte as an open write plan would leave it (plannedSize, plannedRead),
 * then pass them to appendBytes.
 */
#include "platform/text_file.h"

#include "platform/append_file.h"
#include "platform/cp1252.h"
#include "platform/save_file.h"
#include "platform/write_plan.h"

#include <QFile>

namespace platform {

// One pass: each CR or LF closes the line from start to i, and start moves past the break. For
// "a\r\nb\rc" this gives "a", "b", "c"; for "a\n" only "a", because start then equals n.
QStringList splitCp1252Lines(QByteArrayView bytes)
{
    QStringList lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(decodeCp1252(bytes.sliced(start, i - start)));
            // A CR directly followed by LF is one break; without this skip the LF would close an
            // empty extra line.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // Text after the last break is a line of its own; when the bytes end in a break start equals n
    // and nothing is added.
    if (start < n)
        lines.append(decodeCp1252(bytes.sliced(start)));
    return lines;
}

QByteArray joinCp1252Lines(const QStringList& lines)
{
    QByteArray out;
    // The reserve counts each line's UTF-16 length plus the two CR LF bytes.
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString& l : lines) {
        appendCp1252(out, l);
        out += "\r\n";
    }
    return out;
}

QString joinCrLfLines(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += u"\r\n";
    }
    return out;
}

Result readTextLines(const QString& path, QStringList& lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result::failure(f.errorString(), path);
    // The error is checked after readAll, so a read that fails partway is a failure rather than a
    // shortened list.
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Result::failure(f.errorString(), path);
    lines = splitCp1252Lines(bytes);
    return Result::success();
}

Result writeTextLines(const QString& path, const QStringList& lines)
{
    return writeWholeFile(path, joinCp1252Lines(lines));
}

Result appendTextLine(const QString& path, const QString& line)
{
    // A single line goes through the same path, so it gets the same missing-line-end check.
    return appendTextLines(path, {line});
}

Result appendTextLines(const QString& path, const QStringList& lines)
{
    return appendBytes(path, textLinesToAppend(path, lines));
}

QByteArray textLinesToAppend(const QString& path, const QStringList& lines)
{
    // A last line left without its end (a file cut short, or written elsewhere) gets one,
    // so the first new line is not glued to it.
    QByteArray bytes = joinCp1252Lines(lines);
    // As a write planned and not yet made left it.
    const qint64 size = plannedSize(path);
    // No lines means nothing to append and no CR LF added; a size of 0 or -1 (missing) means there
    // is no last line to end. A file ending in "x" gets "\r\n" before the new lines.
    if (!bytes.isEmpty() && size > 0) {
        const QByteArray ultimo = plannedRead(path, size - 1, 1);
        // A last CR also counts as an ended line, matching splitCp1252Lines, where a lone CR ends
        // a line.
        if (ultimo.size() == 1 && ultimo[0] != '\n' && ultimo[0] != '\r')
            bytes.prepend("\r\n");
    }
    return bytes;
}

}  // namespace platform
