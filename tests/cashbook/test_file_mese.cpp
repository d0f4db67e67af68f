/*
 * Tests reading and writing of month files, where each movement takes four lines: a date key, an
 * amount in exponent notation, an annotation, and a code joined to a progressive by a bar. Raw
 * parsing goes through scanMonthBytes and scanMonthFile into a MovementSink, here CollectSink.
 * LeggiFileMese, leggiMese and ScriviFileMese work on the shared movement list from
 * statoMovimenti. The fixture fixes account 01 and March 2024, so file names and the completion of
 * bare days resolve against them. Several tests check that in-memory, streamed and line-by-line
 * parses agree, and that every writer produces the same bytes.
 */
#include "base/date.h"
#include "base/numeri.h"
#include "cashbook/importo_file.h"
#include "cashbook/scheda.h"
#include "cassa_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace cashbook;

namespace {

// One parsed movement as plain values, so expected cases can be written as brace lists and
// compared field by field.
struct Collected {
    // Key as read: a bare day such as 12 stays 12, while a full key is day + 35 × month + 500 ×
    // year, so 1012106 is day 1 of March 2024.
    qint32 dateKey;
    double amount;
    std::string annotation;
    std::string code;
    // Number after the bar on the code line; 0 when it is missing or not a number.
    qint32 progressive;
};

// Sink that keeps every movement the parser hands over, in order, so tests can count and inspect
// them after the scan.
class CollectSink final : public MovementSink {
public:
    void movement(const RawMovement& m) override
    {
        // Annotation and code are stored as std::string bytes, so expected values can be plain
        // byte literals.
        all.push_back({m.dateKey, m.amount, m.annotation.toByteArray().toStdString(),
                       m.code.toByteArray().toStdString(), m.progressive});
    }
    std::vector<Collected> all;
};

// Three movements of March 2024 as the program writes them.
const QByteArray kMonth =
    "1012106\r\n"
    " 1.23450000000000E+0003\r\n"
    "Affitto marzo\r\n"
    "U0012|1001\r\n"
    "1012110\r\n"
    "-2.50000000000000E+0001\r\n"
    "Caff\xe8 e brioche\r\n"
    "U0003|1002\r\n"
    "1012115\r\n"
    " 1.00000000000000E-0001\r\n"
    "\r\n"
    "E0001|1003\r\n";

// Fixture that makes account 01 and March 2024 active, so every test resolves file names and bare
// days against the same month.
class FileMeseTest : public cassatest::CassaTest {
protected:
    void SetUp() override
    {
        CassaTest::SetUp();
        statoContoAttivo().NumContoAttivo = u"01"_s;
        ImpostaTipoConto(u'C');
        // Month and year that DataCompleta uses for bare days: day 1 becomes 1 + 105 + 1012000 =
        // 1012106.
        statoContoAttivo().MeseAttivo = 3;
        statoContoAttivo().AnnoAttivo = 2024;
    }
};

}  // namespace

// Reads the three sample movements, checks the derived fields, then writes them under a second
// name and expects the very same bytes.
TEST_F(FileMeseTest, MonthFileRoundTripsByteForByte)
{
    const QString path = NomeFileMese(3, 2024);
    // The name is M, the month in two digits, the account in five digits, then the last two digits
    // of the year; account 02 gives M0300002.24 further down.
    EXPECT_TRUE(path.endsWith(u"/M0300001.24"_s));
    writeBytes(path, kMonth);

    // true clears the shared list before reading; with false a later test shows the list kept as
    // it was.
    const ReadOutcome r = LeggiFileMese(path, true);
    ASSERT_TRUE(r.opened);
    ASSERT_FALSE(r.partial());
    EXPECT_EQ(r.count, 3);
    const auto& list = statoMovimenti().ListaMovimenti;
    ASSERT_EQ(list.size(), 3u);
    // The byte 0xE8 in the file reads back as è.
    EXPECT_EQ(list[1].annotation, u"Caffè e brioche"_s);
    EXPECT_EQ(list[1].code, u"U0003"_s);
    EXPECT_DOUBLE_EQ(list[1].amount, -25.0);
    EXPECT_EQ(list[1].progressive, 1002);
    // Key 1012110 less 35 × 3 and 500 × 2024 leaves day 5.
    EXPECT_EQ(list[1].day, 5);
    EXPECT_EQ(list[1].month, 3);
    EXPECT_EQ(list[1].year, 2024);
    // The third movement's empty annotation line reads as an empty string.
    EXPECT_TRUE(list[2].annotation.isEmpty());

    const QString copy = pn(u"M0300002.24"_s);
    ASSERT_TRUE(ScriviFileMese(copy).ok);
    // The write must reproduce the blank or minus sign, the padded exponent and every CRLF
    // exactly.
    EXPECT_EQ(readBytes(copy), kMonth);
}

