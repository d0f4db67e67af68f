/*
 * Checks the number formatting, rounding and text-to-number routines from base/numeri.h against
 * tables of inputs and expected results. Each test sets the global settings those routines read,
 * chiefly impostazioni().SeparatoreMigliaia, impostazioni().TroncaDecimaliOk and
 * statoNumeri().CalcolatriceNumeriOk, then runs its rows under SCOPED_TRACE so a failure names the
 * row. The fixture resets all platform state before and after each test, so tests depend on the
 * defaults and not on run order: separator 1 (blank), truncation on, calculator on. A
 * RecordingPresenter captures every message the routines show, so tests can check both that a
 * routine stays silent and the exact error text it shows.
 */
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "base/testo.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// Non-finite inputs for the test that expects FormattaNumero to print an error marker for every
// code.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fixture shared by every test: a temporary data folder, freshly reset global settings, and a
// message recorder installed for the whole test.
class Numeri : public ::testing::Test {
protected:
    // The ASSERT stops the test before any state is touched if no temporary directory could be
    // made. The reset then restores default settings, and the system data folder is pointed inside
    // the temporary directory and created there. That directory is removed when dir is destroyed.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::resetAllState();
        cartelle().CartellaDatiSys = dir.path() + u"/Sys/"_s;
        QDir().mkpath(cartelle().CartellaDatiSys);
    }
    // Resets again so settings a test changed, such as the separator or the truncation flag,
    // cannot leak into the next test.
    void TearDown() override { platform::resetAllState(); }

    // Member order matters: guard holds a pointer to rec, so rec is declared first and guard is
    // destroyed before rec.
    QTemporaryDir dir;
    RecordingPresenter rec;
    ScopedPresenter guard{&rec};
};

// Builds the SCOPED_TRACE label for a row. Printing x with 'g' and 17 significant digits gives
// every double a distinct text, so 0.994995 is not shown rounded to a neighbour.
QString trace(int code, int sep, double x)
{
    return u"code %1 sep %2 x %3"_s.arg(code).arg(sep).arg(x, 0, 'g', 17);
}

// One formatting row: the format code, the thousands-separator setting for that row, the
// blank-for-zero flag, the input value and the exact text expected.
struct FormatCase {
    int code;
    int sep;  // SeparatoreMigliaia
    // Passed as FormattaNumero's second argument; rows with it set expect an empty string for
    // values the routine treats as zero, such as 0.0000001.
    bool blank;
    double x;
    QString want;
};

// The table pins the rules at once. Code 0 rounds to a whole number and never groups. Commas mark
// decimals. Code 20 writes hours and minutes (0.75 gives 00:45). Grouped text must fit 24
// characters. For example, 1e15 with code 12 and dots is 1 + 5×4 + 3 = 24 characters and keeps its
// dots. At 1e16 it would take 25, so the groups are dropped. With no separator, 1e21 at two
// decimals needs 25 characters and becomes "Errore...".
TEST_F(Numeri, FormattaNumeroByCodeSeparatorAndValue)
{
    const std::vector<FormatCase> cases = {
        // Thousands separator: ".", blank, none; code 0 never groups.
        {12, 0, false, 1234.5, u"1.234,50"_s},
        {12, 1, false, 1234.5, u"1 234,50"_s},
        {12, 2, false, 1234.5, u"1234,50"_s},
        {0, 0, false, 1234.5, u"1235"_s},
        {0, 1, false, 1234.5, u"1235"_s},
        {0, 2, false, 1234.5, u"1235"_s},
        {1, 0, false, 1234567, u"1.234.567"_s},
        {1, 1, false, 1234567, u"1 234 567"_s},
        {1, 1, false, 123456, u"123 456"_s},
        // Zero and blankForZero.
        {12, 1, false, 0, u"0,00"_s},
        {12, 1, true, 0, u""_s},
        {12, 1, true, 0.0000001, u""_s},
        {1, 1, true, 0.4, u""_s},
        {5, 1, true, 0.4, u""_s},
        {1, 1, false, 0.4, u"0"_s},
        {15, 1, false, 0, u"0,000"_s},
        {18, 1, false, 0, u"0,0000"_s},
        {22, 1, false, 0, u"0,0"_s},
        {27, 1, false, 0, u"0,000000"_s},
        {31, 1, false, 0, u"0,00000000"_s},
        {10, 1, false, 0, u"0"_s},
        {13, 1, false, 0, u"0"_s},
        // Decimal families.
        {10, 1, false, 3.004, u"3"_s},
        {10, 1, false, 3.016, u"3,02"_s},
        {10, 1, false, 3.5, u"3,50"_s},
        {11, 1, false, 2.5, u"2,5"_s},
        {11, 1, false, 3, u"3"_s},
        {12, 1, false, 3, u"3,00"_s},
        {12, 1, false, 0.5, u"0,50"_s},
        {12, 1, false, 2.996, u"3,00"_s},
        {13, 1, false, 3.1, u"3,100"_s},
        {14, 1, false, 2.5, u"2,5"_s},
        {16, 1, false, 3.1, u"3,1000"_s},
        {17, 1, false, 1234.56789, u"1 234,5679"_s},
        {19, 1, false, 3.5, u"3,50"_s},
        {19, 1, false, 3, u"3,00"_s},
        {21, 1, false, 3, u"3"_s},
        {21, 1, false, 3.46, u"3,5"_s},
        {22, 1, false, 3.25, u"3,3"_s},
        {23, 1, false, 2.5, u"2,50"_s},
        {23, 1, false, 2.125, u"2,125"_s},
        {23, 1, false, 2, u"2,00"_s},
        {24, 1, false, 2.1, u"2,10"_s},
        {24, 1, false, 2.12345, u"2,1235"_s},
        {25, 1, false, 0.000001, u"0,000001"_s},
        {26, 1, false, 1.5, u"1,5"_s},
        {28, 1, false, 2.5, u"2,50"_s},
        {29, 1, false, 0.12345678, u"0,12345678"_s},
        {30, 1, false, 0.1, u"0,1"_s},
        {32, 1, false, 1.5, u"1,50"_s},
        // Hours and minutes.
        {20, 1, false, 1.5, u"01:30"_s},
        {20, 1, false, 12.25, u"12:15"_s},
        {20, 1, false, 0, u"00:00"_s},
        {20, 1, false, 9.9999, u"10:00"_s},
        {20, 1, false, 0.75, u"00:45"_s},
        {20, 1, false, 23.999, u"24:00"_s},
        {20, 1, false, -1.5, u"-01:30"_s},
        {20, 0, false, 1234.5, u"1.234:30"_s},
        // Integer, tens ... thousands, ",00" codes, zero-filled, multiples of n.
        {43, 1, false, 7, u"007"_s},
        {45, 1, false, 12, u"00012"_s},
        {42, 1, false, 1234, u"1234"_s},
        {41, 1, false, 0, u"0"_s},
        {5, 1, false, 12, u"12,00"_s},
        {2, 0, false, 1234, u"1.230"_s},
        {3, 1, false, 1250, u"1 300"_s},
        {4, 1, false, 1499, u"1 000"_s},
        {6, 1, false, 15, u"20,00"_s},
        {8, 1, false, 2500, u"3 000,00"_s},
        {-5, 1, false, 12, u"10"_s},
        {-5, 1, false, 13, u"15"_s},
        {-1000, 0, false, 1500, u"2.000"_s},
        {9, 1, false, 1234.7, u"1 235"_s},
        {40, 1, false, 2.5, u"3"_s},
        // Sign.
        {12, 0, false, -1234.5, u"-1.234,50"_s},
        {12, 1, false, -0.001, u"-0,00"_s},
        {1, 1, false, -0.4, u"0"_s},
        {0, 1, false, -1234.5, u"-1235"_s},
        // The 24-character rule.
        {1, 0, false, 1e20, u"100000000000000000000"_s},
        {1, 1, false, 1e20, u"100000000000000000000"_s},
        {12, 0, false, 1e15, u"1.000.000.000.000.000,00"_s},
        {12, 0, false, 1e16, u"10000000000000000,00"_s},
        {12, 2, false, 1e20, u"100000000000000000000,00"_s},
        {12, 2, false, 1e21, u"Errore..."_s},
        {1, 2, false, 1e23, u"100000000000000000000000"_s},
        {1, 2, false, 1e24, u"Errore..."_s},
        {5, 2, false, -1e24, u"-Errore...,00"_s},
        {0, 0, false, 1e22, u"10000000000000000000000"_s},
    };
    // The separator is a global setting, so each row sets it before calling FormattaNumero.
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.code, c.sep, c.x).toStdString());
        impostazioni().SeparatoreMigliaia = c.sep;
        EXPECT_EQ(FormattaNumero(c.code, c.blank, c.x), c.want);
    }
}

