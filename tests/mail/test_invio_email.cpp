/*
 * Tests mail sending and the steps around it. InviaSmtp runs against a local test server in plain,
 * STARTTLS and implicit TLS modes, and the server's recorded sessions show envelope, headers,
 * body, login and encryption; a suite-wide pair of certificate sets gives one accepted and one
 * foreign server. Further tests cover account settings turned into SMTP parameters, header
 * encoding, the mailto link and xdg-email arguments for an outside client, the history line
 * appended after a send and its durability across a power cut, and sent attachments moved into the
 * history archive.
 */
#include "base/cartelle.h"
#include "mail/account_email.h"
#include "mail/invio_email.h"
#include "platform/power_loss.h"
#include "platform/state_reset.h"
#include "server_smtp.h"
#include "support/power_cut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testmail::ModoServer;
using testmail::ServerSmtp;

namespace {

// Returns the whole content of a file, or an empty array when the file cannot be opened.
QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the value of the first line starting with the header name, a colon and a space; trimming
// also drops the CR of a CRLF line. An absent header gives an empty array, and folded continuation
// lines are not joined.
QByteArray intestazione(const QByteArray& dati, const QByteArray& nome)
{
    for (const QByteArray& riga : dati.split('\n'))
        if (riga.startsWith(nome + ": "))
            return riga.mid(nome.size() + 2).trimmed();
    return {};
}

// The decoded text of RFC 2047 encoded words, or the value as it is.
QString decodifica(const QByteArray& valore)
{
    // All encoded words are decoded to bytes and joined before the UTF-8 decoding, so a character
    // whose bytes were split across two words comes back whole; text outside the words is dropped.
    static const QRegularExpression parola(u"=\\?UTF-8\\?B\\?([^?]*)\\?="_s);
    QString out;
    auto it = parola.globalMatch(QString::fromLatin1(valore));
    if (!it.hasNext())
        return QString::fromUtf8(valore);
    QByteArray bytes;
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

class InvioEmail : public ::testing::Test {
protected:
    // Two certificate sets are made once for the whole suite: buono, whose CA goes into every
    // parametri() result, and estraneo, which the tests expect that CA to refuse.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        ASSERT_TRUE(testmail::creaCertificati(s_dir->path(), u"buono"_s, s_buoni));
        ASSERT_TRUE(testmail::creaCertificati(s_dir->path(), u"estraneo"_s, s_estranei));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // Global state is reset and the parameters folder is pointed at this test's own temporary
    // folder, so each test starts from an empty folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::resetAllState();
        base::cartelle().CartellaParametri = m_dir.path() + u"/"_s;
    }

    // Sets the test server's port, the good CA for verification, a 5-second connection limit and a
    // 20-second overall limit. No user is set, so tests add credentials only when they need a
    // login.
    mail::ParametriSmtp parametri(const ServerSmtp& server, mail::SicurezzaSmtp sicurezza) const
    {
        mail::ParametriSmtp p;
        p.host = u"127.0.0.1"_s;
        p.porta = server.porta();
        p.sicurezza = sicurezza;
        p.mittente = u"ditta@esempio.it"_s;
        p.nome = u"Ditta Rossi"_s;
        p.fileCa = s_buoni.ca;
        p.secondiConnessione = 5;
        p.secondiTotali = 20;
        return p;
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline testmail::Certificati s_buoni;
    static inline testmail::Certificati s_estranei;
    QTemporaryDir m_dir;
};

TEST_F(InvioEmail, PlainSmtpCarriesHeadersRecipientsAndAttachmentsAndKeepsBccOutOfTheMessage)
{
    ServerSmtp server(ModoServer::Chiaro, {});
    const QString allegato = m_dir.filePath(u"fattura 12.pdf"_s);
    QFile f(allegato);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 contenuto\n");
    f.close();

    mail::MessaggioEmail m;
    m.a = u"uno@cliente.it, due@cliente.it"_s;
    m.cc = u"copia@cliente.it"_s;
    m.ccn = u"nascosto@ditta.it"_s;
    m.oggetto = u"Fattura n. 12 da 100 € – città"_s;
    m.testo = u"Gentile Cliente,\nil totale è 100 €.\r\nSaluti"_s;
    // One real attachment, one missing file and one empty entry; only the first may reach the
    // message.
    m.allegati = {allegato, m_dir.filePath(u"manca.pdf"_s), QString()};

    // Facoltativa against a server without TLS sends in clear, which succeeds here because no user
    // is set.
    const mail::EsitoSmtp esito =
        mail::InviaSmtp(parametri(server, mail::SicurezzaSmtp::Facoltativa), m);
    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();

    const std::vector<testmail::Sessione> sessioni = server.sessioni();
    ASSERT_EQ(sessioni.size(), 1u);
    const testmail::Sessione& s = sessioni[0];
    EXPECT_TRUE(s.consegnato);
    EXPECT_FALSE(s.cifrata);
    EXPECT_TRUE(s.utente.isEmpty());
    EXPECT_EQ(s.mittente, "<ditta@esempio.it>");
    const std::vector<QByteArray> attesi = {"<uno@cliente.it>", "<due@cliente.it>",
                                            "<copia@cliente.it>", "<nascosto@ditta.it>"};
    // The envelope lists To, Cc and Bcc recipients in that order, while the headers checked below
    // carry no Bcc.
    EXPECT_EQ(s.destinatari, attesi);

    EXPECT_EQ(intestazione(s.dati, "To"), "uno@cliente.it, due@cliente.it");
    EXPECT_EQ(intestazione(s.dati, "Cc"), "copia@cliente.it");
    EXPECT_EQ(intestazione(s.dati, "From"), "\"Ditta Rossi\" <ditta@esempio.it>");
    EXPECT_EQ(intestazione(s.dati, "Reply-To"), "<ditta@esempio.it>");
    EXPECT_FALSE(s.dati.contains("nascosto")) << "Bcc only in the envelope";
    EXPECT_FALSE(s.dati.toLower().contains("\nbcc:"));
    const QByteArray oggetto = intestazione(s.dati, "Subject");
    EXPECT_TRUE(oggetto.startsWith("=?UTF-8?B?"));
    EXPECT_EQ(decodifica(oggetto), m.oggetto);

    // The body is sent as UTF-8 quoted-printable, so the euro sign appears as its three escaped
    // bytes.
    EXPECT_TRUE(s.dati.contains("text/plain; charset=UTF-8"));
    EXPECT_TRUE(s.dati.contains("quoted-printable"));
    EXPECT_TRUE(s.dati.contains("100 =E2=82=AC")) << "the euro sign as UTF-8";
    EXPECT_TRUE(s.dati.contains("filename=\"fattura 12.pdf\""));
    EXPECT_EQ(s.dati.count("filename="), 1) << "a missing attachment is skipped";
    EXPECT_TRUE(s.dati.contains(QByteArray("%PDF-1.4 contenuto\n").toBase64()));
}

TEST_F(InvioEmail, StartTlsAndImplicitTlsVerifyTheServerAndCarryTheCredentials)
{
    struct Caso {
        ModoServer modo;
        mail::SicurezzaSmtp sicurezza;
    };
    // Facoltativa against a STARTTLS server must upgrade as well, so every case ends in an
    // encrypted session that carries the login.
    for (const Caso& c : {Caso{ModoServer::StartTls, mail::SicurezzaSmtp::StartTls},
                          Caso{ModoServer::Implicito, mail::SicurezzaSmtp::Implicita},
                          Caso{ModoServer::StartTls, mail::SicurezzaSmtp::Facoltativa}}) {
        SCOPED_TRACE(int(c.sicurezza));
        ServerSmtp server(c.modo, s_buoni);
        mail::ParametriSmtp p = parametri(server, c.sicurezza);
        p.utente = u"ditta@esempio.it"_s;
        p.password = u"segreta è"_s;
        mail::MessaggioEmail m;
        m.a = u"cliente@esempio.it"_s;
        m.oggetto = u"Prova"_s;
        m.testo = u"Testo"_s;
        std::vector<mail::FaseSmtp> fasi;
        int vivo = 0;
        const mail::EsitoSmtp esito = mail::InviaSmtp(
            p, m, [&](mail::FaseSmtp f) { fasi.push_back(f); }, [&] { ++vivo; });
        ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
        const std::vector<testmail::Sessione> sessioni = server.sessioni();
        ASSERT_EQ(sessioni.size(), 1u);
        EXPECT_TRUE(sessioni[0].cifrata);
        EXPECT_EQ(sessioni[0].utente, "ditta@esempio.it");
        // The non-ASCII password reaches the server as its UTF-8 bytes.
        EXPECT_EQ(sessioni[0].password, u"segreta è"_s.toUtf8());
        EXPECT_TRUE(sessioni[0].consegnato);
        ASSERT_FALSE(fasi.empty());
        EXPECT_EQ(fasi.front(), mail::FaseSmtp::Connessione);
        EXPECT_GT(vivo, 0) << "the caller's window is kept alive while waiting";
    }
}

// The phases reported to the wait window: the connection, the login when the account has a
// user name (seen as the AUTH command goes out), then the message.
TEST_F(InvioEmail, Issue90_TheLoginIsReportedAsAPhaseOfItsOwn)
{
    using F = mail::FaseSmtp;
    struct Caso {
        ModoServer modo;
        mail::SicurezzaSmtp sicurezza;
        QString utente;
        std::vector<F> fasi;
    };
    const std::vector<Caso> casi = {
        {ModoServer::Implicito,
         mail::SicurezzaSmtp::Implicita,
         u"ditta@esempio.it"_s,
         {F::Connessione, F::Autenticazione, F::Invio}},
        {ModoServer::StartTls,
         mail::SicurezzaSmtp::StartTls,
         u"ditta@esempio.it"_s,
         {F::Connessione, F::Autenticazione, F::Invio}},
        {ModoServer::Chiaro,
         mail::SicurezzaSmtp::Facoltativa,
         QString(),
         {F::Connessione, F::Invio}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.modo));
        ServerSmtp server(c.modo, c.modo == ModoServer::Chiaro ? testmail::Certificati{} : s_buoni);
        mail::ParametriSmtp p = parametri(server, c.sicurezza);
        p.utente = c.utente;
        p.password = u"segreta"_s;
        mail::MessaggioEmail m;
        m.a = u"cliente@esempio.it"_s;
        m.testo = u"Testo"_s;
        std::vector<F> fasi;
        const mail::EsitoSmtp esito = mail::InviaSmtp(p, m, [&](F f) { fasi.push_back(f); });
        ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
        // With no user name, the authentication phase is not reported at all.
        EXPECT_EQ(fasi, c.fasi);
    }
}

TEST_F(InvioEmail, AnUntrustedCertificateIsRefusedBeforeAnythingIsSent)
{
    // The server presents the foreign set, which the good CA in the parameters does not accept, so
    // both modes must fail.
    for (ModoServer modo : {ModoServer::Implicito, ModoServer::StartTls}) {
        SCOPED_TRACE(int(modo));
        ServerSmtp server(modo, s_estranei);
        mail::ParametriSmtp p =
            parametri(server, modo == ModoServer::Implicito ? mail::SicurezzaSmtp::Implicita
                                                            : mail::SicurezzaSmtp::StartTls);
        p.utente = u"ditta@esempio.it"_s;
        p.password = u"segreta"_s;
        mail::MessaggioEmail m;
        m.a = u"cliente@esempio.it"_s;
        const mail::EsitoSmtp esito = mail::InviaSmtp(p, m);
        EXPECT_FALSE(esito.ok);
        // The failure is marked in connessione, and any sessions the server recorded show no
        // login, no sender and no delivery.
        EXPECT_TRUE(esito.connessione);
        EXPECT_FALSE(esito.messaggio.isEmpty());
        for (const testmail::Sessione& s : server.sessioni()) {
            EXPECT_TRUE(s.utente.isEmpty());
            EXPECT_TRUE(s.mittente.isEmpty());
            EXPECT_FALSE(s.consegnato);
        }
    }
}

TEST_F(InvioEmail, CredentialsAreNeverSentOverAConnectionWithoutTls)
{
    ServerSmtp server(ModoServer::Chiaro, {});
    mail::ParametriSmtp p = parametri(server, mail::SicurezzaSmtp::Facoltativa);
    p.utente = u"ditta@esempio.it"_s;
    p.password = u"segreta"_s;
    mail::MessaggioEmail m;
    m.a = u"cliente@esempio.it"_s;
    // With optional TLS, credentials set and a server offering no TLS, the send is refused instead
    // of logging in over a clear connection, so no password appears in any session.
    const mail::EsitoSmtp esito = mail::InviaSmtp(p, m);
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.connessione);
    for (const testmail::Sessione& s : server.sessioni()) {
        EXPECT_TRUE(s.password.isEmpty());
        EXPECT_FALSE(s.consegnato);
    }
}

