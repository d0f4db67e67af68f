/*
 * Checks the RTF reader and writer. readRtf turns bytes into an RtfDocument of paragraphs, each
 * with an alignment, paragraph settings and runs of uniformly formatted text, and reports failures
 * through a Result with a message and a location. writeRtf turns a document back into bytes, and
 * rtfFromPlainText builds one from plain text. Reader tests feed samples in the forms editors
 * write. Writer tests check that writing then reading gives an equal document, and that writing
 * what was read gives the same bytes; a table of single-attribute setters drives one loop over
 * every attribute.
 */
#include "platform/rtf.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using platform::RtfAlign;
using platform::RtfDocument;
using platform::RtfParagraph;
using platform::RtfRun;

namespace {

// Builds a run holding only text; every formatting field keeps its default, so tests set just what
// they check.
RtfRun run(const QString& text)
{
    RtfRun r;
    r.text = text;
    return r;
}

RtfDocument leggiRtf(const QByteArray& rtf)
{
    RtfDocument doc;
    const platform::Result r = platform::readRtf(rtf, doc);
    // A non-fatal check, so the document is still returned and the caller's own checks run on
    // whatever was read.
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return doc;
}

TEST(Rtf, ReadsParagraphsFormatsAndAlignment)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\r\n"
        "\\pard\\qc\\b\\fs28 Assistenza\\b0\\par\r\n"
        "\\pard Telefono: \\cf1 011 12345\\cf0 , orario \\i 9-18\\i0 .\\par\r\n"
        "\\pard\\qr\\ul firma\\ulnone\\par\r\n"
        "\\par\r\n"
        "}";
    const RtfDocument doc = leggiRtf(rtf);
    // Three paragraphs end in \par, and the bare \par on the last line makes a fourth with no
    // runs.
    ASSERT_EQ(doc.paragraphs.size(), 4u);

    const RtfParagraph& p0 = doc.paragraphs[0];
    EXPECT_EQ(p0.align, RtfAlign::Center);
    ASSERT_EQ(p0.runs.size(), 1u);
    EXPECT_EQ(p0.runs[0].text, u"Assistenza"_s);
    EXPECT_TRUE(p0.runs[0].bold);
    // \fs counts half points, so \fs28 is 14 points.
    EXPECT_EQ(p0.runs[0].halfPoints, 28);

    const RtfParagraph& p1 = doc.paragraphs[1];
    EXPECT_EQ(p1.align, RtfAlign::Left);
    // The text splits at each change of colour or italics: "Telefono: ", "011 12345", ", orario ",
    // "9-18" and ".". The space after \cf0 only ends the control word, so the third run starts at
    // the comma.
    ASSERT_EQ(p1.runs.size(), 5u);
    EXPECT_EQ(p1.runs[0].text, u"Telefono: "_s);
    EXPECT_FALSE(p1.runs[0].hasColor);
    EXPECT_EQ(p1.runs[1].text, u"011 12345"_s);
    EXPECT_TRUE(p1.runs[1].hasColor);
    // \cf1 names the first real entry; entry 0 of the colour table is the empty one before the
    // first semicolon.
    EXPECT_EQ(p1.runs[1].color, 0x0000FFu);  // 0x00BBGGRR red
    EXPECT_EQ(p1.runs[2].text, u", orario "_s);
    EXPECT_FALSE(p1.runs[2].hasColor);
    EXPECT_EQ(p1.runs[3].text, u"9-18"_s);
    EXPECT_TRUE(p1.runs[3].italic);
    EXPECT_EQ(p1.runs[0].halfPoints, 28);  // \pard keeps character formatting

    EXPECT_EQ(doc.paragraphs[2].align, RtfAlign::Right);
    EXPECT_TRUE(doc.paragraphs[2].runs[0].underline);
    // The lone \par yields a paragraph that keeps its place but has no runs.
    EXPECT_TRUE(doc.paragraphs[3].runs.empty());
}

