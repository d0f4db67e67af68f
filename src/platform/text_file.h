#pragma once

// Windows-1252 text files of CR LF lines: split, joined, rewritten whole, appended line by line.

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

/// Splits Windows-1252 bytes into lines. CR LF, LF and a lone CR all end a line;
/// a final line break does not add an empty line.
QStringList splitCp1252Lines(QByteArrayView bytes);

/// Each line encoded in Windows-1252 and ended by CR LF.
QByteArray joinCp1252Lines(const QStringList& lines);
/// Each line ended by CR LF, still as text (for the clipboard).
QString joinCrLfLines(const QStringList& lines);

/// Reads a whole text file; a missing or unreadable file is a failure.
Result readTextLines(const QString& path, QStringList& lines);

/// Rewrites a whole text file through a temporary file, so a crash never leaves half of it.
Result writeTextLines(const QString& path, const QStringList& lines);

/// Appends one line ended by CR LF, creating the file when missing; never truncates, and
/// a failed append leaves no part of the line behind. A last line without its end gets a
/// CR LF first.
Result appendTextLine(const QString& path, const QString& line);
/// Appends the lines, each ended by CR LF, with one write and the same guarantees.
Result appendTextLines(const QString& path, const QStringList& lines);
/// The bytes appendTextLines adds: the lines, each ended by CR LF, after a CR LF when the
/// file's last line has none.
QByteArray textLinesToAppend(const QString& path, const QStringList& lines);

}  // namespace platform
