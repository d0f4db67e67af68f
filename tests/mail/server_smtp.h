/*
 * Serves SMTP to the mail tests on an ephemeral local port and records what each connection
 * delivers. The constructor moves the server to its own thread and waits there for listen, so
 * porta() is valid on return. Each accepted socket gets a Sessione slot by index and a
 * Conversazione buffer, and leggi turns complete CR LF lines into replies and session fields under
 * a mutex. sessioni() copies the slots for the test thread. creaCertificati must have made the
 * files before a TLS server is built, and the destructor closes everything inside the server
 * thread before stopping it.
 */
#pragma once

// A small SMTP server on 127.0.0.1 for the tests: plain, STARTTLS or implicit TLS, with a
// certificate authority made at test time by the openssl program. It runs in a thread of
// its own, since libcurl sends synchronously on the test's thread.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

#include <memory>
#include <vector>

namespace testmail {

/// Files of a CA and of a server certificate for 127.0.0.1 signed by it.
struct Certificati {
    QString ca;
    QString certificato;
    QString chiave;
};

/// Runs openssl in dir; false when any step fails.
inline bool creaCertificati(const QString& dir, const QString& nome, Certificati& c)
{
    const QDir d(dir);
    c.ca = d.filePath(nome + QStringLiteral("_ca.pem"));
    c.certificato = d.filePath(nome + QStringLiteral("_srv.pem"));
    c.chiave = d.filePath(nome + QStringLiteral("_srv.key"));
    const QString caKey = d.filePath(nome + QStringLiteral("_ca.key"));
    const QString csr = d.filePath(nome + QStringLiteral("_srv.csr"));
    const QString ext = d.filePath(nome + QStringLiteral("_ext.cnf"));
    QFile e(ext);
    if (!e.open(QIODevice::WriteOnly))
        return false;
    e.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    e.close();
    // Order matters: the CA must exist before the request is signed with it. Every certificate is
    // valid for two days.
    const std::vector<QStringList> passi = {
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey,
         QStringLiteral("-out"), c.ca, QStringLiteral("-days"), QStringLiteral("2"),
         QStringLiteral("-subj"), QStringLiteral("/CN=Test CA ") + nome},
        {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), c.chiave, QStringLiteral("-out"), csr,
         QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr,
         QStringLiteral("-CA"), c.ca, QStringLiteral("-CAkey"), caKey,
         QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), c.certificato,
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext},
    };
    for (const QStringList& arg : passi) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start(QStringLiteral("openssl"), arg);
        // Stops at the first step that times out after 60 seconds, crashes or exits non-zero;
        // files from earlier steps stay.
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0)
            return false;
    }
    return true;
}

enum class ModoServer { Chiaro, StartTls, Implicito };

/// What one connection delivered.
struct Sessione {
    // Set when the TLS handshake completes, whether implicit or after STARTTLS.
    bool cifrata = false;
    QByteArray utente;
    QByteArray password;
    QByteArray mittente;
    std::vector<QByteArray> destinatari;
    QByteArray dati;  // the DATA section, dot-unstuffed, CR LF kept
    // Set by the lone dot that ends DATA; a connection dropped mid-message leaves it false.
    bool consegnato = false;
};

