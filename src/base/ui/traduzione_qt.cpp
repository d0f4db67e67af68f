#include "base/ui/traduzione_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace base::ui {

namespace {

/// Texts of Qt 6.4 that Debian's qtbase_it.qm does not hold under their current context.
class TestiMancantiQt : public QTranslator {
public:
    QString translate(const char* contesto, const char* testo, const char* /*disambiguazione*/,
                      int /*n*/) const override
    {
        struct Voce {
            const char* contesto;
            const char* testo;
            const char16_t* italiano;
        };
        static constexpr Voce voci[] = {
            {"QAbstractFileIconProvider", "Drive", u"Unità"},
            {"QAbstractFileIconProvider", "Folder", u"Cartella"},
            {"QAbstractFileIconProvider", "Shortcut", u"Collegamento"},
            {"QAbstractFileIconProvider", "Unknown", u"Sconosciuto"},
        };
        for (const Voce& v : voci)
            if (qstrcmp(contesto, v.contesto) == 0 && qstrcmp(testo, v.testo) == 0)
                return QString::fromUtf16(v.italiano);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

void impostaLocaleSistemaItaliano()
{
    const bool impostata = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray prima = qgetenv("LC_ALL");
    qputenv("LC_ALL", QByteArrayLiteral("it_IT"));
    (void)QLocale::system().name();
    if (impostata)
        qputenv("LC_ALL", prima);
    else
        qunsetenv("LC_ALL");
}

bool caricaTraduzioniQt(QCoreApplication& applicazione)
{
    // Qt's own formatting (spin boxes, the about box's memory figures) follows the
    // program's language, not the session's; the program's dates and numbers are
    // formatted by its own routines anyway.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));

    const QString nome = u"qtbase_it"_s;
    if (applicazione.findChild<QTranslator*>(nome, Qt::FindDirectChildrenOnly))
        return true;
    const QString mancanti = u"qtbase_it_mancanti"_s;
    if (!applicazione.findChild<QTranslator*>(mancanti, Qt::FindDirectChildrenOnly)) {
        auto supplemento = std::make_unique<TestiMancantiQt>();
        supplemento->setObjectName(mancanti);
        if (QCoreApplication::installTranslator(supplemento.get()))
            supplemento.release()->setParent(&applicazione);
    }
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
