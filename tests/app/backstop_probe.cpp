// A program with the application's backstop, run as a child process by test_backstop:
// a handler throws inside the event loop, and the program must report it and go on.

#include "base/cartelle.h"
#include "base/presenter.h"
#include "base/ui/entry_point.h"

#include <QTimer>

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    base::ui::GuardedApplication application(argc, argv);
    if (argc > 1)
        base::cartelle().CartellaDatiSys = QString::fromLocal8Bit(argv[1]) + u'/';
    base::RecordingPresenter presenter;
    base::setPresenter(&presenter);
    QTimer::singleShot(0, [] { throw std::runtime_error("guasto nel gestore"); });
    QTimer::singleShot(10, &application, [] {
        std::puts("ancora in esecuzione");
        QCoreApplication::quit();
    });
    const int esito = QApplication::exec();
    for (const QString& testo : presenter.texts())
        std::puts(testo.toUtf8().constData());
    base::setPresenter(nullptr);
    return esito;
}