TEST(Rtf, ReadsSpecialCharacters)
{
    struct Caso {
        QByteArray body;
        QString testo;
    };
    const std::vector<Caso> casi = {
        {"perch\\'e9 \\'80", u"perché €"_s},
        {"\\u8364?x", u"€x"_s},
        {"\\uc2\\u8364??x", u"€x"_s},
        {"\\uc0\\u8364 x", u"€x"_s},
        {"\\u-3913?", QString(QChar(char16_t(65536 - 3913)))},
        {"\\u55357?\\u56832?", u"😀"_s},
        {"a\\{b\\}c\\\\d", u"a{b}c\\d"_s},
        {"a\\tab b\\line c", u"a\tb\u2028c"_s},
        {"a\\~b\\-c\\_d", u"a\u00A0bc\u2011d"_s},
        {"\\ldblquote x\\rdblquote \\emdash", u"\u201Cx\u201D\u2014"_s},
        {"{\\*\\unknown nascosto}visto{\\pict 0a0b}", u"visto"_s},
        {"a\r\nb", u"ab"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.body.toStdString());
        // There is no \par, yet the text still forms one paragraph.
        const RtfDocument doc = leggiRtf("{\\rtf1\\ansi " + c.body + "}");
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        QString testo;
        for (const RtfRun& r : doc.paragraphs[0].runs)
            testo += r.text;
        EXPECT_EQ(testo, c.testo);
    }
}

TEST(Rtf, ReadsHyperlinkFields)
{
    const RtfDocument doc = leggiRtf(
        "{\\rtf1 Vedi {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/x\"}}"
        "{\\fldrslt{\\ul\\cf1 il sito}}} ora\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    // Three runs: "Vedi ", the field's result carrying the instruction's target as its link, and "
    // ora", which has no link.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, u"il sito"_s);
    EXPECT_EQ(runs[1].link, u"https://example.org/x"_s);
    EXPECT_TRUE(runs[2].link.isEmpty());
}

TEST(Rtf, RejectsBrokenTexts)
{
    // Empty input, text with no group, an unclosed group, and an inner group closed while the
    // outer one stays open all fail, each with a location set.
    const std::vector<QByteArray> casi = {"", "ciao", "{\\rtf1 aperto", "{\\rtf1 {a}"};
    for (const QByteArray& c : casi) {
        SCOPED_TRACE(c.toStdString());
        RtfDocument doc;
        const platform::Result r = platform::readRtf(c, doc);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.location.isEmpty());
    }
    // A cut inside an escape is no crash.
    RtfDocument doc;
    // Input cut inside a hex escape or right after a backslash must fail rather than read past its
    // end.
    EXPECT_FALSE(platform::readRtf("{\\rtf1 a\\'e", doc).ok);
    EXPECT_FALSE(platform::readRtf("{\\rtf1 a\\", doc).ok);
}

TEST(Rtf, WriterOutputReadsBackToTheSameDocument)
{
    RtfDocument doc;
    RtfParagraph titolo;
    titolo.align = RtfAlign::Center;
    RtfRun t = run(u"Come disinstallare"_s);
    t.bold = true;
    t.halfPoints = 32;
    t.hasColor = true;
    // Colours are 0x00BBGGRR, so 0x800000 is a blue of 128.
    t.color = 0x800000;
    titolo.runs.push_back(t);
    doc.paragraphs.push_back(titolo);

    RtfParagraph corpo;
    corpo.align = RtfAlign::Justify;
    // The writer must escape braces and the backslash so they read back as text.
    corpo.runs.push_back(run(u"Aprire {Impostazioni}\\App: "_s));
    RtfRun c = run(u"perché costa 5 € → ok\tfine\u2028riga"_s);
    c.italic = true;
    c.underline = true;
    corpo.runs.push_back(c);
    RtfRun l = run(u"www.example.org"_s);
    l.link = u"http://www.example.org"_s;
    corpo.runs.push_back(l);
    doc.paragraphs.push_back(corpo);
    doc.paragraphs.push_back(RtfParagraph{RtfAlign::Right, {}});

    const QByteArray bytes = platform::writeRtf(doc);
    EXPECT_TRUE(bytes.contains("\\'e9"));
    EXPECT_TRUE(bytes.contains("\\u8594?"));
    EXPECT_EQ(leggiRtf(bytes), doc);
    // The writer's own form comes back byte for byte.
    EXPECT_EQ(platform::writeRtf(leggiRtf(bytes)), bytes);
}

TEST(Rtf, HandWrittenSampleRoundTrips)
{
    const QByteArray sample =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;}\\uc1\r\n"
        "\\pard\\qc{\\b\\fs28 Informazioni}\\par\r\n"
        "\\pard{Numero: }{\\cf1 800 123 456}{ (gratuito)}\\par\r\n"
        "\\pard\\par\r\n"
        "}";
    EXPECT_EQ(platform::writeRtf(leggiRtf(sample)), sample);
}

