/*
 * Exercises the viewing of received invoice files through mail::VisualizzaFileFattura and the
 * helpers it relies on. A given path is checked first. A signed envelope in any of several
 * encodings is unwrapped into a scratch file in the temporary folder, named after the inner
 * extension. The result then goes to the XML viewer, the shell opener or the program's own HTML
 * viewer, and each refusal is reported as one error text. The fixture swaps the viewer and shell
 * hooks of serviziFatturaElettronica for recorders, so every test can read back what would have
 * been shown or opened, and the later tests check the sniffing, naming, version and style sheet
 * helpers one by one.
 */
#include "base/impostazioni.h"
#include "fattura_fixture.h"
#include "mail/documento_elettronico.h"
#include "mail/fattura_elettronica.h"
#include "support/child_process.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fatturatest;

namespace {

/// The viewing's windows replaced by recorders.
class FatturaElettronica : public FatturaTest {
protected:
    void SetUp() override
    {
        FatturaTest::SetUp();
        mail::ServiziFatturaElettronica& s = mail::serviziFatturaElettronica();
        // The file's bytes are read at the moment of the call, because the next viewing reuses the
        // same scratch name and would overwrite what the test wants to check.
        s.VisualizzaXmlFattura = [this](const QString& p, bool t) {
            m_mostrati.append(p);
            m_tabellare = t;
            m_contenuto = leggi(p);
        };
        // Only the path is kept, so that opening outside never also counts as showing; several
        // tests rely on this by checking that m_aperti stays empty.
        s.ApriFileShell = [this](const QString& p) { m_aperti.append(p); };
    }

    // CartellaTmp is joined to the name with no separator added, matching how the expected scratch
    // paths are built throughout the tests.
    QString temp(const QString& nome) const { return base::cartelle().CartellaTmp + nome; }

    // Paths handed to the XML viewer, in call order; m_aperti holds those handed to the shell,
    // while m_contenuto and m_tabellare keep only the last call's content and flag.
    QStringList m_mostrati;
    QStringList m_aperti;
    QByteArray m_contenuto;
    bool m_tabellare = false;
};

TEST_F(FatturaElettronica, SignedFilesOfEveryFormAreShownFromTempXml)
{
    const Firmati& f = firmati();
    const struct {
        QString file;
        QByteArray contenuto;  // empty: the Base64 text comes out through the line copy
    } casi[] = {{f.der, fatturaEsempio()},
                {f.pem, fatturaEsempio()},
                {f.smime, fatturaEsempio()},
                {f.staccato, fatturaEsempioCrLf()},
                {f.base64, QByteArray()}};
    // Every form lands on the same Temp.xml, so the viewer recorders are cleared per case;
    // m_aperti is not cleared, since it must stay empty throughout.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        m_mostrati.clear();
        m_contenuto.clear();
        mail::VisualizzaFileFattura(c.file);
        // A successful viewing reports nothing; on failure the joined error texts are printed to
        // show the reason.
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        // ASSERT ends the test on a wrong path, before the content checks read a file that was
        // never shown.
        ASSERT_EQ(m_mostrati, QStringList{temp(u"Temp.xml"_s)});
        if (!c.contenuto.isEmpty()) {
            EXPECT_EQ(m_contenuto, c.contenuto);
        }
        // These two markers are checked in every case, including the Base64 one whose exact bytes
        // are not compared, so a cut-short extraction still fails.
        EXPECT_TRUE(m_contenuto.contains("<Numero>FT-77</Numero>"));
        EXPECT_TRUE(m_contenuto.contains("</p:FatturaElettronica>"));
        EXPECT_TRUE(m_aperti.isEmpty());
    }
    // After all five viewings a file named Temp.xml2 is also expected to exist in the temporary
    // folder.
    EXPECT_TRUE(QFile::exists(temp(u"Temp.xml2"_s)));
}

