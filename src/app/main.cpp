#include "app/programma.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    app::installaServizi();
    return app::EseguiProgramma();
}
