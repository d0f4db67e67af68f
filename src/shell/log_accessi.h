#pragma once

// The access log "ArdoLog.dat": one line per start, pause, exit or access error.

#include <QString>

namespace shell {

/// CartellaParametri + "ArdoLog.dat".
[[nodiscard]] QString PercorsoLogAccessi();

/// One line of the access log: working date | time | [station] | event | text | program |
/// edition | -program date | time since the first login | (each field followed by " | ").
/// The time since the first login is empty until someone is in: with access control on,
/// a run whose login failed has none.
[[nodiscard]] QString rigaLogAccessi(const QString& evento, const QString& testo);

/// Appends one line to the access log, creating it when missing; an unwritable log loses
/// the line without a message.
void ScriviLogAccessi(const QString& evento, const QString& testo);

/// Elapsed seconds as "hh:mm:ss"; hours go past 24 rather than wrapping.
[[nodiscard]] QString tempoTrascorso(qint64 secondi);

}  // namespace shell
