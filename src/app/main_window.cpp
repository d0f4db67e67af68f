/*
 * Builds the main window with its object name, title and a starting size of 1000 by 700.
 */
#include "app/main_window.h"

namespace app {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varidiro Veziz Orur"));
    resize(1000, 700);
}

}  // namespace app