// Each case feeds raw bytes to scanMonthBytes and lists the movements expected, showing how each
// of the four lines is parsed.
TEST_F(FileMeseTest, ParserFollowsTheLineRules)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<Collected> expected;
    };
    // 300 bytes, so the cut to 250 shows.
    const QByteArray a300(300, 'a');
    // The code is the first five characters before the bar, then trimmed: in " E0001|3" those are
    // " E000", giving "E000". A file that ends early still yields a movement with the fields read
    // so far, and a blank line at the end starts one more.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"code without bar", "1\r\n1\r\nx\r\nE0001abc\r\n", {{1, 1, "x", "E0001", 0}}},
        {"bar and progressive only", "1\r\n1\r\nx\r\n|55\r\n", {{1, 1, "x", "", 55}}},
        {"code cut to five then trimmed", "1\r\n1\r\nx\r\n E0001|3\r\n", {{1, 1, "x", "E000", 3}}},
        {"short code trimmed", "1\r\n1\r\nx\r\n E1 |7\r\n", {{1, 1, "x", "E1", 7}}},
        {"second bar ends the progressive",
         "1\r\n1\r\nx\r\nU0002|12|x\r\n",
         {{1, 1, "x", "U0002", 12}}},
        {"progressive not a number", "1\r\n1\r\nx\r\nE0001|abc\r\n", {{1, 1, "x", "E0001", 0}}},
        {"progressive with blanks", "1\r\n1\r\nx\r\nE0001| 42 \r\n", {{1, 1, "x", "E0001", 42}}},
        {"annotation cut to 250",
         "1\r\n1\r\n" + a300 + "\r\nE1|1\r\n",
         {{1, 1, std::string(250, 'a'), "E1", 1}}},
        {"blank lines before the numbers are skipped",
         "\r\n  \r\n7\r\n\r\n2\r\nx\r\nE1|1\r\n",
         {{7, 2, "x", "E1", 1}}},
        {"rest of a number line ignored",
         "73012 old\r\n5 x\r\nn\r\nE1|1\r\n",
         {{73012, 5, "n", "E1", 1}}},
        {"cut short after the amount", "9\r\n4\r\n", {{9, 4, "", "", 0}}},
        {"cut short after the key", "9", {{9, 0, "", "", 0}}},
        {"blank line at the end gives an empty movement",
         "1\r\n1\r\nx\r\nE1|1\r\n\r\n",
         {{1, 1, "x", "E1", 1}, {0, 0, "", "", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectSink sink;
        const ReadOutcome r = scanMonthBytes(c.bytes, sink);
        // None of these inputs holds a bad number, so no read is partial.
        EXPECT_FALSE(r.partial());
        ASSERT_EQ(sink.all.size(), c.expected.size());
        // count must agree with what reached the sink.
        EXPECT_EQ(r.count, int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(sink.all[i].dateKey, c.expected[i].dateKey);
            EXPECT_DOUBLE_EQ(sink.all[i].amount, c.expected[i].amount);
            EXPECT_EQ(sink.all[i].annotation, c.expected[i].annotation);
            EXPECT_EQ(sink.all[i].code, c.expected[i].code);
            EXPECT_EQ(sink.all[i].progressive, c.expected[i].progressive);
        }
    }

    // LF and a lone CR end lines too.
    CollectSink sink;
    // Mixed ends: LF after the key, lone CR after the amount, LF after the annotation, and nothing
    // after the code.
    const ReadOutcome r = scanMonthBytes("1\n2.5\rnota\nU1|2", sink);
    ASSERT_EQ(sink.all.size(), 1u);
    EXPECT_EQ(sink.all[0].annotation, "nota");
    EXPECT_EQ(sink.all[0].progressive, 2);
    EXPECT_FALSE(r.partial());
}

// A number line that does not parse stops the scan; movements before it stay delivered, and the
// location names the line and the offset of its first byte.
TEST_F(FileMeseTest, BadNumberLineStopsTheReadAndNamesTheLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        int count;
        const char* location;
    };
    const std::vector<Case> cases = {
        {"bad key", "1\r\n1\r\nx\r\nE1|1\r\n12x\r\n1\r\nx\r\nE1|2\r\n", 1, "riga 5, byte 15"},
        {"decimal comma", "1\r\n1,5\r\nx\r\nE1|1\r\n", 0, "riga 2, byte 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectSink sink;
        const ReadOutcome r = scanMonthBytes(c.bytes, sink);
        EXPECT_TRUE(r.partial());
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(int(sink.all.size()), c.count);
        EXPECT_EQ(r.status.location, QString::fromLatin1(c.location));
    }
}

// The second movement's key gets a letter, so only the first movement is read, the list is marked
// partial and one message names the file and the line.
TEST_F(FileMeseTest, Issue8_HalfReadMonthIsReportedAndNeverWrittenBack)
{
    const QString path = NomeFileMese(3, 2024);
    // Swaps the key line "1012110" for "10121I0" and keeps everything from the amount on.
    const QByteArray bad =
        kMonth.left(kMonth.indexOf("1012110")) + "10121I0\r\n" + kMonth.mid(kMonth.indexOf("-2.5"));
    writeBytes(path, bad);

    const ReadOutcome r = LeggiFileMese(path, true);
    EXPECT_TRUE(r.partial());
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(statoMovimenti().ListaMovimenti.size(), 1u);
    EXPECT_TRUE(statoMovimenti().listaParziale);
    ASSERT_EQ(m_rec.entries.size(), 1u);
    EXPECT_TRUE(m_rec.entries[0].text.contains(u"M0300001.24"_s));
    EXPECT_TRUE(m_rec.entries[0].text.contains(u"riga 5"_s));

    // A list marked partial is not written: the write fails and the file keeps its bytes.
    EXPECT_FALSE(ScriviFileMese(path).ok);
    EXPECT_EQ(readBytes(path), bad);

    // Appending another file keeps the mark; only a fresh list clears it.
    (void)LeggiFileMese(pn(u"missing"_s), false);
    EXPECT_FALSE(ScriviFileMese(path).ok);
    // Freeing the list resets the partial mark.
    LiberaMovimenti();
    EXPECT_FALSE(statoMovimenti().listaParziale);
}

TEST_F(FileMeseTest, MovementsWithoutCodeAndAnnotationAreDroppedAndAnEmptyMonthLosesItsFile)
{
    const QString path = NomeFileMese(3, 2024);
    writeBytes(path, kMonth);
    auto& list = statoMovimenti().ListaMovimenti;
    // Code and annotation hold only blanks, so this movement counts as empty whatever its amount.
    TMovPrimaNota blank;
    blank.dateKey = 1012106;
    blank.amount = 99;
    blank.code = u"  "_s;
    blank.annotation = u"\t"_s;
    list = {blank};
    // With no movement left, the write succeeds by deleting the month file.
    ASSERT_TRUE(ScriviFileMese(path).ok);
    EXPECT_FALSE(QFile::exists(path));

    TMovPrimaNota onlyCode;
    onlyCode.dateKey = 1012106;
    onlyCode.code = u"X0001"_s;
    list = {blank, onlyCode};
    ASSERT_TRUE(ScriviFileMese(path).ok);
    // A code alone keeps a movement. Amount 0 is written with a blank sign and exponent +0000, and
    // the empty annotation as an empty line.
    EXPECT_EQ(readBytes(path), QByteArray("1012106\r\n 0.00000000000000E+0000\r\n\r\nX0001|0\r\n"));
}

TEST_F(FileMeseTest, WriterCleansTextsAndCompletesBareDays)
{
    TMovPrimaNota m;
    // A bare day that the writer completes with the active month: 12 + 105 + 1012000 = 1012117.
    m.dateKey = 12;
    m.amount = 0.1;
    // The control character and the tab are dropped, not turned into blanks, and the ends trimmed,
    // giving "nota contab".
    m.annotation = u"  nota\x01 con\ttab  "_s;
    // A bar in the code becomes a blank, so the code line still has a single bar before the
    // progressive.
    m.code = u"E|1"_s;
    m.progressive = 7;
    statoMovimenti().ListaMovimenti = {m};
    const QString path = NomeFileMese(3, 2024);
    ASSERT_TRUE(ScriviFileMese(path).ok);
    EXPECT_EQ(readBytes(path),
              QByteArray("1012117\r\n 1.00000000000000E-0001\r\nnota contab\r\nE 1|7\r\n"));
    // The completed key is also stored back into the list in memory.
    EXPECT_EQ(statoMovimenti().ListaMovimenti[0].dateKey, 1012117);

    // A bare day read from a file stays bare in memory.
    writeBytes(path, "12\r\n1\r\nx\r\nE1|1\r\n");
    (void)LeggiFileMese(path, true);
    // Reading leaves bare keys alone: the day comes from the key, while month and year stay 0.
    const TMovPrimaNota& r = statoMovimenti().ListaMovimenti.at(0);
    EXPECT_EQ(r.dateKey, 12);
    EXPECT_EQ(r.day, 12);
    EXPECT_EQ(r.month, 0);
    EXPECT_EQ(r.year, 0);
}

TEST_F(FileMeseTest, FormatMovementCutsAnnotationAndCode)
{
    // The annotation is cut to 250 characters and the code to five. Splitting on LF gives four
    // lines still ending in CR, plus an empty tail.
    const QByteArray b = formatMovement(5, -1, QString(300, u'z'), u"E00012"_s, 3);
    const QList<QByteArray> lines = b.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], QByteArray(250, 'z') + '\r');
    EXPECT_EQ(lines[3], "E0001|3\r");
}