TEST(Rtf, PlainTextBecomesOneParagraphALine)
{
    // The byte 0xE8 is read as è. CR LF and a bare LF both end a line, so the empty line between
    // them makes an empty middle paragraph.
    const platform::RtfDocument doc = platform::rtfFromPlainText("Caff\xe8\r\n\nfine");
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, QStringLiteral("Caff\u00e8"));
    EXPECT_TRUE(doc.paragraphs[1].runs.empty());
    EXPECT_EQ(doc.paragraphs[2].runs[0].text, QStringLiteral("fine"));
}

}  // namespace

namespace {

// One attribute case: a name for the trace, the control word the output must contain, and a
// function that sets the attribute on a fresh paragraph.
struct CasoAttributo {
    const char* nome;
    const char* parola;  // control word the writer must use
    void (*imposta)(RtfParagraph&);
};

// Adds a text run only when the paragraph has none, so each setter below can then write runs[0].
// The setters chain this call and their assignments with the comma operator.
void testoSemplice(RtfParagraph& p, const QString& t = u"Testo"_s)
{
    if (p.runs.empty())
        p.runs.push_back(run(t));
}

// Capture-free lambdas convert to the plain function pointer the struct holds.
const CasoAttributo casiAttributo[] = {
    {"font", "\\f1", [](RtfParagraph& p) { testoSemplice(p), p.runs[0].font = u"Courier New"_s; }},
    {"size", "\\fs36", [](RtfParagraph& p) { testoSemplice(p), p.runs[0].halfPoints = 36; }},
    {"colour", "\\cf1",
     [](RtfParagraph& p) { testoSemplice(p), p.runs[0].hasColor = true, p.runs[0].color = 0x80; }},
    {"background", "\\highlight1",
     [](RtfParagraph& p) {
         // In 0x00BBGGRR, 0x00FFFF is red and green at 255 with no blue.
         testoSemplice(p), p.runs[0].hasBackground = true, p.runs[0].background = 0x00FFFF;
     }},
    {"superscript", "\\super",
     [](RtfParagraph& p) { testoSemplice(p), p.runs[0].script = platform::RtfScript::Super; }},
    {"subscript", "\\sub",
     [](RtfParagraph& p) { testoSemplice(p), p.runs[0].script = platform::RtfScript::Sub; }},
    {"protected", "\\protect", [](RtfParagraph& p) { testoSemplice(p), p.runs[0].protect = true; }},
    {"disabled", "\\disabled",
     [](RtfParagraph& p) { testoSemplice(p), p.runs[0].disabled = true; }},
    {"hidden", "\\v ", [](RtfParagraph& p) { testoSemplice(p), p.runs[0].hidden = true; }},
    {"bullet", "\\pnlvlblt", [](RtfParagraph& p) { testoSemplice(p), p.bullet = true; }},
    {"first-line indent", "\\fi-360",
     [](RtfParagraph& p) { testoSemplice(p), p.firstIndent = -360; }},
    {"left indent", "\\li720", [](RtfParagraph& p) { testoSemplice(p), p.leftIndent = 720; }},
    {"right indent", "\\ri540", [](RtfParagraph& p) { testoSemplice(p), p.rightIndent = 540; }},
    {"space before", "\\sb120", [](RtfParagraph& p) { testoSemplice(p), p.spaceBefore = 120; }},
    {"space after", "\\sa240", [](RtfParagraph& p) { testoSemplice(p), p.spaceAfter = 240; }},
    {"line spacing", "\\sl360\\slmult1",
     [](RtfParagraph& p) { testoSemplice(p), p.lineSpacing = 360, p.lineMultiple = true; }},
    {"png picture", "\\pngblip",
     [](RtfParagraph& p) {
         // A picture run carries U+FFFC as its text, with its bytes and size held in the picture
         // fields; the text runs around it check that it keeps its place.
         RtfRun r = run(QString(QChar(0xFFFC)));
         r.pictureKind = platform::RtfPictureKind::Png;
         r.picture = QByteArray("\x89PNG\r\n\x1a\n\x00\x01\xfe", 11);
         r.pictureWidth = 1440;
         r.pictureHeight = 720;
         p.runs = {run(u"Logo "_s), r, run(u" fine"_s)};
     }},
    {"jpeg picture", "\\jpegblip",
     [](RtfParagraph& p) {
         RtfRun r = run(QString(QChar(0xFFFC)));
         r.pictureKind = platform::RtfPictureKind::Jpeg;
         r.picture = QByteArray("\xff\xd8\xff\xe0", 4);
         r.pictureWidth = 300;
         r.pictureHeight = 150;
         p.runs = {r};
     }},
};

}  // namespace

