/*
 * Tests how amounts and integers are written to and read from the data files. Amounts are written
 * in a fixed 23-character scientific form. Numbers are read back through fast readers, whose
 * answers must match the general readers, parseFileRealFull and parseFileIntegerFull, bit for bit,
 * including failures. The inputs come from fixed tables, from random values with fixed seeds, and
 * from the fuzz seed corpora found under the source tree, so every run sees the same texts.
 * Whole-line readers are checked by taking the first blank-separated token of a line and comparing
 * them with the general reader.
 */
#include "cashbook/importo_file.h"
#include "support/test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace cashbook;
using namespace Qt::StringLiterals;

namespace {

/// Each whole text, line and blank-separated word of the fuzz seed corpora.
std::vector<QByteArray> corpusTexts()
{
    // The corpora must be present under the source root. The test that uses them asserts that more
    // than 1000 texts were found.
    const QString root = testsupport::sourceRoot() + u"/tests/fuzz/corpus"_s;
    std::vector<QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        out.push_back(bytes);
        // Each line is added without its CR. Each word of the whitespace-collapsed line is added
        // too, so tokens are also tried on their own.
        for (QByteArray line : bytes.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            out.push_back(line);
            for (const QByteArray& word : line.simplified().split(' '))
                out.push_back(word);
        }
    }
    return out;
}

/// Generated number texts: written amounts with one byte changed, inserted or removed,
/// plain decimals of every length around the short road's limit, integers around the
/// 32-bit limits, and random strings of number characters and others.
std::vector<QByteArray> generatedTexts()
{
    std::vector<QByteArray> out;
    // The fixed seed makes the generated texts, and so any failure, the same on every run.
    std::mt19937_64 rng(29);
    const QByteArray alphabet = "0123456789+-.,eE \tax";
    const auto pick = [&](const QByteArray& from) {
        return from[qsizetype(rng() % quint64(from.size()))];
    };
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> exp(-40, 40);
    // Each formatted amount is kept as written and also with one byte replaced, one byte inserted,
    // one byte removed, outer blanks trimmed and one character appended at the end. Most of these
    // variants are no longer in the written form.
    for (int i = 0; i < 20000; ++i) {
        const QByteArray written = formatFileAmount(mant(rng) * std::pow(10.0, exp(rng)));
        out.push_back(written);
        const qsizetype at = qsizetype(rng() % quint64(written.size()));
        QByteArray changed = written;
        changed[at] = pick(alphabet);
        out.push_back(changed);
        out.push_back(QByteArray(written).insert(at, pick(alphabet)));
        out.push_back(QByteArray(written).remove(at, 1));
        out.push_back(written.trimmed());
        out.push_back(written + pick(alphabet));
    }
    const QByteArray digits = "0123456789";
    // These are plain decimals of 1 to 20 digits, optionally signed. The point is placed before
    // any digit, or after the last one when point equals n, and is left out when point is n + 1.
    for (int i = 0; i < 40000; ++i) {
        QByteArray t;
        const int sign = int(rng() % 3);
        if (sign)
            t += sign == 1 ? '-' : '+';
        const int n = 1 + int(rng() % 20);
        const int point = int(rng() % quint64(n + 2));
        for (int k = 0; k < n; ++k) {
            if (k == point)
                t += '.';
            t += pick(digits);
        }
        if (point == n)
            t += '.';
        out.push_back(t);
    }
    // These values are three either side of 0, 999999999, 2147483647 and 4294967296, each plain,
    // negated, with a plus sign and with leading zeros.
    for (qint64 base : {0ll, 999999999ll, 2147483647ll, 4294967296ll}) {
        for (qint64 d = -3; d <= 3; ++d) {
            out.push_back(QByteArray::number(base + d));
            out.push_back(QByteArray::number(-(base + d)));
            out.push_back("+" + QByteArray::number(base + d));
            out.push_back("000" + QByteArray::number(base + d));
        }
    }
    for (int i = 0; i < 100000; ++i) {
        QByteArray t;
        const int n = int(rng() % 26);
        for (int k = 0; k < n; ++k)
            t += rng() % 2 ? pick(digits) : pick(alphabet);
        out.push_back(t);
    }
    return out;
}

struct FormatCase {
    double value;
    const char* text;
};

}  // namespace

