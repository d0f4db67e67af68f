#pragma once

// The three mail accounts: completion from the address, presets, the IMAP completion and
// the one-line account copy files.

#include "base/ultima.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <span>

namespace mail {

inline constexpr int NumeroAccount = 3;
inline constexpr int TipoInvioSmtp = 3;

/// Items of the SSL version, SSL mode, TLS use and SMTP port choices.
enum SslVersione { sslvSSLv2, sslvSSLv23, sslvSSLv3, sslvTLSv1, sslvTLSv1_1, sslvTLSv1_2 };
enum SslModo { sslmUnassigned, sslmClient, sslmServer, sslmBoth };
enum UsoTls { utUseExplicitTLS, utUseImplicitTLS, utUseRequireTLS, utNoTLSSupport };
enum PortaSmtp { porta465, porta587, porta25 };

/// One row of the provider table: keys compared without regard to case.
struct RigaProvider {
    QStringList chiavi;
    QString hostSmtp;
    QString portaSmtp;  // "465" or "587"
    QString sicurezza;  // "SSL" or "TLS"
    QString hostImap;   // empty when the row has no IMAP data
    QString portaImap;
};
std::span<const RigaProvider> tabellaProvider();
/// The IMAP table of ImpostaServerImap: domain keys and IMAP host (port "993").
struct RigaImap {
    QStringList chiavi;
    QString hostImap;
};
std::span<const RigaImap> tabellaImap();
/// The provider chooser's items after "< Mittente >".
QStringList scelteProvider();
/// The suggestions of the SMTP and IMAP host boxes.
QStringList suggerimentiSmtp();
QStringList suggerimentiImap();

/// What the page shows of an account, the password in clear.
struct PaginaAccount {
    base::AccountPosta account;          // texts[2] is the password in clear here
    bool inserisciNomeAllegato = false;  // "Inserire nell'oggetto il nome allegato"
};

/// The SSL version, mode and TLS use of a preset "SSL" or "TLS" for the SMTP group.
void PresetSmtp(const QString& sicurezza, base::AccountPosta& a);
/// The same for the IMAP group.
void PresetImap(const QString& sicurezza, base::AccountPosta& a);

/// The text after the first "@" (at most 999 characters) without a closing ">".
QString DominioIndirizzo(const QString& indirizzo);
/// The sender name made from the part before "@".
QString NomeDaIndirizzo(const QString& indirizzo);

/// Completion from the mail address ("Completa i dati" with conSmtp, "Completa" without).
/// sceltaProvider is the chooser's item, empty or "< Mittente >" for none. A port or
/// security of the table that is not known goes to errore and leaves that value.
struct Completamento {
    QString errore;
};
Completamento CompletaDaIndirizzo(base::AccountPosta& a, const QString& sceltaProvider,
                                  bool conSmtp);

/// "utUseImplicitTLS" for port "465", else "utUseExplicitTLS".
int UsoTlsDaPorta(const QString& porta);

/// Completes the IMAP data of account 1 when it sends by SMTP, has no IMAP host and has
/// an SMTP host. Reads and changes ultima().AccountEmail[1].
void ImpostaServerImap();

/// The copy file line: 18 "|" fields. The password field stays empty, so the shared copy
/// never carries a password.
QString RigaCopiaAccount(const PaginaAccount& p);
/// Reads the 18 fields back; a bad number reads as 0, a flag is true when it starts with
/// "S" or "s". The password is not taken from the line: p keeps its own.
void LeggiRigaCopiaAccount(const QString& riga, PaginaAccount& p);

/// "Sav_Mail_" + account + ".dat" and "App_Mail.tmp" in the server folder (expanded).
QString PercorsoSavMail(int account);
QString PercorsoAppMail();
/// Writes the line to path (one line, whole-file save).
[[nodiscard]] platform::Result ScriviCopiaAccount(const QString& path, const PaginaAccount& p);
/// Reads path into p; false (p untouched) when it cannot be opened or holds no field.
[[nodiscard]] bool LeggiCopiaAccount(const QString& path, PaginaAccount& p);

}  // namespace mail