TEST_F(FileMeseTest, SortIsStableByDateKeyThenProgressive)
{
    struct In {
        qint32 key;
        qint32 prog;
        const char16_t* tag;
    };
    // b/d and a/f share key and progressive, so the expected order checks that equal entries keep
    // their input order; the bare key 3 sorts first.
    const std::vector<In> in = {{1012115, 5, u"a"}, {1012106, 9, u"b"}, {1012115, 2, u"c"},
                                {1012106, 9, u"d"}, {3, 1, u"e"},       {1012115, 5, u"f"}};
    auto& list = statoMovimenti().ListaMovimenti;
    for (const In& i : in) {
        TMovPrimaNota m;
        m.dateKey = i.key;
        m.progressive = i.prog;
        m.annotation = QString::fromUtf16(i.tag);
        list.push_back(m);
    }
    // Sorting also fills day, month and year from each key, as list[1] shows for 1012106.
    OrdinaMovimenti();
    QString order;
    for (const TMovPrimaNota& m : list)
        order += m.annotation;
    EXPECT_EQ(order, u"ebdcaf"_s);
    EXPECT_EQ(list[1].day, 1);
    EXPECT_EQ(list[1].month, 3);
}

TEST_F(FileMeseTest, AnnotationTakesTheCaseStyleOfTheSettings)
{
    // With ConvDescrizioni at 0, annotations are read back in upper case.
    base::impostazioni().ConvDescrizioni = 0;
    const QString path = NomeFileMese(3, 2024);
    writeBytes(path, kMonth);
    (void)LeggiFileMese(path, true);
    EXPECT_EQ(statoMovimenti().ListaMovimenti[0].annotation, u"AFFITTO MARZO"_s);
}

