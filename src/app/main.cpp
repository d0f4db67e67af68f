#include "app/programma.h"
#include "base/ui/entry_point.h"
#include "base/ui/traduzione_qt.h"

int main(int argc, char* argv[])
{
    base::ui::GuardedApplication application(argc, argv);
    base::ui::caricaTraduzioniQt(application);
    app::installaServizi();
    return app::EseguiProgramma();
}