TEST_F(FatturaElettronica, Issue69_ALargeSignedInvoiceIsUnwrappedWithoutExtraCopies)
{
    // The filler is 16 MiB of bytes (i × 131) mod 251, so it is not one repeated byte; for i = 2
    // the byte is 262 mod 251 = 11.
    QByteArray dati(16 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < dati.size(); ++i)
        dati[i] = char((i * 131) % 251);
    const QByteArray xml = fatturaGrande(70, dati);
    // The filler is dropped once the XML holds it, so one large buffer fewer is carried into the
    // measured step.
    dati.clear();
    const QString file = percorso(u"grande.xml"_s);
    scrivi(file, xml);
    const QString firmato = percorso(u"grande.xml.p7m"_s);
    // The invoice is signed with its content embedded (-nodetach), in binary mode and as DER, so
    // the envelope holds the XML unchanged and the extraction must return exactly those bytes.
    ASSERT_TRUE(openssl(
        {u"smime"_s, u"-sign"_s, u"-md"_s, u"sha256"_s, u"-in"_s, file, u"-signer"_s,
         firmati().cert, u"-inkey"_s, QFileInfo(firmati().cert).absolutePath() + u"/key.pem"_s,
         u"-outform"_s, u"DER"_s, u"-nodetach"_s, u"-binary"_s, u"-out"_s, firmato},
        m_dir.path()));
    // The extraction runs inside runInChild; the lambda's return value comes back as out.exitCode
    // and the text left in report comes back as out.report.
    const testsupport::ChildOutcome out = testsupport::runInChild([&](QByteArray& report) {
        QFile azzera(u"/proc/self/clear_refs"_s);
        // If writing to clear_refs fails, the child returns 2, which the exit code assertion below
        // turns into a failure.
        if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
            return 2;
        azzera.close();
        // picco reads /proc/self/status and returns the first number after VmHWM:, or -1 when the
        // file or the line is missing; only the difference before and after the extraction is
        // reported.
        const auto picco = [] {
            QFile f(u"/proc/self/status"_s);
            const QByteArray stato = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            const qsizetype i = stato.indexOf("VmHWM:");
            return i < 0 ? -1 : stato.mid(i + 6, 20).trimmed().split(' ').value(0).toLongLong();
        };
        const qint64 prima = picco();
        mail::EstraiXmlDaP7m(firmato, temp(u"Temp.xml"_s));
        report = QByteArray::number(picco() - prima);
        return 0;
    });
    ASSERT_TRUE(out.exited) << out.signal;
    ASSERT_EQ(out.exitCode, 0) << out.report.toStdString();
    // The extracted file must match the signed XML byte for byte. The peak check that follows is
    // left out under AddressSanitizer and compares kilobytes: for a 16 MiB XML the bound would be
    // 16384 × 5 / 2 = 40960, room for two and a half copies.
    EXPECT_TRUE(leggi(temp(u"Temp.xml"_s)) == xml);
#if !defined(__SANITIZE_ADDRESS__)
    // The envelope decoded once and its content taken out once: no third copy.
    EXPECT_LT(out.report.toLongLong(), xml.size() / 1024 * 5 / 2) << out.report.toStdString();
#endif
}

TEST_F(FatturaElettronica, PlainXmlIsShownAsItIsAndPdfOpensOutside)
{
    // Three files are written: one XML and two PDFs whose extensions differ only in case.
    scrivi(percorso(u"a.xml"_s), fatturaEsempio());
    scrivi(percorso(u"a.PDF"_s), "%PDF-1.4\n");
    scrivi(percorso(u"b.pdf"_s), "%PDF-1.4\n");
    mail::VisualizzaFileFattura(percorso(u"a.xml"_s));
    mail::VisualizzaFileFattura(percorso(u"a.PDF"_s));
    mail::VisualizzaFileFattura(percorso(u"b.pdf"_s));
    // Plain XML goes to the viewer from its own path, with no scratch copy, while both PDFs go to
    // the shell, so the extension match ignores case.
    EXPECT_EQ(m_mostrati, QStringList{percorso(u"a.xml"_s)});
    EXPECT_FALSE(m_tabellare);
    EXPECT_EQ(m_aperti, (QStringList{percorso(u"a.PDF"_s), percorso(u"b.pdf"_s)}));

    // With OpzioneSys178 set, the same XML is passed to the viewer with the tabular flag on.
    base::impostazioni().OpzioneSys178 = true;
    mail::VisualizzaFileFattura(percorso(u"a.xml"_s));
    EXPECT_TRUE(m_tabellare);
}

