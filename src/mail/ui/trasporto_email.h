#pragma once

// The send of a composed mail through the account's transport: the desktop's mail program
// (mailto link or xdg-email) or direct SMTP behind the wait window.

#include "mail/invio_email.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace mail::ui {

/// The transports' ties to the desktop; tests install recorders.
struct ServiziInvioEmail {
    /// Opens a mailto link; empty: QDesktopServices.
    std::function<bool(const QUrl&)> apriUrl;
    /// Starts xdg-email with the arguments; empty: QProcess::startDetached.
    std::function<bool(const QStringList&)> avviaXdgEmail;
    /// The CA bundle given to SMTP (tests); empty: the system's.
    QString fileCa;
    /// Replaces the account's SMTP host and port (tests on 127.0.0.1); 0: the account's.
    int portaSmtp = 0;
    SicurezzaSmtp sicurezzaSmtp = SicurezzaSmtp::Implicita;
};
ServiziInvioEmail& serviziInvioEmail();

/// Sends m by the send type tipo (0 Mail, 1 Shell, 2 MAPI, 3 SMTP) of account; a failure is
/// shown. True when the mail left, or the mail program took it.
bool InviaConTrasporto(const MessaggioEmail& m, int tipo, int account);

}  // namespace mail::ui
