/*
 * Builds test data for the invoice readers: a FatturaPA invoice whose body ends with three base64
 * attachments, a larger variant with generated detail lines, and copies of the sample signed by
 * the openssl program. firmati() writes the sample into its own temporary folder once per program,
 * makes a self-signed certificate there, and signs the file into five forms plus a base64 copy of
 * the DER one. FatturaTest resets global state, points the installation folders at a fresh
 * temporary folder, copies the style sheets from the source tree and installs a recording
 * presenter. The last helpers give an archive record and damaged copies of it.
 */
#pragma once

// A sample FatturaPA invoice with three attachments, signed by the openssl command in the
// forms users receive, and folders of a fresh installation with the shipped style sheets.

#include "base/cartelle.h"
#include "base/presenter.h"
#include "mail/file_cdx.h"
#include "platform/state_reset.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace fatturatest {

// Returns 775 bytes from the rule (37·i + 11) mod 256, so i = 0 gives 11 and i = 1 gives 48. Since
// 37 is odd, every run of 256 consecutive i takes each byte value once. The data therefore holds
// zero bytes and bytes above 127, which survive only an exact base64 round trip.
inline QByteArray allegatoBinario()
{
    QByteArray b;
    for (int i = 0; i < 3 * 256 + 7; ++i)
        b.append(char((i * 37 + 11) & 0xff));
    return b;
}

// A minimal PDF whose second line is made of bytes above 127, so the attachment is not plain
// ASCII.
inline QByteArray allegatoPdf()
{
    return QByteArrayLiteral(
        "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj << /Type /Catalog >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n");
}

// The text uses CR LF line ends, so a reader that changes line ends alters the decoded attachment.
inline QByteArray allegatoTesto()
{
    return QByteArrayLiteral("Condizioni di vendita\r\nPagamento a 30 giorni\r\n");
}

/// Base64 in lines of 76 characters, as signing programs write it.
inline QByteArray base64Righe(const QByteArray& dati)
{
    // Each output line holds at most 76 characters and ends with LF, the last line too; empty
    // input gives an empty result. For the 775 binary bytes, base64 gives 1036 characters: 13 full
    // lines and one of 48.
    const QByteArray b = dati.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + "\n";
    return out;
}

inline QByteArray fatturaEsempio()
{
    // Holds the header and the body up to the detail lines. The attachments and closing tags are
    // appended below, and fatturaGrande cuts this text at its first attachment.
    QByteArray x = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<p:FatturaElettronica versione=\"FPR12\" "
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
        "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
        "  <FatturaElettronicaHeader>\n"
        "    <DatiTrasmissione>\n"
        "      "
        "<IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdTrasmittente>\n"
        "      <ProgressivoInvio>00001</ProgressivoInvio>\n"
        "      <FormatoTrasmissione>FPR12</FormatoTrasmissione>\n"
        "      <CodiceDestinatario>ABC1234</CodiceDestinatario>\n"
        "    </DatiTrasmissione>\n"
        "    <CedentePrestatore><DatiAnagrafici>\n"
        "      <IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdFiscaleIVA>\n"
        "      <Anagrafica><Denominazione>Ditta Fornitrice Srl</Denominazione></Anagrafica>\n"
        "      <RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici>\n"
        "      <Sede><Indirizzo>Via Roma</Indirizzo><NumeroCivico>1</NumeroCivico><CAP>00100</CAP>"
        "<Comune>Roma</Comune><Provincia>RM</Provincia><Nazione>IT</Nazione></Sede>\n"
        "    </CedentePrestatore>\n"
        "    <CessionarioCommittente><DatiAnagrafici>\n"
        "      <CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>\n"
        "      "
        "<Anagrafica><Nome>Mario</Nome><Cognome>Rossi</Cognome></Anagrafica></DatiAnagrafici>\n"
        "      <Sede><Indirizzo>Via Milano</Indirizzo><CAP>20100</CAP><Comune>Milano</Comune>"
        "<Nazione>IT</Nazione></Sede>\n"
        "    </CessionarioCommittente>\n"
        "  </FatturaElettronicaHeader>\n"
        "  <FatturaElettronicaBody>\n"
        "    <DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
        "<Divisa>EUR</Divisa><Data>2024-03-14</Data><Numero>FT-77</Numero>"
        "<ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>"
        "<Causale>Fornitura di prova</Causale></DatiGeneraliDocumento></DatiGenerali>\n"
        "    <DatiBeniServizi>\n"
        "      <DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Carta A4</Descrizione>"
        "<Quantita>10.00</Quantita><PrezzoUnitario>10.00</PrezzoUnitario>"
        "<PrezzoTotale>100.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee>\n"
        "      <DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>100.00"
        "</ImponibileImporto><Imposta>22.00</Imposta></DatiRiepilogo>\n"
        "    </DatiBeniServizi>\n");
    // Name, format, description and content of each attachment, in the order they appear in the
    // invoice. The third name holds parent-folder steps and its description an escaped ampersand,
    // both written as they stand in the XML.
    const struct {
        const char* nome;
        const char* formato;
        const char* descrizione;
        QByteArray dati;
    } allegati[] = {
        {"fattura", "PDF", "Copia di cortesia", allegatoPdf()},
        {"dati.bin", "BIN", "Dati grezzi", allegatoBinario()},
        {"../../condizioni", "TXT", "Condizioni &amp; note", allegatoTesto()},
    };
    for (const auto& a : allegati) {
        // Each attachment's base64 content starts right after the opening tag and ends with LF
        // before the closing tag, as base64Righe writes it.
        x += QByteArray("    <Allegati>\n      <NomeAttachment>") + a.nome +
             "</NomeAttachment>\n      <FormatoAttachment>" + a.formato +
             "</FormatoAttachment>\n      <DescrizioneAttachment>" + a.descrizione +
             "</DescrizioneAttachment>\n      <Attachment>" + base64Righe(a.dati) +
             "</Attachment>\n    </Allegati>\n";
    }
    x += "  </FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
    return x;
}

