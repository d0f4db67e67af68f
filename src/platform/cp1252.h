#pragma once

// The Windows-1252 code page of the data files: the only way bytes become text and back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

namespace platform {

/// Bytes of a Windows-1252 data file to text; every byte value maps to one character.
QString decodeCp1252(QByteArrayView bytes);

/// Text to Windows-1252 bytes; a character the code page lacks becomes '?'.
QByteArray encodeCp1252(QStringView text);

/// Appends encodeCp1252(text) to out. Pieces appended one after the other give the bytes of
/// their whole text, as the code page maps each character alone; a surrogate is the exception
/// (a pair becomes one '?'), so a text holding one is refused: false, nothing appended.
[[nodiscard]] bool appendCp1252(std::string& out, QStringView text);
/// Appends encodeCp1252(text) to out: an ASCII text goes in without a copy of its own.
void appendCp1252(QByteArray& out, QStringView text);

}  // namespace platform
