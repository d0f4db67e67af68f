/*
 * Checks the bridge between the platform RTF model and QTextDocument. fillTextDocument builds a Qt
 * document from paragraphs and runs, rtfFromTextDocument reads one back, and the two must give
 * back an equal RtfDocument. A further test goes through writeRtf and readRtf to show that a blank
 * line keeps its size and typeface in a saved file. linkWebAddresses and loadRtfFile are checked
 * for splitting runs around web addresses, and a run naming its font by the single FontFamily
 * property must keep that font.
 */
#include "base/ui/testo_rtf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::RtfAlign;
using platform::RtfDocument;
using platform::RtfParagraph;
using platform::RtfRun;

namespace {

// Sets only the text, so every other attribute keeps the RtfRun default and the round trip
// compares those defaults as well.
RtfRun run(const QString& text)
{
    RtfRun r;
    r.text = text;
    return r;
}

TEST(TestoRtf, TextDocumentRoundTrip)
{
    RtfDocument doc;
    RtfParagraph a;
    a.align = RtfAlign::Center;
    RtfRun t = run(u"Titolo"_s);
    t.bold = true;
    t.halfPoints = 28;
    a.runs.push_back(t);
    doc.paragraphs.push_back(a);

    RtfParagraph b;
    b.align = RtfAlign::Justify;
    // A tab and a U+2028 line separator inside one run must come back inside that same run rather
    // than split the paragraph, or the equality check below fails.
    b.runs.push_back(run(u"uno\tdue\u2028tre "_s));
    RtfRun c = run(u"rosso"_s);
    c.hasColor = true;
    c.color = 0x0000FF;
    c.italic = true;
    c.underline = true;
    b.runs.push_back(c);
    RtfRun l = run(u"sito"_s);
    l.link = u"https://example.org"_s;
    b.runs.push_back(l);
    doc.paragraphs.push_back(b);
    // A paragraph with no runs still becomes its own block, which makes the count three, and it
    // must keep its right alignment.
    doc.paragraphs.push_back(RtfParagraph{RtfAlign::Right, {}});

    QTextDocument qdoc;
    base::ui::fillTextDocument(doc, qdoc);
    EXPECT_EQ(qdoc.blockCount(), 3);
    // Masking keeps only the horizontal part, so a vertical flag set alongside it does not fail
    // the comparison.
    EXPECT_EQ(qdoc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(base::ui::rtfFromTextDocument(qdoc), doc);

    // The scale multiplies every size.
    base::ui::fillTextDocument(doc, qdoc, 1.5);
    // 28 half-points scaled by 1.5 give 42.
    EXPECT_EQ(base::ui::rtfFromTextDocument(qdoc).paragraphs[0].runs[0].halfPoints, 42);
}

// A blank line between lines of a larger size came back at the default size once saved and
// read again: the body's spacing changed.
TEST(TestoRtf, Issue108_ABlankLineKeepsItsSizeAndTypefaceThroughAFile)
{
    QTextDocument qdoc;
    QFont editore(u"DejaVu Sans"_s);
    editore.setPointSizeF(9);
    qdoc.setDefaultFont(editore);
    QTextCursor c(&qdoc);
    QTextCharFormat grande;
    grande.setFontPointSize(20);
    grande.setFontFamilies({u"DejaVu Serif"_s});
    c.insertText(u"Titolo"_s, grande);
    // This empty block carries the large format only as its block character format, since it holds
    // no text to carry it.
    c.insertBlock(QTextBlockFormat(), grande);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(u"fine"_s);

    const QByteArray file = platform::writeRtf(base::ui::rtfFromTextDocument(qdoc));
    RtfDocument letto;
    ASSERT_TRUE(platform::readRtf(file, letto).ok);
    QTextDocument riletto;
    base::ui::fillTextDocument(letto, riletto);
    ASSERT_EQ(riletto.blockCount(), 3);
    const QTextCharFormat vuota = riletto.findBlockByNumber(1).charFormat();
    EXPECT_EQ(vuota.fontPointSize(), 20);
    EXPECT_EQ(vuota.fontFamilies().toStringList().value(0), u"DejaVu Serif"_s);
    // The mark's format stays with its line: the next line is in the body's own size.
    const QTextBlock ultima = riletto.findBlockByNumber(2);
    EXPECT_EQ(ultima.begin().fragment().charFormat().fontPointSize(), 9);
    // Saved again, the file is the same.
    EXPECT_EQ(platform::writeRtf(base::ui::rtfFromTextDocument(riletto)), file);
}

TEST(TestoRtf, PlainWebAddressesBecomeLinks)
{
    struct Caso {
        QString testo;
        QStringList pezzi;
        QStringList link;
    };
    const std::vector<Caso> casi = {
        {u"nessun indirizzo"_s, {u"nessun indirizzo"_s}, {QString()}},
        {u"vedi www.example.org."_s,
         {u"vedi "_s, u"www.example.org"_s, u"."_s},
         {QString(), u"http://www.example.org"_s, QString()}},
        {u"https://a.it/x?y=1 e http://b.it"_s,
         {u"https://a.it/x?y=1"_s, u" e "_s, u"http://b.it"_s},
         {u"https://a.it/x?y=1"_s, QString(), u"http://b.it"_s}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        RtfDocument doc;
        RtfRun r = run(c.testo);
        r.bold = true;
        doc.paragraphs.push_back(RtfParagraph{RtfAlign::Left, {r}});
        base::ui::linkWebAddresses(doc);
        const auto& runs = doc.paragraphs[0].runs;
        ASSERT_EQ(int(runs.size()), c.pezzi.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.pezzi[qsizetype(i)]);
            EXPECT_EQ(runs[i].link, c.link[qsizetype(i)]);
            // The bold set on the source run must be copied to every piece.
            EXPECT_TRUE(runs[i].bold);
        }
    }
}

TEST(TestoRtf, LoadFileReportsItsPath)
{
    QTemporaryDir dir;
    const QString file = dir.path() + u"/x.rtf"_s;
    RtfDocument doc;
    // The file does not exist yet, so loading fails.
    EXPECT_FALSE(base::ui::loadRtfFile(file, doc).ok);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 vai su www.example.org\\par}");
    }
    ASSERT_TRUE(base::ui::loadRtfFile(file, doc).ok);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs.back().link, u"http://www.example.org"_s);
}

TEST(TestoRtf, ARunNamingItsFontBySingleFamilyKeepsThatFont)
{
    QTextDocument qdoc;
    QTextCursor cursore(&qdoc);
    QTextCharFormat formato;
    formato.setProperty(QTextFormat::FontFamily, u"Courier New"_s);
    cursore.insertText(u"codice"_s, formato);
    const RtfDocument rtf = base::ui::rtfFromTextDocument(qdoc);
    ASSERT_EQ(rtf.paragraphs.size(), 1u);
    ASSERT_EQ(rtf.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(rtf.paragraphs[0].runs[0].text, u"codice"_s);
    EXPECT_EQ(rtf.paragraphs[0].runs[0].font, u"Courier New"_s);
}

}  // namespace