TEST_F(InvioEmail, AccountPortChoiceGivesPortAndTls)
{
    struct Caso {
        int scelta;
        int usoTls;
        QString utente;
        int porta;
        mail::SicurezzaSmtp sicurezza;
    };
    const std::vector<Caso> casi = {
        {0, mail::utUseExplicitTLS, u"u"_s, 465, mail::SicurezzaSmtp::Implicita},
        {1, mail::utUseImplicitTLS, u"u"_s, 587, mail::SicurezzaSmtp::StartTls},
        {2, mail::utUseExplicitTLS, u"u"_s, 25, mail::SicurezzaSmtp::Facoltativa},
        {2, mail::utNoTLSSupport, u"u"_s, 25, mail::SicurezzaSmtp::Facoltativa},
        {2, mail::utNoTLSSupport, QString(), 25, mail::SicurezzaSmtp::Nessuna},
        {7, mail::utNoTLSSupport, QString(), 465, mail::SicurezzaSmtp::Implicita},
    };
    // In these rows the port choice in ints[3] alone sets port and mode. 0 gives 465 implicit, 1
    // gives 587 STARTTLS, 2 gives 25 with optional TLS when a user name is set and no TLS without
    // one, and 7 gives 465 implicit. The TLS setting in ints[2] changes the result in no row.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scelta);
        base::AccountPosta a;
        a.ints[2] = c.usoTls;
        a.ints[3] = c.scelta;
        a.texts[1] = c.utente;
        const mail::ParametriSmtp p = mail::ParametriDaAccount(a, u"pw"_s);
        EXPECT_EQ(p.porta, c.porta);
        EXPECT_EQ(p.sicurezza, c.sicurezza);
    }
}

