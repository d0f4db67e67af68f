#pragma once

// The named configurations of the analysis windows: one whole file each, laid out by a
// line table, read back with the I/O check and one report of the numbers that did not read.

#include "base/numeri.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace analysis {

/// Writes bytes as the whole file; a failure is logged as "SalvaIn" and shown as
/// "Nel salvataggio " + file, and leaves the old file as it was. Nothing for no name.
platform::Result SalvaFileConfigurazione(const QString& file, const QByteArray& bytes);
/// The file's bytes; nullopt for no name or a file that cannot be opened (logged).
[[nodiscard]] std::optional<QByteArray> LeggiFileConfigurazione(const QString& file);

/// "Il file ... è vuoto" for a file without a line of text: a window keeps its parameters
/// rather than take the defaults of the missing lines.
[[nodiscard]] bool ConfigurazioneVuota(const QString& file, const QByteArray& bytes);

/// Reads file into c through leggi(bytes, errore); false when nothing could be read or the
/// file is empty (c then stays as it was).
template <typename Configurazione, typename Lettore>
bool CaricaFileConfigurazione(const QString& file, Configurazione& c, Lettore leggi)
{
    const std::optional<QByteArray> bytes = LeggiFileConfigurazione(file);
    if (!bytes || ConfigurazioneVuota(file, *bytes))
        return false;
    bool errore = false;
    c = leggi(*bytes, errore);
    base::SegnalaDatiErrati(errore, file);
    return true;
}

}  // namespace analysis
