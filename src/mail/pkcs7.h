#pragma once

// Signed PKCS#7 files and X.509 certificates over OpenSSL's libcrypto.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

struct pkcs7_st;
struct x509_st;

namespace mail {

enum class TEncoding { Auto, PEM, DER, SMIME, NETSCAPE, PKCS12 };

/// An OpenSSL failure: the message names what failed; the code and text are those of the
/// oldest error the library queued for it (0 and empty when none).
class EOpenSSL : public std::runtime_error {
public:
    explicit EOpenSSL(const QString& messaggio);
    quint32 OpenSSLError = 0;
    QString OpenSSLErrorMessage;
};

/// Loads the library's algorithms and error texts; throws std::runtime_error when it cannot.
void InizializzaOpenSSL();

/// Whether the last TPKCS7::Open read a structure.
bool& Pkcs7ApertoOk();

class TX509Certificate {
public:
    /// Takes a copy of the certificate (none when null).
    explicit TX509Certificate(const x509_st* certificato = nullptr);
    ~TX509Certificate();
    TX509Certificate(const TX509Certificate&) = delete;
    TX509Certificate& operator=(const TX509Certificate&) = delete;

    /// Throws EOpenSSL, or std::runtime_error when the file cannot be read.
    void LoadFromFile(const QString& FileName, TEncoding Encoding = TEncoding::Auto);
    void LoadFromData(const QByteArray& dati, TEncoding Encoding = TEncoding::Auto);

    QString Issuer() const;
    QString Subject() const;
    QByteArray SerialNumber() const;
    /// The validity bounds as written in the certificate (UTC); throw EOpenSSL on a bad time.
    QDateTime NotBefore() const;
    QDateTime NotAfter() const;
    QString Text() const;
    QString AsBase64() const;
    bool IsTrusted(const std::vector<const TX509Certificate*>& ca) const;
    bool IsTrusted(const TX509Certificate& ca) const;
    /// True outside the validity period.
    bool IsExpired(const QDateTime& adesso = QDateTime::currentDateTimeUtc()) const;

    const x509_st* certificato() const { return m_cert; }

private:
    x509_st* m_cert = nullptr;
};

/// An ASN.1 UTCTime (tipo 23) or GeneralizedTime (24) text as a UTC date-time; throws
/// EOpenSSL when it is malformed.
QDateTime DataAsn1(const QByteArray& testo, int tipo);

class TPKCS7 {
public:
    TPKCS7();
    ~TPKCS7();
    TPKCS7(const TPKCS7&) = delete;
    TPKCS7& operator=(const TPKCS7&) = delete;

    /// Tries DER, PEM and S/MIME as Encoding says; never throws for unreadable content and
    /// sets Pkcs7ApertoOk.
    void Open(const QString& FileName);
    void OpenData(const QByteArray& dati);
    /// Throws EOpenSSL ("Error creating output file." when the file cannot be made there,
    /// "Error writing output file." when writing it fails); the whole-file save writes it.
    void Save(const QString& Filename, TEncoding Encoding = TEncoding::DER) const;
    /// Writes the signed content (the detached one too); throws EOpenSSL, the file's errors
    /// as Save.
    void SaveContent(const QString& Filename) const;
    /// The signed content; throws EOpenSSL as SaveContent.
    QByteArray Content() const;
    /// Every signature matches its content (certificates are not checked); throws EOpenSSL.
    bool VerifyData() const;
    /// The certificates a signed or a signed-and-enveloped structure carries.
    int CountCertificate() const;
    /// A copy of the index-th certificate; null when there is none.
    std::unique_ptr<TX509Certificate> Certificate(int index) const;

    TEncoding Encoding = TEncoding::Auto;

private:
    void controlla() const;

    pkcs7_st* m_pkcs7 = nullptr;
    QByteArray m_detached;
    bool m_haDetached = false;
};

}  // namespace mail