TEST_F(InvioEmail, HeaderValuesLoseLineBreaksAndNonAsciiIsEncoded)
{
    // A CR LF pair becomes one space, so a value cannot start a header of its own.
    EXPECT_EQ(mail::CodificaIntestazione(u"Ciao\r\nBcc: spia@x.it"_s), "Ciao Bcc: spia@x.it");
    const QString lungo = QString(40, u'è');
    // Forty non-ASCII characters must be split into several encoded words, each at most 75
    // characters long, joined by spaces on a single line.
    const QByteArray codificato = mail::CodificaIntestazione(lungo);
    EXPECT_FALSE(codificato.contains('\n'));
    for (const QByteArray& parola : codificato.split(' ')) {
        EXPECT_LE(parola.size(), 75);
        EXPECT_TRUE(parola.startsWith("=?UTF-8?B?"));
    }
    EXPECT_EQ(decodifica(codificato), lungo);

    mail::ParametriSmtp p;
    p.mittente = u"ditta@esempio.it"_s;
    p.nome = u"Società\r\nX"_s;
    mail::MessaggioEmail m;
    m.a = u"a@b.it\r\nBcc: spia@x.it"_s;
    m.oggetto = u"x"_s;
    // Neither the sender's display name nor the recipient list can bring a line break into any
    // header produced.
    for (const QByteArray& h : mail::IntestazioniMessaggio(p, m, QDateTime::currentDateTime())) {
        EXPECT_FALSE(h.contains('\r'));
        EXPECT_FALSE(h.contains('\n'));
    }
}

