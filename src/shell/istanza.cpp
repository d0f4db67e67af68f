#include "shell/istanza.h"

#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/state_reset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

std::unique_ptr<IstanzaUnica>& istanzaDellaCorsa()
{
    static const platform::StateReset reset{[] { istanzaDellaCorsa() = nullptr; }};
    static std::unique_ptr<IstanzaUnica> istanza;
    return istanza;
}

}  // namespace

QString CartellaBloccoIstanza()
{
    // XDG_RUNTIME_DIR, else a folder in the temporary folder that only this user owns and
    // reads (created by Qt, refused when someone else owns it).
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                          u"/VaridiroVezizOrur"_s;
    QDir().mkpath(cache);
    return cache;
}

QString NomeBloccoIstanza(const QString& eseguibile)
{
    const QString percorso = QFileInfo(platform::toInternalPath(eseguibile)).absoluteFilePath();
    const QByteArray impronta =
        QCryptographicHash::hash(percorso.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return CartellaBloccoIstanza() + u"/VaridiroVezizOrur-"_s + QString::fromLatin1(impronta) +
           u".lock"_s;
}

IstanzaUnica::IstanzaUnica(const QString& eseguibile)
    : m_blocco(std::make_unique<platform::FileLock>(NomeBloccoIstanza(eseguibile)))
{
    // A system lock: a copy that was killed leaves no lock behind, even when its lock file
    // stays on disk.
    const auto esito = m_blocco->tryLock(0);
    m_acquisita = esito == platform::FileLock::Outcome::Taken;
    m_altraCopia = esito == platform::FileLock::Outcome::Busy;
}

IstanzaUnica::~IstanzaUnica() = default;

bool AcquisisciIstanzaUnica(const QString& eseguibile)
{
    auto& istanza = istanzaDellaCorsa();
    if (istanza && istanza->acquisita())
        return true;
    istanza = std::make_unique<IstanzaUnica>(eseguibile);
    return !istanza->altraCopiaAttiva();
}

void rilasciaIstanzaUnica()
{
    istanzaDellaCorsa().reset();
}

}  // namespace shell
