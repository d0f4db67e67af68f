/*
 * Wraps OpenSSL for X.509 certificates and PKCS#7 signed data. TX509Certificate owns one X509 read
 * as DER, PEM or PKCS#12; it gives its names, serial, validity dates and text, and checks it
 * against a list of CA certificates. TPKCS7 owns one PKCS7 structure read as DER, PEM or S/MIME,
 * keeps any detached content, and gives back the signed content, a signature check and the
 * enclosed certificates. Failures are thrown as EOpenSSL, which takes the first queued OpenSSL
 * error and empties the queue; several success paths also empty it so stale errors never reach a
 * later report. Pkcs7ApertoOk is shared state that each OpenData sets to whether its structure was
 * read.
 */
#include "mail/pkcs7.h"

#include "platform/save_file.h"
#include "platform/state_reset.h"

#include <QFile>
#include <QSaveFile>

#include <climits>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// Chunk size used to drain memory and content BIOs.
constexpr int dimensioneBlocco = 4096;

struct BioFree {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

Bio bioDa(const QByteArray& dati)
{
    // The memory BIO is a read-only view of dati, so dati must outlive it.
    return Bio(BIO_new_mem_buf(dati.constData(), int(dati.size())));
}

QByteArray contenutoBio(BIO* b)
{
    char* p = nullptr;
    const long n = BIO_get_mem_data(b, &p);
    // A length of zero or less gives an empty array.
    return n > 0 ? QByteArray(p, n) : QByteArray();
}

bool leggiFile(const QString& nome, QByteArray& dati)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    dati = f.readAll();
    // A read error after a successful open also counts as failure.
    return f.error() == QFile::NoError;
}

int dueCifre(const QByteArray& t, int i)
{
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    // Throws when fewer than two characters remain at i or either one is not a digit.
    if (i + 1 >= t.size() || !cifra(t[i]) || !cifra(t[i + 1]))
        throw EOpenSSL(u"Invalid ASN1 date format (invalid char)."_s);
    return (t[i] - '0') * 10 + (t[i + 1] - '0');
}

bool dueCifrePresenti(const QByteArray& t, int i)
{
    // The non-throwing form, used for the optional seconds.
    return i + 1 < t.size() && t[i] >= '0' && t[i] <= '9' && t[i + 1] >= '0' && t[i + 1] <= '9';
}

QDateTime dataAsn1(const ASN1_TIME* t)
{
    if (!t)
        throw EOpenSSL(u"Invalid ASN1 date format."_s);
    // The raw bytes and the ASN.1 type go to DataAsn1; a null time throws instead.
    return DataAsn1(
        QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(t)), ASN1_STRING_length(t)),
        ASN1_STRING_type(t));
}

}  // namespace

EOpenSSL::EOpenSSL(const QString& messaggio) : std::runtime_error(messaggio.toStdString())
{
    // The code and its text come from the same queued error; the rest of the queue is
    // stale once reported.
    const unsigned long codice = ERR_get_error();
    // The code is 0 when the queue was empty, and OpenSSLErrorMessage is then left unset.
    OpenSSLError = quint32(codice);
    if (codice != 0) {
        char testo[256] = {};
        ERR_error_string_n(codice, testo, sizeof testo);
        OpenSSLErrorMessage = QString::fromLatin1(testo);
    }
    ERR_clear_error();
}

void InizializzaOpenSSL()
{
    if (OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS |
                                OPENSSL_INIT_ADD_ALL_DIGESTS,
                            nullptr) != 1)
        throw std::runtime_error("OpenSSL libcrypto not initialised");
}

bool& Pkcs7ApertoOk()
{
    static const platform::StateReset reset{[] { Pkcs7ApertoOk() = false; }};
    static bool aperto = false;
    return aperto;
}