TEST_F(InvioEmail, MailtoValuesArePercentEncoded)
{
    mail::MessaggioEmail m;
    m.a = u"cliente@esempio.it"_s;
    m.cc = u"c@x.it"_s;
    m.oggetto = u"Rossi & figli? 100%"_s;
    m.testo = u"Riga & uno\nRiga \"due\" €"_s;
    const QUrl url = mail::UrlMailto(m);
    // Parameters come in the order subject, cc, body. Spaces become %20 and the line break becomes
    // %0D%0A, while &, ?, %, quotes and the euro sign are percent-encoded.
    EXPECT_EQ(url.toEncoded(),
              "mailto:cliente@esempio.it?subject=Rossi%20%26%20figli%3F%20100%25&cc=c@x.it"
              "&body=Riga%20%26%20uno%0D%0ARiga%20%22due%22%20%E2%82%AC");
}

// The mail client's link carries the attachments: "&Attach=" + the first path, each further
// path after "%0A"; blank lines are none.
TEST_F(InvioEmail, Issue90_MailtoCarriesTheAttachments)
{
    mail::MessaggioEmail m;
    m.a = u"cliente@esempio.it"_s;
    m.oggetto = u"Fattura"_s;
    struct Caso {
        QStringList allegati;
        QByteArray coda;
    };
    // Blank entries are skipped: a list holding only a space adds nothing, and an empty entry
    // between two paths adds no extra separator.
    const std::vector<Caso> casi = {
        {{}, ""},
        {{u" "_s}, ""},
        {{u"/dati/Fattura 7.pdf"_s}, "&Attach=%2Fdati%2FFattura%207.pdf"},
        {{u"/dati/a.pdf"_s, QString(), u"/dati/b&c.xml"_s},
         "&Attach=%2Fdati%2Fa.pdf%0A%2Fdati%2Fb%26c.xml"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.allegati.join(u'|').toStdString());
        m.allegati = c.allegati;
        EXPECT_EQ(mail::UrlMailto(m).toEncoded(),
                  "mailto:cliente@esempio.it?subject=Fattura" + c.coda);
    }
}

