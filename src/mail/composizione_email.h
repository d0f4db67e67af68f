#pragma once

// Composing a mail in the e-mail dialog: attachment lines, subject and attachment taken from
// the body, an invoice's signed copy, the account's SMTP data and the record of a send.

#include "mail/dati_email.h"
#include "mail/invio_email.h"
#include "platform/result.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace mail {

/// Which copies the current type's print parameters allow on certified mail.
struct CopiePec {
    bool cc = false;   ///< fixed Cc addresses, or the customer's address in Cc
    bool ccn = false;  ///< fixed Ccn addresses
};

/// What the e-mail dialog takes of the document store's current document and of the print
/// parameters of its type.
struct ServiziDocumentoEmail {
    /// The current document type (1-7, 30). Installed by the document store.
    std::function<int()> TipoDocCorrente;
    /// The kind name a mail of the type names: the configured invoice, transport-document,
    /// order or quote name of its side; empty for a type outside 1-7. Installed by the
    /// document store.
    std::function<QString(int tipo)> NomeTipoDocEmail;
    /// The year of the current document, whose electronic invoice's signed copy a certified
    /// mail looks for. Installed by the document store.
    std::function<int()> AnnoDocCorrente;
    /// The letter ("A" to "L") of the current type's numbering series. Installed by the
    /// document store.
    std::function<QString()> LetteraSerieCorrente;
    /// Moves the file into the historic archive beside it, the folder named and the copy
    /// date-marked by the settings; the original is deleted once the copy is there.
    /// Installed by the document store.
    std::function<platform::Result(const QString& percorso)> ArchiviaInStorico;
    /// The Cc and Ccn the current type's parameters allow on certified mail. Installed by
    /// document printing.
    std::function<CopiePec()> CopiePecConsentite;
};
ServiziDocumentoEmail& serviziDocumentoEmail();

/// The pieces of testo between separators, trimmed; blank pieces are dropped.
[[nodiscard]] QStringList RigheAllegati(const QString& testo, QChar separatore = u'\n');
/// The signed copy of an invoice to send in its place: primo + ".p7m", else that name without
/// "\Anno_" or "/Anno_" + anno. Empty when neither file exists or the name is primo itself.
[[nodiscard]] QString AllegatoFirmato(const QString& primo, int anno);
/// The subject with " (" + the attachment's base name + ")" removed when it holds it; else
/// with it added when alterna.
[[nodiscard]] QString OggettoConNomeAllegato(const QString& oggetto, const QString& allegato,
                                             bool alterna);

/// What the body gives the subject and the attachment list.
struct DalCorpo {
    QString oggetto;    ///< the subject, taken or unchanged
    QString allegato;   ///< the attachment taken; empty for none
    QStringList righe;  ///< the body's lines without the lines taken
    bool cambiato = false;
    QList<qsizetype> righeTolte;  ///< the lines taken, as indices of the body given, ascending
};
/// With a blank subject, the rest of the first line holding "OGGETTO:", "OGGETTO", "OGETTO:"
/// or "OGETTO" (case ignored) becomes the subject, the line dropped when it holds "#". With no
/// attachment, a line starting "ALLEGATO:" whose rest holds "\" gives it, the line dropped.
[[nodiscard]] DalCorpo OggettoEAllegatoDalCorpo(const QString& oggetto, bool conAllegati,
                                                const QString& corpo);

/// The user's folder of saved-mail models (".Tem").
[[nodiscard]] QString CartellaModelliEmail();
/// The file choosers' filter of saved-mail models.
[[nodiscard]] QString FiltroModelliEmail();
/// The "Allegati" folder of the PDF documents folder; empty when there is none.
[[nodiscard]] QString CartellaAllegatiPec();
/// Where "Aggiungi" starts: the folder of the last file added, else the exchange folder.
[[nodiscard]] QString CartellaInizialeAllegati();

/// Reads the caller's saved-mail file and remembers its Cc, Ccn and rapid keys in
/// statoEmail(); false (d emptied) when it cannot be opened.
[[nodiscard]] bool LeggiDatiEmailChiamante(const QString& file, DatiEmail& d);
/// Reads a saved-mail file the user chose (a model, a rapid key's file); a missing, unreadable
/// or empty file is said and false returned, so the mail on screen stays as it is.
[[nodiscard]] bool LeggiModelloEmail(const QString& file, DatiEmail& d);
/// What an "Incolla" says when the clipboard holds no text.
[[nodiscard]] QString AppuntiSenzaTesto();
/// The default mail of the current document type with the signatures of the settings and the
/// firm's heading lines, for a caller's file that is missing.
[[nodiscard]] MailDefault MailDefaultImpostazioni(const std::array<QString, 8>& intestazione);
/// The mail with the first attachment's " (name)" taken out of its subject (none: as it is).
[[nodiscard]] DatiEmail DatiSenzaNomeAllegato(DatiEmail d, const QString& primoAllegato);
/// The saved-mail file rewritten with the rapid keys, keeping its mail; corrente() stands in
/// for a file that cannot be read.
[[nodiscard]] platform::Result SalvaTastiRapidiEmail(const QString& file, const QString& tasti,
                                                     const std::function<DatiEmail()>& corrente);

/// Changing account data needs the right that guards the settings dialog, asked (a refusal
/// shown) through AccessoModulo; true when no access control is installed.
[[nodiscard]] bool ModificaAccountConsentita();

/// The account's password: from the keyring, else the masked one an older version left in
/// the settings. Reads ultima().
[[nodiscard]] QString PasswordAccountEmail(int account);
/// The account's SMTP data with its password. Reads ultima().
[[nodiscard]] ParametriSmtp ParametriSmtpAccount(int account);
/// A stored send type as the program uses it: 0 to 3, any other reads as 0.
[[nodiscard]] int TipoInvioValido(int tipo);
/// The account's send type (0 Mail, 1 Shell, 2 MAPI, 3 SMTP); an unknown one reads as 0.
/// Reads ultima().
[[nodiscard]] int TipoInvioAccount(int account);
/// A failed send reported; the automatic confirmation of the mail is turned off.
void ErroreInvioEmail(const QString& a, const QString& b);
/// The SMTP outcome shown: the success message, or the error; true when sent.
bool SegnalaEsitoSmtp(const EsitoSmtp& esito, int account);
/// The user a history line names: "Utente " + workstation + "-" + highest workstation + " "
/// + workstation name when the workstations act as users (multi-user mode without access
/// control), else nomeUtente.
[[nodiscard]] QString UtenteStoricoEmail(const QString& nomeUtente, bool controlloAccessi);
/// The send recorded: the year's history line appended (a failure is reported) and, when
/// inviata and sposta, the attachments moved to the "Archivio Storico" through
/// serviziDocumentoEmail() (asked first when only the mail program was opened, tipo 1).
void RegistraInvioEmail(int account, int anno, const MessaggioEmail& m, int tipo,
                        const QString& utente, const QDateTime& ora, bool inviata, bool sposta,
                        const QStringList& allegati);

}  // namespace mail