QDateTime DataAsn1(const QByteArray& testo, int tipo)
{
    int anno = 0;
    int i = 0;
    if (tipo == V_ASN1_UTCTIME) {
        // UTCTime needs at least YYMMDDHHMM (10 characters), GeneralizedTime at least YYYYMMDDHHMM
        // (12).
        if (testo.size() < 10)
            throw EOpenSSL(u"Invalid ASN1 UTC date format (too short)."_s);
        const int yy = dueCifre(testo, 0);
        // A two-digit year below 50 lies in the 2000s and any other in the 1900s: "49" gives 2049,
        // "50" gives 1950.
        anno = yy < 50 ? yy + 2000 : yy + 1900;
        i = 2;
    } else if (tipo == V_ASN1_GENERALIZEDTIME) {
        if (testo.size() < 12)
            throw EOpenSSL(u"Invalid ASN1 generic date format (too short)."_s);
        anno = dueCifre(testo, 0) * 100 + dueCifre(testo, 2);
        i = 4;
    } else {
        throw EOpenSSL(u"Invalid ASN1 date format."_s);
    }
    const int mese = dueCifre(testo, i);
    const int giorno = dueCifre(testo, i + 2);
    const int ora = dueCifre(testo, i + 4);
    const int minuto = dueCifre(testo, i + 6);
    // Seconds are optional and anything after them, such as "Z", is not read; "250315143000Z"
    // gives 15 March 2025 14:30:00 UTC.
    const int secondo = dueCifrePresenti(testo, i + 8) ? dueCifre(testo, i + 8) : 0;
    const QDate data(anno, mese, giorno);
    const QTime tempo(ora, minuto, secondo);
    // A calendar value such as month 13 or hour 25 throws like a bad character.
    if (!data.isValid() || !tempo.isValid())
        throw EOpenSSL(u"Invalid ASN1 date format (invalid char)."_s);
    return QDateTime(data, tempo, Qt::UTC);
}

// ---- TX509Certificate

TX509Certificate::TX509Certificate(const x509_st* certificato)
    : m_cert(certificato ? X509_dup(const_cast<X509*>(certificato)) : nullptr)
{
}

TX509Certificate::~TX509Certificate()
{
    // m_cert is owned by this object; a null pointer is accepted here.
    X509_free(m_cert);
}

void TX509Certificate::LoadFromFile(const QString& FileName, TEncoding Encoding)
{
    // S/MIME applies only to PKCS#7 data, so a certificate in that encoding is refused before the
    // file is read.
    if (Encoding == TEncoding::SMIME)
        throw EOpenSSL(u"Bad certificate encoding."_s);
    QByteArray dati;
    if (!leggiFile(FileName, dati))
        throw std::runtime_error("Unable to read certificate file");
    try {
        LoadFromData(dati, Encoding);
    } catch (const EOpenSSL&) {
        throw EOpenSSL(u"Unable to read certificate from file "_s + FileName + u"."_s);
    }
}

void TX509Certificate::LoadFromData(const QByteArray& dati, TEncoding Encoding)
{
    if (Encoding == TEncoding::SMIME)
        throw EOpenSSL(u"Bad certificate encoding."_s);
    const bool automatico = Encoding == TEncoding::Auto;
    X509* letto = nullptr;
    // Auto tries DER, then PEM, then PKCS#12, each on a fresh BIO so every attempt starts at the
    // first byte.
    if (automatico || Encoding == TEncoding::DER) {
        Bio b = bioDa(dati);
        letto = d2i_X509_bio(b.get(), nullptr);
    }
    if (!letto && (automatico || Encoding == TEncoding::PEM)) {
        Bio b = bioDa(dati);
        letto = PEM_read_bio_X509_AUX(b.get(), nullptr, nullptr, nullptr);
    }
    if (!letto && (automatico || Encoding == TEncoding::PKCS12)) {
        Bio b = bioDa(dati);
        if (PKCS12* p12 = d2i_PKCS12_bio(b.get(), nullptr)) {
            EVP_PKEY* chiave = nullptr;
            STACK_OF(X509)* ca = nullptr;
            // The PKCS#12 is parsed with no password; only its certificate is kept, while the key
            // and CA chain are freed and a failed parse leaves no certificate.
            if (PKCS12_parse(p12, nullptr, &chiave, &letto, &ca) != 1)
                letto = nullptr;
            EVP_PKEY_free(chiave);
            sk_X509_pop_free(ca, X509_free);
            PKCS12_free(p12);
        }
    }
    if (!letto)
        throw EOpenSSL(u"Unable to read certificate."_s);
    // The old certificate is released only once the new one is read, so a failed load leaves the
    // object as it was.
    X509_free(m_cert);
    m_cert = letto;
}

