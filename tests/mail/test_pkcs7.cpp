/*
 * Exercises mail::TPKCS7 and mail::TX509Certificate against signed invoices from FatturaTest:
 * opening DER, PEM, S/MIME and detached forms, extracting and verifying content, saving in other
 * encodings and reading certificates. After each Open or OpenData the outcome is read from
 * mail::Pkcs7ApertoOk rather than a return value, so it is checked before the next open. Failures
 * surface as mail::EOpenSSL, whose text the helper messaggio captures. Separate tests cover ASN.1
 * time parsing in mail::DataAsn1 and how EOpenSSL takes its code from the OpenSSL error queue.
 */
#include "fattura_fixture.h"
#include "mail/pkcs7.h"

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>

using namespace Qt::StringLiterals;
using namespace fatturatest;

namespace {

class Pkcs7 : public FatturaTest {};

// Runs f and returns the text of the EOpenSSL it throws, or a fixed marker when nothing is thrown.
// Any other exception passes through.
QString messaggio(const std::function<void()>& f)
{
    try {
        f();
    } catch (const mail::EOpenSSL& e) {
        return QString::fromUtf8(e.what());
    }
    return u"(nessuna eccezione)"_s;
}

TEST_F(Pkcs7, EveryReadableFormYieldsTheSignedContentByteForByte)
{
    const Firmati& f = firmati();
    // The detached S/MIME case expects the CRLF form of the invoice, while the other three forms
    // give it unchanged.
    const struct {
        QString file;
        const char* forma;
        QByteArray contenuto;
    } casi[] = {{f.der, "DER", fatturaEsempio()},
                {f.pem, "PEM", fatturaEsempio()},
                {f.smime, "S/MIME", fatturaEsempio()},
                {f.staccato, "detached", fatturaEsempioCrLf()}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.forma);
        mail::TPKCS7 p;
        p.Open(c.file);
        ASSERT_TRUE(mail::Pkcs7ApertoOk());
        const QString out = percorso(u"out.xml"_s);
        p.SaveContent(out);
        EXPECT_EQ(leggi(out), c.contenuto);
        EXPECT_TRUE(p.VerifyData());
        ASSERT_EQ(p.CountCertificate(), 1);
        const auto cert = p.Certificate(0);
        ASSERT_TRUE(cert);
        EXPECT_TRUE(cert->Subject().contains(u"CN=Firmatario di prova"_s))
            << cert->Subject().toStdString();
        // The test certificate is self-signed, so its issuer and subject match.
        EXPECT_EQ(cert->Issuer(), cert->Subject());
        EXPECT_FALSE(cert->SerialNumber().isEmpty());
        EXPECT_TRUE(cert->AsBase64().startsWith(u"-----BEGIN CERTIFICATE-----"_s));
        EXPECT_TRUE(cert->Text().contains(u"Firmatario di prova"_s));
        // An index past the single certificate yields nullptr, not an exception.
        EXPECT_EQ(p.Certificate(1), nullptr);
    }
}

TEST_F(Pkcs7, NonSignedInputIsNotOpenedAndRaisesNothing)
{
    // The inputs are plain XML, empty input, a three-byte fragment, the first 300 bytes of a real
    // DER file and 5000 0xFF bytes. None may open and none may throw during OpenData; only the
    // later Content call throws.
    const QByteArray casi[] = {fatturaEsempio(), QByteArray(), QByteArray("\x30\x82\x05", 3),
                               leggi(firmati().der).left(300), QByteArray(5000, '\xff')};
    for (const QByteArray& c : casi) {
        mail::TPKCS7 p;
        p.OpenData(c);
        EXPECT_FALSE(mail::Pkcs7ApertoOk());
        EXPECT_EQ(messaggio([&] { (void)p.Content(); }), u"No PKCS7 content."_s);
    }
    mail::TPKCS7 p;
    p.Open(percorso(u"manca.p7m"_s));
    EXPECT_FALSE(mail::Pkcs7ApertoOk());
}

