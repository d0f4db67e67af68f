#pragma once

// An electronic invoice's XML taken out of a signed envelope or Base64 text, one element a line.

#include "platform/result.h"

#include <QString>
#include <QStringList>

namespace base {

/// Copies the FatturaElettronica document out of a signed envelope or any text file
/// into a new target, line by line; a target of fewer than 5 lines is deleted.
/// Nothing happens when the names are equal or the source cannot be read.
void EstraiXmlFattura(const QString& sorgente, const QString& destinazione);

/// Decodes a Base64 text file into target, one XML element per line. A line that is
/// not valid Base64 is a failure and leaves no target behind.
platform::Result DecodificaFileBase64(const QString& sorgente, const QString& destinazione);

/// Moves every complete element of the buffer (up to each "><") into lines; the
/// buffer keeps the rest.
void ScriviElementiXml(QString& buffer, QStringList& righe);

/// 1-based position of sub in text, exact first and then ignoring case; 0 when absent.
int PosTestoNoCase(const QString& sub, const QString& testo);

}  // namespace base