class ServerSmtp : public QTcpServer {
public:
    ServerSmtp(ModoServer modo, const Certificati& c) : m_modo(modo)
    {
        // TLS settings are loaded only in the two TLS modes and only when both files open;
        // otherwise m_ssl keeps its defaults, with no certificate.
        if (modo != ModoServer::Chiaro) {
            QFile cf(c.certificato);
            QFile kf(c.chiave);
            if (cf.open(QIODevice::ReadOnly) && kf.open(QIODevice::ReadOnly)) {
                m_ssl = QSslConfiguration::defaultConfiguration();
                m_ssl.setLocalCertificate(QSslCertificate(cf.readAll()));
                m_ssl.setPrivateKey(QSslKey(kf.readAll(), QSsl::Rsa));
                // The server asks the client for no certificate.
                m_ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
            }
        }
        // Moved before the thread starts, so every slot and queued call runs in the server thread.
        // listen runs there too, and the blocking call returns only after it, with port 0 choosing
        // a free port.
        moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            this, [this] { listen(QHostAddress::LocalHost, 0); }, Qt::BlockingQueuedConnection);
    }
    ~ServerSmtp() override
    {
        // Closing, deleting the sockets and moving back must run in the object's own thread, since
        // moveToThread can only be called there. Afterwards the thread can be stopped and the
        // object destroyed in the caller's thread.
        QMetaObject::invokeMethod(
            this,
            [this] {
                close();
                qDeleteAll(findChildren<QSslSocket*>());
                moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    // Read from the test's thread; it is fixed once the constructor's listen has returned.
    quint16 porta() const { return serverPort(); }
    std::vector<Sessione> sessioni() const
    {
        // Returns a copy taken under the lock, as the server thread may append or change sessions
        // meanwhile.
        QMutexLocker l(&m_mutex);
        return m_sessioni;
    }

protected:
    void incomingConnection(qintptr descrittore) override
    {
        // Parented to the server, so the destructor finds and deletes sockets still open.
        auto* s = new QSslSocket(this);
        s->setSocketDescriptor(descrittore);
        s->setSslConfiguration(m_ssl);
        // Sessions are addressed by index, not by pointer, since emplace_back may move the
        // vector's elements.
        std::size_t indice = 0;
        {
            QMutexLocker l(&m_mutex);
            m_sessioni.emplace_back();
            indice = m_sessioni.size() - 1;
        }
        // Shared by the two handlers, so the parse state lives as long as their connection.
        auto stato = std::make_shared<Conversazione>();
        connect(s, &QSslSocket::encrypted, s, [this, s, indice, stato] {
            aggiorna(indice, [](Sessione& x) { x.cifrata = true; });
            // In implicit mode the greeting goes out only once encryption is up. After STARTTLS
            // this signal fires as well but sends no second greeting.
            if (m_modo == ModoServer::Implicito)
                s->write("220 test ESMTP\r\n");
        });
        connect(s, &QSslSocket::readyRead, s,
                [this, s, indice, stato] { leggi(s, indice, *stato); });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        // Plain and STARTTLS modes greet at once, in clear.
        if (m_modo == ModoServer::Implicito)
            s->startServerEncryption();
        else
            s->write("220 test ESMTP\r\n");
    }

private:
    struct Conversazione {
        QByteArray buffer;
        bool inDati = false;
        bool attesaAuth = false;
    };

    template <class F>
    void aggiorna(std::size_t i, F f)
    {
        QMutexLocker l(&m_mutex);
        f(m_sessioni[i]);
    }

    void autentica(std::size_t indice, const QByteArray& base64)
    {
        // AUTH PLAIN carries an authorisation identity, a user and a password separated by NUL:
        // "\0u\0p" splits into "", "u" and "p". Missing parts read as empty.
        const QList<QByteArray> parti = QByteArray::fromBase64(base64).split('\0');
        aggiorna(indice, [&](Sessione& x) {
            x.utente = parti.value(1);
            x.password = parti.value(2);
        });
    }

    void leggi(QSslSocket* s, std::size_t indice, Conversazione& c)
    {
        // Appends to earlier data, so a line split across reads is handled once its CR LF arrives;
        // a trailing partial line waits in the buffer.
        c.buffer += s->readAll();
        qsizetype fine;
        while ((fine = c.buffer.indexOf("\r\n")) >= 0) {
            const QByteArray riga = c.buffer.left(fine);
            c.buffer.remove(0, fine + 2);
            if (c.inDati) {
                if (riga == ".") {
                    c.inDati = false;
                    aggiorna(indice, [](Sessione& x) { x.consegnato = true; });
                    s->write("250 OK queued\r\n");
                } else {
                    // Dot-unstuffing turns "..x" into ".x", and each line gets its CR LF back.
                    const QByteArray r = riga.startsWith("..") ? riga.mid(1) : riga;
                    aggiorna(indice, [&](Sessione& x) { x.dati += r + "\r\n"; });
                }
                continue;
            }
            // The line after a bare AUTH PLAIN holds the credentials; any credentials are
            // accepted.
            if (c.attesaAuth) {
                c.attesaAuth = false;
                autentica(indice, riga);
                s->write("235 2.7.0 Authentication successful\r\n");
                continue;
            }
            // The four-letter commands match case-insensitively on the first four characters; the
            // others match on their upper-cased prefix.
            const QByteArray comando = riga.left(4).toUpper();
            if (comando == "EHLO" || comando == "HELO") {
                QByteArray r = "250-localhost\r\n";
                // STARTTLS is offered only in that mode and only before encryption.
                if (m_modo == ModoServer::StartTls && !s->isEncrypted())
                    r += "250-STARTTLS\r\n";
                r += "250-AUTH PLAIN\r\n250 8BITMIME\r\n";
                s->write(r);
            } else if (riga.toUpper().startsWith("STARTTLS")) {
                s->write("220 Ready to start TLS\r\n");
                // The 220 reply must leave in clear before the handshake starts.
                s->flush();
                s->startServerEncryption();
            } else if (riga.toUpper().startsWith("AUTH PLAIN")) {
                // Takes the text after the ten characters of "AUTH PLAIN". If it is empty, a 334
                // is sent and the client sends the credentials on the next line.
                const QByteArray resto = riga.mid(10).trimmed();
                if (resto.isEmpty()) {
                    c.attesaAuth = true;
                    s->write("334 \r\n");
                } else {
                    autentica(indice, resto);
                    s->write("235 2.7.0 Authentication successful\r\n");
                }
            } else if (riga.toUpper().startsWith("MAIL FROM:")) {
                // Takes the text after the ten characters of "MAIL FROM:"; angle brackets and any
                // parameters stay in the value.
                aggiorna(indice, [&](Sessione& x) { x.mittente = riga.mid(10).trimmed(); });
                s->write("250 OK\r\n");
            } else if (riga.toUpper().startsWith("RCPT TO:")) {
                aggiorna(indice,
                         [&](Sessione& x) { x.destinatari.push_back(riga.mid(8).trimmed()); });
                s->write("250 OK\r\n");
            } else if (comando == "DATA") {
                c.inDati = true;
                s->write("354 End data with <CR><LF>.<CR><LF>\r\n");
            } else if (comando == "QUIT") {
                s->write("221 Bye\r\n");
                s->disconnectFromHost();
            } else {
                // Any other command, such as RSET or NOOP, is accepted with 250.
                s->write("250 OK\r\n");
            }
        }
    }

    ModoServer m_modo;
    QSslConfiguration m_ssl;
    QThread m_thread;
    mutable QMutex m_mutex;
    std::vector<Sessione> m_sessioni;
};

}  // namespace testmail