TEST_F(FileMeseTest, FileNamedInAnotherCaseIsReadAndRewrittenInPlace)
{
    // The month file exists only under a lower-case name; reading and writing must use it rather
    // than create a second file under the exact name.
    const QString lower = pn(u"m0300001.24"_s);
    writeBytes(lower, kMonth);
    const QString path = NomeFileMese(3, 2024);
    EXPECT_EQ(LeggiFileMese(path, true).count, 3);
    // Dropping the last movement makes the rewrite shorter, so the byte check also shows no old
    // tail is left.
    statoMovimenti().ListaMovimenti.pop_back();
    ASSERT_TRUE(ScriviFileMese(path).ok);
    // The exact-case name must not have been created.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(readBytes(lower), kMonth.left(kMonth.indexOf("1012115")));
}

TEST_F(FileMeseTest, MissingFileReadsAsEmptyWithoutMessage)
{
    TMovPrimaNota m;
    statoMovimenti().ListaMovimenti = {m};
    // Without clearing, a missing file reports not opened and leaves the list untouched.
    const ReadOutcome kept = LeggiFileMese(pn(u"M0100001.24"_s), false);
    EXPECT_FALSE(kept.opened);
    EXPECT_EQ(statoMovimenti().ListaMovimenti.size(), 1u);
    // With clearing, the list is emptied even though nothing is read.
    const ReadOutcome r = LeggiFileMese(pn(u"M0100001.24"_s), true);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(statoMovimenti().ListaMovimenti.empty());
    // A missing file is not an error, so nothing is recorded.
    EXPECT_TRUE(m_rec.entries.empty());
}

// The same path read again after another workstation changed it: each read sees the file as
// it is then, whatever the size it had before; a folder in its place is no month file.
TEST_F(FileMeseTest, EachReadSeesTheMonthFileAsItIsThen)
{
    const QString path = pn(u"M0100003.24"_s);
    const QByteArray one = kMonth.left(kMonth.indexOf("1012110"));
    QByteArray big;
    // 6000 formatted movements, enough to exceed one read buffer.
    for (int i = 0; i < 6000; ++i)
        big += formatMovement(1012106, i, u"riga lunga di prova numero "_s + QString::number(i),
                              u"E0001"_s, i);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool opened;
        int count;
    };
    // Each step changes the file and then a fresh scan must see only the new content. A final code
    // line with no end still counts, and a folder reads as not opened.
    const std::vector<Step> steps = {
        {"written", [&] { writeBytes(path, kMonth); }, true, 3},
        {"grown", [&] { writeBytes(path, kMonth + kMonth); }, true, 6},
        {"shrunk", [&] { writeBytes(path, one); }, true, 1},
        {"emptied", [&] { writeBytes(path, QByteArray()); }, true, 0},
        {"larger than the read buffer", [&] { writeBytes(path, big); }, true, 6000},
        {"without its last line end", [&] { writeBytes(path, kMonth.chopped(2)); }, true, 3},
        {"removed", [&] { QFile::remove(path); }, false, 0},
        {"a folder in its place", [&] { QDir().mkpath(path); }, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        CollectSink sink;
        const ReadOutcome r = scanMonthFile(path, sink);
        EXPECT_EQ(r.opened, step.opened);
        EXPECT_FALSE(r.partial());
        EXPECT_EQ(r.count, step.count);
        EXPECT_EQ(int(sink.all.size()), step.count);
    }
    CollectSink sink;
    // A path never written is not opened either.
    const ReadOutcome again = scanMonthFile(pn(u"M0100001.24"_s), sink);
    EXPECT_FALSE(again.opened);
}

