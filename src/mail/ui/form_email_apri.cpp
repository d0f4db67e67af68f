/*
 * Three entry routines open the modal e-mail dialog. InviaTestoEmail and ApriDatiAccountEmail each
 * fill an ArgomentiEmail and pass it to ApriPostaElettronica. That routine builds the dialog over
 * the active window and runs it inside base::ui::entryPoint. Once exec() returns it calls
 * conclusione(), then records whether a mail went out both in the shared statoEmail() and as its
 * own result.
 */
#include "archive/archivio.h"
#include "base/avvio.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "base/ui/tab_order.h"
#include "base/ui/testo_rtf.h"
#include "base/ultima.h"
#include "mail/composizione_email.h"
#include "mail/fattura_elettronica.h"
#include "mail/invio_email.h"
#include "mail/stato_email.h"
#include "mail/ui/form_email.h"
#include "mail/ui/form_write_doc.h"
#include "mail/ui/pagina_account_email.h"
#include "mail/ui/pannello_tasti_rapidi.h"
#include "platform/rtf.h"
#include "platform/text_file.h"
#include "report/scelta_file.h"
#include "report/tabella.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"
#include "shell/avvio_programma.h"
#include "shell/note.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_vis_log.h"
#include "shell/utenti.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The entry routines of the e-mail dialog: a mail with given arguments, a text to an address,
// the page of an account.

namespace mail::ui {

bool ApriPostaElettronica(const ArgomentiEmail& argomenti)
{
    return base::ui::entryPoint(
        [&] {
            TFormEmail finestra(argomenti, QApplication::activeWindow());
            finestra.exec();
            // conclusione() runs only after exec() has returned, whatever way the dialog was
            // closed, and before the sent flag is read.
            finestra.conclusione();
            statoEmail().EmailInviata = finestra.inviata();
            return finestra.inviata();
        },
        false);
}

bool InviaTestoEmail(const QString& a, const QString& testo)
{
    ArgomentiEmail arg;
    arg.a = a;
    arg.testo = testo;
    return ApriPostaElettronica(arg);
}

// With paginaAccount set, saving the account data closes the dialog with accept, as
// Button_SavParClick does for this flag.
bool ApriDatiAccountEmail(int account)
{
    ArgomentiEmail arg;
    arg.account = account;
    arg.paginaAccount = true;
    return ApriPostaElettronica(arg);
}

}  // namespace mail::ui