TEST(Rtf, EveryAttributeIsWrittenAndReadBack)
{
    for (const CasoAttributo& c : casiAttributo) {
        SCOPED_TRACE(c.nome);
        RtfDocument doc;
        RtfParagraph p;
        // Each case starts from an empty paragraph, so only its one attribute differs from the
        // defaults.
        c.imposta(p);
        doc.paragraphs.push_back(p);
        // A plain paragraph follows, so reading back shows whether an attribute spilled past its
        // own paragraph.
        doc.paragraphs.push_back(RtfParagraph{});
        doc.paragraphs.back().runs.push_back(run(u"dopo"_s));
        const QByteArray rtf = platform::writeRtf(doc);
        EXPECT_TRUE(rtf.contains(c.parola)) << rtf.toStdString();
        const RtfDocument letto = leggiRtf(rtf);
        EXPECT_EQ(letto, doc) << rtf.toStdString();
        // The next paragraph starts plain: nothing leaks past the attribute's paragraph.
        ASSERT_EQ(letto.paragraphs.size(), 2u);
        EXPECT_EQ(letto.paragraphs[1], doc.paragraphs[1]);
    }
}

TEST(Rtf, ReadsTheFormsOtherEditorsWrite)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0204}Times "
        "New Roman;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red255\\green255\\blue0;}\r\n"
        "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}"
        "\\fi-360\\li720 \\f1\\cb1 uno\\cb0\\par\r\n"
        "\\pard\\ls1 due\\par\r\n"
        "\\pard{\\*\\shppict{\\pict\\pngblip\\picw2\\pich1 "
        "89504e47}}{\\nonshppict{\\pict\\wmetafile8 "
        "0102}}\\up6 x\\par\r\n"
        "}";
    // The sample mixes forms: a bullet text group, a \*\pn group with \pnlvlblt, a list reference
    // \ls1, a font name after a nested \*\panose group, \cb for background, and a picture offered
    // both in \shppict and in a \nonshppict alternative.
    const RtfDocument doc = leggiRtf(rtf);
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    const RtfParagraph& p0 = doc.paragraphs[0];
    // \pnlvlblt inside the \*\pn group marks the bullet, and the \pntext group's character does
    // not become text: the only run is "uno".
    EXPECT_TRUE(p0.bullet);
    EXPECT_EQ(p0.firstIndent, -360);
    EXPECT_EQ(p0.leftIndent, 720);
    ASSERT_EQ(p0.runs.size(), 1u);
    EXPECT_EQ(p0.runs[0].text, u"uno"_s);
    EXPECT_EQ(p0.runs[0].font, u"Times New Roman"_s);
    EXPECT_TRUE(p0.runs[0].hasBackground);
    // Colour entry 1 is 255, 255, 0, stored as 0x00FFFF in 0x00BBGGRR.
    EXPECT_EQ(p0.runs[0].background, 0x00FFFFu);
    // \ls1 alone is enough to mark a bullet.
    EXPECT_TRUE(doc.paragraphs[1].bullet);
    const RtfParagraph& p2 = doc.paragraphs[2];
    // \pard clears the bullet for the third paragraph.
    EXPECT_FALSE(p2.bullet);
    // Two runs: the \shppict picture and "x"; the \nonshppict alternative is dropped.
    ASSERT_EQ(p2.runs.size(), 2u);
    EXPECT_EQ(p2.runs[0].pictureKind, platform::RtfPictureKind::Png);
    // The eight hex digits become four bytes.
    EXPECT_EQ(p2.runs[0].picture, QByteArray("\x89PNG", 4));
    EXPECT_EQ(p2.runs[0].pictureWidth, 30);
    EXPECT_EQ(p2.runs[1].text, u"x"_s);
}

