#include "support/test_env.h"

#include <QByteArray>
#include <QLocale>

#include <cstdlib>
#include <ctime>

namespace testsupport {

void fixEnvironment()
{
    qputenv("TZ", QByteArrayLiteral("Europe/Rome"));
    tzset();
    // A test may have chosen the offscreen screens it runs on.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QString sourceRoot()
{
    return QString::fromUtf8(VVO_SOURCE_ROOT);
}

}  // namespace testsupport
