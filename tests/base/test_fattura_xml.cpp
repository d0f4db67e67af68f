/*
 * Tests the helpers that pull the electronic invoice XML out of an envelope file, that decode a
 * Base64 file into XML with one element per line, that split a text buffer into whole elements,
 * and that search for text without regard to case. The fixture owns a temporary directory. Its
 * helpers write inputs, read outputs and check whether a file exists, all by bare names inside
 * that directory. Each test writes its input, calls the function with full paths, then compares
 * the output bytes or checks that no output exists. Expected outputs are built with righeCrLf
 * because the written files end every line with CRLF.
 */
#include "base/fattura_xml.h"
#include "support/print_qstring.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// A new QTemporaryDir is made for each test and removed with it, so no file carries over from one
// test to the next.
class FatturaXmlTest : public ::testing::Test {
protected:
    // Every helper and every call under test builds its paths here, so all files stay inside the
    // temporary directory.
    QString percorso(const QString& nome) const { return dir.filePath(nome); }

    // ASSERT inside a void helper returns only from the helper. The calling test goes on, with the
    // failure recorded.
    void scrivi(const QString& nome, const QByteArray& byte) const
    {
        QFile f(percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(byte), byte.size());
    }

    // A missing output reads as an empty array, which cannot be told apart from an empty file.
    // Tests that need absence use esiste.
    QByteArray leggi(const QString& nome) const
    {
        QFile f(percorso(nome));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    bool esiste(const QString& nome) const { return QFile::exists(percorso(nome)); }

    QTemporaryDir dir;
};

// The length comes from the array size minus the terminator, so embedded zero bytes are kept. A
// QByteArray built from a plain const char* would stop at the first zero.
template <std::size_t N>
QByteArray byte(const char (&s)[N])
{
    return QByteArray(s, qsizetype(N - 1));
}

// Every line gets CRLF, the last one included: {"a","b"} gives "a\r\nb\r\n".
QByteArray righeCrLf(const std::vector<QByteArray>& righe)
{
    QByteArray b;
    for (const QByteArray& r : righe)
        b += r + "\r\n";
    return b;
}

// The document is windows-1252 text with non-ASCII bytes. Binary bytes sit directly before "<?xml"
// on its line and directly after the closing tag on its line. The expected output is exactly the
// 40 lines, untouched, so the copy starts at the declaration and ends at the closing tag without
// re-encoding anything.
TEST_F(FatturaXmlTest, EstraiXmlFatturaCopiesTheDocumentOutOfAnEnvelope)
{
    std::vector<QByteArray> documento;
    documento.push_back("<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    documento.push_back("<p:FatturaElettronica versione=\"FPR12\" xmlns:p=\"x\">");
    for (int i = 0; i < 36; ++i)
        documento.push_back("  <Riga n=\"" + QByteArray::number(i) + "\">Caff\xe8 \x81</Riga>");
    documento.push_back("  <Fine/>");
    documento.push_back("</p:FatturaElettronica>");
    // One declaration, the root, 36 rows, <Fine/> and the closing tag make 40 lines.
    ASSERT_EQ(documento.size(), 40u);

    // byte() is needed here because the prefix contains a zero byte.
    QByteArray busta = byte("0\x82\x01\x00\x06\t*\x86H\r\n\xff\xfe binario\r\n");
    busta += "\x04\x82" + documento.front() + "\r\n";
    for (std::size_t i = 1; i + 1 < documento.size(); ++i)
        busta += documento[i] + "\r\n";
    // The trailer also holds a zero byte, and it follows the closing tag on the same line; all of
    // it must be dropped.
    busta += documento.back() + byte("\xa0\x82\x01\x00 firma\r\n\x00\x01 coda\r\n");
    scrivi(u"fattura.xml.p7m"_s, busta);

    EstraiXmlFattura(percorso(u"fattura.xml.p7m"_s), percorso(u"fattura.xml"_s));
    EXPECT_EQ(leggi(u"fattura.xml"_s), righeCrLf(documento));
}

// There is no XML declaration. The root has the ns2 prefix and starts mid-line after binary bytes,
// so the output begins at the root tag. Text after the closing tag, on its line and on the
// following lines, is not copied.
TEST_F(FatturaXmlTest, EstraiXmlFatturaFindsARootWithAnyPrefix)
{
    scrivi(u"b.p7m"_s,
           "binario\x01\x02 xx<ns2:FatturaElettronica versione=\"FPA12\">\r\n"
           "<A/>\r\n<B/>\r\n<C/>\r\n<D/>\r\n"
           "</ns2:FatturaElettronica>\x03\x04 resto\r\ndopo\r\n");
    EstraiXmlFattura(percorso(u"b.p7m"_s), percorso(u"b.xml"_s));
    EXPECT_EQ(leggi(u"b.xml"_s), righeCrLf({"<ns2:FatturaElettronica versione=\"FPA12\">", "<A/>",
                                            "<B/>", "<C/>", "<D/>", "</ns2:FatturaElettronica>"}));
}

// The stray "q" before "?>" in the stylesheet instruction is removed in the output. The rest of
// the first line stays as it was.
TEST_F(FatturaXmlTest, EstraiXmlFatturaRepairsTheBrokenStylesheetInstruction)
{
    scrivi(u"c.p7m"_s,
           "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" "
           "href=\"f.xsl\"q?>\r\n<FatturaElettronica versione=\"1\">\r\n<A/>\r\n"
           "<B/>\r\n</FatturaElettronica>\r\n");
    EstraiXmlFattura(percorso(u"c.p7m"_s), percorso(u"c.xml"_s));
    EXPECT_TRUE(
        leggi(u"c.xml"_s)
            .startsWith(
                "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"f.xsl\"?>\r\n"));
}

// A three-line document, a file of six lines without the root, and a missing source each leave no
// target file.
TEST_F(FatturaXmlTest, EstraiXmlFatturaLeavesNoTargetForAShortOrMissingDocument)
{
    scrivi(u"corta.p7m"_s,
           "<?xml version=\"1.0\"?>\r\n<p:FatturaElettronica a=\"1\">\r\n"
           "</p:FatturaElettronica>\r\n");
    // A target that already exists is deleted rather than left with stale content.
    scrivi(u"corta.xml"_s, "vecchio");
    EstraiXmlFattura(percorso(u"corta.p7m"_s), percorso(u"corta.xml"_s));
    EXPECT_FALSE(esiste(u"corta.xml"_s));

    scrivi(u"niente.p7m"_s, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    EstraiXmlFattura(percorso(u"niente.p7m"_s), percorso(u"niente.xml"_s));
    EXPECT_FALSE(esiste(u"niente.xml"_s));

    EstraiXmlFattura(percorso(u"manca.p7m"_s), percorso(u"manca.xml"_s));
    EXPECT_FALSE(esiste(u"manca.xml"_s));
}

// The two paths differ only in letter case and are treated as the same file. Nothing is written,
// and the source keeps its bytes.
TEST_F(FatturaXmlTest, EstraiXmlFatturaDoesNothingOnTheSameFile)
{
    const QByteArray contenuto = "<?xml?>\r\n1\r\n2\r\n3\r\n4\r\n5\r\n</FatturaElettronica>\r\n";
    scrivi(u"stesso.xml"_s, contenuto);
    EstraiXmlFattura(percorso(u"stesso.xml"_s), percorso(u"STESSO.XML"_s));
    EXPECT_EQ(leggi(u"stesso.xml"_s), contenuto);
}

// Each tag becomes its own line. Text between an opening tag and its closing tag stays on one
// line, and the byte \xe8 passes through raw.
TEST_F(FatturaXmlTest, DecodificaFileBase64WritesOneElementPerLine)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><a><b>Caff\xe8</b><c/></a>";
    const QByteArray b64 = xml.toBase64();
    // A whole number of four-character groups lets the single line decode on its own.
    ASSERT_EQ(b64.size() % 4, 0);
    scrivi(u"f.b64"_s, b64 + "\r\n");
    const auto esito = DecodificaFileBase64(percorso(u"f.b64"_s), percorso(u"f.xml"_s));
    EXPECT_TRUE(esito.ok) << esito.message.toStdString();
    EXPECT_EQ(leggi(u"f.xml"_s),
              righeCrLf({"<?xml version=\"1.0\"?>", "<a>", "<b>Caff\xe8</b>", "<c/>", "</a>"}));
}

TEST_F(FatturaXmlTest, DecodificaFileBase64JoinsElementsSplitOverLines)
{
    // Each line is decoded on its own; an element may continue on the next line.
    const QByteArray parte1 = QByteArray("<a><b>12").toBase64();
    const QByteArray parte2 = QByteArray("3</b></a>").toBase64();
    scrivi(u"g.b64"_s, parte1 + "\r\n" + parte2 + "\r\n");
    ASSERT_TRUE(DecodificaFileBase64(percorso(u"g.b64"_s), percorso(u"g.xml"_s)).ok);
    // The rest "<b>12" left after the first line joins the start of the second line into
    // "<b>123</b>".
    EXPECT_EQ(leggi(u"g.xml"_s), righeCrLf({"<a>", "<b>123</b>", "</a>"}));
}

TEST_F(FatturaXmlTest, DecodificaFileBase64ReportsBadInputAndLeavesNoTarget)
{
    // The three bad inputs are an 11-character line, a line containing '*', and a second line of
    // only three characters. Each gives the same message and leaves no target.
    const std::vector<QByteArray> casi = {"PGE+PC9hPg=\r\n", "PGE+PC9h*g==\r\n", "PGE+\r\nPGE\r\n"};
    for (const QByteArray& sorgente : casi) {
        SCOPED_TRACE(sorgente.toStdString());
        scrivi(u"h.b64"_s, sorgente);
        const auto esito = DecodificaFileBase64(percorso(u"h.b64"_s), percorso(u"h.xml"_s));
        EXPECT_FALSE(esito.ok);
        EXPECT_EQ(esito.message, u"Base64: Incorrect string format"_s);
        EXPECT_FALSE(esiste(u"h.xml"_s));
    }
    // A missing source also fails and creates no target.
    EXPECT_FALSE(DecodificaFileBase64(percorso(u"manca.b64"_s), percorso(u"m.xml"_s)).ok);
    EXPECT_FALSE(esiste(u"m.xml"_s));
    scrivi(u"s.b64"_s, "PGE+\r\n");
    // Using the same path for source and target fails, and the source bytes stay as they were.
    EXPECT_FALSE(DecodificaFileBase64(percorso(u"s.b64"_s), percorso(u"s.b64"_s)).ok);
    EXPECT_EQ(leggi(u"s.b64"_s), QByteArray("PGE+\r\n"));
}

// The buffer is passed by reference. Complete elements are appended to righe, and the unfinished
// "<c" stays in the buffer for the next call. An opening tag such as "<a>" counts as complete.
TEST_F(FatturaXmlTest, ScriviElementiXmlKeepsTheIncompleteRest)
{
    QString buffer = u"<a><b>x</b><c"_s;
    QStringList righe;
    ScriviElementiXml(buffer, righe);
    EXPECT_EQ(righe, (QStringList{u"<a>"_s, u"<b>x</b>"_s}));
    EXPECT_EQ(buffer, u"<c"_s);
}

// The result is a 1-based position, and 0 means not found. With two ß before the match it still
// reports 3, so the position counts characters of the text as given.
TEST_F(FatturaXmlTest, PosTestoNoCase)
{
    EXPECT_EQ(PosTestoNoCase(u"<?xml"_s, u"ab<?xml"_s), 3);
    EXPECT_EQ(PosTestoNoCase(u"<?xml"_s, u"ab<?XML"_s), 3);
    EXPECT_EQ(PosTestoNoCase(u"fattura"_s, u"\u00df\u00dfFATTURA"_s), 3);
    EXPECT_EQ(PosTestoNoCase(u"xyz"_s, u"abc"_s), 0);
}

}  // namespace
