/*
 * Turns exceptions that reach the windows' entry points and the event loop into an error box, so
 * they never travel further.
 */
#include "base/ui/entry_point.h"

#include "base/messaggi.h"

using namespace Qt::StringLiterals;

namespace base::ui {

void reportException(const std::exception_ptr& eccezione, const QString& context) noexcept
{
    try {
        QString testo;
        try {
            std::rethrow_exception(eccezione);
        } catch (const std::exception& e) {
            testo = QString::fromUtf8(e.what());
        } catch (...) {
            testo = u"Errore imprevisto"_s;
        }
        // An empty context leaves the text on its own, without a leading ": ".
        MostraErrore(context.isEmpty() ? testo : context + u": "_s + testo);
    } catch (...) {
        // The error box itself failed: nothing is left to tell the user with.
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception thrown in any event handler is reported, and the event then counts as not
    // handled (false).
    return entryPoint([&] { return QApplication::notify(receiver, event); }, false);
}

}  // namespace base::ui