TEST_F(FileMeseTest, UnreadableMonthFileIsNotOpened)
{
    // Permissions do not stop root, so the check could not hold there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const QString path = pn(u"M0100004.24"_s);
    writeBytes(path, kMonth);
    // The owner may write but not read, so opening for reading fails.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    CollectSink sink;
    const ReadOutcome r = scanMonthFile(path, sink);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.count, 0);
    // An unreadable file, like a missing one, records no message.
    EXPECT_TRUE(m_rec.entries.empty());
}

TEST_F(FileMeseTest, StreamedReadMatchesTheInMemoryParseAcrossBufferBoundaries)
{
    // About 300 KB, so the 256 KB buffer is refilled; the shift moves every line end,
    // CR and LF included, across the refill point.
    QByteArray body;
    // The day cycles over 28 values and the amount steps by 0.25, so neighbouring movements
    // differ.
    for (int i = 0; i < 9000; ++i)
        body += formatMovement(1012106 + i % 28, i * 0.25, u"movimento "_s + QString::number(i),
                               u"U0001"_s, i);
    // Only the length of the first movement's annotation changes from pass to pass.
    for (int shift = 0; shift < 40; ++shift) {
        SCOPED_TRACE(shift);
        const QByteArray bytes =
            formatMovement(1012106, 1, QString(shift, u'x'), u"E1"_s, 0) + body;
        const QString path = pn(u"stream.tmp"_s);
        writeBytes(path, bytes);
        CollectSink fromFile;
        CollectSink fromMemory;
        const ReadOutcome a = scanMonthFile(path, fromFile);
        const ReadOutcome b = scanMonthBytes(bytes, fromMemory);
        ASSERT_FALSE(a.partial());
        // 9000 body movements plus the one in front.
        ASSERT_EQ(a.count, 9001);
        ASSERT_EQ(b.count, 9001);
        // Field by field, the buffered file read must match the memory parse.
        for (std::size_t i = 0; i < fromFile.all.size(); ++i) {
            ASSERT_EQ(fromFile.all[i].annotation, fromMemory.all[i].annotation) << i;
            ASSERT_EQ(fromFile.all[i].progressive, fromMemory.all[i].progressive) << i;
            ASSERT_EQ(fromFile.all[i].amount, fromMemory.all[i].amount) << i;
        }
    }
}

