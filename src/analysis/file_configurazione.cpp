/*
 * Reads and writes the analysis windows' configuration files as whole byte arrays. Saving goes
 * through the platform's whole-file write and, on failure, logs the write and shows the error.
 * Loading opens the file with an I/O code that the shared read check judges. The emptiness test
 * reports a file that holds no text.
 */
#include "analysis/file_configurazione.h"

#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/save_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace analysis {

platform::Result SalvaFileConfigurazione(const QString& file, const QByteArray& bytes)
{
    if (file.isEmpty())
        return platform::Result::success();
    platform::Result r = platform::writeWholeFile(file, bytes);
    if (!r.ok) {
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
        base::MostraErrore(u"Nel salvataggio "_s + file);
    }
    return r;
}

std::optional<QByteArray> LeggiFileConfigurazione(const QString& file)
{
    if (file.isEmpty())
        return std::nullopt;
    QFile f(file);
    const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + file, codice))
        return std::nullopt;
    return f.readAll();
}

bool ConfigurazioneVuota(const QString& file, const QByteArray& bytes)
{
    // trimmed() drops all whitespace, so a file of only spaces and blank lines still counts as
    // empty and gets the message.
    if (!bytes.trimmed().isEmpty())
        return false;
    base::ErroreTrPiuTr(u"Il file "_s, file, u" è vuoto"_s);
    return true;
}

}  // namespace analysis