TEST_F(FatturaElettronica, EmptyOrMissingPathIsReported)
{
    // A path made only of blanks counts as no path at all, and the error for a missing file names
    // just the file, not its folder.
    mail::VisualizzaFileFattura(u"  "_s);
    mail::VisualizzaFileFattura(percorso(u"sub/nessuna.xml.p7m"_s));
    EXPECT_EQ(m_rec.texts(),
              (QStringList{u"Errore: Nessun file da visualizzare"_s,
                           u"Errore: File fattura [nessuna.xml.p7m] non trovato"_s}));
    EXPECT_TRUE(m_mostrati.isEmpty());
    EXPECT_TRUE(m_aperti.isEmpty());
}

TEST_F(FatturaElettronica, Issue37_JunkAndTruncatedInputGiveAnErrorOrNothingNeverACrash)
{
    const QByteArray der = leggi(firmati().der);
    QByteArray casuale;
    // 4000 filler bytes from (i × 7919 + 13) mod 251, which do not form a valid envelope.
    for (int i = 0; i < 4000; ++i)
        casuale.append(char((i * 7919 + 13) % 251));
    const struct {
        const char* nome;
        QByteArray dati;
    } casi[] = {
        {"vuoto.xml", QByteArray()},
        {"immagine.jpg", QByteArray("\xff\xd8\xff\xe0 JFIF", 10)},
        {"casuale.p7m", casuale},
        {"tronco2.xml.p7m", der.left(40)},
        {"testo.txt", "solo testo\nsenza marcatori\n"},
    };
    // Each kind of junk, whatever its extension, must give exactly one error built from the fixed
    // prefix, the file name and a reason, and nothing may be shown.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(percorso(QString::fromLatin1(c.nome)), c.dati);
        // Only the error recorder is cleared per case; m_mostrati can carry over because it must
        // stay empty in every case.
        m_rec.clear();
        mail::VisualizzaFileFattura(percorso(QString::fromLatin1(c.nome)));
        EXPECT_TRUE(m_mostrati.isEmpty());
        // Nothing to show is said, with the reason.
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_TRUE(m_rec.texts()[0].startsWith(u"Errore: Il file ["_s +
                                                QString::fromLatin1(c.nome) +
                                                u"] non contiene una fattura leggibile: "_s))
            << m_rec.texts()[0].toStdString();
    }
    EXPECT_TRUE(m_aperti.isEmpty());
    m_rec.clear();

    // Half a signed file still holds readable XML: the copy made of it goes to the viewer,
    // which reports where it breaks off.
    scrivi(percorso(u"tronco.xml.p7m"_s), der.left(der.size() / 2));
    // An envelope cut to half its size still yields a scratch copy that is shown; the copy starts
    // as XML but lacks the closing root tag.
    mail::VisualizzaFileFattura(percorso(u"tronco.xml.p7m"_s));
    ASSERT_EQ(m_mostrati, QStringList{base::cartelle().CartellaTmp + u"Temp.xml"_s});
    EXPECT_TRUE(m_contenuto.startsWith("<?xml"));
    EXPECT_FALSE(m_contenuto.contains("</p:FatturaElettronica>"));
    m_mostrati.clear();

    // A signature whose content is not there reaches the error box instead of escaping.
    mail::VisualizzaFileFattura(firmati().derStaccato);
    // The failure text reaches the error box as it is, after the prefix, and the viewer is not
    // called.
    EXPECT_EQ(m_rec.texts().value(0), u"Errore: PKCS7 has no content."_s);
    EXPECT_TRUE(m_mostrati.isEmpty());
}

