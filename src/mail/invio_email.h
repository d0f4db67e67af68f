#pragma once

// Sending a mail: SMTP over TLS through libcurl, the mailto link and xdg-email
// arguments, the yearly send history and the archiving of sent attachments.

#include "base/ultima.h"
#include "platform/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace mail {

/// What the dialog hands to a transport. The body is plain text.
struct MessaggioEmail {
    QString a;
    QString cc;
    QString ccn;
    QString oggetto;
    QString testo;
    QStringList allegati;  // paths, one per attachment line
};

enum class SicurezzaSmtp {
    Implicita,    // TLS from the first byte (465)
    StartTls,     // STARTTLS, required (587)
    Facoltativa,  // STARTTLS when offered; required whenever credentials are set (25)
    Nessuna,      // no TLS, and then no credentials either
};

struct ParametriSmtp {
    QString host;
    int porta = 465;
    SicurezzaSmtp sicurezza = SicurezzaSmtp::Implicita;
    QString utente;
    QString password;
    QString mittente;  // address: envelope sender, From and Reply-To
    QString nome;      // display name of From
    QString fileCa;    // an extra CA bundle; empty: the system's
    int secondiConnessione = 20;
    int secondiTotali = 300;
};

/// The account's SMTP data: port choice 1 → 587 STARTTLS, 2 → 25, anything else → 465
/// implicit TLS. Only "utNoTLSSupport" on port 25 turns TLS off, and only without user name.
ParametriSmtp ParametriDaAccount(const base::AccountPosta& a, const QString& password);

/// Splits at ",", each piece trimmed; empty pieces are dropped.
QStringList DividiIndirizzi(const QString& testo);
/// A header value without CR and LF, as RFC 2047 encoded words when not plain ASCII.
QByteArray CodificaIntestazione(const QString& valore);
/// The header lines the message carries (no Bcc), without the MIME ones.
QList<QByteArray> IntestazioniMessaggio(const ParametriSmtp& p, const MessaggioEmail& m,
                                        const QDateTime& data);

enum class FaseSmtp { Connessione, Autenticazione, Invio };

struct EsitoSmtp {
    bool ok = false;
    bool connessione = false;  // failed before the message went out (connect, TLS, login)
    QString messaggio;         // libcurl's reason
};

/// Sends the message over SMTP: Cc and Bcc split at ",", Bcc only in the envelope, the
/// text as UTF-8, one part per attachment line whose file exists (others skipped).
/// The peer and its host name are always verified, TLS 1.2 or newer. fase reports the
/// phase (the login only when there are credentials); vivo is called while waiting so the caller
/// can keep its window alive.
EsitoSmtp InviaSmtp(const ParametriSmtp& p, const MessaggioEmail& m,
                    const std::function<void(FaseSmtp)>& fase = {},
                    const std::function<void()>& vivo = {});

/// "mailto:" + To, then subject, cc, bcc, body and "Attach" (the paths joined by "%0A"),
/// every value percent-encoded.
QUrl UrlMailto(const MessaggioEmail& m);
/// The arguments of xdg-email for the message (the recipient as a mailto address last).
QStringList ArgomentiXdgEmail(const MessaggioEmail& m);

/// "Mail", "Shel", "MAPI" or "SMTP" by send type (any other reads as 0).
QString TestoModoInvio(int tipoInvio);
/// "InvioMail_", "InvioPec_" or "InvioPec2_" + year + ".dat" in CartellaParametri.
QString PercorsoStorico(int account, int anno);
/// The log viewer's column titles of a history file, "|"-separated.
QString TitoliStoricoEmail();
/// The history line: time stamp, " - ", then To, subject, attachments, body, Cc, Ccn and
/// mode + " > " + user, each a "|" field.
QString RigaStorico(const QDateTime& quando, const MessaggioEmail& m, const QString& modo,
                    const QString& utente);
/// Appends the line (Windows-1252, CR LF), creating the file when missing.
[[nodiscard]] platform::Result AggiungiStorico(const QString& file, const QString& riga);

/// Moves each attachment into its historic archive through archivia. For certified mail
/// (account 1-2) a copy goes first to "Allegati" under cartellaPdf, named after the time
/// stamp and series letter, and the file moved is the one of that name in cartellaPdf.
/// Files are found in any case. Returns the files that could not be moved.
QStringList SpostaAllegatiInStorico(
    const QStringList& allegati, int account, const QDateTime& quando, const QString& cartellaPdf,
    const QString& serie, const std::function<platform::Result(const QString&)>& archivia);

}  // namespace mail