TEST_F(Pkcs7, DetachedSignatureWithoutItsContentSaysSo)
{
    mail::TPKCS7 p;
    p.Open(firmati().derStaccato);
    ASSERT_TRUE(mail::Pkcs7ApertoOk());
    // A detached signature carries no embedded content, so both saving and verifying throw, and
    // the failed save must not leave a file behind.
    EXPECT_EQ(messaggio([&] { p.SaveContent(percorso(u"x.xml"_s)); }), u"PKCS7 has no content."_s);
    EXPECT_FALSE(QFile::exists(percorso(u"x.xml"_s)));
    EXPECT_EQ(messaggio([&] { (void)p.VerifyData(); }), u"PKCS7 has no content."_s);
}

TEST_F(Pkcs7, AlteredContentFailsVerification)
{
    QByteArray smime = leggi(firmati().staccato);
    // One character inside the signed text is changed. The message still opens, but VerifyData
    // returns false rather than throwing.
    const qsizetype i = smime.indexOf("Carta A4");
    ASSERT_GT(i, 0);
    smime[i] = 'K';
    mail::TPKCS7 p;
    p.OpenData(smime);
    ASSERT_TRUE(mail::Pkcs7ApertoOk());
    EXPECT_FALSE(p.VerifyData());
}

TEST_F(Pkcs7, SaveWritesDerAndPemThatReadBack)
{
    mail::TPKCS7 p;
    p.Open(firmati().der);
    // Save defaults to DER, and reading that copy back must give the original invoice.
    p.Save(percorso(u"copia.der"_s));
    mail::TPKCS7 der;
    der.Open(percorso(u"copia.der"_s));
    ASSERT_TRUE(mail::Pkcs7ApertoOk());
    EXPECT_EQ(der.Content(), fatturaEsempio());
    p.Save(percorso(u"copia.pem"_s), mail::TEncoding::PEM);
    mail::TPKCS7 q;
    // The PEM copy is read with Encoding set to PEM.
    q.Encoding = mail::TEncoding::PEM;
    q.Open(percorso(u"copia.pem"_s));
    EXPECT_TRUE(mail::Pkcs7ApertoOk());
    // S/MIME is not an output form for Save and is refused.
    EXPECT_EQ(messaggio([&] { p.Save(percorso(u"x"_s), mail::TEncoding::SMIME); }),
              u"Invalid output format."_s);
    // A forced encoding reads only that form.
    mail::TPKCS7 r;
    r.Encoding = mail::TEncoding::DER;
    r.Open(firmati().pem);
    EXPECT_FALSE(mail::Pkcs7ApertoOk());
}

