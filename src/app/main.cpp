#include "app/main_window.h"
#include "base/avvio.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    base::ui::installaPresenterDialoghi();
    base::serviziAvvio().ApriCartellaLavoro = &base::ui::ApriCartellaLavoro;
    base::InizializzaAvvio();
    if (base::statoAvvio().ChiusuraForzataOk)
        return 1;
    app::MainWindow window;
    window.show();
    const int rc = application.exec();
    base::ChiusuraProgramma();
    return rc;
}
