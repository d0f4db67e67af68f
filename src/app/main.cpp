/*
 * Prepares the process, creates the guarded application with its Qt translations, installs every
 * service, then runs the program and returns its exit code.
 */
#include "app/programma.h"
#include "base/ui/entry_point.h"
#include "base/ui/traduzione_qt.h"
#include "platform/large_pages.h"

int main(int argc, char* argv[])
{
    platform::restartWithLargePages(argv);
    base::ui::impostaLocaleSistemaItaliano();
    base::ui::GuardedApplication application(argc, argv);
    base::ui::caricaTraduzioniQt(application);
    app::installaServizi();
    return app::EseguiProgramma();
}