// A signed-and-enveloped structure (type 24) carries its certificates as a signed one does:
// they are counted and read. Its content is not signed data and is refused as such.
TEST_F(Pkcs7, Issue90_SignedAndEnvelopedCarriesItsCertificates)
{
    // The signer's key is taken from key.pem in the same folder as the certificate file.
    const QString d = QFileInfo(firmati().cert).absolutePath() + u'/';
    const QByteArray pemCert = leggi(firmati().cert);
    const QByteArray pemChiave = leggi(d + u"key.pem"_s);
    BIO* bc = BIO_new_mem_buf(pemCert.constData(), int(pemCert.size()));
    BIO* bk = BIO_new_mem_buf(pemChiave.constData(), int(pemChiave.size()));
    X509* cert = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
    EVP_PKEY* chiave = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
    ASSERT_TRUE(cert && chiave);
    // The same certificate signs and is the recipient, and the content is encrypted with
    // AES-128-CBC. Data written through the BIO from PKCS7_dataInit is sealed into p7 by
    // PKCS7_dataFinal. i2d_PKCS7 then gives the DER bytes that mail::TPKCS7 opens.
    PKCS7* p7 = PKCS7_new();
    ASSERT_EQ(PKCS7_set_type(p7, NID_pkcs7_signedAndEnveloped), 1);
    ASSERT_EQ(PKCS7_set_cipher(p7, EVP_aes_128_cbc()), 1);
    ASSERT_TRUE(PKCS7_add_signature(p7, cert, chiave, EVP_sha256()));
    ASSERT_EQ(PKCS7_add_certificate(p7, cert), 1);
    ASSERT_TRUE(PKCS7_add_recipient(p7, cert));
    BIO* dati = PKCS7_dataInit(p7, nullptr);
    ASSERT_TRUE(dati);
    const QByteArray xml = fatturaEsempio();
    BIO_write(dati, xml.constData(), int(xml.size()));
    ASSERT_EQ(PKCS7_dataFinal(p7, dati), 1);
    // Every OpenSSL object is freed once its DER copy is in busta, before the code under test
    // runs.
    BIO_free_all(dati);
    unsigned char* der = nullptr;
    const int n = i2d_PKCS7(p7, &der);
    ASSERT_GT(n, 0);
    const QByteArray busta(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    PKCS7_free(p7);
    EVP_PKEY_free(chiave);
    X509_free(cert);
    BIO_free(bc);
    BIO_free(bk);

    mail::TPKCS7 p;
    p.OpenData(busta);
    ASSERT_TRUE(mail::Pkcs7ApertoOk());
    ASSERT_EQ(p.CountCertificate(), 1);
    const auto letto = p.Certificate(0);
    ASSERT_TRUE(letto);
    EXPECT_TRUE(letto->Subject().contains(u"CN=Firmatario di prova"_s));
    // The content is enveloped rather than signed data, so extraction is refused with a format
    // error while the certificates stay readable.
    EXPECT_EQ(messaggio([&] { p.SaveContent(percorso(u"x.xml"_s)); }), u"Wrong PKCS7 format."_s);
}

// A file that cannot be made where it is asked for says so, apart from a write that fails.
TEST_F(Pkcs7, Issue90_AnOutputFileThatCannotBeMadeSaysSo)
{
    mail::TPKCS7 p;
    p.Open(firmati().der);
    ASSERT_TRUE(mail::Pkcs7ApertoOk());
    // One path puts a file name under a regular file, the other under a folder that does not
    // exist. Both fail at creation, and SaveContent, Save in DER and Save in PEM all report the
    // same message.
    const QString dentroUnFile = firmati().der + u"/x.xml"_s;
    const QString cartellaMancante = percorso(u"manca/x.xml"_s);
    for (const QString& f : {dentroUnFile, cartellaMancante}) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(messaggio([&] { p.SaveContent(f); }), u"Error creating output file."_s);
        EXPECT_EQ(messaggio([&] { p.Save(f); }), u"Error creating output file."_s);
        EXPECT_EQ(messaggio([&] { p.Save(f, mail::TEncoding::PEM); }),
                  u"Error creating output file."_s);
    }
}

TEST_F(Pkcs7, Issue37_IsExpiredMeansOutsideTheValidityPeriod)
{
    mail::TX509Certificate c;
    c.LoadFromFile(firmati().cert);
    // The test certificate is valid for exactly 30 days.
    const QDateTime da = c.NotBefore();
    const QDateTime a = c.NotAfter();
    ASSERT_TRUE(da.isValid() && a.isValid());
    EXPECT_EQ(da.daysTo(a), 30);
    // Both ends of the period count as valid: NotBefore and NotAfter are not expired, while one
    // second before or after is.
    EXPECT_FALSE(c.IsExpired(da));
    EXPECT_FALSE(c.IsExpired(da.addDays(10)));
    EXPECT_FALSE(c.IsExpired(a));
    EXPECT_TRUE(c.IsExpired(da.addSecs(-1)));
    EXPECT_TRUE(c.IsExpired(a.addSecs(1)));
    // With no argument the check uses the current time, at which the test certificate is expected
    // to be valid.
    EXPECT_FALSE(c.IsExpired());
}

