/*
 * Sends a composed mail by one of several send types. It can open a mailto link on the desktop,
 * start xdg-email as a detached process, or send directly by SMTP behind a wait window.
 * serviziInvioEmail is a function-local static whose hooks replace the desktop calls; it also
 * holds the SMTP CA file and a port override, and platform::StateReset resets it to defaults.
 * Failures are reported through ErroreInvioEmail or SegnalaEsitoSmtp before the result returns.
 */
#include "mail/ui/trasporto_email.h"

#include "mail/composizione_email.h"
#include "platform/state_reset.h"
#include "shell/ui/form_messaggio.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

bool inviaSmtp(const MessaggioEmail& m, int account)
{
    const ServiziInvioEmail& s = serviziInvioEmail();
    ParametriSmtp p = ParametriSmtpAccount(account);
    // A positive port override also replaces the security mode. fileCa is copied even when it is
    // empty.
    if (s.portaSmtp > 0) {
        p.porta = s.portaSmtp;
        p.sicurezza = s.sicurezzaSmtp;
    }
    p.fileCa = s.fileCa;
    const QString attesa = u"Invio Mail a: "_s + m.a;
    shell::ui::ApriAttesaTr(attesa);
    const EsitoSmtp esito = InviaSmtp(
        p, m,
        [&](FaseSmtp f) {
            // FaseSmtp values are used directly as indexes 0–2 into this array.
            static const QString fasi[] = {u" -> Connessione"_s, u" -> Autenticazione"_s,
                                           u" -> Invio del messaggio"_s};
            shell::ui::TestoAttesa(attesa + fasi[int(f)]);
        },
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    shell::ui::ChiudiAttesa();
    return SegnalaEsitoSmtp(esito, account);
}

}  // namespace

ServiziInvioEmail& serviziInvioEmail()
{
    // The reset assigns a default-constructed value to this same static.
    static const platform::StateReset reset{[] { serviziInvioEmail() = {}; }};
    static ServiziInvioEmail s;
    return s;
}

bool InviaConTrasporto(const MessaggioEmail& m, int tipo, int account)
{
    const ServiziInvioEmail& s = serviziInvioEmail();
    switch (tipo) {
        case 1: {
            // value(0) gives an empty string when there are no attachments, and a blank first
            // attachment leaves the clipboard as it was.
            const QString primo = m.allegati.value(0).trimmed();
            if (!primo.isEmpty())
                QApplication::clipboard()->setText(primo);
            const QUrl url = UrlMailto(m);
            const bool aperto = s.apriUrl ? s.apriUrl(url) : QDesktopServices::openUrl(url);
            if (!aperto)
                ErroreInvioEmail(u"Nell'invio dell'email"_s, QString());
            return aperto;
        }
        // Types 0 and 2 both start xdg-email; they differ only in the error text.
        case 2:
        case 0: {
            const QStringList arg = ArgomentiXdgEmail(m);
            const bool avviato = s.avviaXdgEmail ? s.avviaXdgEmail(arg)
                                                 : QProcess::startDetached(u"xdg-email"_s, arg);
            if (!avviato)
                ErroreInvioEmail(u"Nell'invio dell'email"_s,
                                 tipo == 2 ? u" [Utente interrotto]"_s : QString());
            return avviato;
        }
        default:
            // Any other type, 3 included, is sent by SMTP.
            return inviaSmtp(m, account);
    }
}

}  // namespace mail::ui