// Code 0 is exempt from the 24-character limit: all 301 digits are written under every separator
// setting. The double nearest 1e300 is not exactly one followed by zeros, so only the length and
// the leading digit are checked.
TEST_F(Numeri, CodeZeroWritesEveryDigitOfAHugeValue)
{
    for (int sep : {0, 1, 2}) {
        impostazioni().SeparatoreMigliaia = sep;
        const QString s = FormattaNumero(0, false, 1e300);
        EXPECT_EQ(s.size(), 301);
        EXPECT_TRUE(s.startsWith(u'1'));
    }
}

TEST_F(Numeri, AHugeValueWhoseGroupedTextStepsOverTwentyFourCharactersIsWrittenWhole)
{
    // With four or eight decimals the grouped text goes from 23 to 25 characters, so the
    // separators stay in every group of the value's 301 digits.
    const struct {
        int code;
        QString decimali;
    } cases[] = {{18, u",0000"_s}, {31, u",00000000"_s}};
    // For each code and each grouping separator (dots, then blanks), strips the decimal tail,
    // counts the separators, then removes them. 301 digits split as 1 + 100 groups of three,
    // giving the 100 separators expected.
    for (const auto& c : cases) {
        for (int sep : {0, 1}) {
            SCOPED_TRACE(trace(c.code, sep, 1e300).toStdString());
            impostazioni().SeparatoreMigliaia = sep;
            QString s = FormattaNumero(c.code, false, 1e300);
            ASSERT_TRUE(s.endsWith(c.decimali)) << s.toStdString();
            s.chop(c.decimali.size());
            EXPECT_EQ(s.count(sep == 0 ? u'.' : u' '), 100);
            s.remove(sep == 0 ? u'.' : u' ');
            EXPECT_EQ(s.size(), 301);
            EXPECT_TRUE(s.startsWith(u'1'));
        }
    }
}

// Every listed code, including negative ones and 50, which appears in no other formatting row,
// must give text containing "Errore..." for +inf, -inf and NaN.
TEST_F(Numeri, Issue3_FormattaNumeroStopsForNonFiniteValuesWithEveryCode)
{
    for (int code : {0, 1, 5, 9, 12, 20, 31, 43, -5, 50}) {
        for (double x : {kInf, -kInf, kNaN}) {
            SCOPED_TRACE(trace(code, 1, x).toStdString());
            const QString s = FormattaNumero(code, false, x);
            EXPECT_TRUE(s.contains(u"Errore..."_s)) << s.toStdString();
        }
    }
    // Exact forms: -inf with code 12 gives "-Errore..." with no ",00" tail, and NaN with the
    // zero-filled code 43 gives no leading zeros.
    EXPECT_EQ(FormattaNumero(12, false, -kInf), u"-Errore..."_s);
    EXPECT_EQ(FormattaNumero(43, false, kNaN), u"Errore..."_s);
}

TEST_F(Numeri, Issue3_DecimalsRoundedToAWholeUnitCarryIntoTheIntegerPart)
{
    const std::vector<FormatCase> cases = {
        {12, 1, false, 0.994995, u"1,00"_s}, {20, 1, false, 1.99498, u"02:00"_s},
        {10, 1, false, 0.994995, u"1"_s},    {11, 1, false, 4.994995, u"5"_s},
        {19, 1, false, 0.9995, u"1,00"_s},   {15, 1, false, 0.9994995, u"1,000"_s},
        {20, 1, false, 9.99498, u"10:00"_s},
    };
    // The loop does not set the separator; every row uses 1, the default left by SetUp.
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.code, c.sep, c.x).toStdString());
        EXPECT_EQ(FormattaNumero(c.code, c.blank, c.x), c.want);
    }
}

// Zero-filled codes pad after the minus sign ("-007", not "0-7"). Code 41 does not pad. A negative
// value that rounds to zero loses its sign, so -0.4 with code 43 gives "000".
TEST_F(Numeri, Issue3_ZeroFilledCodesPutTheZerosAfterTheSign)
{
    EXPECT_EQ(FormattaNumero(43, false, -7), u"-007"_s);
    EXPECT_EQ(FormattaNumero(45, false, -123), u"-00123"_s);
    EXPECT_EQ(FormattaNumero(41, false, -7), u"-7"_s);
    EXPECT_EQ(FormattaNumero(43, false, -0.4), u"000"_s);
}

// ArrotondaEFormatta takes x by reference. With truncation on (the default), it stores the rounded
// value back, so 1.255 becomes 1.26. With truncation off, x keeps 1.254 but the text is still cut
// to the code's two decimals.
TEST_F(Numeri, ArrotondaEFormattaRoundsTheCallersValue)
{
    double x = 1.255;
    EXPECT_EQ(ArrotondaEFormatta(x, 12, false), u"1,26"_s);
    EXPECT_DOUBLE_EQ(x, 1.26);
    impostazioni().TroncaDecimaliOk = false;
    x = 1.254;
    EXPECT_EQ(ArrotondaEFormatta(x, 12, false), u"1,25"_s);
    EXPECT_DOUBLE_EQ(x, 1.254);
}