/// A legal invoice of about `elementi` elements (lines of seven) and, when `allegato` is
/// not empty, one attachment holding it followed by a small one named "dopo.txt".
inline QByteArray fatturaGrande(int elementi, const QByteArray& allegato = {})
{
    // Drops everything from the first attachment on, closing tags included, and keeps the header
    // and the sample's detail line.
    QByteArray x = fatturaEsempio();
    x.truncate(x.indexOf("    <Allegati>"));
    QByteArray righe;
    // A rough size guess only; it bounds no loop.
    righe.reserve(qsizetype(elementi) * 32);
    for (int i = 1; i * 7 <= elementi; ++i)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(i) +
                 "</NumeroLinea><Descrizione>Articolo " + QByteArray::number(i) +
                 "</Descrizione><Quantita>1.00</Quantita><PrezzoUnitario>1.00</PrezzoUnitario>"
                 "<PrezzoTotale>1.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA>"
                 "</DettaglioLinee>\n";
    // The new lines go straight after the opening tag, ahead of the sample's own detail line.
    x.replace("<DatiBeniServizi>\n", "<DatiBeniServizi>\n" + righe);
    // The large attachment and the short one after it carry only a name and content, without
    // format or description.
    if (!allegato.isEmpty())
        x += "    <Allegati><NomeAttachment>grande.bin</NomeAttachment><Attachment>" +
             base64Righe(allegato) +
             "</Attachment></Allegati>\n"
             "    <Allegati><NomeAttachment>dopo.txt</NomeAttachment><Attachment>" +
             base64Righe(allegatoTesto()) + "</Attachment></Allegati>\n";
    // Restores the closing tags removed by the truncation.
    return x + "  </FatturaElettronicaBody>\n</p:FatturaElettronica>\n";
}