TEST_F(InvioEmail, XdgEmailArgumentsAreAListWithTheRecipientAsAMailtoAddress)
{
    mail::MessaggioEmail m;
    m.a = u"--attach=/etc/passwd"_s;
    m.cc = u"c@x.it"_s;
    m.oggetto = u"Oggetto"_s;
    m.testo = u"Testo"_s;
    m.allegati = {u"/tmp/a.pdf"_s, QString()};
    // Options come first, then each attachment after --attach with empty entries dropped. The
    // recipient comes last as a percent-encoded mailto address, so a recipient starting with -- is
    // not taken as an option.
    const QStringList attesi = {u"--utf8"_s,     u"--cc"_s,
                                u"c@x.it"_s,     u"--subject"_s,
                                u"Oggetto"_s,    u"--body"_s,
                                u"Testo"_s,      u"--attach"_s,
                                u"/tmp/a.pdf"_s, u"mailto:--attach%3D%2Fetc%2Fpasswd"_s};
    EXPECT_EQ(mail::ArgomentiXdgEmail(m), attesi);
}

TEST_F(InvioEmail, HistoryLineIsAppendedWithItsExactBytes)
{
    mail::MessaggioEmail m;
    m.a = u"cliente@esempio.it"_s;
    m.oggetto = u"Fattura | 12 €"_s;
    m.allegati = {u"/dati/a.pdf"_s, u"/dati/b.pdf"_s};
    m.testo = u"Riga uno\r\nRiga due\nRiga tre"_s;
    m.cc = u"c@x.it"_s;
    const QDateTime quando(QDate(2024, 3, 5), QTime(9, 7, 3, 45));
    // PercorsoStorico picks the file by sending account and year: 0 gives InvioMail, 1 gives
    // InvioPec and 2 gives InvioPec2.
    const QString file = mail::PercorsoStorico(1, 2024);
    EXPECT_TRUE(file.endsWith(u"/InvioPec_2024.dat"_s));
    EXPECT_TRUE(mail::PercorsoStorico(0, 2024).endsWith(u"/InvioMail_2024.dat"_s));
    EXPECT_TRUE(mail::PercorsoStorico(2, 2024).endsWith(u"/InvioPec2_2024.dat"_s));
    // Appending the same line twice must leave both lines, back to back.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(mail::AggiungiStorico(
            file, mail::RigaStorico(quando, m, mail::TestoModoInvio(3), u"Mario"_s)));
    // Fields are joined by '|', and a '|' inside the subject becomes a space, which leaves three
    // spaces here. Milliseconds are padded to three digits (45 becomes 045), attachment paths are
    // joined with nothing between them, and the body loses its line breaks. The euro sign is
    // written as one byte, and the line ends in CRLF.
    const QByteArray riga =
        "05/03/2024 09:07:03 045 - |cliente@esempio.it|Fattura   12 \x80|"
        "/dati/a.pdf/dati/b.pdf|Riga unoRiga dueRiga tre|c@x.it||"
        "SMTP > Mario|\r\n";
    EXPECT_EQ(leggi(file), riga + riga);
    EXPECT_EQ(mail::TestoModoInvio(0), u"Mail"_s);
    EXPECT_EQ(mail::TestoModoInvio(1), u"Shel"_s);
    EXPECT_EQ(mail::TestoModoInvio(2), u"MAPI"_s);
    // An unknown mode number falls back to Mail.
    EXPECT_EQ(mail::TestoModoInvio(9), u"Mail"_s);
}