QString TX509Certificate::Issuer() const
{
    char testo[1024] = {};
    // With no certificate the name is empty; the one-line form is cut to the 1024-byte buffer.
    if (m_cert)
        X509_NAME_oneline(X509_get_issuer_name(m_cert), testo, sizeof testo);
    return QString::fromUtf8(testo);
}

QString TX509Certificate::Subject() const
{
    char testo[1024] = {};
    if (m_cert)
        X509_NAME_oneline(X509_get_subject_name(m_cert), testo, sizeof testo);
    return QString::fromUtf8(testo);
}

QByteArray TX509Certificate::SerialNumber() const
{
    if (!m_cert)
        return {};
    const ASN1_INTEGER* s = X509_get0_serialNumber(m_cert);
    // At most the first 20 raw bytes of the serial's content are taken, and then cut at the first
    // zero byte; they are bytes, not a hex text.
    const QByteArray tutto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                           qMin(ASN1_STRING_length(s), 20));
    const qsizetype zero = tutto.indexOf('\0');
    return zero < 0 ? tutto : tutto.left(zero);
}

QDateTime TX509Certificate::NotBefore() const
{
    // With no certificate dataAsn1 receives null and throws.
    return dataAsn1(m_cert ? X509_get0_notBefore(m_cert) : nullptr);
}

QDateTime TX509Certificate::NotAfter() const
{
    return dataAsn1(m_cert ? X509_get0_notAfter(m_cert) : nullptr);
}

QString TX509Certificate::Text() const
{
    Bio b(BIO_new(BIO_s_mem()));
    // No certificate or a failed print gives an empty text.
    if (!m_cert || !b || X509_print(b.get(), m_cert) != 1)
        return {};
    return QString::fromUtf8(contenutoBio(b.get()));
}

QString TX509Certificate::AsBase64() const
{
    Bio b(BIO_new(BIO_s_mem()));
    if (!m_cert || !b || PEM_write_bio_X509(b.get(), m_cert) != 1)
        return {};
    // The PEM text is capped at 4096 characters.
    return QString::fromLatin1(contenutoBio(b.get()).left(4096));
}

bool TX509Certificate::IsTrusted(const std::vector<const TX509Certificate*>& ca) const
{
    if (!m_cert)
        return false;
    // A temporary store is built from the given CA list alone; a null entry or one that cannot be
    // added frees the store and throws.
    X509_STORE* store = X509_STORE_new();
    if (!store)
        throw EOpenSSL(u"Error creating X509_STORE."_s);
    for (const TX509Certificate* c : ca) {
        if (!c || !c->m_cert || X509_STORE_add_cert(store, c->m_cert) != 1) {
            X509_STORE_free(store);
            throw EOpenSSL(u"Unable to store X.509 cetrtificate."_s);
        }
    }
    STACK_OF(X509)* catena = sk_X509_new_null();
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    bool ok = false;
    // The chain holds only this certificate as untrusted; the result is true only when
    // X509_verify_cert returns 1.
    if (catena && ctx && sk_X509_push(catena, m_cert) > 0 &&
        X509_STORE_CTX_init(ctx, store, m_cert, catena) == 1)
        ok = X509_verify_cert(ctx) == 1;
    // Everything is freed and the error queue emptied before the throw, so a failed context
    // creation leaks nothing.
    const bool contestoOk = ctx != nullptr;
    X509_STORE_CTX_free(ctx);
    sk_X509_free(catena);
    X509_STORE_free(store);
    ERR_clear_error();
    if (!contestoOk)
        throw EOpenSSL(u"Error creating X509_STORE_CTX."_s);
    return ok;
}

bool TX509Certificate::IsTrusted(const TX509Certificate&) const
{
    // This overload returns false for any certificate.
    return false;
}

