#include "base/ui/traduzione_qt.h"
#include "support/test_env.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Before any other use of QLocale, as the program does.
    base::ui::impostaLocaleSistemaItaliano();
    testsupport::fixEnvironment();
    QApplication app(argc, argv);
    base::ui::caricaTraduzioniQt(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