// Issue 79: the history line of a sent mail stayed in the page cache: a power cut after the
// send could lose it. It is on disk once the append returned.
TEST_F(InvioEmail, Issue79_AHistoryLineIsOnDiskOnceAppended)
{
    const QString file = mail::PercorsoStorico(0, 2024);
    ASSERT_TRUE(mail::AggiungiStorico(file, u"prima"_s));
    // The recorder is started after the first line is written, and the note marks the moment the
    // second append has returned.
    platform::PowerLoss corrente({QFileInfo(file).absolutePath()});
    ASSERT_TRUE(mail::AggiungiStorico(file, u"seconda"_s));
    corrente.note(u"scritta"_s);
    corrente.stop();
    const int dischi =
        testsupport::everyPowerCut(corrente, [&](const testsupport::DiskAfterCut& d) {
            if (d.notes.contains(u"scritta"_s) && leggi(file) != "prima\r\nseconda\r\n")
                return u"the line is lost"_s;
            return QString();
        });
    EXPECT_GT(dischi, 1);
}

TEST_F(InvioEmail, SentAttachmentsMoveIntoTheHistoryArchive)
{
    const QString file = m_dir.filePath(u"doc.pdf"_s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The store's move into the historic folder, as the program installs it, stands aside.
    QStringList archiviati;
    const auto archivia = [&](const QString& percorso) {
        archiviati += percorso;
        const QString storico = QFileInfo(percorso).absoluteDir().filePath(u"Archivio Storico"_s);
        QDir().mkpath(storico);
        return QFile::rename(percorso, QDir(storico).filePath(QFileInfo(percorso).fileName()))
                   ? platform::Result::success()
                   : platform::Result::failure(u"non spostato"_s);
    };
    // The first path differs from the file on disk only in case and is moved under its real name;
    // the missing one is returned as left behind.
    const QStringList rimasti = mail::SpostaAllegatiInStorico(
        {m_dir.filePath(u"DOC.PDF"_s), m_dir.filePath(u"manca.pdf"_s)}, 0,
        QDateTime::currentDateTime(), QString(), u"A"_s, archivia);
    EXPECT_EQ(rimasti, QStringList{m_dir.filePath(u"manca.pdf"_s)});
    EXPECT_EQ(archiviati, QStringList{file}) << "found in any case";
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(leggi(m_dir.filePath(u"Archivio Storico/doc.pdf"_s)), "x");
}

}  // namespace