// One numeric row. got is computed when the vector is built, so every call in a table runs with
// the settings in force at that moment, before any SCOPED_TRACE.
struct RoundCase {
    const char* what;
    double got;
    double want;
};

TEST_F(Numeri, RoundingRoutines)
{
    const std::vector<RoundCase> cases = {
        {"ArrotondaIntero 2.5", ArrotondaIntero(2.5), 3},
        {"ArrotondaIntero -2.5", ArrotondaIntero(-2.5), -2},
        {"ArrotondaIntero 0.4", ArrotondaIntero(0.4), 0},
        {"ArrotondaIntero 3000000000.5", ArrotondaIntero(3000000000.5), 3000000000.0},
        {"ArrotondaIntero -3000000000.5", ArrotondaIntero(-3000000000.5), -3000000000.0},
        {"ArrotondaIntero 3000000000.6", ArrotondaIntero(3000000000.6), 3000000001.0},
        {"ArrotondaTipo 12 1.005", ArrotondaTipo(12, false, 1.005), 1.01},
        {"ArrotondaTipo 12 1.255", ArrotondaTipo(12, false, 1.255), 1.26},
        {"ArrotondaTipo 0 2.5", ArrotondaTipo(0, false, 2.5), 3},
        {"ArrotondaTipo 1 -2.5", ArrotondaTipo(1, false, -2.5), -2},
        {"ArrotondaTipo 5 2.5", ArrotondaTipo(5, false, 2.5), 3},
        {"ArrotondaTipo 3 1250", ArrotondaTipo(3, false, 1250), 1300},
        {"ArrotondaTipo 6 15", ArrotondaTipo(6, false, 15), 20},
        {"ArrotondaTipo 4 2500", ArrotondaTipo(4, false, 2500), 3000},
        {"ArrotondaTipo 10 1.005", ArrotondaTipo(10, false, 1.005), 1.01},
        {"ArrotondaTipo 15 1.0005", ArrotondaTipo(15, false, 1.0005), 1.001},
        {"ArrotondaTipo 18 1.00005", ArrotondaTipo(18, false, 1.00005), 1.0001},
        {"ArrotondaTipo 19 1.25", ArrotondaTipo(19, false, 1.25), 1.3},
        {"ArrotondaTipo 27 1.0000005", ArrotondaTipo(27, false, 1.0000005), 1.000001},
        {"ArrotondaTipo 45 2.5", ArrotondaTipo(45, false, 2.5), 3},
        {"ArrotondaTipo 33 1.7", ArrotondaTipo(33, false, 1.7), 1.7},
        {"ArrotondaIntero 2147483647.5", ArrotondaIntero(2147483647.5), 2147483648.0},
        {"ArrotondaIntero -2147483647.5", ArrotondaIntero(-2147483647.5), -2147483647.0},
        {"ArrotondaTipo 43 2.5", ArrotondaTipo(43, false, 2.5), 3},
        {"ArrotondaTipo 2 1234", ArrotondaTipo(2, false, 1234), 1230},
        {"ArrotondaTipo 7 1250", ArrotondaTipo(7, false, 1250), 1300},
        {"ArrotondaTipo 8 1499", ArrotondaTipo(8, false, 1499), 1000},
        {"ArrotondaTipo -5 12.5", ArrotondaTipo(-5, false, 12.5), 15},
        {"ArrotondaTipo 9 1.7", ArrotondaTipo(9, false, 1.7), 1.7},
        {"ArrotondaTipo 40 1.7", ArrotondaTipo(40, false, 1.7), 1.7},
        {"ArrotondaTipo 50 1.7", ArrotondaTipo(50, false, 1.7), 1.7},
        {"ArrotondaTipo 20 1.555", ArrotondaTipo(20, false, 1.555), 1.56},
        {"ArrotondaTipo 22 1.25", ArrotondaTipo(22, false, 1.25), 1.3},
        {"ArrotondaTipo 23 1.2345", ArrotondaTipo(23, false, 1.2345), 1.235},
        {"ArrotondaTipo 24 1.23456", ArrotondaTipo(24, false, 1.23456), 1.2346},
        {"ArrotondaTipo 28 1.23456789", ArrotondaTipo(28, false, 1.23456789), 1.234568},
        {"ArrotondaTipo 31 1.123456789", ArrotondaTipo(31, false, 1.123456789), 1.12345679},
        {"ArrotondaSuGiu 12 up 11.011", ArrotondaSuGiu(12, 1, 11.011), 11.02},
        {"ArrotondaSuGiu 12 up 11.01", ArrotondaSuGiu(12, 1, 11.01), 11.01},
        {"ArrotondaSuGiu 12 down 11.019", ArrotondaSuGiu(12, 2, 11.019), 11.01},
        {"ArrotondaSuGiu 1 up 4.2", ArrotondaSuGiu(1, 1, 4.2), 5},
        {"ArrotondaSuGiu 1 up 4", ArrotondaSuGiu(1, 1, 4), 4},
        {"ArrotondaSuGiu 5 down 4.8", ArrotondaSuGiu(5, 2, 4.8), 4},
        {"ArrotondaSuGiu 22 up 1.01", ArrotondaSuGiu(22, 1, 1.01), 1.1},
        {"ArrotondaSuGiu 20 up 1.001", ArrotondaSuGiu(20, 1, 1.001), 1.01},
        {"ArrotondaSuGiu 15 down 1.0019", ArrotondaSuGiu(15, 2, 1.0019), 1.001},
        {"ArrotondaSuGiu 0 up 4.2", ArrotondaSuGiu(0, 1, 4.2), 5},
        {"ArrotondaSuGiu 41 up 4.2", ArrotondaSuGiu(41, 1, 4.2), 4.2},
        {"ArrotondaSuGiu 45 down 4.8", ArrotondaSuGiu(45, 2, 4.8), 4.8},
        {"ArrotondaSuGiu 1 direction 0", ArrotondaSuGiu(1, 0, 4.2), 4.2},
        {"ArrotondaSuGiu 1 direction 3", ArrotondaSuGiu(1, 3, 4.2), 4.2},
        {"ArrotondaSuGiu 9", ArrotondaSuGiu(9, 1, 4.2), 4.2},
        {"ArrotondaSuGiu 19", ArrotondaSuGiu(19, 1, 4.21), 4.21},
        {"ArrotondaSuGiu 43", ArrotondaSuGiu(43, 1, 4.2), 4.2},
        {"ArrotondaSuGiu 33", ArrotondaSuGiu(33, 1, 4.2), 4.2},
        {"ValoreNullo bound", ValoreNullo(0.0000009) ? 1.0 : 0.0, 1},
        {"ValoreNullo -bound", ValoreNullo(-0.0000009) ? 1.0 : 0.0, 1},
        {"ValoreNullo outside", ValoreNullo(0.000001) ? 1.0 : 0.0, 0},
        {"ValoreNonNullo", ValoreNonNullo(0.000001) ? 1.0 : 0.0, 1},
        {"ParteDecimale 2.75", ParteDecimale(2.75), 0.75},
        {"ParteDecimale -2.5", ParteDecimale(-2.5), -0.5},
        {"ParteDecimale near 1", ParteDecimale(1.99999999), 0},
        {"PotenzaDieci 3", PotenzaDieci(3), 1000},
        {"PotenzaDieci 0", PotenzaDieci(0), 1},
        {"PotenzaDieci -3", PotenzaDieci(-3), 1},
        {"DividiReali", DividiReali(1, 4), 0.25},
        {"DividiReali by 0", DividiReali(1, 0), 0},
        {"DividiInteri", InteroReale(DividiInteri(-7, 2)), -3},
        {"DividiInteri by 0", InteroReale(DividiInteri(7, 0)), 0},
        {"DividiInteri INT_MIN by -1", InteroReale(DividiInteri(INT_MIN, -1)), INT_MIN},
        {"NumeriVicini", NumeriVicini(1.0, 1.5, 0.5) ? 1.0 : 0.0, 1},
        {"NumeriVicini far", NumeriVicini(1.0, 1.6, 0.5) ? 1.0 : 0.0, 0},
        {"InteroReale", InteroReale(-3), -3},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, enough for results such as 1.01 that
    // have no exact binary form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got, c.want);
    }
    // SommaA adds into its first argument in place.
    double a = 1.5;
    SommaA(a, 2);
    EXPECT_DOUBLE_EQ(a, 3.5);
}

