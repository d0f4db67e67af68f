/*
 * Builds and sends plain-text mail, and keeps the send history that follows a send. An account
 * becomes ParametriSmtp; IntestazioniMessaggio and CodificaIntestazione build the header lines;
 * InviaSmtp then drives a single synchronous libcurl easy transfer whose MIME body is the text
 * plus each existing attachment. UrlMailto and ArgomentiXdgEmail hand the same MessaggioEmail to
 * an outside mail program instead. After a send, RigaStorico and AggiungiStorico append one line
 * to a yearly file, and SpostaAllegatiInStorico passes each attachment to a caller-supplied
 * archiving function.
 */
#include "mail/invio_email.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "mail/account_email.h"
#include "platform/append_file.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <curl/curl.h>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// Guards curl_global_init, which must precede any easy handle, so it runs once per process even
// when several threads send at the same time.
std::once_flag curlIniziato;

// Removes each CR and turns each LF into a space, so a value can never start a new header line:
// "a\r\nb" becomes "a b".
QString senzaRitorni(QString testo)
{
    testo.remove(u'\r');
    testo.replace(u'\n', u' ');
    return testo;
}

// True only when every character lies in 32..126; a tab or any non-ASCII character sends the value
// through encoded words. An empty string counts as ASCII.
bool soloAscii(const QString& testo)
{
    for (const QChar c : testo)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

// The address inside "<" and ">" when there is one.
QString indirizzoNudo(const QString& testo)
{
    const qsizetype apre = testo.indexOf(u'<');
    const qsizetype chiude = testo.lastIndexOf(u'>');
    if (apre >= 0 && chiude > apre)
        return testo.mid(apre + 1, chiude - apre - 1).trimmed();
    return testo.trimmed();
}

// Joins with ", " as raw UTF-8, with CR and LF stripped from each address; display names are not
// encoded here.
QByteArray listaIntestazione(const QStringList& indirizzi)
{
    QByteArray out;
    for (const QString& i : indirizzi) {
        if (!out.isEmpty())
            out += ", ";
        out += senzaRitorni(i).toUtf8();
    }
    return out;
}

// Passed as user data to both libcurl callbacks. It points at the caller's std::functions, so it
// must not outlive the InviaSmtp call. The two flags make each phase be reported at most once.
struct Contesto {
    const std::function<void(FaseSmtp)>* fase;
    const std::function<void()>* vivo;
    bool autenticazioneAnnunciata = false;
    bool invioAnnunciato = false;
};

// Sees the commands going out, only to tell when the login starts; nothing is kept or logged,
// since the AUTH line carries the credentials.
int comandi(CURL*, curl_infotype tipo, char* dati, size_t n, void* contesto)
{
    // CURLINFO_HEADER_OUT carries the protocol commands as they go out. Only the first command
    // starting with "AUTH " reports the login; without credentials no AUTH is sent and the phase
    // never fires. A debug callback must return 0.
    auto* c = static_cast<Contesto*>(contesto);
    if (tipo == CURLINFO_HEADER_OUT && !c->autenticazioneAnnunciata && n >= 5 &&
        qstrnicmp(dati, "AUTH ", 5) == 0) {
        c->autenticazioneAnnunciata = true;
        if (*c->fase)
            (*c->fase)(FaseSmtp::Autenticazione);
    }
    return 0;
}

// The first call after any byte has been uploaded reports Invio. Every call pings vivo, so the
// caller's window stays responsive during the blocking transfer. Returning anything but 0 would
// abort the send.
int progresso(void* dati, curl_off_t, curl_off_t, curl_off_t, curl_off_t inviati)
{
    auto* c = static_cast<Contesto*>(dati);
    if (inviati > 0 && !c->invioAnnunciato) {
        c->invioAnnunciato = true;
        if (*c->fase)
            (*c->fase)(FaseSmtp::Invio);
    }
    if (*c->vivo)
        (*c->vivo)();
    return 0;
}

// These codes mean the message never left: name lookup, connect, timeout, TLS and certificate
// failures, refused login, a bad URL or protocol, and a garbled reply. Every other code leaves
// connessione false.
bool erroreDiConnessione(CURLcode codice)
{
    switch (codice) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_LOGIN_DENIED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_AUTH_ERROR:
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_WEIRD_SERVER_REPLY:
            return true;
        default:
            return false;
    }
}