TEST_F(FatturaElettronica, Issue37_ProgramsOutOfAnEnvelopeAreNeverOpened)
{
    // openssl runs with d as its folder, so k.pem, c.pem and the .p7m outputs are named relative
    // to it.
    const QString d = m_dir.path() + u'/';
    scrivi(d + u"script.sh"_s, "#!/bin/sh\necho ciao\n");
    scrivi(d + u"nota.txt"_s, "una nota\n");
    // A throwaway self-signed certificate and key sign both files, each with its content embedded.
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                         u"-keyout"_s, u"k.pem"_s, u"-out"_s, u"c.pem"_s, u"-subj"_s, u"/CN=X"_s},
                        d));
    for (const char* n : {"script.sh", "nota.txt"})
        ASSERT_TRUE(
            openssl({u"smime"_s, u"-sign"_s, u"-binary"_s, u"-nodetach"_s, u"-in"_s,
                     QString::fromLatin1(n), u"-signer"_s, u"c.pem"_s, u"-inkey"_s, u"k.pem"_s,
                     u"-outform"_s, u"DER"_s, u"-out"_s, QString::fromLatin1(n) + u".p7m"_s},
                    d));
    // The inner extension decides both the scratch name and the route. The script comes out as
    // Temp.sh with its bytes intact but is neither shown nor opened, while the note comes out as
    // Temp.txt and goes to the shell.
    mail::VisualizzaFileFattura(d + u"script.sh.p7m"_s);
    mail::VisualizzaFileFattura(d + u"nota.txt.p7m"_s);
    EXPECT_EQ(leggi(temp(u"Temp.sh"_s)), QByteArray("#!/bin/sh\necho ciao\n"));
    EXPECT_EQ(m_aperti, QStringList{temp(u"Temp.txt"_s)});
    EXPECT_TRUE(m_mostrati.isEmpty());
}

