// Fuzz target: unwrapping signed invoices (DER, PEM, S/MIME, Base64 text, readable XML in
// an envelope) and reading the invoice XML that comes out, whole and a piece of its lines at
// a time.

#include "fuzz_support.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "mail/pkcs7.h"

#include <QFile>

// Every input goes through both paths: the PKCS#7 object straight from memory, then the same bytes
// as a ".p7m" file through the extractor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    mail::TPKCS7 p;
    p.OpenData(bytes);
    // Content, verification and certificates are only reached when Pkcs7ApertoOk() holds after
    // OpenData. An mail::EOpenSSL thrown there is caught, so the run goes on to the certificates.
    if (mail::Pkcs7ApertoOk()) {
        try {
            (void)p.Content();
            (void)p.VerifyData();
        } catch (const mail::EOpenSSL&) {
        }
        for (int i = 0; i < p.CountCertificate(); ++i) {
            const auto c = p.Certificate(i);
            (void)c->Subject();
            (void)c->SerialNumber();
            try {
                (void)c->IsExpired();
            } catch (const mail::EOpenSSL&) {
            }
        }
    }

    const QString file = fuzzsupport::writeFile(QStringLiteral("fattura.xml.p7m"), bytes);
    const QString temp = fuzzsupport::folder() + QStringLiteral("Temp.xml");
    // A Temp.xml left by an earlier input would otherwise be read as this input's output.
    QFile::remove(temp);
    try {
        mail::EstraiXmlDaP7m(file, temp);
    } catch (const mail::EOpenSSL&) {
    }
    QFile f(temp);
    // When the extractor wrote nothing, the raw input is read as XML, so plain invoice XML also
    // reaches the readers below.
    const QByteArray xml = f.open(QIODevice::ReadOnly) ? f.readAll() : bytes;
    mail::NodoXml radice;
    (void)mail::AlberoXml(xml, radice);
    const auto allegati = mail::ElencaAllegati(xml, QStringLiteral("FatturaElettronica"));
    // ContenutoAllegato is called with n from 1, while the list is indexed from 0, hence n - 1.
    for (int n = 1; n <= int(allegati.size()); ++n) {
        QByteArray contenuto;
        (void)mail::ContenutoAllegato(xml, n, contenuto);
        (void)mail::NomeFileAllegato(allegati[size_t(n - 1)]);
    }
    // An XSLT stylesheet that copies the whole document unchanged, so the transform drives the
    // line-piece paging with the invoice itself.
    static const QByteArray copia =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><xsl:copy-of select=\".\"/></xsl:template></xsl:stylesheet>";
    // Pieces of two lines start at 0, 1 and 3. PaginaPezzo only sees the result of a transform
    // that reported ok.
    for (const qint64 prima : {0, 1, 3}) {
        mail::PezzoFattura pezzo;
        pezzo.prima = prima;
        pezzo.righe = 2;
        QString risultato;
        if (mail::TrasformaXml(xml, copia, risultato, pezzo).ok)
            (void)mail::PaginaPezzo(risultato, pezzo);
    }
    return 0;
}
