#include "base/ui/traduzione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace base::ui {

bool caricaTraduzioniQt(QCoreApplication& applicazione)
{
    // Qt's own formatting (spin boxes, the about box's memory figures) follows the
    // program's language, not the session's; the program's dates and numbers are
    // formatted by its own routines anyway.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    const QString nome = u"qtbase_it"_s;
    if (applicazione.findChild<QTranslator*>(nome, Qt::FindDirectChildrenOnly))
        return true;
    auto traduttore = std::make_unique<QTranslator>();
    traduttore->setObjectName(nome);
    const QStringList cartelle{
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s),
    };
    for (const QString& cartella : cartelle) {
        if (traduttore->load(nome, cartella) &&
            QCoreApplication::installTranslator(traduttore.get())) {
            traduttore.release()->setParent(&applicazione);
            return true;
        }
    }
    return false;
}

}  // namespace base::ui