TEST_F(FatturaElettronica, Issue46_GarbageOrCutShortEnvelopesSayWhyNothingOpens)
{
    const QByteArray der = leggi(firmati().der);
    // There are four reasons: an empty file, a 30-byte head of a real envelope, 3000 identical
    // bytes, and four lines of 64 'A'. The last has the line shape FileRigheBase64 accepts yet
    // gives no envelope; each case must give one error containing its own reason.
    const struct {
        const char* nome;
        QByteArray dati;
        const char* motivo;
    } casi[] = {
        {"vuota.xml.p7m", QByteArray(), "il file è vuoto"},
        {"corta.xml.p7m", der.left(30), "non è una busta firmata leggibile"},
        {"rumore.xml.p7m", QByteArray(3000, '\x9c'), "non è una busta firmata leggibile"},
        {"righe.xml.p7m", (QByteArray(64, 'A') + "\n").repeated(4), "il testo Base64"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(percorso(QString::fromLatin1(c.nome)), c.dati);
        m_rec.clear();
        mail::VisualizzaFileFattura(percorso(QString::fromLatin1(c.nome)));
        EXPECT_TRUE(m_mostrati.isEmpty());
        EXPECT_TRUE(m_aperti.isEmpty());
        ASSERT_EQ(m_rec.texts().size(), 1);
        EXPECT_TRUE(m_rec.texts()[0].contains(QString::fromUtf8(c.motivo)))
            << m_rec.texts()[0].toStdString();
    }
}

TEST_F(FatturaElettronica, Issue46_PagesAndPicturesWithScriptsStayInTheProgramsViewer)
{
    QStringList interni;
    // MostraFileHtml is swapped here too, so pages kept inside are recorded in interni instead of
    // being displayed.
    mail::serviziFatturaElettronica().MostraFileHtml = [&](const QString& p) { interni << p; };
    const QString d = m_dir.path() + u'/';
    const struct {
        const char* nome;
        QByteArray dati;
        mail::ModoApertura modo;
    } casi[] = {
        {"pagina.html", "<html><script>alert(1)</script><p>ciao</p></html>",
         mail::ModoApertura::Interno},
        {"disegno.SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>x()</script></svg>",
         mail::ModoApertura::Interno},
        {"nascosta.pdf", "<!DOCTYPE html><html><head><script>x()</script></head></html>",
         mail::ModoApertura::Interno},
        {"vera.pdf", "%PDF-1.4\n", mail::ModoApertura::Desktop},
        {"nota.txt", "una nota\n", mail::ModoApertura::Desktop},
        {"avvio.sh", "#!/bin/sh\necho\n", mail::ModoApertura::Programma},
    };
    // ModoAperturaFile looks at content as well as name. nascosta.pdf holds an HTML page and is
    // kept inside, the upper-case SVG is still matched, a real PDF and a text file go to the
    // desktop, and the shell script counts as a program.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(d + QString::fromLatin1(c.nome), c.dati);
        EXPECT_EQ(mail::ModoAperturaFile(d + QString::fromLatin1(c.nome)), c.modo);
    }
    // ApriFileRicevuto routes by that mode: Interno goes to MostraFileHtml, Desktop to the shell
    // hook, and Programma to an error with nothing opened.
    mail::ApriFileRicevuto(d + u"pagina.html"_s);
    mail::ApriFileRicevuto(d + u"vera.pdf"_s);
    mail::ApriFileRicevuto(d + u"avvio.sh"_s);
    EXPECT_EQ(interni, QStringList{d + u"pagina.html"_s});
    EXPECT_EQ(m_aperti, QStringList{d + u"vera.pdf"_s});
    EXPECT_EQ(m_rec.texts(),
              QStringList{u"Errore: L'allegato [avvio.sh] è un programma e non viene aperto"_s});

    // A page signed in an envelope comes out as Temp.html and stays inside too.
    ASSERT_TRUE(openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                         u"-keyout"_s, u"k.pem"_s, u"-out"_s, u"c.pem"_s, u"-subj"_s, u"/CN=X"_s},
                        d));
    ASSERT_TRUE(openssl({u"smime"_s, u"-sign"_s, u"-binary"_s, u"-nodetach"_s, u"-in"_s,
                         u"pagina.html"_s, u"-signer"_s, u"c.pem"_s, u"-inkey"_s, u"k.pem"_s,
                         u"-outform"_s, u"DER"_s, u"-out"_s, u"pagina.html.p7m"_s},
                        d));
    interni.clear();
    m_aperti.clear();
    // The envelope is unwrapped to Temp.html, and that scratch file, not the .p7m, goes to the
    // internal viewer.
    mail::VisualizzaFileFattura(d + u"pagina.html.p7m"_s);
    EXPECT_EQ(interni, QStringList{temp(u"Temp.html"_s)});
    EXPECT_TRUE(m_aperti.isEmpty());
}

TEST_F(FatturaElettronica, AStaleTempFileNeverStandsInForTheFileGiven)
{
    // A good invoice is left at Temp.xml first, so a failed extraction that kept the old file in
    // place would end up showing it.
    scrivi(temp(u"Temp.xml"_s), fatturaEsempio());
    scrivi(percorso(u"rotto.xml.p7m"_s), "niente di firmato\n");
    mail::VisualizzaFileFattura(percorso(u"rotto.xml.p7m"_s));
    EXPECT_TRUE(m_mostrati.isEmpty());
    // The scratch file is deleted even though the new extraction fails.
    EXPECT_FALSE(QFile::exists(temp(u"Temp.xml"_s)));
}

