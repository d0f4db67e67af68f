#pragma once

// The Windows-1252 code page of the data files: the only way bytes become text and back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

/// Bytes of a Windows-1252 data file to text; every byte value maps to one character.
QString decodeCp1252(QByteArrayView bytes);

/// Text to Windows-1252 bytes; a character the code page lacks becomes '?'.
QByteArray encodeCp1252(QStringView text);

}  // namespace platform
