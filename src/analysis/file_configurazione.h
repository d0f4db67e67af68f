#pragma once

// The named configurations of the analysis windows: one whole file each, read back with
// the I/O check and one report of the numbers that did not read.

#include "base/numeri.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace analysis {

/// Writes bytes as the whole file; a failure is logged as "SalvaIn". Nothing for no name.
void SalvaFileConfigurazione(const QString& file, const QByteArray& bytes);
/// The file's bytes; nullopt for no name or a file that cannot be opened (logged).
[[nodiscard]] std::optional<QByteArray> LeggiFileConfigurazione(const QString& file);

/// "1" for a ticked box, empty otherwise: how the files keep a tick.
[[nodiscard]] QString SpuntaConfigurazione(bool spuntata);
/// The whole file: righe padded with blank lines to line totale - 1, then the end marker.
[[nodiscard]] QByteArray BytesConfigurazione(QStringList righe, int totale);

/// The lines of a configuration file, counted from 1; a line past the end reads empty.
class RigheConfigurazione {
public:
    /// A number that does not read sets errore.
    RigheConfigurazione(QByteArrayView bytes, bool& errore);
    [[nodiscard]] QString riga(int n) const;
    [[nodiscard]] bool si(int n) const;
    [[nodiscard]] int intero(int n) const;
    [[nodiscard]] double numero(int n) const;

private:
    QStringList m_righe;
    bool& m_errore;
};

/// Reads file into c through leggi(bytes, errore); false when nothing could be read.
template <typename Configurazione, typename Lettore>
bool CaricaFileConfigurazione(const QString& file, Configurazione& c, Lettore leggi)
{
    const std::optional<QByteArray> bytes = LeggiFileConfigurazione(file);
    if (!bytes)
        return false;
    bool errore = false;
    c = leggi(*bytes, errore);
    base::SegnalaDatiErrati(errore, file);
    return true;
}

}  // namespace analysis
