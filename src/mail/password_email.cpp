#include "mail/password_email.h"

#ifdef VVO_HAVE_LIBSECRET
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#endif

#include "base/cartelle.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>

#include <sys/stat.h>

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
    return statoPassword().portachiavi && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
    return false;
#endif
}

// The installation's data folder tells two installations on one desktop apart.
QByteArray chiaveInstallazione()
{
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
    if (password.isEmpty()) {
        secret_password_clear_sync(schema(), nullptr, &errore, "account", numero.constData(),
                                   "cartella", cartella.constData(), nullptr);
    } else {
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
    if (!cartella.isEmpty() && !cartella.endsWith(u'/'))
        cartella += u'/';
    return cartella + u"MailPw_"_s + QString::number(account) + u".key"_s;
}

QString LeggiPasswordEmail(int account)
{
    QString password;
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
        QFile::remove(file);  // no copy left behind once the keyring holds it
        return platform::Result::success();
    }
    if (password.isEmpty()) {
        if (QFile::exists(file) && !QFile::remove(file))
            return platform::Result::failure(u"Impossibile cancellare "_s + file);
        return platform::Result::success();
    }
    // Created with 0600 before any byte is written, then filled through the safe save,
    // whose temporary file inherits nothing: the mode is set again after the save.
    const mode_t prima = ::umask(077);
    platform::Result r = platform::writeWholeFile(file, password.toUtf8());
    ::umask(prima);
    if (r)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return r;
}

}  // namespace mail
