/*
 * Sets up what every fuzz target shares: one Qt core application and one temporary directory per
 * process, and a reset of global state for each input. prepare() must run first for each input. It
 * clears all state, fixes the time zone and the current day, silences waits and the presenter, and
 * points every program folder at the temporary directory, so the files writeFile puts there are
 * the ones the readers open. A folder that cannot be made or a file that cannot be written aborts
 * the process, which libFuzzer reports as a crash.
 */
#include "fuzz_support.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/multiutente.h"
#include "base/presenter.h"
#include "platform/state_reset.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzzsupport {

namespace {

QTemporaryDir& cartellaTemporanea()
{
    // Created on first use and kept for the whole process. QTemporaryDir removes the directory
    // when it is destroyed.
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

void prepare()
{
    // Only the first call builds the application. TZ is set before that, so local-time conversions
    // give the same results on any machine.
    if (!QCoreApplication::instance()) {
        ::setenv("TZ", "Europe/Rome", 1);
        // Static because QCoreApplication requires argc and argv to stay valid for its whole life.
        static int argc = 1;
        static char nome[] = "fuzz";
        static char* argv[] = {nome, nullptr};
        // Never destroyed: libFuzzer leaves through exit(), after Qt's own statics are gone.
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
    }
    // isValid() is false when the directory could not be created. Nothing after this could write
    // its files.
    if (!cartellaTemporanea().isValid())
        std::abort();

    // Every unit starts afresh; the silent presenter answers every question with "Annulla".
    platform::resetAllState();
    base::setPresenter(nullptr);
    // Replaced by a constant and by a no-op wait, so runs repeat identically and spend no time
    // waiting.
    base::statoFileParametri().cifraCasuale = [] { return 0; };
    base::statoLogIO().StartLogOk = false;
    base::statoMultiutente().wait = [](double) {};
    base::statoDate().oggiFisso = QDate(2024, 3, 15);
    // Runs after oggiFisso is set, so it takes the fixed day.
    base::ImpostaDataLavoro();

    const QString f = folder();
    base::Cartelle& c = base::cartelle();
    for (QString* cartella :
         {&c.CartellaProgramma, &c.CartellaBase, &c.CartellaAltri, &c.CartellaDati,
          &c.CartellaDatiSys, &c.CartellaTmp, &c.CartellaServer, &c.CartellaArchivi,
          &c.CartellaParametri, &c.CartellaPrimaNota, &c.CartellaContiPN, &c.CartellaEstrattiConto})
        *cartella = f;
}

QString folder()
{
    return cartellaTemporanea().path() + QStringLiteral("/");
}

QString emptyFolder(const QString& name)
{
    QDir cartella(folder() + name);
    // Leftovers from an earlier input are removed before the folder is made again.
    cartella.removeRecursively();
    if (!cartella.mkpath(QStringLiteral(".")))
        std::abort();
    return cartella.path() + u'/';
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder() + name;
    QFile f(path);
    // Truncate keeps the tail of a longer earlier file out of the new one. A short write aborts.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

}  // namespace fuzzsupport