// Deleters for unique_ptr, so each libcurl object is released on every return path of InviaSmtp.
struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// Reads fixed positions of the account's texts and ints; the password comes from the caller, not
// the account. On port 25, TLS is dropped only when ints[2] is utNoTLSSupport and the user name is
// empty; otherwise STARTTLS is tried and becomes mandatory once credentials exist.
ParametriSmtp ParametriDaAccount(const base::AccountPosta& a, const QString& password)
{
    ParametriSmtp p;
    p.host = a.texts[0].trimmed();
    p.utente = a.texts[1].trimmed();
    p.password = password;
    p.mittente = a.texts[3].trimmed();
    p.nome = a.texts[4].trimmed();
    switch (a.ints[3]) {
        case porta587:
            p.porta = 587;
            p.sicurezza = SicurezzaSmtp::StartTls;
            break;
        case porta25:
            p.porta = 25;
            p.sicurezza = a.ints[2] == utNoTLSSupport && p.utente.isEmpty()
                              ? SicurezzaSmtp::Nessuna
                              : SicurezzaSmtp::Facoltativa;
            break;
        default:
            p.porta = 465;
            p.sicurezza = SicurezzaSmtp::Implicita;
    }
    return p;
}

// "a@b, ,c@d," gives ["a@b", "c@d"]. No quoting is understood, so a comma inside a quoted display
// name splits it too.
QStringList DividiIndirizzi(const QString& testo)
{
    QStringList out;
    for (const QString& pezzo : testo.split(u','))
        if (!pezzo.trimmed().isEmpty())
            out += pezzo.trimmed();
    return out;
}

QByteArray CodificaIntestazione(const QString& valore)
{
    // Plain ASCII goes out unchanged as Latin-1 bytes. Anything else becomes a run of base64
    // encoded words separated by single spaces, which readers drop between adjacent encoded words.
    const QString pulito = senzaRitorni(valore);
    if (soloAscii(pulito))
        return pulito.toLatin1();
    // Encoded words of at most 45 bytes (60 base64 characters), never splitting a character.
    QByteArray out;
    QByteArray pezzo;
    auto chiudi = [&] {
        if (pezzo.isEmpty())
            return;
        if (!out.isEmpty())
            out += ' ';
        // 45 bytes encode to exactly 60 base64 characters, so a word with its "=?UTF-8?B?" and
        // "?=" wrapper is at most 72 characters long.
        out += "=?UTF-8?B?" + pezzo.toBase64() + "?=";
        pezzo.clear();
    };
    for (qsizetype i = 0; i < pulito.size(); ++i) {
        // A surrogate pair is taken as one character, so its four UTF-8 bytes stay in one word. A
        // high surrogate at the very end is taken alone.
        qsizetype n = pulito[i].isHighSurrogate() && i + 1 < pulito.size() ? 2 : 1;
        const QByteArray carattere = pulito.mid(i, n).toUtf8();
        i += n - 1;
        // Example: with 44 bytes held, a 2-byte character would make 46, so the word is closed
        // first and the character starts the next word.
        if (pezzo.size() + carattere.size() > 45)
            chiudi();
        pezzo += carattere;
    }
    chiudi();
    return out;
}

QList<QByteArray> IntestazioniMessaggio(const ParametriSmtp& p, const MessaggioEmail& m,
                                        const QDateTime& data)
{
    // Only the bare address is kept. It serves as From and Reply-To, and any display name inside
    // mittente is replaced by p.nome.
    const QByteArray mittente = senzaRitorni(indirizzoNudo(p.mittente)).toUtf8();
    QByteArray da = "<" + mittente + ">";
    const QString nome = senzaRitorni(p.nome).trimmed();
    if (!nome.isEmpty()) {
        // An ASCII name becomes a quoted string with backslash and quote escaped, so Ann "B" is
        // written as "Ann \"B\"". Other names become encoded words, which may not appear inside
        // quotes.
        if (soloAscii(nome)) {
            QString citato = nome;
            citato.replace(u"\\"_s, u"\\\\"_s).replace(u"\""_s, u"\\\""_s);
            da = "\"" + citato.toLatin1() + "\" " + da;
        } else {
            da = CodificaIntestazione(nome) + " " + da;
        }
    }
    const QString dominio = DominioIndirizzo(QString::fromUtf8(mittente));
    QList<QByteArray> h = {
        "Date: " + data.toString(Qt::RFC2822Date).toLatin1(),
        "From: " + da,
        "Reply-To: <" + mittente + ">",
        "To: " + listaIntestazione(DividiIndirizzi(m.a)),
    };
    // Cc is written only when non-empty. Bcc never becomes a header; its addresses reach only the
    // envelope in InviaSmtp.
    const QStringList cc = DividiIndirizzi(m.cc);
    if (!cc.isEmpty())
        h += "Cc: " + listaIntestazione(cc);
    h += "Subject: " + CodificaIntestazione(m.oggetto);
    // A fresh UUID before "@" makes each call's id unique. An empty sender domain falls back to
    // localhost.
    h += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
         (dominio.isEmpty() ? QByteArray("localhost") : dominio.toUtf8()) + ">";
    return h;
}