// Whole movements are read at once where their four lines allow it; whatever the lines,
// what comes out (movements, count, the bad line named) is what the lines give one by one,
// from memory and from a file read in chunks.
TEST_F(FileMeseTest, WholeMovementsReadAtOnceGiveWhatLinesGiveOneByOne)
{
    // Keys mix valid keys, blanks, trailing text, overlong numbers and embedded letters, so both
    // accepted and rejected forms appear.
    const std::vector<QByteArray> keys{"1012106",    "7",       "",          "  1012110 x",
                                       "1234567890", "abc",     "\t1012111", "999999999",
                                       "12345678",   "1012a06", "0",         "10121 6"};
    // Amounts vary mantissa length, sign, comma, trailing text and broken exponents.
    const std::vector<QByteArray> amounts{" 1.23450000000000E+0003",
                                          "-2.50000000000000E+0001",
                                          "+1.00000000000000E-0001",
                                          " 1.2345000000000E+0003",
                                          "12.5",
                                          "",
                                          "1,5x",
                                          " 1.23450000000000E+0003 resto",
                                          " 1.23450000000000E+00x3",
                                          " 9.87654321098765E-0007",
                                          " 1.23450000000000E+0/03"};
    // Codes cover missing bars, long codes, extra bars and progressives that are too long or hold
    // inner blanks.
    const std::vector<QByteArray> codes{"U0012|1001",
                                        "E1",
                                        "|",
                                        "ABCDEFG|12|x",
                                        " X01 |  42 ",
                                        "E0001|abc",
                                        "",
                                        "E0001|12345678901",
                                        "ABCDEFGHIJKLMNOPQRST|77",
                                        "E1|123456789",
                                        "E1|12 34",
                                        "E0001|0012|9",
                                        "E1|12345678"};
    // CRLF is listed three times, so it is picked more often than LF or a lone CR.
    const std::vector<QByteArray> ends{"\r\n", "\r\n", "\r\n", "\n", "\r"};
    // Reference parse: splits lines itself and feeds MonthFileParser one line at a time with the
    // offset where it starts, giving the expected movements, count and status.
    const auto reference = [](const QByteArray& bytes, CollectSink& sink) {
        MonthFileParser parser(sink);
        const char* d = bytes.constData();
        const qsizetype n = bytes.size();
        qsizetype start = 0;
        bool stopped = false;
        while (start < n && !stopped) {
            qsizetype end = start;
            while (end < n && d[end] != '\r' && d[end] != '\n')
                ++end;
            // line() returns false on a bad line, and the scan stops there.
            stopped = !parser.line(QByteArrayView(d + start, end - start), start);
            // CR followed by LF is one line end; any other CR or LF ends the line alone.
            start =
                end < n && d[end] == '\r' && end + 1 < n && d[end + 1] == '\n' ? end + 2 : end + 1;
        }
        // finish() runs only when no line stopped the read.
        if (!stopped)
            parser.finish();
        ReadOutcome out;
        out.opened = true;
        out.count = parser.count();
        out.status = parser.status();
        return out;
    };
    // Fixed seed, so every run builds the same inputs.
    std::mt19937 rng(45);
    const auto pick = [&rng](const std::vector<QByteArray>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
    };
    const auto annotation = [&rng] {
        QByteArray a(std::uniform_int_distribution<int>(0, 300)(rng), 'a');
        for (char& c : a)
            c = char(std::uniform_int_distribution<int>(32, 255)(rng));
        return a;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Mostly the program's own forms; now and then any line at any place.
        const int odd = round % 3 == 0 ? 40 : 3;
        QByteArray bytes;
        // The first six rounds build 4000 movements, enough to cross buffer refills; later rounds
        // build 30.
        for (int mov = 0, movs = round < 6 ? 4000 : 30; mov < movs; ++mov) {
            const auto sometimes = [&](const std::vector<QByteArray>& v, const QByteArray& usual) {
                return std::uniform_int_distribution<int>(0, 99)(rng) < odd ? pick(v) : usual;
            };
            bytes += sometimes(keys, "1012106") + sometimes(ends, "\r\n");
            bytes += sometimes(amounts, " 1.23450000000000E+0003") + sometimes(ends, "\r\n");
            bytes += annotation() + sometimes(ends, "\r\n");
            bytes += sometimes(codes, "U0012|1001") + sometimes(ends, "\r\n");
        }
        // Odd rounds drop up to 40 bytes from the end to cut a movement short.
        if (round % 2)
            bytes.chop(std::uniform_int_distribution<int>(0, 40)(rng));
        CollectSink expected;
        const ReadOutcome want = reference(bytes, expected);
        CollectSink fromMemory;
        const ReadOutcome got = scanMonthBytes(bytes, fromMemory);
        const QString path = pn(u"whole.tmp"_s);
        writeBytes(path, bytes);
        CollectSink fromFile;
        const ReadOutcome read = scanMonthFile(path, fromFile);
        // Both the memory parse and the file read must equal the reference in count, status text,
        // location and every field.
        for (const auto& [outcome, sink] :
             {std::pair{got, &fromMemory}, std::pair{read, &fromFile}}) {
            ASSERT_EQ(outcome.count, want.count);
            ASSERT_EQ(outcome.status.ok, want.status.ok);
            ASSERT_EQ(outcome.status.message.toStdString(), want.status.message.toStdString());
            ASSERT_EQ(outcome.status.location.toStdString(), want.status.location.toStdString());
            ASSERT_EQ(sink->all.size(), expected.all.size());
            for (std::size_t i = 0; i < expected.all.size(); ++i) {
                const Collected& a = sink->all[i];
                const Collected& b = expected.all[i];
                ASSERT_EQ(a.dateKey, b.dateKey) << i;
                ASSERT_EQ(a.amount, b.amount) << i;
                ASSERT_EQ(a.annotation, b.annotation) << i;
                ASSERT_EQ(a.code, b.code) << i;
                ASSERT_EQ(a.progressive, b.progressive) << i;
            }
        }
    }
}

TEST_F(FileMeseTest, DataCompletaFillsOnlyBareDays)
{
    struct Case {
        qint32 in;
        qint32 out;
    };
    // Keys 1 to 31 are bare days completed with March 2024, so 31 + 105 + 1012000 = 1012136. Zero,
    // values above 31, negatives and full keys come back unchanged.
    for (const Case& c : std::vector<Case>{
             {1, 1012106}, {31, 1012136}, {0, 0}, {32, 32}, {-5, -5}, {1012117, 1012117}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DataCompleta(c.in), c.out);
    }
}

