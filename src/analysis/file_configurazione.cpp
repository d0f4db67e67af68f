#include "analysis/file_configurazione.h"

#include "base/log_io.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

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

QString SpuntaConfigurazione(bool spuntata)
{
    return spuntata ? u"1"_s : QString();
}

QByteArray BytesConfigurazione(QStringList righe, int totale)
{
    while (righe.size() < totale - 1)
        righe << QString();
    righe << u"ScNfilVx9Ukj"_s;
    return platform::joinCp1252Lines(righe);
}

RigheConfigurazione::RigheConfigurazione(QByteArrayView bytes, bool& errore)
    : m_righe(platform::splitCp1252Lines(bytes)), m_errore(errore)
{
}

QString RigheConfigurazione::riga(int n) const
{
    return n >= 1 && n <= m_righe.size() ? m_righe[n - 1] : QString();
}

bool RigheConfigurazione::si(int n) const
{
    return riga(n) == u"1"_s;
}

int RigheConfigurazione::intero(int n) const
{
    return base::TestoInInteroErr(riga(n), m_errore);
}

double RigheConfigurazione::numero(int n) const
{
    return base::ConvertiNumero(riga(n), m_errore);
}

}  // namespace analysis