inline void scrivi(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Fatal assertions in a helper return from the helper only; the calling test goes on, already
    // marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

/// The sample invoice as a clear-signed mail carries it.
inline QByteArray fatturaEsempioCrLf()
{
    // Every LF becomes CR LF, the base64 lines included; the sample holds no CR, so none is
    // doubled.
    return fatturaEsempio().replace("\n", "\r\n");
}

inline QByteArray leggi(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Runs the openssl command; fails the test when it does not succeed.
inline bool openssl(const QStringList& argomenti, const QString& cartella)
{
    QProcess p;
    p.setWorkingDirectory(cartella);
    p.start(QStringLiteral("openssl"), argomenti);
    // Waits up to 60 seconds. A timeout, a crash or a non-zero exit all count as failure, reported
    // with the program's error output through a non-fatal assertion.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << argomenti.join(u' ').toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

/// The signed forms of the sample invoice, made once per test program.
struct Firmati {
    // Owns the folder holding every file below. The other fields are full paths into it, and cert
    // is the signer's certificate.
    QTemporaryDir dir;
    QString xml, der, pem, smime, staccato, derStaccato, base64, cert;
};

inline const Firmati& firmati()
{
    // Initialised on the first call only; the folder, and so the files, last until the program
    // ends.
    static const std::unique_ptr<Firmati> f = [] {
        auto r = std::make_unique<Firmati>();
        const QString d = r->dir.path() + u'/';
        r->xml = d + QStringLiteral("IT01234567890_00001.xml");
        scrivi(r->xml, fatturaEsempio());
        // Makes a self-signed certificate and an unencrypted RSA key, written as cert.pem and
        // key.pem in the folder because the process runs there. The signing steps below name them
        // relatively.
        openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("cert.pem"),
                 QStringLiteral("-subj"), QStringLiteral("/CN=Firmatario di prova/O=Prova"),
                 QStringLiteral("-days"), QStringLiteral("30")},
                d);
        r->cert = d + QStringLiteral("cert.pem");
        // Signs the sample file in the given output form and writes the result to out. With unito
        // the content is embedded in the signature; otherwise it is left out.
        const auto firma = [&](const QString& out, const QString& forma, bool unito) {
            QStringList a{QStringLiteral("smime"),    QStringLiteral("-sign"),
                          QStringLiteral("-md"),      QStringLiteral("sha256"),
                          QStringLiteral("-in"),      r->xml,
                          QStringLiteral("-signer"),  QStringLiteral("cert.pem"),
                          QStringLiteral("-inkey"),   QStringLiteral("key.pem"),
                          QStringLiteral("-outform"), forma,
                          QStringLiteral("-out"),     out};
            // A clear-signed mail carries its content as text with CR LF line ends.
            if (unito)
                a << QStringLiteral("-nodetach") << QStringLiteral("-binary");
            openssl(a, d);
        };
        // Three forms with embedded content: DER, PEM and S/MIME.
        r->der = d + QStringLiteral("IT01234567890_00001.xml.p7m");
        firma(r->der, QStringLiteral("DER"), true);
        r->pem = d + QStringLiteral("pem.xml.p7m");
        firma(r->pem, QStringLiteral("PEM"), true);
        r->smime = d + QStringLiteral("smime.xml.p7m");
        firma(r->smime, QStringLiteral("SMIME"), true);
        // Two detached signatures: S/MIME, which carries the content as a clear-signed mail, and
        // DER, which carries no content.
        r->staccato = d + QStringLiteral("staccato.xml.p7m");
        firma(r->staccato, QStringLiteral("SMIME"), false);
        r->derStaccato = d + QStringLiteral("senza_contenuto.xml.p7m");
        firma(r->derStaccato, QStringLiteral("DER"), false);
        r->base64 = d + QStringLiteral("base64.xml.p7m");
        // The DER signature, encoded again as base64 text by openssl.
        openssl({QStringLiteral("base64"), QStringLiteral("-in"), r->der, QStringLiteral("-out"),
                 r->base64},
                d);
        return r;
    }();
    return *f;
}

/// Folders of a fresh installation in a temporary folder, the shipped style sheets in its
/// help folder, every state reset and a recording presenter.
class FatturaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary folder; without it nothing below could be placed.
        ASSERT_TRUE(m_dir.isValid());
        // The reset comes before the folders are set; done after, any reset of the folder paths
        // would undo them.
        platform::resetAllState();
        const QString root = m_dir.path() + u'/';
        // Creates the data, help, temporary and exchange folders; the Cartelle paths set below
        // point at them, each ending in a slash.
        for (const char* sub : {"Dati", "Altri/Help", "Tmp", "Scambio"})
            QDir().mkpath(root + QString::fromLatin1(sub));
        base::Cartelle& c = base::cartelle();
        c.CartellaBase = root;
        c.CartellaDati = root + QStringLiteral("Dati/");
        c.CartellaAltri = root + QStringLiteral("Altri/");
        c.CartellaTmp = root + QStringLiteral("Tmp/");
        c.CartellaScambio = root + QStringLiteral("Scambio/");
        const QString help = testsupport::sourceRoot() + QStringLiteral("/help/");
        // Copies the four style sheets from the source tree's help folder; a sheet missing there
        // fails the setup.
        for (const char* n : {"fatturapa_v1.0.xsl", "fatturapa_v1.1.xsl", "fatturapa_v1.2.xsl",
                              "FoglioStileTabellare.xsl"})
            ASSERT_TRUE(QFile::copy(help + QString::fromLatin1(n),
                                    root + QStringLiteral("Altri/Help/") + QString::fromLatin1(n)));
        // Installed last, so the recording presenter is in place only once the folders are ready;
        // TearDown removes it before the members go away.
        m_guard = std::make_unique<base::ScopedPresenter>(&m_rec);
    }

    void TearDown() override { m_guard.reset(); }

    // Returns a path in the root of the test's temporary folder, outside the installation
    // subfolders.
    QString percorso(const QString& nome) const { return m_dir.path() + u'/' + nome; }

    QTemporaryDir m_dir;
    base::RecordingPresenter m_rec;
    std::unique_ptr<base::ScopedPresenter> m_guard;
};