TEST_F(Pkcs7, CertificateTrustAndBadFiles)
{
    mail::TX509Certificate c;
    c.LoadFromFile(firmati().cert);
    mail::TX509Certificate ca;
    ca.LoadFromFile(firmati().cert, mail::TEncoding::PEM);
    // The self-signed certificate is trusted when its own copy is in the list and not when the
    // list is empty. The single-certificate overload returns false for that same copy.
    EXPECT_TRUE(c.IsTrusted(std::vector<const mail::TX509Certificate*>{&ca}));
    EXPECT_FALSE(c.IsTrusted(std::vector<const mail::TX509Certificate*>{}));
    EXPECT_FALSE(c.IsTrusted(ca));

    mail::TX509Certificate d;
    // The message quotes the unreadable file's path and ends with a period.
    EXPECT_EQ(messaggio([&] { d.LoadFromFile(firmati().xml); }),
              u"Unable to read certificate from file "_s + firmati().xml + u"."_s);
    EXPECT_EQ(messaggio([&] { d.LoadFromFile(firmati().cert, mail::TEncoding::SMIME); }),
              u"Bad certificate encoding."_s);
    // A missing file must raise something catchable as std::runtime_error.
    EXPECT_THROW(d.LoadFromFile(percorso(u"manca.pem"_s)), std::runtime_error);
}

TEST(DataAsn1, TimesDecodeAsWrittenAndBadOnesAreRefused)
{
    // Two-digit UTC years split at 50, so 49 gives 2049 and 50 gives 1950. Seconds may be left out
    // ("2403141530Z" gives 15:30:00), and a generalized time without Z is read as UTC. Month 13
    // counts as an invalid char, and any other ASN.1 type is refused outright.
    const struct {
        const char* testo;
        int tipo;
        const char* atteso;  // ISO date-time, or the error
    } casi[] = {
        {"491231235959Z", V_ASN1_UTCTIME, "2049-12-31T23:59:59Z"},
        {"500101000000Z", V_ASN1_UTCTIME, "1950-01-01T00:00:00Z"},
        {"2403141530Z", V_ASN1_UTCTIME, "2024-03-14T15:30:00Z"},
        {"20991231235958Z", V_ASN1_GENERALIZEDTIME, "2099-12-31T23:59:58Z"},
        {"203001020304", V_ASN1_GENERALIZEDTIME, "2030-01-02T03:04:00Z"},
        {"24031415", V_ASN1_UTCTIME, "Invalid ASN1 UTC date format (too short)."},
        {"2403141", V_ASN1_GENERALIZEDTIME, "Invalid ASN1 generic date format (too short)."},
        {"24a3141530Z", V_ASN1_UTCTIME, "Invalid ASN1 date format (invalid char)."},
        {"241314153000Z", V_ASN1_UTCTIME, "Invalid ASN1 date format (invalid char)."},
        {"240314153000Z", V_ASN1_OCTET_STRING, "Invalid ASN1 date format."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        QString r;
        try {
            r = mail::DataAsn1(QByteArray(c.testo), c.tipo).toString(Qt::ISODate);
        } catch (const mail::EOpenSSL& e) {
            r = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(r, QString::fromLatin1(c.atteso));
    }
}

TEST(EOpenSSL, Issue37_TheErrorTextBelongsToItsOwnCode)
{
    // Two errors are queued with nothing before them. The exception takes the first, from the
    // PKCS7 library, includes that code's reason text in its message and leaves the queue empty.
    mail::InizializzaOpenSSL();
    ERR_clear_error();
    ERR_raise(ERR_LIB_PKCS7, PKCS7_R_NO_CONTENT);
    ERR_raise(ERR_LIB_ASN1, ASN1_R_TOO_LONG);
    const mail::EOpenSSL e(u"Prova."_s);
    EXPECT_STREQ(e.what(), "Prova.");
    EXPECT_EQ(ERR_GET_LIB(e.OpenSSLError), ERR_LIB_PKCS7);
    EXPECT_EQ(ERR_GET_REASON(e.OpenSSLError), PKCS7_R_NO_CONTENT);
    EXPECT_TRUE(e.OpenSSLErrorMessage.contains(
        QString::fromLatin1(ERR_reason_error_string(e.OpenSSLError))))
        << e.OpenSSLErrorMessage.toStdString();
    EXPECT_EQ(ERR_peek_error(), 0u);

    // With nothing queued the code is 0 and the message empty.
    const mail::EOpenSSL vuoto(u"Niente."_s);
    EXPECT_EQ(vuoto.OpenSSLError, 0u);
    EXPECT_TRUE(vuoto.OpenSSLErrorMessage.isEmpty());
}

}  // namespace
