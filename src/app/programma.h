#pragma once

// The program's run: subsystems wired in build order, the start-up forms and the message loop.

#include <QWidget>

#include <functional>
#include <memory>

namespace shell::ui {
class TForm1;
}

namespace app {

/// Creators of the forms that live for the whole run beside the main window, filled by
/// installaServizi. An empty creator leaves its form out.
struct CreatoriForm {
    std::function<std::unique_ptr<QWidget>()> FormAnteprimaSt;
    /// The table dialog belongs to its module: created once, freed by liberaFormTabell.
    std::function<QWidget*()> FormTabell;
    std::function<void()> liberaFormTabell;
    std::function<std::unique_ptr<QWidget>()> FormFtDesc;
};

CreatoriForm& creatoriForm();

/// The forms created at start, in their order; the main window is the first.
struct FormAvvio {
    std::unique_ptr<shell::ui::TForm1> Form1;
    std::unique_ptr<QWidget> FormAnteprimaSt;
    QWidget* FormTabell = nullptr;  ///< kept by its module until the end of the run
    std::unique_ptr<QWidget> FormFtDesc;

    FormAvvio();
    FormAvvio(FormAvvio&&) noexcept;
    FormAvvio& operator=(FormAvvio&&) noexcept;
    /// Frees the forms in the reverse order of their creation.
    ~FormAvvio();
};

/// Runs every subsystem's installa(), core then windows, in build order (base, shell,
/// report, cash book), then fills the creators of the start-up forms.
void installaServizi();

/// Creates the four start-up forms in their order; creating the main window runs the
/// program's start-up.
FormAvvio creaFormAvvio();

/// Frees what the modules keep for the whole run; before the application object goes.
void liberaFormDellaCorsa();

/// The main block: the application's title, the start-up forms, the message loop until the
/// main window closes. Returns the process's exit code.
int EseguiProgramma();

}  // namespace app
