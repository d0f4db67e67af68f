#pragma once

// The calculator's paper roll: a Windows-1252 text file, one CR LF line per entry.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace mail {

/// RotoloCalcolatrice.txt in the temporary folder.
QString PercorsoRotolo();

/// The roll's lines as the roll box holds them, joined by "\n"; LF and CR LF both end a line.
QString TestoRotolo(QByteArrayView bytes);
/// Each line of the roll box ended by CR LF; an empty box gives an empty file.
QByteArray BytesRotolo(const QString& testo);

/// A missing file is an empty roll, not an error.
platform::Result LeggiRotolo(const QString& percorso, QString& testo);
/// Rewrites the whole roll.
platform::Result ScriviRotolo(const QString& percorso, const QString& testo);

}  // namespace mail
