/*
 * Tests the Windows-1252 text layer. It covers byte and character conversion both ways, splitting
 * raw bytes into lines, and writing and reading CRLF text files. It also covers appending encoded
 * pieces to a std::string and joining lines into one CRLF-ended block.
 */
#include "platform/cp1252.h"
#include "platform/text_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace platform;

TEST(Cp1252, EveryByteValueRoundTrips)
{
    QByteArray all;
    // All 256 byte values must decode to 256 characters and encode back unchanged, so no byte
    // value is lost, printable or not.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString text = decodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeCp1252(text), all);
}

TEST(Cp1252, KnownCharactersMapToTheirBytes)
{
    struct Case {
        char byte;
        char16_t ch;
    };
    // Covers the euro sign and the typographic apostrophe in the 0x80–0x9F range, where
    // Windows-1252 differs from Latin-1, plus accented letters and plain ASCII.
    const Case cases[] = {{'\x80', u'\u20AC'}, {'\xE0', u'à'},      {'\xE8', u'è'},
                          {'\xF9', u'ù'},      {'\x92', u'\u2019'}, {'A', u'A'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.byte)));
        EXPECT_EQ(decodeCp1252(QByteArrayView(&c.byte, 1)), QString(QChar(c.ch)));
        EXPECT_EQ(encodeCp1252(QString(QChar(c.ch))), QByteArray(1, c.byte));
    }
}

TEST(Cp1252, CharacterOutsideTheCodePageBecomesQuestionMark)
{
    EXPECT_EQ(encodeCp1252(u"a\u4E2Db"), QByteArray("a?b"));
    // A character outside the code page becomes one '?', even an emoji stored as two UTF-16 units.
    // A control character such as 0x1A passes through as its own byte.
    EXPECT_EQ(encodeCp1252(u"x\U0001F600y"), QByteArray("x?y"));
    EXPECT_EQ(encodeCp1252(u"\u001A"), QByteArray("\x1A"));
}

TEST(TextLines, AcceptsCrLfLfAndLoneCr)
{
    // Line ends may be CRLF, LF or a lone CR, and the empty piece between two CRLFs is kept as an
    // empty line.
    const QStringList lines = splitCp1252Lines("uno\r\ndue\ntre\rquattro\r\n\r\nsei");
    EXPECT_EQ(lines,
              (QStringList{u"uno"_s, u"due"_s, u"tre"_s, u"quattro"_s, QString(), u"sei"_s}));
}

TEST(TextLines, FinalBreakAddsNoEmptyLine)
{
    // A trailing break ends the last line rather than opening an empty one, and empty input gives
    // no lines at all.
    EXPECT_EQ(splitCp1252Lines("a\r\n").size(), 1);
    EXPECT_TRUE(splitCp1252Lines("").isEmpty());
}

TEST(TextLines, WritesCrLfInCp1252AndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.txt"_s);
    const QStringList lines{u"Città €"_s, QString(), u"fine"_s};
    ASSERT_TRUE(writeTextLines(path, lines).ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // à and € become the single bytes E0 and 80, and every line, the empty one too, ends in CRLF.
    EXPECT_EQ(f.readAll(), QByteArray("Citt\xE0 \x80\r\n\r\nfine\r\n"));
    QStringList back;
    ASSERT_TRUE(readTextLines(path, back).ok);
    EXPECT_EQ(back, lines);
}

TEST(TextLines, AppendNeverTruncates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    // The first call creates the file, and the second must add after it rather than replace it.
    ASSERT_TRUE(appendTextLine(path, u"uno"_s).ok);
    ASSERT_TRUE(appendTextLine(path, u"due"_s).ok);
    QStringList back;
    ASSERT_TRUE(readTextLines(path, back).ok);
    EXPECT_EQ(back, (QStringList{u"uno"_s, u"due"_s}));
}

TEST(TextLines, MissingFileIsAFailureNamingIt)
{
    QStringList back;
    // The failing path comes back in location, so a caller can name the file.
    const Result r = readTextLines(u"/nonexistent/x.txt"_s, back);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.location, u"/nonexistent/x.txt"_s);
}

TEST(Cp1252, PiecesAppendedGiveTheBytesOfTheWholeText)
{
    const std::vector<QStringList> cases = {
        {u"abc"_s, u"def"_s},
        {u"Città"_s, u" € 10"_s, QString(), u"\r\n"_s},
        {u"a\u4E2Db"_s, u"\u001A"_s, u"x"_s},
        {u"\u0081\u008D\u00A0"_s, u"ÿ"_s},
    };
    for (const QStringList& pieces : cases) {
        SCOPED_TRACE(pieces.join(u'|').toStdString());
        // The prefix "prima" must survive, and the appended bytes must match encoding the joined
        // text at once. This holds for '?' substitutes, control characters and empty pieces alike.
        std::string out = "prima";
        for (const QString& p : pieces)
            ASSERT_TRUE(appendCp1252(out, p));
        EXPECT_EQ(QByteArray::fromStdString(out), "prima" + encodeCp1252(pieces.join(QString())));
    }
}

TEST(Cp1252, TextWithASurrogateIsNotAppended)
{
    const QString lone[] = {QString(QChar(0xD83D)), u"è"_s + QChar(0xDE00)};
    for (const QString& text : {u"x\U0001F600y"_s, lone[0], lone[1]}) {
        std::string out = "prima";
        // A surrogate, paired or lone, makes appendCp1252 refuse the whole text and leave out
        // untouched. encodeCp1252, by contrast, turns a pair into one '?'.
        EXPECT_FALSE(appendCp1252(out, text));
        EXPECT_EQ(out, "prima");
    }
}

TEST(Cp1252, JoinedLinesAreEachLineEncodedWithCrLfWhateverTheirCharacters)
{
    // The expected bytes are built line by line with encodeCp1252 plus CRLF. The join must agree
    // for ASCII, empty, accented, unencodable, control and 300-character lines.
    const QStringList linee = {u"ABC 123"_s,    QString(),   u"Caffè €"_s,      u"x\u4e2dy"_s,
                               u"fine\u007f"_s, u"\u0080"_s, QString(300, u'z')};
    QByteArray atteso;
    for (const QString& l : linee)
        atteso += encodeCp1252(l) + "\r\n";
    EXPECT_EQ(joinCp1252Lines(linee), atteso);
    EXPECT_EQ(joinCp1252Lines({u"Caff\u00e8"_s}), QByteArray("Caff\xe8\r\n"));
    EXPECT_EQ(joinCp1252Lines({u"a\u4e2d"_s}), QByteArray("a?\r\n"));
    // No lines give no bytes, not a lone CRLF.
    EXPECT_TRUE(joinCp1252Lines({}).isEmpty());
}
