/*
 * Stores and reads a mail account's password: in the desktop keyring through libsecret when the
 * program is built with it, the switch in statoPassword allows it and a session bus is announced,
 * otherwise in a per-account file. Keyring entries are keyed by account number and by the
 * installation's data folder. Reading tries the keyring first and falls back to the file when that
 * gives nothing; a successful keyring save deletes the file. SpostaPasswordUltima moves passwords
 * kept scrambled in the last-session data into this store and blanks their lines in that file and
 * its copies.
 */
#include "mail/password_email.h"

#ifdef VVO_HAVE_LIBSECRET
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#endif

#include "base/cartelle.h"
#include "base/maschera.h"
#include "base/nomi_file.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFile>

#include <vector>

using namespace Qt::StringLiterals;

namespace mail {

StatoPassword& statoPassword()
{
    static const platform::StateReset reset{[] { statoPassword() = {}; }};
    static StatoPassword s;
    return s;
}

namespace {

#ifdef VVO_HAVE_LIBSECRET
const SecretSchema* schema()
{
    // The schema has two string attributes, account and cartella; the entry with a null name ends
    // the attribute list and every remaining field is left null or zero.
    static const SecretSchema s = {"org.vvo.PrimaNota.Mail",
                                   SECRET_SCHEMA_NONE,
                                   {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"cartella", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}
#endif

// Without a session bus, the keyring library would try to start one.
bool portachiaviDisponibile()
{
#ifdef VVO_HAVE_LIBSECRET
    // Both the runtime switch and a non-empty DBUS_SESSION_BUS_ADDRESS are needed before any
    // keyring call is made.
    return statoPassword().portachiavi && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return false;
#endif
}

// The installation's data folder tells two installations on one desktop apart.
QByteArray chiaveInstallazione()
{
    // This text is the value of the "cartella" attribute in both lookup and store.
    return base::cartelle().CartellaDatiSys.toUtf8();
}

bool leggiPortachiavi(int account, QString& password)
{
#ifdef VVO_HAVE_LIBSECRET
    GError* errore = nullptr;
    const QByteArray numero = QByteArray::number(account);
    const QByteArray cartella = chiaveInstallazione();
    gchar* valore =
        secret_password_lookup_sync(schema(), nullptr, &errore, "account", numero.constData(),
                                    "cartella", cartella.constData(), nullptr);
    // An error returns false so the caller falls back to the file; a lookup that finds nothing has
    // no error and returns true with an empty password, which LeggiPasswordEmail also treats as
    // "try the file".
    if (errore) {
        g_error_free(errore);
        return false;
    }
    password = valore ? QString::fromUtf8(valore) : QString();
    if (valore)
        secret_password_free(valore);
    return true;
#else
    (void)account;
    (void)password;
    return false;
#endif
}

bool salvaPortachiavi(int account, const QString& password)
{
#ifdef VVO_HAVE_LIBSECRET
    GError* errore = nullptr;
    const QByteArray numero = QByteArray::number(account);
    const QByteArray cartella = chiaveInstallazione();
    // An empty password clears the entry rather than storing an empty secret; a failed clear also
    // reports false.
    if (password.isEmpty()) {
        secret_password_clear_sync(schema(), nullptr, &errore, "account", numero.constData(),
                                   "cartella", cartella.constData(), nullptr);
    } else {
        // The label shown in the keyring carries the account number.
        const QByteArray etichetta = "Prima nota: posta elettronica " + numero;
        const QByteArray testo = password.toUtf8();
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, etichetta.constData(),
                                   testo.constData(), nullptr, &errore, "account",
                                   numero.constData(), "cartella", cartella.constData(), nullptr);
    }
    if (errore) {
        g_error_free(errore);
        return false;
    }
    return true;
#else
    (void)account;
    (void)password;
    return false;
#endif
}

}  // namespace

QString PercorsoPasswordEmail(int account)
{
    QString cartella = statoPassword().cartella;
    if (cartella.isEmpty())
        cartella = base::cartelle().CartellaDatiSys;
    // A slash is added only when missing, e.g. "/dati/sys" and account 2 give
    // "/dati/sys/MailPw_2.key"; if both folders are empty the path is the bare relative file name.
    if (!cartella.isEmpty() && !cartella.endsWith(u'/'))
        cartella += u'/';
    return cartella + u"MailPw_"_s + QString::number(account) + u".key"_s;
}

QString LeggiPasswordEmail(int account)
{
    QString password;
    // A non-empty keyring value wins; otherwise the whole file is read as UTF-8 with no trimming,
    // and a missing or unreadable file gives an empty password.
    if (portachiaviDisponibile() && leggiPortachiavi(account, password) && !password.isEmpty())
        return password;
    QFile f(PercorsoPasswordEmail(account));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

platform::Result SalvaPasswordEmail(int account, const QString& password)
{
    const QString file = PercorsoPasswordEmail(account);
    if (portachiaviDisponibile() && salvaPortachiavi(account, password)) {
        // The keyring took the save or the clear; whether removing the file succeeds is not
        // checked.
        QFile::remove(file);  // no copy left behind once the keyring holds it
        return platform::Result::success();
    }
    // Reached when the keyring is absent or refused: an empty password removes the file, and a
    // file that does not exist counts as success.
    if (password.isEmpty()) {
        if (QFile::exists(file) && !QFile::remove(file))
            return platform::Result::failure(u"Impossibile cancellare "_s + file);
        return platform::Result::success();
    }
    // A plain whole-file save gives its temporary file the old file's mode: a file left
    // readable by an older version would be rewritten through a readable copy.
    return platform::writePrivateFile(file, password.toUtf8());
}

void SpostaPasswordUltima()
{
    // The lines go by position: other lines of the file may hold the same text ("1" is a
    // True flag and the scrambled form of a one-letter password alike).
    std::vector<int> righe;
    for (std::size_t k = 0; k < base::ultima().AccountEmail.size(); ++k) {
        // The third text of each account's entry is the scrambled password to move.
        QString& vecchia = base::ultima().AccountEmail[k].texts[2];
        if (vecchia.isEmpty())
            continue;
        const int account = int(k);
        // An account whose store already holds a password only has its old copy blanked; otherwise
        // the unscrambled value is saved first, and a failed save skips the account so its old
        // line stays.
        if (LeggiPasswordEmail(account).isEmpty() &&
            !SalvaPasswordEmail(account, base::MascheraTesto(vecchia)))
            continue;
        // RigaPasswordEmailUltima gives a 1-based line number; one is taken off to index the
        // file's lines.
        righe.push_back(base::RigaPasswordEmailUltima(account) - 1);
        vecchia.clear();
    }
    if (righe.empty())
        return;
    const QString principale = base::PercorsoUltima();
    // Twelve names in all: the main file, its ".Old" copy and the ".Sv0" to ".Sv9" copies.
    QStringList file{principale, base::CambiaEstensione(principale, u"Old"_s)};
    for (int n = 0; n <= 9; ++n)
        file << base::CambiaEstensione(principale, u"Sv"_s + QString::number(n));
    for (const QString& nome : file) {
        const QString percorso = platform::findExistingPath(nome);
        QStringList righeFile;
        // Copies that do not exist or cannot be read are skipped without error.
        if (!QFile::exists(percorso) || !platform::readTextLines(percorso, righeFile))
            continue;
        bool cambiato = false;
        // A copy keeps the password the account had when it was made: it goes too.
        for (const int i : righe)
            if (i < righeFile.size() && !righeFile[i].isEmpty()) {
                righeFile[i].clear();
                cambiato = true;
            }
        if (cambiato)
            (void)platform::writeTextLines(percorso, righeFile);
    }
}

}  // namespace mail