bool TX509Certificate::IsExpired(const QDateTime& adesso) const
{
    // Both bounds are inclusive: an instant equal to NotBefore or NotAfter is not expired. A
    // missing certificate throws through NotBefore.
    return adesso < NotBefore() || adesso > NotAfter();
}

// ---- TPKCS7

namespace {

// The certificates of a signed or a signed-and-enveloped structure; none for other kinds.
STACK_OF(X509) * certificati(const PKCS7* p)
{
    if (!p)
        return nullptr;
    if (PKCS7_type_is_signed(p))
        return p->d.sign ? p->d.sign->cert : nullptr;
    if (PKCS7_type_is_signedAndEnveloped(p))
        return p->d.signed_and_enveloped ? p->d.signed_and_enveloped->cert : nullptr;
    return nullptr;
}

// Whether a file can be made there: told apart from a write that fails later.
bool creabile(const QString& percorso)
{
    // The target is opened through a temporary file and then discarded, so an existing file is
    // left untouched.
    QSaveFile f(percorso);
    const bool ok = f.open(QIODevice::WriteOnly);
    f.cancelWriting();
    return ok;
}

}  // namespace

TPKCS7::TPKCS7() = default;

TPKCS7::~TPKCS7()
{
    PKCS7_free(m_pkcs7);
}

void TPKCS7::Open(const QString& FileName)
{
    QByteArray dati;
    // An unreadable file is treated as empty data: the open then fails quietly and Pkcs7ApertoOk
    // stays false, with no throw.
    if (!leggiFile(FileName, dati))
        dati.clear();
    OpenData(dati);
}

void TPKCS7::OpenData(const QByteArray& dati)
{
    // The previous structure and detached content are cleared first, so a failed open leaves the
    // object empty.
    Pkcs7ApertoOk() = false;
    PKCS7_free(m_pkcs7);
    m_pkcs7 = nullptr;
    m_detached.clear();
    m_haDetached = false;
    const bool automatico = Encoding == TEncoding::Auto;
    if (automatico || Encoding == TEncoding::DER) {
        // Decoded in place: reading through a stream would first copy a large envelope whole.
        const auto* p = reinterpret_cast<const unsigned char*>(dati.constData());
        // d2i_PKCS7 advances p over what it reads; the length is capped at LONG_MAX.
        m_pkcs7 = d2i_PKCS7(nullptr, &p, long(qMin<qsizetype>(dati.size(), LONG_MAX)));
    }
    if (!m_pkcs7 && (automatico || Encoding == TEncoding::PEM)) {
        Bio b = bioDa(dati);
        m_pkcs7 = PEM_read_bio_PKCS7(b.get(), nullptr, nullptr, nullptr);
    }
    if (!m_pkcs7 && (automatico || Encoding == TEncoding::SMIME)) {
        Bio b = bioDa(dati);
        BIO* staccato = nullptr;
        m_pkcs7 = SMIME_read_PKCS7(b.get(), &staccato);
        // A multipart S/MIME message gives its detached content as a BIO, drained whole here;
        // m_haDetached is set only when the signature itself was also read.
        if (staccato) {
            Bio tieni(staccato);
            QByteArray blocco(dimensioneBlocco, Qt::Uninitialized);
            int n = 0;
            while ((n = BIO_read(staccato, blocco.data(), dimensioneBlocco)) > 0)
                m_detached.append(blocco.constData(), n);
            m_haDetached = m_pkcs7 != nullptr;
        }
    }
    // The failed attempts leave errors queued; they are dropped so they are not taken for a later
    // error.
    ERR_clear_error();
    Pkcs7ApertoOk() = m_pkcs7 != nullptr;
}

void TPKCS7::controlla() const
{
    if (!m_pkcs7)
        throw EOpenSSL(u"No PKCS7 content."_s);
    if (!PKCS7_type_is_signed(m_pkcs7))
        throw EOpenSSL(u"Wrong PKCS7 format."_s);
    // A detached signature cannot give content unless the detached part was kept when it was
    // opened.
    if (PKCS7_get_detached(m_pkcs7) && !m_haDetached)
        throw EOpenSSL(u"PKCS7 has no content."_s);
    STACK_OF(PKCS7_SIGNER_INFO)* firme = PKCS7_get_signer_info(m_pkcs7);
    if (!firme || sk_PKCS7_SIGNER_INFO_num(firme) <= 0)
        throw EOpenSSL(u"No signature data."_s);
}

