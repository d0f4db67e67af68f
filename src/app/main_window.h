#pragma once

#include <QMainWindow>

namespace app {

/// The program's main window; its menus and account selector arrive with the shell.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace app