// A file given to the preview that is the scratch file itself (named in any case) is shown and
// stays as it was: the viewing writes its copy under another name.
TEST_F(FatturaElettronica, Issue109_PreviewingTheScratchFileItselfKeepsIt)
{
    // The Base64 envelope is written as the scratch file's own content.
    const QByteArray busta = leggi(firmati().base64);
    ASSERT_FALSE(busta.isEmpty());
    const struct {
        const char* reale;
        const char* dato;
    } casi[] = {{"Temp.xml", "Temp.xml"}, {"Temp.xml", "TEMP.XML"}, {"Temp.xml2", "Temp.xml2"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dato);
        // The temporary folder is emptied and recreated in each case, so only the one file written
        // below is there.
        QDir(base::cartelle().CartellaTmp).removeRecursively();
        QDir().mkpath(base::cartelle().CartellaTmp);
        const QString reale = temp(QString::fromLatin1(c.reale));
        scrivi(reale, busta);
        m_mostrati.clear();
        m_contenuto.clear();
        m_rec.clear();
        // In the TEMP.XML case the path given differs from the real file only in case, and it is
        // still resolved to that file.
        mail::VisualizzaFileFattura(temp(QString::fromLatin1(c.dato)));
        EXPECT_TRUE(m_rec.texts().isEmpty()) << m_rec.texts().join(u'|').toStdString();
        ASSERT_EQ(m_mostrati.size(), 1);
        EXPECT_TRUE(m_contenuto.contains("<Numero>FT-77</Numero>"));
        // The file given keeps its bytes, so the extraction did not write over the file it was
        // reading.
        EXPECT_EQ(leggi(reale), busta);
    }
}

TEST_F(FatturaElettronica, TemporaryNameTakesTheInnerExtension)
{
    const struct {
        const char* file;
        const char* atteso;
    } casi[] = {
        {"/x/IT01234567890_00001.xml.p7m", "Temp.xml"},
        {"/x/fattura.p7m", "Temp.xml"},
        {"/x/a.XML.p7m", "Temp.XML"},
        {"/x/a.xmlx.p7m", "Temp.xml"},
        {"/x/a.pdf.p7m", "Temp.pdf"},
        {"/x.y.xml/fattura.p7c", "Temp.xml"},
        {"C:\\x.pdf\\f.p7m", "Temp.xml"},
    };
    // nomeTemporaneoFattura takes the extension before .p7m or .p7c in the file name and keeps its
    // case, so a.pdf.p7m gives Temp.pdf and a.XML.p7m gives Temp.XML. No inner extension, or
    // .xmlx, gives Temp.xml. Dots in folder names are ignored, and a backslash also ends a folder
    // name.
    for (const auto& c : casi)
        EXPECT_EQ(mail::nomeTemporaneoFattura(QString::fromLatin1(c.file)),
                  temp(QString::fromLatin1(c.atteso)))
            << c.file;
}

TEST_F(FatturaElettronica, XmlIsSniffedInTheFirstThirtyNonEmptyLines)
{
    // Sixty blank or whitespace-only lines, which do not count towards the thirty lines examined.
    const QByteArray vuote = QByteArray("\n  \n\t\n").repeated(20);
    const QByteArray riga = "<Riga>valore</Riga>\n";
    const struct {
        const char* nome;
        QByteArray testo;
        bool atteso;
    } casi[] = {
        {"prolog", "<?xml version=\"1.0\"?>\n<a/>\n", true},
        {"spaces and case", "< ? x m l version='1.0'?>", true},
        {"namespace", "<a xmlns:p=\"x\">", true},
        {"prefixed root", "<ns2:FatturaElettronica>", true},
        {"header", "<FatturaElettronicaHeader>", true},
        {"after blank lines", vuote + "<?xml?>", true},
        {"line 30", riga.repeated(29) + "<?xml?>", true},
        {"line 31", riga.repeated(30) + "<?xml?>", false},
        {"empty", QByteArray(), false},
        {"other text", "<html><body>", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(percorso(u"f"_s), c.testo);
        EXPECT_EQ(mail::FileFatturaXml(percorso(u"f"_s)), c.atteso);
    }
    // A missing file reads as not XML.
    EXPECT_FALSE(mail::FileFatturaXml(percorso(u"manca"_s)));
}

TEST_F(FatturaElettronica, Base64LinesAreSixtyFourCharacters)
{
    const QByteArray r64(64, 'A');
    const struct {
        const char* nome;
        QByteArray testo;
        bool atteso;
    } casi[] = {
        {"six lines", (r64 + "\n").repeated(6) + "xx\n", true},
        {"crlf", (r64 + "\r\n").repeated(4), true},
        {"two short lines", "abc\ndef\n", true},
        {"one line", "abc", true},
        {"third line short", r64 + "\n" + r64 + "\nabc\n", false},
        {"76 columns", (QByteArray(76, 'A') + "\n").repeated(4), false},
    };
    // Accepted are full 64-character lines ending in a short one, CRLF endings, and short texts of
    // one or two lines. Rejected are 64, 64 then a short third line, and lines of 76 columns.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scrivi(percorso(u"b"_s), c.testo);
        EXPECT_EQ(mail::FileRigheBase64(percorso(u"b"_s)), c.atteso);
    }
    EXPECT_FALSE(mail::FileRigheBase64(percorso(u"manca"_s)));
}