TEST(ImportoFile, FormatsTheTwentyThreeCharacterFormByteForByte)
{
    // The form is a sign slot (a space or '-'), fifteen significant digits, 'E', a signed
    // four-digit exponent. Negative zero, NaN and infinity are all written as zero.
    const std::vector<FormatCase> cases = {
        {0.0, " 0.00000000000000E+0000"},
        {-0.0, " 0.00000000000000E+0000"},
        {1234.5, " 1.23450000000000E+0003"},
        {-1234.5, "-1.23450000000000E+0003"},
        {1.0, " 1.00000000000000E+0000"},
        {-1.0, "-1.00000000000000E+0000"},
        {0.1, " 1.00000000000000E-0001"},
        {0.5, " 5.00000000000000E-0001"},
        {100.0, " 1.00000000000000E+0002"},
        {1e-5, " 1.00000000000000E-0005"},
        {12345678901234.5, " 1.23456789012345E+0013"},
        {0.12345678901234567, " 1.23456789012346E-0001"},
        {-0.12345678901234567, "-1.23456789012346E-0001"},
        // Rounded from the binary value, not from the decimal text of the literal.
        {2.000000000000005, " 2.00000000000000E+0000"},
        {1.234567890123455, " 1.23456789012345E+0000"},
        {1.000000000000005, " 1.00000000000001E+0000"},
        // An exact tie at the 16th digit rounds up.
        {std::ldexp(1.0, -22), " 2.38418579101563E-0007"},
        {999999999999999.5, " 1.00000000000000E+0015"},
        {9.999999999999999, " 1.00000000000000E+0001"},
        {123456789012345678.0, " 1.23456789012346E+0017"},
        {1e308, " 1.00000000000000E+0308"},
        {std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
        {-1e-300, "-1.00000000000000E-0300"},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
        {std::numeric_limits<double>::quiet_NaN(), " 0.00000000000000E+0000"},
        {std::numeric_limits<double>::infinity(), " 0.00000000000000E+0000"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray out = formatFileAmount(c.value);
        EXPECT_EQ(out.toStdString(), std::string(c.text));
        EXPECT_EQ(out.size(), LarghezzaImportoFile);
    }
}

TEST(ImportoFile, WrittenAmountsReadBackAndWriteTheSameBytes)
{
    for (double v : {0.1, -2.5, 1234.5678, 1e-7, 98765432.125, -0.3333333333333333, 7e200}) {
        SCOPED_TRACE(v);
        const QByteArray a = formatFileAmount(v);
        double back = 0;
        // Reading a written amount and writing it again must give the same 23 bytes, so a file
        // survives a load and save unchanged.
        ASSERT_TRUE(parseFileReal(firstNumberToken(a), back));
        EXPECT_EQ(formatFileAmount(back), a);
        // Fifteen digits keep the value within a relative difference of 1e-14.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
    }
}

TEST(ImportoFile, ReadsDecimalNumbersWithPointAndExponentOnly)
{
    struct Case {
        const char* token;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {"1.23450000000000E+0003", true, 1234.5},
        {"-1.23450000000000E+0003", true, -1234.5},
        {"0.00000000000000E+0000", true, 0},
        {"-12", true, -12},
        {"+12", true, 12},
        {"1.", true, 1},
        {".5", true, 0.5},
        {"1e5", true, 1e5},
        {"1E-0005", true, 1e-5},
        {"1e-400", true, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"1,5", false, 0},
        {"1.2.3", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"1.5x", false, 0},
        {"1e400", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        double v = -99;
        EXPECT_EQ(parseFileReal(QByteArrayView(c.token), v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
    // "1." followed by 63 zeros is 65 characters, one over the 64-character limit. Cutting it to
    // 64 characters makes it acceptable.
    const QByteArray longToken = "1." + QByteArray(63, '0');
    double v = 0;
    EXPECT_FALSE(parseFileReal(longToken, v)) << "more than 64 characters";
    EXPECT_TRUE(parseFileReal(longToken.left(64), v));
}

TEST(ImportoFile, ReadsThirtyTwoBitIntegersOnly)
{
    struct Case {
        const char* token;
        bool ok;
        qint32 value;
    };
    // The range is that of a 32-bit signed integer, so 2147483648 is one past the top and is
    // refused. A point or an exponent is also refused.
    const std::vector<Case> cases = {
        {"73012", true, 73012},
        {"-5", true, -5},
        {"+5", true, 5},
        {"0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<qint32>::min()},
        {"2147483648", false, 0},
        {"99999999999999", false, 0},
        {"12.0", false, 0},
        {"", false, 0},
        {"1a", false, 0},
        {"-", false, 0},
        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        qint32 v = -99;
        EXPECT_EQ(parseFileInteger(QByteArrayView(c.token), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(ImportoFile, NumberTokenIsTheFirstWordOfTheLine)
{
    struct Case {
        const char* line;
        const char* token;
    };
    // The token starts at the first character that is not a space or tab and ends at the next
    // blank. A line that is empty or all blanks gives an empty token.
    const std::vector<Case> cases = {
        {"73012", "73012"}, {"  12 abc", "12"},
        {"\t7\tx", "7"},    {"", ""},
        {"   \t ", ""},     {" 1.00000000000000E-0001", "1.00000000000000E-0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(firstNumberToken(QByteArrayView(c.line)).toByteArray(), QByteArray(c.token));
    }
}

TEST(ImportoFile, WrittenFormReadsToTheValueOfTheGeneralParser)
{
    // The reader takes a short road for the form it writes; it must give the very value
    // the general parser gives for the same text.
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> mant(-10, 10);
    std::uniform_int_distribution<int> exp(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        const double v = mant(rng) * std::pow(10.0, exp(rng));
        const QByteArray text = formatFileAmount(v);
        const QByteArrayView token = firstNumberToken(text);
        double fast = 0;
        ASSERT_TRUE(parseFileReal(token, fast)) << text.toStdString();
        // The sign is removed before std::from_chars is called and applied to its result
        // afterwards.
        const QByteArrayView unsignedPart = token.startsWith('-') ? token.sliced(1) : token;
        double general = 0;
        std::from_chars(unsignedPart.data(), unsignedPart.data() + unsignedPart.size(), general);
        if (token.startsWith('-'))
            general = -general;
        ASSERT_EQ(fast, general) << text.toStdString();
    }
    double v = 0;
    // Each of these texts has the written shape with one character wrong: in the mantissa, the
    // exponent, the first digit or the exponent letter. The fast path must refuse them rather than
    // read them as a number.
    for (const char* bad : {"1.2345678901234xE+0003", "1.23456789012345E+00x3",
                            "x.23456789012345E+0003", "1.23456789012345F+0003"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseFileReal(QByteArrayView(bad), v));
    }
}

TEST(ImportoFile, AmountsOfAtMostFifteenDigitsReadBackExactly)
{
    // None of these values has more than fifteen significant digits, which a double keeps exactly
    // through decimal text of fifteen digits. They must therefore come back equal, not merely
    // close.
    for (double v :
         {0.1, 0.29, 1234567.89, -0.005, 99999999999.99, 1e-7, -0.01, 0.015, 123456789012.34}) {
        SCOPED_TRACE(v);
        double back = 0;
        ASSERT_TRUE(parseFileReal(firstNumberToken(formatFileAmount(v)), back));
        EXPECT_EQ(back, v);
    }
}

TEST(ImportoFile, ShortRoadsGiveTheGeneralReadersAnswers)
{
    std::vector<QByteArray> texts = corpusTexts();
    ASSERT_GT(texts.size(), 1000u) << "fuzz corpora not found";
    for (QByteArray& t : generatedTexts())
        texts.push_back(std::move(t));

    int realsRead = 0;
    int quickLines = 0;
    for (const QByteArray& t : texts) {
        const std::string trace = t.toStdString();
        double fast = -7;
        double full = -7;
        const bool fastOk = parseFileReal(t, fast);
        // Both readers start from -7. Comparing bits after every call, including failing ones,
        // also checks that the fast reader leaves the output just as the general reader does.
        ASSERT_EQ(fastOk, parseFileRealFull(t, full)) << trace;
        // Bit for bit: the sign of a zero counts too.
        ASSERT_EQ(std::bit_cast<quint64>(fast), std::bit_cast<quint64>(full)) << trace;
        realsRead += fastOk;

        qint32 fastInt = -7;
        qint32 fullInt = -7;
        ASSERT_EQ(parseFileInteger(t, fastInt), parseFileIntegerFull(t, fullInt)) << trace;
        ASSERT_EQ(fastInt, fullInt) << trace;

        // A line the quick readers take reads as its first token reads.
        const QByteArrayView token = firstNumberToken(t);
        double line = -7;
        // A line reader that refuses a line must not write its output, so the output is still -7.
        if (quickRealLine(t, line)) {
            double general = -7;
            ASSERT_TRUE(parseFileRealFull(token, general)) << trace;
            ASSERT_EQ(std::bit_cast<quint64>(line), std::bit_cast<quint64>(general)) << trace;
            ++quickLines;
        } else {
            ASSERT_EQ(line, -7) << trace;
        }
        qint32 lineInt = -7;
        if (quickIntegerLine(t, lineInt)) {
            qint32 general = -7;
            ASSERT_TRUE(parseFileIntegerFull(token, general)) << trace;
            ASSERT_EQ(lineInt, general) << trace;
        } else {
            ASSERT_EQ(lineInt, -7) << trace;
        }
    }
    // The tables reach both answers and the quick line readers.
    EXPECT_GT(realsRead, 50000);
    // The thresholds ensure that the mixed inputs exercise both accepting and refusing paths, and
    // that a large share of the lines go through the quick line reader.
    EXPECT_LT(realsRead, int(texts.size()) - 50000);
    EXPECT_GT(quickLines, 20000);
}