// With truncation off, ArrotondaTipo returns the value untouched unless its second argument forces
// rounding.
TEST_F(Numeri, ArrotondaTipoLeavesTheValueWhenTruncationIsOffUnlessForced)
{
    impostazioni().TroncaDecimaliOk = false;
    EXPECT_DOUBLE_EQ(ArrotondaTipo(12, false, 1.256), 1.256);
    EXPECT_DOUBLE_EQ(ArrotondaTipo(12, true, 1.256), 1.26);
}

// An exact value stays put when rounded up: 3.0 with code 28 stays 3.0 and is not pushed to
// 3.000001. A true excess still moves up one last decimal. EXPECT_NEAR with 1e-12 is used because
// results like 3.000001 are not exact doubles.
TEST_F(Numeri, Issue3_SixAndEightDecimalCodesRoundUpByHalfTheirLastDecimal)
{
    const std::vector<RoundCase> cases = {
        {"28 up 3.0", ArrotondaSuGiu(28, 1, 3.0), 3.0},
        {"25 up 3.0", ArrotondaSuGiu(25, 1, 3.0), 3.0},
        {"28 up 3.0000001", ArrotondaSuGiu(28, 1, 3.0000001), 3.000001},
        {"28 down 3.0000009", ArrotondaSuGiu(28, 2, 3.0000009), 3.0},
        {"32 up 3.0", ArrotondaSuGiu(32, 1, 3.0), 3.0},
        {"30 up 3.000000001", ArrotondaSuGiu(30, 1, 3.000000001), 3.00000001},
        {"29 down 3.000000019", ArrotondaSuGiu(29, 2, 3.000000019), 3.00000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.got, c.want, 1e-12);
    }
}

// Up and down land on each code's unit, as the rows show: tens for codes 2 and 6, hundreds for 7,
// thousands for 4, fives for -5 and ones for -1. Up means toward +inf, so -1234 goes to -1230. A
// tiny excess such as 1230.0005 is ignored. 1999.9995 counts as 2000 and so stays 2000 when
// rounded down.
TEST_F(Numeri, Issue3_RoundingUpOrDownByTensOrByMultiplesLandsOnTheCodesUnit)
{
    const std::vector<RoundCase> cases = {
        {"2 up 1234", ArrotondaSuGiu(2, 1, 1234), 1240},
        {"2 up 1230", ArrotondaSuGiu(2, 1, 1230), 1230},
        {"2 down 1239", ArrotondaSuGiu(2, 2, 1239), 1230},
        {"7 up 1201", ArrotondaSuGiu(7, 1, 1201), 1300},
        {"4 down 1999", ArrotondaSuGiu(4, 2, 1999), 1000},
        {"4 down 1999.9995", ArrotondaSuGiu(4, 2, 1999.9995), 2000},
        {"2 up -1234", ArrotondaSuGiu(2, 1, -1234), -1230},
        {"6 up 1230.0005", ArrotondaSuGiu(6, 1, 1230.0005), 1230},
        {"-5 up 12.3", ArrotondaSuGiu(-5, 1, 12.3), 15},
        {"-5 up 10", ArrotondaSuGiu(-5, 1, 10), 10},
        {"-5 down 14.9", ArrotondaSuGiu(-5, 2, 14.9), 10},
        {"-1 up 4.2", ArrotondaSuGiu(-1, 1, 4.2), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got, c.want);
    }
}

// One text row: label, text produced when the table is built, and text expected.
struct TextCase {
    const char* what;
    QString got;
    QString want;
};

// The integer shortcuts must agree with FormattaNumero code 1, under every separator and including
// INT_MIN. InteroInTestoOVuoto must match the blank-for-zero form of the same call.
TEST_F(Numeri, IntegersAreWrittenAsTheGeneralFormatterWritesThem)
{
    const std::vector<int> valori = {
        0,       1,        -1,        9,          10,          999,
        1000,    -1000,    9999,      99999,      100000,      999999,
        1000000, -1234567, 123456789, 2147483647, -2147483647, std::numeric_limits<int>::min()};
    for (int separatore : {0, 1, 2}) {
        impostazioni().SeparatoreMigliaia = separatore;
        for (int n : valori) {
            SCOPED_TRACE(std::to_string(separatore) + " " + std::to_string(n));
            EXPECT_EQ(InteroInTesto(n), FormattaNumero(1, false, n));
            EXPECT_EQ(InteroInTestoOVuoto(n), FormattaNumero(1, true, n));
        }
    }
}

