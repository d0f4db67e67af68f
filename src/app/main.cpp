#include "app/programma.h"
#include "base/ui/entry_point.h"

int main(int argc, char* argv[])
{
    base::ui::GuardedApplication application(argc, argv);
    app::installaServizi();
    return app::EseguiProgramma();
}