TEST_F(FileMeseTest, ProgressiveIsReadAsTheNumberParserReadsIt)
{
    // Whatever the text after the bar, the progressive must equal base::TestoInIntero of that same
    // text.
    for (const char* field : {"55", "0055", " 42 ", "1.000", "12,6", "abc", "", "-3", "999999999",
                              "1234567890", "+", "7 8"}) {
        SCOPED_TRACE(field);
        CollectSink sink;
        (void)scanMonthBytes(QByteArray("1\r\n1\r\nx\r\nE1|") + field + "\r\n", sink);
        ASSERT_EQ(sink.all.size(), 1u);
        EXPECT_EQ(sink.all[0].progressive, base::TestoInIntero(QString::fromLatin1(field)));
    }
}

// An empty list deletes the month file; when the file cannot be deleted the write failed.
TEST_F(FileMeseTest, EmptyListThatCannotDeleteTheFileIsAFailure)
{
    const QString path = pn(u"M0300001.24"_s);
    // The month file's path is a folder with something inside, so deleting it fails.
    ASSERT_TRUE(QDir().mkpath(path + u"/dentro"_s));
    // With no movements, the writer's only job is to delete the file.
    cashbook::statoMovimenti() = {};
    EXPECT_FALSE(cashbook::ScriviFileMese(path).ok);
    // The failed write leaves the folder in place.
    EXPECT_TRUE(QFileInfo::exists(path));
}

// The sheet, ScriviFileMese and AccodaRegistrazione write the same movements with the same
// bytes: a bar in a code becomes a blank (so the progressive after it reads back), a code
// is cut to five characters, an annotation is cleaned once and cut to 250 characters.
TEST_F(FileMeseTest, Issue17_EveryWriterOfAMonthFileWritesTheSameBytes)
{
    struct Row {
        int day;
        QString code;
        QString annotation;
        double amount;
        int progressive;
    };
    const std::vector<Row> rows = {
        {2, u"U0012"_s, u"  Affitto\x02 marzo "_s, 1234.5, 1001},
        {5, u"E0|03"_s, u"Caff\u00e8 e brioche"_s, 0.1, 1002},
        {9, u"U00123"_s, QString(249, u'x') + u' ' + QString(50, u'y'), -25, 1003},
        {9, u"X0001"_s, QString(), 0, 1004},
        {31, u"E0001"_s, u"\tfine mese\t"_s, 99999999999.99, 1005},
    };
    // Two accounts: the sheet writes account 01, and AccodaRegistrazione writes account 02.
    writeConti({u"CS001"_s, u"Cassa"_s, u"CS002"_s, u"Copia"_s});
    // Amounts go into the sheet as text in the form set by TipoArrImportiPN.
    const int tipo = base::impostazioni().TipoArrImportiPN;

    // The sheet, account 01.
    ImpostaContoAttivoN(1, u"Cassa"_s);
    statoScheda() = {};
    PreparaGrigliaScheda(RigheSchedaIniziali);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Grid row 0 is left alone; the movements fill the rows from 1 on.
        RigaScheda& g = statoScheda().griglia[i + 1];
        g[ColGiorno] = base::DueCifre(r.day);
        g[ColCodice] = r.code;
        g[ColAnnotazione] = r.annotation;
        // An income code puts the amount in the income column, and any other code in the expense
        // column.
        g[CodiceEntrata(r.code) ? ColEntrate : ColUscite] =
            base::FormattaNumero(tipo, true, r.amount);
        g[ColProgressivo] = QString::number(r.progressive);
    }
    ASSERT_TRUE(SalvaScheda(0).ok);
    const QByteArray bySheet = readBytes(NomeFileMese(3, 2024));

    // ScriviFileMese, from the movement list.
    statoMovimenti() = {};
    for (const Row& r : rows) {
        TMovPrimaNota m;
        // Bare days, which ScriviFileMese completes with the active month and year.
        m.dateKey = r.day;
        m.code = r.code;
        m.annotation = r.annotation;
        m.amount = r.amount;
        m.progressive = r.progressive;
        statoMovimenti().ListaMovimenti.push_back(m);
    }
    const QString listed = pn(u"lista.tmp"_s);
    ASSERT_TRUE(ScriviFileMese(listed).ok);

    // AccodaRegistrazione, one registration at a time, account 02.
    for (const Row& r : rows)
        ASSERT_TRUE(AccodaRegistrazione(r.day, 3, 2024, 2, r.progressive, r.code, r.annotation,
                                        r.amount, false));
    // One registration per call went into account 02's file, whose name differs from account 01's
    // only in the account digits.
    const QByteArray appended = readBytes(pn(u"M0300002.24"_s));

    EXPECT_EQ(readBytes(listed), bySheet);
    EXPECT_EQ(appended, bySheet);
    // The bar in "E0|03" became a blank, "U00123" lost its sixth character, and the control
    // character left the annotation.
    EXPECT_TRUE(bySheet.contains("\r\nE0 03|1002\r\n"));
    EXPECT_TRUE(bySheet.contains("\r\nU0012|1003\r\n"));
    EXPECT_TRUE(bySheet.contains("\r\nAffitto marzo\r\n"));

    (void)LeggiFileMese(NomeFileMese(3, 2024), true);
    // Reading back must restore the progressive, the exact amount and the full key of each row.
    const std::vector<TMovPrimaNota>& back = statoMovimenti().ListaMovimenti;
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].progressive, rows[i].progressive);
        EXPECT_EQ(back[i].amount, rows[i].amount);
        EXPECT_EQ(back[i].dateKey, base::ChiaveData(rows[i].day, 3, 2024));
    }
}