// The default font (\deff and its font table entry) and a size given at document level were
// dropped: text that states neither showed in whatever font the viewer had. They are read, a
// run in them is read without them, and the writer puts them back the same way.
TEST(Rtf, Issue71_TheDefaultFontAndDocumentSizeAreReadAndWrittenBack)
{
    struct Caso {
        const char* nome;
        QByteArray rtf;
        QString font;
        int mezziPunti;
        std::vector<std::pair<QString, int>> runs;  // font and size of each run
    };
    // First case: \deff0 and \fs20 before the first \pard become the document's default font and
    // 20 half points. "testo " and "{\fs20 uguale}" state nothing beyond those defaults, so they
    // read as one run with no font and size 0, while \fs28 and \f1 stay the runs' own. In the
    // second case \deff1 makes the second table entry the default, and the run in \f0 keeps its
    // font because that font differs.
    const std::vector<Caso> casi = {
        {"Arial at 10 pt",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
         "\\viewkind4\\uc1\\fs20\r\n\\pard testo {\\fs20 uguale}{\\fs28 titolo}{\\f1 mono}\\par}",
         u"Arial"_s,
         20,
         {{QString(), 0}, {QString(), 28}, {u"Courier New"_s, 0}}},
        {"default font named by \\deff1",
         "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\pard uno {\\f0 "
         "due}\\par}",
         u"Courier New"_s,
         0,
         {{QString(), 0}, {u"Arial"_s, 0}}},
        // A size after the first paragraph has begun is the text's own.
        {"size inside the text",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard\\fs22 uno\\par}",
         u"Times New Roman"_s,
         0,
         {{QString(), 22}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const RtfDocument doc = leggiRtf(c.rtf);
        EXPECT_EQ(doc.defaultFont, c.font);
        EXPECT_EQ(doc.defaultHalfPoints, c.mezziPunti);
        ASSERT_EQ(doc.paragraphs.size(), 1u);
        std::vector<std::pair<QString, int>> runs;
        for (const RtfRun& r : doc.paragraphs[0].runs)
            runs.emplace_back(r.font, r.halfPoints);
        EXPECT_EQ(runs, c.runs);
        const QByteArray scritto = platform::writeRtf(doc);
        // The writer always puts the default font at \f0, with \fnil\fcharset0, whatever index it
        // had when read.
        EXPECT_TRUE(
            scritto.contains("\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 " + c.font.toLatin1() + ";}"))
            << scritto.toStdString();
        EXPECT_EQ(scritto.contains("\\uc1\\fs"), c.mezziPunti > 0) << scritto.toStdString();
        EXPECT_EQ(leggiRtf(scritto), doc);
        EXPECT_EQ(platform::writeRtf(leggiRtf(scritto)), scritto);
    }
}

// Issue 81: the font table named a family as the system lists twins of it, with the foundry
// ("URW Gothic [UKWN]"), which no other program matches.
TEST(Rtf, Issue81_TheFontTableNamesTheFamilyWithoutItsFoundry)
{
    RtfDocument doc;
    doc.defaultFont = u"Liberation Sans [1ASC]"_s;
    RtfParagraph p;
    RtfRun gotico = run(u"Titolo"_s);
    gotico.font = u"URW Gothic [UKWN]"_s;
    RtfRun gemello = run(u" e testo"_s);
    gemello.font = u"URW Gothic"_s;
    RtfRun predefinito = run(u" e altro"_s);
    predefinito.font = u"Liberation Sans"_s;
    p.runs = {gotico, gemello, predefinito};
    doc.paragraphs = {p};
    // The family with and without its bracketed suffix shares one table entry, which follows the
    // default at \f0.
    const QByteArray rtf = platform::writeRtf(doc);
    EXPECT_TRUE(
        rtf.contains("{\\f0\\fnil\\fcharset0 Liberation Sans;}{\\f1\\fnil\\fcharset0 URW "
                     "Gothic;}}"))
        << rtf.toStdString();
    // No bracket appears anywhere in the output.
    EXPECT_FALSE(rtf.contains('['));
    const RtfDocument letto = leggiRtf(rtf);
    EXPECT_EQ(letto.defaultFont, u"Liberation Sans"_s);
    ASSERT_EQ(letto.paragraphs.size(), 1u);
    ASSERT_FALSE(letto.paragraphs[0].runs.empty());
    EXPECT_EQ(letto.paragraphs[0].runs[0].font, u"URW Gothic"_s);
    // The first two runs had fonts that differed only by the suffix, so they read back as one run
    // with the joined text.
    EXPECT_EQ(letto.paragraphs[0].runs[0].text, u"Titolo e testo"_s);
}