QByteArray TPKCS7::Content() const
{
    controlla();
    // The content chain owns the stream of the detached content it is given.
    BIO* staccato =
        m_haDetached ? BIO_new_mem_buf(m_detached.constData(), int(m_detached.size())) : nullptr;
    // PKCS7_dataInit takes the detached BIO into its chain; only when no chain is returned is it
    // freed here.
    Bio catena(PKCS7_dataInit(m_pkcs7, staccato));
    if (!catena) {
        BIO_free(staccato);
        throw EOpenSSL(u"PKCS7 has no content."_s);
    }
    QByteArray contenuto;
    // An enclosed content's size is known: one allocation instead of a doubling buffer.
    if (const ASN1_OCTET_STRING* os = m_haDetached || !m_pkcs7->d.sign || !m_pkcs7->d.sign->contents
                                          ? nullptr
                                          : PKCS7_get_octet_string(m_pkcs7->d.sign->contents))
        contenuto.reserve(ASN1_STRING_length(os));
    QByteArray blocco(dimensioneBlocco, Qt::Uninitialized);
    int n = 0;
    while ((n = BIO_read(catena.get(), blocco.data(), dimensioneBlocco)) > 0)
        contenuto.append(blocco.constData(), n);
    ERR_clear_error();
    return contenuto;
}

void TPKCS7::SaveContent(const QString& Filename) const
{
    controlla();
    if (!creabile(Filename))
        throw EOpenSSL(u"Error creating output file."_s);
    if (!platform::writeWholeFile(Filename, Content()))
        throw EOpenSSL(u"Error writing output file."_s);
}

bool TPKCS7::VerifyData() const
{
    controlla();
    Bio dati = m_haDetached ? bioDa(m_detached) : Bio();
    // PKCS7_NOVERIFY skips checking the signer's certificate against any store and PKCS7_NOCHAIN
    // ignores enclosed certificates as a chain, so only the signature over the data is checked.
    const int ok = PKCS7_verify(m_pkcs7, nullptr, nullptr, dati.get(), nullptr,
                                PKCS7_NOVERIFY | PKCS7_NOCHAIN);
    ERR_clear_error();
    return ok == 1;
}

int TPKCS7::CountCertificate() const
{
    const STACK_OF(X509)* c = certificati(m_pkcs7);
    return c ? sk_X509_num(c) : 0;
}

std::unique_ptr<TX509Certificate> TPKCS7::Certificate(int index) const
{
    // An index out of range gives null; the certificate returned holds its own duplicate of the
    // X509.
    if (index < 0 || index >= CountCertificate())
        return nullptr;
    return std::make_unique<TX509Certificate>(sk_X509_value(certificati(m_pkcs7), index));
}

void TPKCS7::Save(const QString& Filename, TEncoding Encoding) const
{
    // Only PEM and DER can be written.
    if (Encoding != TEncoding::PEM && Encoding != TEncoding::DER)
        throw EOpenSSL(u"Invalid output format."_s);
    if (!m_pkcs7)
        throw EOpenSSL(u"No PKCS7 content."_s);
    Bio b(BIO_new(BIO_s_mem()));
    // The encoding is built in memory first, so the file is written only once it has succeeded.
    if (!b || !creabile(Filename))
        throw EOpenSSL(u"Error creating output file."_s);
    const int ok = Encoding == TEncoding::PEM ? PEM_write_bio_PKCS7(b.get(), m_pkcs7)
                                              : i2d_PKCS7_bio(b.get(), m_pkcs7);
    if (ok != 1)
        throw EOpenSSL(u"Error writing output file."_s);
    if (!platform::writeWholeFile(Filename, contenutoBio(b.get())))
        throw EOpenSSL(u"Error writing output file."_s);
}

}  // namespace mail