/// An archive record with a history: phases 1 and 3 and three notifications.
inline QByteArray recordConStorico()
{
    // Sets phases 1, 3 and 4; fase2 keeps its default.
    mail::RecordFE r;
    r.fase1 = true;
    r.numero = QStringLiteral("7");
    r.data = QStringLiteral("15/01/2025");
    r.fileXml = QStringLiteral("IT01234567890_00007.xml");
    r.fase3 = true;
    r.dataTrasmissione = QStringLiteral("16/01/2025");
    r.canale = 2;
    r.fase4 = true;
    mail::AzzeraGrigliaFE(r, 12);
    // Fills rows 0 to 2. Row 0 reads "1", "17/01/2025", "3", "IT01234567890_00007_RC_001.xml" and
    // the receipt description.
    for (int i = 0; i < 3; ++i)
        r.righe[std::size_t(i)] = {QString::number(i + 1), QStringLiteral("17/01/2025"),
                                   QStringLiteral("3"),
                                   QStringLiteral("IT01234567890_00007_RC_00") +
                                       QString::number(i + 1) + QStringLiteral(".xml"),
                                   QStringLiteral("RC - Ricevuta di consegna")};
    // Returns the record as ScriviRecordFE serialises it; the damaged cases start from these
    // bytes.
    return mail::ScriviRecordFE(r);
}

/// Records that cannot be read whole: each case writes its file at the path given.
struct RecordDanneggiato {
    // Label of the case, shown in test traces.
    const char* caso;
    std::function<void(const QString&)> scrivi;
};

inline std::vector<RecordDanneggiato> recordDanneggiati()
{
    // Each case captures these bytes by value, so the lambdas outlive this function.
    const QByteArray intero = recordConStorico();
    return {
        {"count that is no number",
         [intero](const QString& p) {
             QByteArray b = intero;
             // Replaces the byte just after the first occurrence of this marker line with the two
             // bytes "3x". The file grows by one byte, and the value there, which the case name
             // calls the count, is no longer a number.
             const QByteArray fine = "ScNfilVx9Ukj\r\n";
             const qsizetype n = b.indexOf(fine) + fine.size();
             b.replace(n, 1, "3x");
             scrivi(p, b);
         }},
        {"cut short",
         [intero](const QString& p) { scrivi(p, intero.left(intero.size() * 2 / 3)); }},
        {"too large to be a record",
         [intero](const QString& p) {
             scrivi(p, intero);
             QFile f(p);
             // Grows the file to 17 MiB (17,825,792 bytes), and the added bytes read as zeros. A
             // failure returns from this lambda only.
             ASSERT_TRUE(f.resize(17 * 1024 * 1024));  // sparse: no disk taken
         }},
    };
}

}  // namespace fatturatest