// Notable rows: InteroInCifreFisse and ZeriASinistraFisso cut a long value to its leading digits,
// while ZeriASinistra and SpaziASinistra leave it whole. DueCifre turns negatives into "00".
// NumeroSenzaVirgola2(1234.5) keeps the blank group separator and only drops the comma, giving "1
// 23450". NumeroCampoFisso blanks zero, prefixes "+" or "-" when signed, rounds 12.5 to 012, and
// does not cut a value wider than its field.
TEST_F(Numeri, SmallFormattingRoutines)
{
    const std::vector<TextCase> cases = {
        {"InteroInTesto", InteroInTesto(1234567), u"1 234 567"_s},
        {"InteroInTesto 0", InteroInTesto(0), u"0"_s},
        {"InteroInTestoOVuoto 0", InteroInTestoOVuoto(0), u""_s},
        {"InteroInCifreOVuoto", InteroInCifreOVuoto(1234), u"1234"_s},
        {"InteroInCifreOVuoto 0", InteroInCifreOVuoto(0), u""_s},
        {"InteroInTesto2 5", InteroInTesto2(5), u"05"_s},
        {"InteroInTesto2 0", InteroInTesto2(0), u"00"_s},
        {"InteroInTesto2 -1", InteroInTesto2(-1), u"-1"_s},
        {"InteroInTesto2 1234", InteroInTesto2(1234), u"1 234"_s},
        {"InteroInCifre2 7", InteroInCifre2(7), u"07"_s},
        {"InteroInCifre2 1234", InteroInCifre2(1234), u"1234"_s},
        {"InteroInTestoAllineato2 0", InteroInTestoAllineato2(0), u" "_s},
        {"InteroInTestoAllineato2 5", InteroInTestoAllineato2(5), u" 5"_s},
        {"InteroInTestoAllineato2 12", InteroInTestoAllineato2(12), u"12"_s},
        {"InteroInCifreFisse", InteroInCifreFisse(12345, 4), u"1234"_s},
        {"InteroInCifreFisse short", InteroInCifreFisse(12, 5), u"00012"_s},
        {"InteroInCifre4", InteroInCifre4(7), u"0007"_s},
        {"DueCifre 0", DueCifre(0), u"00"_s},
        {"DueCifre -3", DueCifre(-3), u"00"_s},
        {"DueCifre 5", DueCifre(5), u"05"_s},
        {"DueCifre 100", DueCifre(100), u"100"_s},
        {"DueCifreFinali 2025", DueCifreFinali(2025), u"25"_s},
        {"DueCifreFinali 105", DueCifreFinali(105), u"05"_s},
        {"TestoDueCifre 5", TestoDueCifre(u"5"_s), u"05"_s},
        {"TestoDueCifre 0", TestoDueCifre(u"0"_s), u"0"_s},
        {"TestoDueCifre a", TestoDueCifre(u"a"_s), u"a"_s},
        {"TestoDueCifre 12", TestoDueCifre(u"12"_s), u"12"_s},
        {"ZeriASinistra", ZeriASinistra(u"12"_s, 4), u"0012"_s},
        {"ZeriASinistra long", ZeriASinistra(u"12345"_s, 4), u"12345"_s},
        {"ZeriASinistraFisso long", ZeriASinistraFisso(u"12345"_s, 4), u"1234"_s},
        {"SpaziASinistra", SpaziASinistra(u"7"_s, 3), u"  7"_s},
        {"SpaziASinistra long", SpaziASinistra(u"1234"_s, 3), u"1234"_s},
        {"TogliZeriFinali", TogliZeriFinali(u"1000"_s), u"1"_s},
        {"TogliZeriFinali 0", TogliZeriFinali(u"0"_s), u"0"_s},
        {"TogliZeriFinali comma", TogliZeriFinali(u",000"_s), u","_s},
        {"TogliZeriFinali3", TogliZeriFinali3(u",500"_s), u",50"_s},
        {"TogliZeriFinali3 short", TogliZeriFinali3(u"100"_s), u"100"_s},
        {"NumeroSenzaVirgola2", NumeroSenzaVirgola2(1234.5), u"1 23450"_s},
        {"NumeroSenzaVirgola3", NumeroSenzaVirgola3(1.5), u"1500"_s},
        {"NumeroSenzaVirgola5", NumeroSenzaVirgola5(1.5), u"150000"_s},
        {"NumeroSenzaVirgola5 small", NumeroSenzaVirgola5(0.000014), u"000001"_s},
        {"CampoFisso strip and fill", CampoFisso(u"1.234,56"_s, 8, true, true), u"01234,56"_s},
        {"CampoFisso amount", CampoFisso(NumeroSenzaVirgola2(1234.5), 9, true, true),
         u"000123450"_s},
        {"CampoFisso short", CampoFisso(u"  abc  "_s, 5, false, false), u"abc"_s},
        {"CampoFisso cut", CampoFisso(u"123456"_s, 4, true, false), u"1234"_s},
        {"CampoFisso fill", CampoFisso(u"12"_s, 5, true, false), u"00012"_s},
        {"NumeroCampoFisso", NumeroCampoFisso(true, 5, 2, -12.5), u"-0001250"_s},
        {"NumeroCampoFisso zero", NumeroCampoFisso(true, 5, 2, 0), u"        "_s},
        {"NumeroCampoFisso zero unsigned", NumeroCampoFisso(false, 5, 2, 0), u"       "_s},
        {"NumeroCampoFisso plus", NumeroCampoFisso(true, 3, 0, 7), u"+007"_s},
        {"NumeroCampoFisso half even", NumeroCampoFisso(false, 3, 0, 12.5), u"012"_s},
        {"NumeroCampoFisso too wide", NumeroCampoFisso(false, 2, 2, 123.456), u"12346"_s},
        {"NumeroCampoFisso unsigned", NumeroCampoFisso(false, 4, 3, 1.5), u"0001500"_s},
        {"TogliPunti", TogliPunti(u"1.234.5"_s), u"12345"_s},
        {"TogliPuntiSpazi", TogliPuntiSpazi(u" 1.234 5 "_s), u"12345"_s},
        {"TogliSeparatoriMigliaia", TogliSeparatoriMigliaia(u"1.234,5"_s), u"1234,5"_s},
        {"TogliSeparatoriMigliaia no comma", TogliSeparatoriMigliaia(u"1.234"_s), u"1.234"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

// NumeroCampoFisso must also carry: 1.9999 at two decimals becomes 200 hundredths ("0000200"),
// while 1.994 stays at 199.
TEST_F(Numeri, Issue3_NumeroCampoFissoCarriesRoundedDecimalsIntoTheIntegerPart)
{
    EXPECT_EQ(NumeroCampoFisso(false, 5, 2, 1.9999), u"0000200"_s);
    EXPECT_EQ(NumeroCampoFisso(true, 5, 2, -1.9999), u"-0000200"_s);
    EXPECT_EQ(NumeroCampoFisso(false, 5, 2, 1.99999999), u"0000200"_s);
    EXPECT_EQ(NumeroCampoFisso(false, 5, 5, 1.99996), u"0000199996"_s);
    EXPECT_EQ(NumeroCampoFisso(false, 5, 2, 1.994), u"0000199"_s);
}

// A blank field is as wide as digits plus decimals, plus one for the sign. Negative decimals
// subtract: 5 digits and -2 decimals give 3 blanks. A sum below zero gives an empty field even
// when signed, so 2 and -5 give 0 and not 1. Values within the ValoreNullo bound count as zero.
TEST_F(Numeri, Issue19_NumeroCampoFissoBlankWidthIsDigitsPlusDecimals)
{
    struct Caso {
        bool segno;
        int cifre;
        int decimali;
        // qsizetype so the width can go straight into QString's size-and-character constructor.
        qsizetype larghezza;
    };
    const std::vector<Caso> casi = {
        {false, 5, 2, 7},  {true, 5, 2, 8},  {false, 6, 0, 6},  {true, 12, 3, 16},
        {false, 5, -2, 3}, {true, 5, -2, 4}, {false, 2, -5, 0}, {true, 2, -5, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.cifre) + "," + std::to_string(c.decimali) +
                     (c.segno ? " signed" : ""));
        for (double zero : {0.0, 0.0000009, -0.0000009}) {
            const QString campo = NumeroCampoFisso(c.segno, c.cifre, c.decimali, zero);
            EXPECT_EQ(campo, QString(c.larghezza, u' '));
        }
    }
}

// One parse row: the typed text, the code used to round the result, the separator setting, whether
// the text is accepted, and the value expected.
struct ParseCase {
    QString text;
    int code;
    int sep;
    bool ok;
    double want;
};

// Rows show how the separator setting decides what a point means. With setting 0, "1.234" is 1234;
// with 1 or 2 it is 1.234, and "1.234.567" is refused. Each trailing "+" multiplies by 1000. Blank
// text reads as 0 and is accepted. Time ranges give hours: 8:30 to 12:15 is 3.75. Texts too long,
// or chains of "+" past the range of a double, are refused.
TEST_F(Numeri, TestoInNumeroOkReadsTypedNumbers)
{
    const std::vector<ParseCase> cases = {
        {u"1.234,56"_s, 17, 0, true, 1234.56},
        {u"1.234,56"_s, 17, 1, true, 1234.56},
        {u"1.234,56"_s, 17, 2, true, 1234.56},
        {u"12.5"_s, 17, 1, true, 12.5},
        {u".5"_s, 17, 1, true, 0.5},
        {u"0.5"_s, 17, 1, true, 0.5},
        {u"1.234"_s, 17, 0, true, 1234},
        {u"1.234"_s, 17, 1, true, 1.234},
        {u"1.234"_s, 17, 2, true, 1.234},
        {u"1 234"_s, 17, 1, true, 1234},
        {u"1 234 567,89"_s, 17, 1, true, 1234567.89},
        {u"1.234.567"_s, 17, 0, true, 1234567},
        {u"1.234.567"_s, 17, 1, false, 0},
        {u"12345678"_s, 17, 1, true, 12345678},
        {u"5+"_s, 17, 1, true, 5000},
        {u"5++"_s, 17, 1, true, 5000000},
        {u"++"_s, 17, 1, true, 0},
        {u"-3"_s, 17, 1, true, -3},
        {u"-1.234,5"_s, 17, 0, true, -1234.5},
        {u""_s, 17, 1, true, 0},
        {u"  \t "_s, 17, 1, true, 0},
        {u"  7  "_s, 17, 1, true, 7},
        {u"1\t2"_s, 17, 1, true, 12},
        {u"1,5"_s, 0, 1, true, 2},
        {u"1,2345"_s, 17, 1, true, 1.2345},
        {u"1,2345"_s, 12, 1, true, 1.23},
        {u"1,255"_s, 12, 1, true, 1.26},
        {u"1,30"_s, 20, 1, true, 1.5},
        {u"12.5"_s, -1, 1, true, 13},
        {u"12"_s, -5, 1, true, 10},
        // A negative code reads a point as the decimal separator whatever the setting.
        {u"1.234"_s, -1, 0, true, 1},
        // The sign is taken off before the value is rounded by its code.
        {u"-2,5"_s, 0, 1, true, -3},
        {u"-2,5"_s, 5, 1, true, -3},
        // Seven decimals: the separator is found at the seventh place from the end.
        {u"1,1234567"_s, 30, 1, true, 1.1234567},
        {u"1.1234567"_s, 30, 1, true, 1.1234567},
        // Notations and expressions.
        {u"8:30-12:15"_s, 17, 1, true, 3.75},
        {u"8:03-9:00"_s, 17, 1, true, 0.95},
        {u"22%"_s, 17, 1, true, 0.22},
        {u"1:30"_s, 17, 1, true, 1.5},
        {u"1:30"_s, 20, 1, true, 1.5},
        {u"-1:30"_s, 17, 1, true, -1.5},
        {u"2+3"_s, 17, 1, true, 5},
        {u"10/3"_s, 12, 1, true, 3.33},
        {u"5e3"_s, 17, 1, true, 5000},
        {u"0,12345678"_s, 30, 1, true, 0.12345678},
        {u"\u20AC"_s, 12, 1, true, 0},
        // Not numbers.
        {u"abc"_s, 17, 1, false, 0},
        {u"12a"_s, 17, 1, false, 0},
        // An operand missing at the end is refused, not read as 0 ("12x" = 12 x 0).
        {u"12x"_s, 17, 1, false, 0},
        {u"12,3X"_s, 12, 1, false, 0},
        {u"2*"_s, 17, 1, false, 0},
        {u"8/"_s, 17, 1, false, 0},
        {u"2^"_s, 17, 1, false, 0},
        {u"2+3+"_s, 17, 1, false, 0},
        {u"2+3-"_s, 17, 1, false, 0},
        {u"2x3"_s, 17, 1, true, 6},
        {u"1:2:3:4"_s, 17, 1, false, 0},
        {QString(400, u'9'), 17, 1, false, 0},
        {u"9+++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++"
         "++++++++++++++++++++++++++++++++++"_s,
         17, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.text + u" code "_s + QString::number(c.code) + u" sep "_s + QString::number(c.sep))
                .toStdString());
        impostazioni().SeparatoreMigliaia = c.sep;
        // Starting x at -99 shows that the parser writes 0 into x when it refuses a text, not just
        // that it leaves x alone.
        double x = -99;
        const bool ok = TestoInNumeroOk(c.text, x, c.code);
        EXPECT_EQ(ok, c.ok);
        EXPECT_NEAR(x, c.want, 1e-9);
    }
    // After all rows the calculator flag is still on and nothing was displayed: TestoInNumeroOk
    // reports only through its return value.
    EXPECT_TRUE(statoNumeri().CalcolatriceNumeriOk);
    EXPECT_TRUE(rec.texts().isEmpty());
}

// The parser drops the same characters SoloStampabiliAscii drops. The euro sign, no-break space, è
// and ² vanish, so "5€" reads as 5. U+0080 is kept, so a text holding it is refused. Each row is
// checked both raw and pre-cleaned, and the two results must match.
TEST_F(Numeri, Issue19_ParserCleansItsTextAsSoloStampabiliAsciiDoes)
{
    struct Caso {
        QString testo;
        bool ok;
        double valore;
    };
    const std::vector<Caso> casi = {
        {u"5\u20AC"_s, true, 5},
        {u"\u20AC 12,50"_s, true, 12.5},
        {u"1.234,56 \u20AC"_s, true, 1234.56},
        {u"\u20AC"_s, true, 0},
        {u"1\u00A0234"_s, true, 1234},
        {u"7\u00E8"_s, true, 7},
        {u"2\u00B2"_s, true, 2},
        {u"3\u0080"_s, false, 0},
        {u"\u0080"_s, false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        double x = -99;
        EXPECT_EQ(TestoInNumeroOk(c.testo, x, 17), c.ok);
        EXPECT_NEAR(x, c.valore, 1e-9);
        // The same answer as for the text cleaned by SoloStampabiliAscii.
        double y = -99;
        EXPECT_EQ(TestoInNumeroOk(SoloStampabiliAscii(TogliSpazi(c.testo)), y, 17), c.ok);
        EXPECT_NEAR(y, x, 1e-9);
    }
    // For every code unit below 0x2100, SoloStampabiliAscii keeps the single character exactly
    // when stampabileAscii accepts it.
    for (char16_t c = 0; c < 0x2100; ++c) {
        const QString testo(QChar{c});
        EXPECT_EQ(SoloStampabiliAscii(testo).size(), stampabileAscii(c) ? 1 : 0) << int(c);
    }
}

// With truncation on, the parsed value is rounded by its code (code 0 turns 1,5 into 2). Off, both
// 1,5 and 10/3 are returned unrounded.
TEST_F(Numeri, TroncaDecimaliOkDecidesWhetherAParsedNumberIsRounded)
{
    double x = 0;
    ASSERT_TRUE(TestoInNumeroOk(u"1,5"_s, x, 0));
    EXPECT_DOUBLE_EQ(x, 2);
    impostazioni().TroncaDecimaliOk = false;
    ASSERT_TRUE(TestoInNumeroOk(u"1,5"_s, x, 0));
    EXPECT_DOUBLE_EQ(x, 1.5);
    ASSERT_TRUE(TestoInNumeroOk(u"10/3"_s, x, 12));
    EXPECT_NEAR(x, 10.0 / 3, 1e-12);
}

// With the calculator flag off, an expression is refused, and so is the eight-decimal "0,12345678"
// with code 30. A plain grouped number is still read, and parsing does not turn the flag back on.
TEST_F(Numeri, ExpressionsAreReadOnlyWhileTheCalculatorIsAllowed)
{
    double x = 0;
    statoNumeri().CalcolatriceNumeriOk = false;
    EXPECT_FALSE(TestoInNumeroOk(u"2+3"_s, x, 17));
    EXPECT_FALSE(TestoInNumeroOk(u"0,12345678"_s, x, 30));
    EXPECT_TRUE(TestoInNumeroOk(u"1.234,5"_s, x, 17));
    EXPECT_DOUBLE_EQ(x, 1234.5);
    EXPECT_FALSE(statoNumeri().CalcolatriceNumeriOk);
}

// "1e308" was computed, rounded by its code to infinity and read as a valid number.
TEST_F(Numeri, ComputedValueThatRoundsToInfinityIsABadNumber)
{
    // Each code must refuse "1e308" after its rounding overflows: the Ok variant writes 0 and
    // returns false, and the Err variant returns 0 and raises its flag. 1e30 stays finite and is
    // accepted.
    statoNumeri().CalcolatriceNumeriOk = true;
    for (const int code : {30, 12, 17}) {
        SCOPED_TRACE(code);
        double x = 1;
        EXPECT_FALSE(TestoInNumeroOk(u"1e308"_s, x, code));
        EXPECT_EQ(x, 0.0);
        bool errore = false;
        EXPECT_EQ(TestoInNumeroErr(u"1e308"_s, code, errore), 0.0);
        EXPECT_TRUE(errore);
    }
    double x = 0;
    ASSERT_TRUE(TestoInNumeroOk(u"1e30"_s, x, 30));
    EXPECT_DOUBLE_EQ(x, 1e30);
}

// NormalizzaDecimali rewrites a typed number with a comma for decimals. A leading ".5" gains a 0.
// With setting 0, a point before three digits is dropped as a thousands mark ("1.234" → "1234"),
// while a point before one or two digits becomes the comma. With several points, only the last
// becomes the comma ("1.2.3" → "12,3").
TEST_F(Numeri, NormalizzaDecimaliBySeparatorSetting)
{
    struct Case {
        QString text;
        int sep;
        QString want;
    };
    const std::vector<Case> cases = {
        {u"abc"_s, 1, u"abc"_s},     {u"1,5"_s, 0, u"1,5"_s},        {u".5"_s, 1, u"0,5"_s},
        {u"0.5"_s, 0, u"0,5"_s},     {u"-0.5"_s, 2, u"-0,5"_s},      {u"12.5"_s, 0, u"12,5"_s},
        {u"12.50"_s, 0, u"12,50"_s}, {u"1.234"_s, 0, u"1234"_s},     {u"1.234"_s, 1, u"1,234"_s},
        {u"1.234"_s, 2, u"1,234"_s}, {u"1.234,5"_s, 1, u"1234,5"_s}, {u"1.2.3"_s, 1, u"12,3"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u" sep "_s + QString::number(c.sep)).toStdString());
        impostazioni().SeparatoreMigliaia = c.sep;
        EXPECT_EQ(NormalizzaDecimali(c.text), c.want);
    }
}

// TestoInIntero parses and then rounds. A value outside int range gives 0, while -2147483648 is
// read exactly. With truncation off, 2,5 gives 2 and 3,5 gives 4, as halves go to the even
// neighbour. No message is shown for bad text.
TEST_F(Numeri, IntegerReadingRoundsTheParsedValue)
{
    EXPECT_EQ(TestoInIntero(u"2,5"_s), 3);
    EXPECT_EQ(TestoInIntero(u"1.234"_s), 1);  // separator blank: 1,234
    EXPECT_EQ(TestoInIntero(u"abc"_s), 0);
    EXPECT_EQ(TestoInIntero(u"99999999999"_s), 0);
    EXPECT_EQ(TestoInIntero(u"-2147483648"_s), INT_MIN);
    EXPECT_EQ(PrimaParolaIntero(u"  12 mesi"_s), 12);
    impostazioni().TroncaDecimaliOk = false;
    EXPECT_EQ(TestoInIntero(u"2,5"_s), 2);
    EXPECT_EQ(TestoInIntero(u"3,5"_s), 4);
    EXPECT_TRUE(rec.texts().isEmpty());
}

// TestoInNumero fails silently. The Msg variants show "Valore numerico errato" with the bad text
// in brackets for each failure and nothing for valid input.
TEST_F(Numeri, MessageVariantsShowTheBadText)
{
    EXPECT_EQ(TestoInNumero(u"x1"_s, 17), 0);
    EXPECT_TRUE(rec.texts().isEmpty());

    EXPECT_EQ(TestoInNumeroMsg(u"x2"_s, 17), 0);
    EXPECT_EQ(TestoInInteroMsg(u"x3"_s), 0);
    EXPECT_EQ(TestoInNumeroMsg(u"4"_s, 17), 4);
    EXPECT_EQ(rec.texts(), (QStringList{u"Errore: Valore numerico errato (x2)"_s,
                                        u"Errore: Valore numerico errato (x3)"_s}));
}

// The Err variants raise a flag that a later success never clears, and they keep only the last bad
// text. SegnalaDatiErrati(false) shows nothing. With true, it shows one summary naming the field
// and that text, then empties the text.
TEST_F(Numeri, ErrorFlagVariantsKeepTheLastBadTextForOneSummary)
{
    bool flag = false;
    EXPECT_EQ(TestoInNumeroErr(u"12"_s, 17, flag), 12);
    EXPECT_FALSE(flag);
    EXPECT_EQ(TestoInNumeroErr(u"a1"_s, 17, flag), 0);
    EXPECT_EQ(TestoInInteroErr(u"b2"_s, flag), 0);
    EXPECT_EQ(TestoInNumeroErr(u"5"_s, 17, flag), 5);
    EXPECT_TRUE(flag);  // never cleared
    EXPECT_EQ(statoNumeri().UltimoTestoErrato, u"b2"_s);
    EXPECT_TRUE(rec.texts().isEmpty());

    SegnalaDatiErrati(false, u"Importo"_s);
    EXPECT_TRUE(rec.texts().isEmpty());
    SegnalaDatiErrati(true, u"Importo"_s);
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Dati numerici errati -> Importo [b2]"_s});
    EXPECT_TRUE(statoNumeri().UltimoTestoErrato.isEmpty());

    rec.clear();
    // The recorder and statoMessaggi are reset before each further summary, so each call starts
    // from fresh message state. An empty field name with no stored text gives the short form; with
    // stored text it keeps the arrow and two spaces.
    statoMessaggi() = {};
    SegnalaDatiErrati(true, u""_s);
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Dati numerici errati"_s});
    rec.clear();
    statoMessaggi() = {};
    statoNumeri().UltimoTestoErrato = u"zz"_s;
    SegnalaDatiErrati(true, u""_s);
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Dati numerici errati ->  [zz]"_s});
}

// Reformatting parses the text and writes it again with the given code. RiformattaCampoNumero
// trims the text, keeps a zero as "0" for codes 1, 10 and 25, and blanks it for 12 and -5.
// SommaTesti counts an unreadable operand as 0 without a message. A zero difference from
// SottraiTesti comes back empty.
TEST_F(Numeri, ReformattingRoutines)
{
    bool flag = false;
    const std::vector<TextCase> cases = {
        {"RiformattaNumero", RiformattaNumero(u"1234,5"_s, 12, false), u"1 234,50"_s},
        {"RiformattaNumero blank", RiformattaNumero(u"0"_s, 12, true), u""_s},
        {"RiformattaNumeroErr ok", RiformattaNumeroErr(u"2,5"_s, flag, 12, false), u"2,50"_s},
        {"RiformattaNumeroOVuoto", RiformattaNumeroOVuoto(u"0"_s, 12), u""_s},
        {"RiformattaNumeroOVuoto value", RiformattaNumeroOVuoto(u"3"_s, 11), u"3"_s},
        {"RiformattaCampoNumero empty", RiformattaCampoNumero(u"   "_s, 12), u""_s},
        {"RiformattaCampoNumero 0 code 1", RiformattaCampoNumero(u"  0 "_s, 1), u"0"_s},
        {"RiformattaCampoNumero 0 code 10", RiformattaCampoNumero(u"0"_s, 10), u"0"_s},
        {"RiformattaCampoNumero 0 code 25", RiformattaCampoNumero(u"0"_s, 25), u"0"_s},
        {"RiformattaCampoNumero 0 code 12", RiformattaCampoNumero(u"0"_s, 12), u""_s},
        {"RiformattaCampoNumero 0 code -5", RiformattaCampoNumero(u"0"_s, -5), u""_s},
        {"RiformattaCampoNumero value", RiformattaCampoNumero(u" 1234,5 "_s, 12), u"1 234,50"_s},
        {"SommaTesti", SommaTesti(u"1,5"_s, u"2"_s, 12), u"3,50"_s},
        {"SommaTesti bad", SommaTesti(u"x"_s, u"2"_s, 12), u"2,00"_s},
        {"SottraiTesti zero", SottraiTesti(u"2"_s, u"2"_s, 12), u""_s},
        {"MoltiplicaTesti", MoltiplicaTesti(u"1,5"_s, u"2"_s, 11), u"3"_s},
        {"SommaTestoNumero", SommaTestoNumero(u"1"_s, 12, 0.5), u"1,50"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_FALSE(flag);
    EXPECT_TRUE(rec.texts().isEmpty());
}

// An amount typed with a last operand missing ("12x") was blanked as 0 without a word.
TEST_F(Numeri, AnAmountWithItsLastOperandMissingIsReportedAndKeptAsTyped)
{
    // When the last operand is missing, the typed text comes back unchanged and an error is shown.
    // The two routines show different messages, and only RiformattaNumeroOVuoto quotes the text.
    EXPECT_EQ(RiformattaNumero(u"12x"_s, 12, true), u"12x"_s);
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: dati numerici errati"_s});
    rec.clear();
    EXPECT_EQ(RiformattaNumeroOVuoto(u"12,3*"_s, 12), u"12,3*"_s);
    EXPECT_EQ(rec.texts(), QStringList{u"Errore: Valore numerico errato (12,3*)"_s});
}

// Each failing routine returns the typed text and shows its own message. RiformattaCampoNumero
// returns the trimmed text, so "  z " comes back as "z".
TEST_F(Numeri, ReformattingFailures)
{
    EXPECT_EQ(RiformattaNumero(u"x"_s, 12, false), u"x"_s);
    EXPECT_EQ(RiformattaNumeroOVuoto(u"y"_s, 12), u"y"_s);
    EXPECT_EQ(RiformattaCampoNumero(u"  z "_s, 12), u"z"_s);
    EXPECT_EQ(rec.texts(), (QStringList{u"Errore: dati numerici errati"_s,
                                        u"Errore: Valore numerico errato (y)"_s,
                                        u"Errore: Numero \"z\" errato"_s}));

    rec.clear();
    // The Err variants stay silent. They return zero formatted by the code (or empty with
    // blank-for-zero), raise the flag and store the bad text. With code 0 the text "v" comes back
    // as typed and the flag stays down. SommaTestiErr counts the bad operand as 0 and raises its
    // flag.
    bool flag = false;
    EXPECT_EQ(RiformattaNumeroErr(u"w"_s, flag, 12, false), u"0,00"_s);
    EXPECT_TRUE(flag);
    EXPECT_EQ(statoNumeri().UltimoTestoErrato, u"w"_s);
    EXPECT_EQ(RiformattaNumeroErr(u"w"_s, flag, 12, true), u""_s);
    bool flag0 = false;
    EXPECT_EQ(RiformattaNumeroErr(u"v"_s, flag0, 0, false), u"v"_s);
    EXPECT_FALSE(flag0);
    bool flag2 = false;
    EXPECT_EQ(SommaTestiErr(u"x"_s, u"1"_s, 12, flag2), u"1,00"_s);
    EXPECT_TRUE(flag2);
    EXPECT_TRUE(rec.texts().isEmpty());
}

}  // namespace
