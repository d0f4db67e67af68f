#pragma once

// The exception boundary of the windows: entry routines, commands and the event loop.

#include <QApplication>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace base::ui {

/// Shows an exception that reached an entry routine or the event loop in the error box,
/// "Errore: " + its text (after context + ": " when a context is given), which also logs
/// it. An exception that is not a std::exception reads "Errore imprevisto".
void reportException(const std::exception_ptr& eccezione,
                     const QString& context = QString()) noexcept;

/// Runs an entry routine (Apri*, Scegli*) or a command of a window: an exception is shown
/// and logged through reportException and never passed on.
template <class F>
requires std::is_void_v<std::invoke_result_t<F&>>
void entryPoint(F&& routine, const QString& context = QString()) noexcept
{
    try {
        routine();
    } catch (...) {
        reportException(std::current_exception(), context);
    }
}

/// The same for a routine with a result: fallback is returned after an exception.
template <class F, class R = std::invoke_result_t<F&>>
requires(!std::is_void_v<R>) R
    entryPoint(F&& routine, R fallback, const QString& context = QString())
noexcept
{
    try {
        return routine();
    } catch (...) {
        reportException(std::current_exception(), context);
        return fallback;
    }
}

/// The application of the program: an exception escaping an event handler is shown and
/// logged by the backstop instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace base::ui