EsitoSmtp InviaSmtp(const ParametriSmtp& p, const MessaggioEmail& m,
                    const std::function<void(FaseSmtp)>& fase, const std::function<void()>& vivo)
{
    std::call_once(curlIniziato, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    EsitoSmtp esito;
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    // A handle that cannot be created is reported as a connection failure, so the caller treats
    // the message as not sent.
    if (!curl) {
        esito.connessione = true;
        esito.messaggio = u"libcurl non disponibile"_s;
        return esito;
    }
    CURL* c = curl.get();
    const bool credenziali = !p.utente.isEmpty();
    // Only implicit TLS uses smtps. Every other mode starts in clear text, and CURLOPT_USE_SSL
    // decides whether to upgrade.
    const QByteArray schema = p.sicurezza == SicurezzaSmtp::Implicita ? "smtps://" : "smtp://";
    // toAce turns an internationalised host name into its ASCII form. The port is always written
    // explicitly.
    const QByteArray url =
        schema + QUrl::toAce(p.host.trimmed()) + ":" + QByteArray::number(p.porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Restricting the protocols keeps a host value from making libcurl speak anything but SMTP.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = QFile::encodeName(p.fileCa);
    if (!p.fileCa.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // Credentials always force TLS. Only without a user name may Facoltativa fall back to clear
    // text (TRY) or Nessuna skip TLS; StartTls and Implicita always require it.
    long usoSsl = CURLUSESSL_ALL;
    if (p.sicurezza == SicurezzaSmtp::Facoltativa && !credenziali)
        usoSsl = CURLUSESSL_TRY;
    if (p.sicurezza == SicurezzaSmtp::Nessuna && !credenziali)
        usoSsl = CURLUSESSL_NONE;
    curl_easy_setopt(c, CURLOPT_USE_SSL, usoSsl);
    const QByteArray utente = p.utente.toUtf8();
    const QByteArray password = p.password.toUtf8();
    if (credenziali) {
        curl_easy_setopt(c, CURLOPT_USERNAME, utente.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    // The connect timeout bounds reaching the server; the total timeout bounds the whole send,
    // attachments included.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(p.secondiConnessione));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(p.secondiTotali));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    const QByteArray mittente = "<" + senzaRitorni(indirizzoNudo(p.mittente)).toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mittente.constData());
    std::unique_ptr<curl_slist, LiberaLista> destinatari;
    // To, Cc and Bcc feed the envelope in that order, each address bare and inside angle brackets.
    for (const QString* campo : {&m.a, &m.cc, &m.ccn})
        for (const QString& i : DividiIndirizzi(*campo)) {
            const QByteArray r = "<" + senzaRitorni(indirizzoNudo(i)).toUtf8() + ">";
            // curl_slist_append returns the new head, and release followed by reset hands the list
            // through it while the unique_ptr remains the owner.
            destinatari.reset(curl_slist_append(destinatari.release(), r.constData()));
        }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatari.get());

    std::unique_ptr<curl_slist, LiberaLista> intestazioni;
    for (const QByteArray& h : IntestazioniMessaggio(p, m, QDateTime::currentDateTime()))
        intestazioni.reset(curl_slist_append(intestazioni.release(), h.constData()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, intestazioni.get());

    // The unique_ptrs are destroyed in reverse order: the MIME tree first, then the header and
    // recipient lists, and the easy handle last.
    std::unique_ptr<curl_mime, LiberaMime> mime(curl_mime_init(c));
    QString testo = m.testo;
    // Every kind of line break becomes CR LF: "a\rb\nc" turns into "a\nb\nc" and then into
    // "a\r\nb\r\nc".
    testo.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
    const QByteArray corpo = testo.toUtf8();
    curl_mimepart* parte = curl_mime_addpart(mime.get());
    curl_mime_data(parte, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(parte, "text/plain; charset=UTF-8");
    // Quoted-printable keeps 8-bit text and long lines within what SMTP carries.
    curl_mime_encoder(parte, "quoted-printable");
    QMimeDatabase tipi;
    for (const QString& allegato : m.allegati) {
        const QString percorso = allegato.trimmed();
        // A blank line, or a path that is not an existing file, is skipped without error, and the
        // message goes out without it.
        if (percorso.isEmpty() || !QFileInfo(percorso).isFile())
            continue;
        const QByteArray nomeFile = QFile::encodeName(percorso);
        // A type name that comes back empty is sent as application/octet-stream.
        const QByteArray tipo = tipi.mimeTypeForFile(percorso).name().toLatin1();
        // The recipient sees only the file name, without its folder.
        const QByteArray nome = senzaRitorni(QFileInfo(percorso).fileName()).toUtf8();
        curl_mimepart* a = curl_mime_addpart(mime.get());
        curl_mime_filedata(a, nomeFile.constData());
        curl_mime_filename(a, nome.constData());
        curl_mime_type(a, tipo.isEmpty() ? "application/octet-stream" : tipo.constData());
        curl_mime_encoder(a, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    // Upload mode makes libcurl send the MIME body as the message data.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    // contesto lives on this stack frame, which outlasts curl_easy_perform because the call is
    // synchronous.
    Contesto contesto{&fase, &vivo};
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &contesto);
    // Progress callbacks are off unless NOPROGRESS is 0; without this, neither Invio nor vivo
    // would ever be called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &comandi);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &contesto);
    // libcurl calls the debug function only in verbose mode, so the login phase depends on this
    // option.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    // libcurl writes its detailed reason here. If nothing is written the buffer stays empty, and
    // the generic text for the code is used instead.
    char dettaglio[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, dettaglio);

    // Connessione is reported before the blocking call; Autenticazione and Invio arrive from the
    // callbacks during it.
    if (fase)
        fase(FaseSmtp::Connessione);
    const CURLcode codice = curl_easy_perform(c);
    if (codice == CURLE_OK) {
        esito.ok = true;
        return esito;
    }
    esito.connessione = erroreDiConnessione(codice);
    esito.messaggio = QString::fromUtf8(dettaglio[0] ? dettaglio : curl_easy_strerror(codice));
    return esito;
}

QUrl UrlMailto(const MessaggioEmail& m)
{
    // "@" and "," are left literal so addresses stay readable; every other reserved character is
    // percent-encoded.
    auto codifica = [](const QString& v) { return QUrl::toPercentEncoding(v, "@,"); };
    QByteArray url = "mailto:" + codifica(m.a.trimmed()) + "?subject=" + codifica(m.oggetto);
    if (!m.cc.trimmed().isEmpty())
        url += "&cc=" + codifica(m.cc.trimmed());
    if (!m.ccn.trimmed().isEmpty())
        url += "&bcc=" + codifica(m.ccn.trimmed());
    if (!m.testo.isEmpty()) {
        QString testo = m.testo;
        // Line breaks become CR LF, which is encoded as %0D%0A. A lone CR is left as it is.
        testo.replace(u"\r\n"_s, u"\n"_s).replace(u"\n"_s, u"\r\n"_s);
        url += "&body=" + codifica(testo);
    }
    QByteArray allegati;
    for (const QString& a : m.allegati)
        if (!a.trimmed().isEmpty())
            allegati += (allegati.isEmpty() ? "&Attach=" : "%0A") + codifica(a.trimmed());
    url += allegati;
    // In strict mode a malformed result becomes an invalid QUrl rather than being corrected.
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QStringList ArgomentiXdgEmail(const MessaggioEmail& m)
{
    QStringList arg = {u"--utf8"_s};
    if (!m.cc.trimmed().isEmpty())
        arg << u"--cc"_s << m.cc.trimmed();
    if (!m.ccn.trimmed().isEmpty())
        arg << u"--bcc"_s << m.ccn.trimmed();
    arg << u"--subject"_s << m.oggetto;
    if (!m.testo.isEmpty())
        arg << u"--body"_s << m.testo;
    for (const QString& a : m.allegati)
        if (!a.trimmed().isEmpty())
            arg << u"--attach"_s << a.trimmed();
    // As a mailto address, so a recipient can never be taken for an option.
    if (!m.a.trimmed().isEmpty())
        arg << u"mailto:"_s + QString::fromLatin1(QUrl::toPercentEncoding(m.a.trimmed(), "@,"));
    return arg;
}

// 1, 2 and 3 name the other three modes; 0 and every unknown value read as Mail.
QString TestoModoInvio(int tipoInvio)
{
    switch (tipoInvio) {
        case 1:
            return u"Shel"_s;
        case 2:
            return u"MAPI"_s;
        case 3:
            return u"SMTP"_s;
        default:
            return u"Mail"_s;
    }
}

// Accounts 1 and 2 have history files of their own, and every other number shares the plain mail
// history. Example: account 2 and anno 7 give InvioPec2_7.dat.
QString PercorsoStorico(int account, int anno)
{
    const QString prefisso = account == 1   ? u"InvioPec_"_s
                             : account == 2 ? u"InvioPec2_"_s
                                            : u"InvioMail_"_s;
    return base::UnisciPercorso(base::cartelle().CartellaParametri,
                                prefisso + QString::number(anno) + u".dat"_s);
}

QString TitoliStoricoEmail()
{
    return u"Data|A|Oggetto|Allegato|Testo|Cc|Ccn|Tp Invio|"_s;
}

QString RigaStorico(const QDateTime& quando, const MessaggioEmail& m, const QString& modo,
                    const QString& utente)
{
    // The time stamp keeps milliseconds. " - " and a first "|" come before the fields.
    QString riga = quando.toString(u"dd/MM/yyyy HH:mm:ss zzz"_s) + u" - |"_s;
    riga += base::CampoBarra(m.a);
    riga += base::CampoBarra(m.oggetto);
    // The attachment paths are joined with nothing between them.
    riga += base::CampoBarra(m.allegati.join(QString()));
    riga += base::CampoBarra(m.testo);
    riga += base::CampoBarra(m.cc);
    riga += base::CampoBarra(m.ccn);
    riga += base::CampoBarra(modo + u" > "_s + utente);
    return riga;
}

platform::Result AggiungiStorico(const QString& file, const QString& riga)
{
    // What was sent stays on disk once it is said to be.
    return platform::appendBytes(file, platform::textLinesToAppend(file, {riga}),
                                 platform::AppendSync::Yes);
}

QStringList SpostaAllegatiInStorico(const QStringList& allegati, int account,
                                    const QDateTime& quando, const QString& cartellaPdf,
                                    const QString& serie,
                                    const std::function<platform::Result(const QString&)>& archivia)
{
    QStringList nonSpostati;
    for (const QString& riga : allegati) {
        // A line that resolves to no file is skipped: it is neither archived nor reported.
        QString file = platform::findExistingPath(riga.trimmed());
        if (file.isEmpty())
            continue;
        if (account == 1 || account == 2) {
            const QString cartella =
                platform::findExistingPath(QDir(cartellaPdf).filePath(u"Allegati"_s));
            // If the folder cannot be created no copy is made, but the file in cartellaPdf is
            // still archived.
            if (QDir().mkpath(cartella)) {
                // ':' becomes a space and '/' becomes '-'; then only letters, digits, space, '-'
                // and '_' are kept, so the extension's dot goes too and f.pdf ends the name as
                // fpdf.
                QString nome = quando.toString(u"dd/MM/yyyy HH:mm:ss zzz"_s)
                                   .replace(u':', u' ')
                                   .replace(u'/', u'-') +
                               u' ' + serie + u' ' + QFileInfo(file).fileName();
                QString tenuto;
                for (const QChar c : nome)
                    if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
                        tenuto += c;
                (void)platform::copyWholeFile(file, QDir(cartella).filePath(tenuto));
            }
            // From here on the file is the one of the same name in cartellaPdf, not the attachment
            // path given.
            file =
                platform::findExistingPath(QDir(cartellaPdf).filePath(QFileInfo(file).fileName()));
        }
        // Without archivia, every file is reported. A file that does not exist, or a Result that
        // tests false, is reported as well.
        if (!QFileInfo(file).isFile() || !archivia || !archivia(file))
            nonSpostati += file;
    }
    return nonSpostati;
}

}  // namespace mail
