/*
 * Connects the Qt widget layer to base services at start. It installs the application-wide event
 * filters and sets the startup, multi-user, update and text hooks to Qt-based lambdas.
 */
#include "base/ui/installa.h"

#include "base/aggiornamento.h"
#include "base/avvio.h"
#include "base/multiutente.h"
#include "base/testo.h"
#include "base/ui/colori.h"
#include "base/ui/form_dir_lav.h"
#include "base/ui/form_domand.h"
#include "base/ui/invio_pulsanti.h"
#include "base/ui/rotella_caselle.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

namespace base::ui {

void installa()
{
    installaPresenterDialoghi();
    installaGuardiaRotella();
    installaInvioPulsanti();
    // From here on, startup code opens the working folder through this dialog function.
    serviziAvvio().ApriCartellaLavoro = &ApriCartellaLavoro;
    // Qt stacks override cursors, so each busyCursor(true) needs a matching busyCursor(false) or
    // the wait cursor stays on.
    statoMultiutente().busyCursor = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    statoAggiornamento().copyToClipboard = [](const QString& testo) {
        QGuiApplication::clipboard()->setText(testo);
    };
    // Maps a colour value through coloreQt and then back through coloreWindows.
    serviziTesto().coloreSistema = [](quint32 colore) { return coloreWindows(coloreQt(colore)); };
}

}  // namespace base::ui
