#include "analysis/file_configurazione.h"

#include "base/log_io.h"
#include "platform/save_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace analysis {

void SalvaFileConfigurazione(const QString& file, const QByteArray& bytes)
{
    if (file.isEmpty())
        return;
    if (!platform::writeWholeFile(file, bytes).ok)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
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

}  // namespace analysis