TEST_F(FileMeseTest, AppendStartsOnALineOfItsOwn)
{
    // The argument is the file's last byte. An empty file or one ending in LF needs nothing, a
    // trailing CR needs an LF to finish CRLF, and any other byte needs a full CRLF.
    EXPECT_EQ(lineEndBeforeAppend(std::nullopt), QByteArray());
    EXPECT_EQ(lineEndBeforeAppend('\n'), QByteArray());
    EXPECT_EQ(lineEndBeforeAppend('\r'), QByteArray("\n"));
    EXPECT_EQ(lineEndBeforeAppend('1'), QByteArray("\r\n"));
}

// The value form reads into a list of its own: what the shared list holds stays, and a
// half-read file is reported and marked on the list returned.
TEST_F(FileMeseTest, ReadingIntoAListOfItsOwnLeavesTheSharedListAlone)
{
    const QString path = NomeFileMese(3, 2024);
    writeBytes(path, kMonth);
    // Two default entries in the shared list that leggiMese must leave in place.
    statoMovimenti().ListaMovimenti.resize(2);
    const LetturaMese letto = leggiMese(path);
    EXPECT_FALSE(letto.esito.partial());
    ASSERT_EQ(letto.movimenti.size(), std::size_t(letto.esito.count));
    ASSERT_GE(letto.movimenti.size(), 2u);
    // leggiMese fills month and year from the full keys.
    EXPECT_EQ(letto.movimenti[0].month, 3);
    EXPECT_EQ(letto.movimenti[0].year, 2024);
    EXPECT_EQ(statoMovimenti().ListaMovimenti.size(), 2u);
    (void)LeggiFileMese(path, true);
    ASSERT_EQ(statoMovimenti().ListaMovimenti.size(), letto.movimenti.size());
    for (std::size_t i = 0; i < letto.movimenti.size(); ++i) {
        EXPECT_EQ(statoMovimenti().ListaMovimenti[i].dateKey, letto.movimenti[i].dateKey);
        EXPECT_EQ(statoMovimenti().ListaMovimenti[i].annotation, letto.movimenti[i].annotation);
    }

    // The first movement followed by a bad key: a half-read file.
    writeBytes(path, kMonth.left(kMonth.indexOf("1012110")) + "10121I0\r\n");
    // Clears earlier records so that exactly one new message is counted.
    m_rec.clear();
    const LetturaMese mezzo = leggiMese(path);
    EXPECT_TRUE(mezzo.esito.partial());
    EXPECT_EQ(m_rec.entries.size(), 1u);
}

// Bare days take the month and year given, whatever month is active.
TEST_F(FileMeseTest, BareDaysAreCompletedWithTheMonthGiven)
{
    // 12 + 140 + 1011500: bare days take month 4 and year 2023 here, not the active March 2024.
    EXPECT_EQ(dataCompleta(12, 4, 2023), 12 + 35 * 4 + 500 * 2023);
    EXPECT_EQ(dataCompleta(0, 4, 2023), 0);
    EXPECT_EQ(dataCompleta(1012117, 4, 2023), 1012117);
    std::vector<TMovPrimaNota> lista(2);
    lista[0].dateKey = 5;
    lista[0].code = u"E0001"_s;
    lista[1].dateKey = 6;  // no code, no annotation: left out
    int scritti = 0;
    // formatMonthFile reports in scritti how many movements it wrote and completes the kept keys
    // in the list itself.
    const QByteArray bytes = formatMonthFile(lista, scritti, 4, 2023);
    EXPECT_EQ(scritti, 1);
    EXPECT_EQ(bytes, formatMovement(5 + 35 * 4 + 500 * 2023, 0, QString(), u"E0001"_s, 0));
    EXPECT_EQ(lista[0].dateKey, 5 + 35 * 4 + 500 * 2023);
}