TEST_F(FatturaElettronica, SchemaVersionIsTriedAsOneTwoThenOneZeroThenOneOne)
{
    const struct {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"<p:FatturaElettronica versione=\"FPA12\">", "2"},
        {"<a versione=\"1.1\" b=\"FPA12\">", "2"},
        {"<a versione=\"1.1\" xmlns=\"http://www.fatturapa.gov.it/sdi/fatturapa/v1.0\">", "0"},
        {"<a versione=\"1.1\">", "1"},
        {"<a version=\"1.1\">", "1"},
        {"<a xmlns=\"http://www.fatturapa.gov.it/sdi/fatturapa/v1.1\">", "1"},
        {"<?xml-stylesheet href=\"fatturapa_v1.0.xsl\"?>", "0"},
        {"<a versione=\"1.0\">", "0"},
        {"<a xmlns=\"http://x/v1.2\">", "2"},
        {"<a versione=\"1.3\">", "2"},
        {"", "2"},
    };
    // The cases fix the order of detection. FPA12 anywhere gives 2, even beside versione 1.1. A
    // 1.0 marker in a namespace, a stylesheet name or a versione attribute gives 0, even beside
    // 1.1. A 1.1 marker gives 1 whether it appears as versione, version or namespace. Anything
    // else, including 1.3 or nothing at all, gives 2.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        scrivi(percorso(u"v.xml"_s), QByteArray("<?xml version=\"1.0\"?>\n") + c.testo + "\n");
        EXPECT_EQ(mail::VersioneFatturaXml(percorso(u"v.xml"_s), false),
                  QString::fromLatin1(c.atteso));
    }
    // An empty path and a missing file both fall back to 2, as does the tabular request here.
    EXPECT_EQ(mail::VersioneFatturaXml(percorso(u"v.xml"_s), true), u"2"_s);
    EXPECT_EQ(mail::VersioneFatturaXml(QString(), false), u"2"_s);
    EXPECT_EQ(mail::VersioneFatturaXml(percorso(u"manca.xml"_s), false), u"2"_s);
}

TEST_F(FatturaElettronica, StyleSheetsComeFromTheHelpFolder)
{
    // All style sheets come from the Help folder under CartellaAltri. The version code maps to
    // fatturapa_v1.<code>.xsl, and the tabular choice replaces it with FoglioStileTabellare.xsl.
    const QString help = base::cartelle().CartellaAltri + u"Help/"_s;
    EXPECT_EQ(mail::NomeFoglioStileFE(u"1"_s), u"fatturapa_v1.1.xsl"_s);
    EXPECT_EQ(mail::PercorsoFoglioStileFE(u"0"_s, false), help + u"fatturapa_v1.0.xsl"_s);
    EXPECT_EQ(mail::PercorsoFoglioStileFE(u"0"_s, true), help + u"FoglioStileTabellare.xsl"_s);
    scrivi(percorso(u"v.xml"_s), "<?xml version=\"1.0\"?>\n<a versione=\"1.1\"/>\n");
    // FoglioStileFatturaXml joins the two steps: the file's versione 1.1 selects the 1.1 sheet
    // unless the tabular sheet is asked for.
    EXPECT_EQ(mail::FoglioStileFatturaXml(percorso(u"v.xml"_s), false),
              help + u"fatturapa_v1.1.xsl"_s);
    EXPECT_EQ(mail::FoglioStileFatturaXml(percorso(u"v.xml"_s), true),
              help + u"FoglioStileTabellare.xsl"_s);
}

}  // namespace
