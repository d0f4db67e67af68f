/*
 * These tests drive the calculator entry point CalcolaEspressione, its error texts and the
 * notation pre-passes of the number parser (hours, percent, euro rate). The fixture wipes global
 * platform state around each test, so a test that changes impostazioni() or statoNumeri() leaves
 * nothing for the next. Most tests build a table of CalcCase rows and hand it to checkCases.
 * checkCases calls the calculator once per row and compares the code, the value within 1e-9 and,
 * when asked, the error position.
 */
#include "base/calcolatrice.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// State is reset in both SetUp and TearDown, so each test starts from the same settings (euro
// rate, thousands separator) whatever ran before it.
class Calcolatrice : public ::testing::Test {
protected:
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

struct CalcCase {
    QString text;
    double want;
    // Error code expected from the calculator: 0 means success. Every error row also expects a
    // value of 0.
    int code;
    int position = -1;  // -1: not checked
};

void checkCases(const std::vector<CalcCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The -9 sentinels make a call that leaves position or code unwritten fail the checks. No
        // expected code is -9, and positions are only compared when non-negative.
        int position = -9;
        int code = -9;
        const double v = CalcolaEspressione(c.text, position, code);
        EXPECT_EQ(code, c.code);
        EXPECT_NEAR(v, c.want, 1e-9);
        if (c.position >= 0) {
            EXPECT_EQ(position, c.position);
        }
        // After every call, success or error, the calculator flag must read true again. See
        // CalculatorFlagIsOffWhileRunningAndRestoredAfter.
        EXPECT_TRUE(statoNumeri().CalcolatriceNumeriOk);
    }
}

// Issue 109: a number typed beside the euro sign ran together with the rate: "2 Euro" gave
// 21 936,27. It multiplies the rate, before or after it.
TEST_F(Calcolatrice, Issue109_ANumberBesideTheEuroSignMultipliesTheRate)
{
    // The rate is read from the settings, so these rows follow whatever rate the reset leaves.
    // Other tests hard-code 1936.27.
    const double cambio = impostazioni().CambioLireEuro;
    checkCases({
        {u"2 Euro"_s, 2 * cambio, 0},
        {u"2\u20AC"_s, 2 * cambio, 0},
        {u"2 \u20AC"_s, 2 * cambio, 0},
        {u"2*\u20AC"_s, 2 * cambio, 0},
        {u"\u20AC 2"_s, 2 * cambio, 0},
        {u"(1+1)euro"_s, 2 * cambio, 0},
        {u"\u20AC"_s, cambio, 0},
        // A separator beside the sign belongs to the number there.
        {u"2.euro"_s, 2 * cambio, 0},
        {u"euro.5"_s, 0.5 * cambio, 0},
        {u"\u20AC,5"_s, 0.5 * cambio, 0},
        {u"2,5 \u20AC"_s, 2.5 * cambio, 0},
    });
}

TEST_F(Calcolatrice, EvaluatesExpressions)
{
    // Division by zero yields 0 with code 0, and that zero carries through: 10/0*5+1 is 0*5+1 = 1.
    // 2^3^2 is 64, so ^ groups from the left: (2^3)^2, not 2^9 = 512. A trailing operator drops
    // its missing operand: "1+" gives 1, with position 3, one past the end of the text.
    checkCases({
        {u"2+3*4"_s, 14, 0, 0},
        {u"(2+3)*4"_s, 20, 0},
        {u"10/0"_s, 0, 0},
        {u"10/0*5+1"_s, 1, 0},
        {u"2^3^2"_s, 64, 0},
        {u"7-2-1"_s, 4, 0},
        {u"8/2/2"_s, 2, 0},
        {u"-2+5"_s, 3, 0},
        {u"+2"_s, 2, 0},
        {u"2*-3"_s, -6, 0},
        {u".5*2"_s, 1, 0},
        {u"1E3"_s, 1000, 0},
        {u"1.5e-3"_s, 0.0015, 0},
        {u"1E-999"_s, 0, 0},
        {u"1.2.3"_s, 12.3, 0},
        {u""_s, 0, 0},
        {u"   "_s, 0, 0},
        // Missing operand at the very end.
        {u"1+"_s, 1, 0, 3},
        {u"2*"_s, 0, 0},
        {u"-"_s, 0, 0},
    });
}

TEST_F(Calcolatrice, PrePassesTurnTypedNotationsIntoOperators)
{
    // Percent is taken of the left operand: 200+10% is 200+20 = 220, and 200*10% is 200*0.1 = 20.
    // A space between digits joins them ("2 3" is 23), while x multiplies.
    checkCases({
        {u"1,5*2"_s, 3, 0},
        {u"1,5+1,5"_s, 3, 0},
        {u"[1+1]*{2}"_s, 4, 0},
        {u"2*PI"_s, 6.2831853072, 0},
        {u"2*pi"_s, 6.2831853072, 0},
        {u"2 3"_s, 23, 0},
        {u"2x3"_s, 6, 0},
        {u"200+10%"_s, 220, 0},
        {u"200-10%"_s, 180, 0},
        {u"200*10%"_s, 20, 0},
        {u"200+10,5%"_s, 221, 0},
        {u"200-150%"_s, -100, 0},
        {u"1:30"_s, 1 + 30 * 0.0166666667, 0},
        {u"\u20AC"_s, 1936.27, 0},
        {u"2*euro"_s, 3872.54, 0},
        {u"exp0"_s, 1, 0},
    });
}

TEST_F(Calcolatrice, EuroRateIsReadWhateverTheThousandsSeparator)
{
    // The stored rate text contains a separator ("1 936,27"), so it must still read as 1936.27
    // under each of the three separator settings.
    for (int sep : {0, 1, 2}) {
        SCOPED_TRACE(sep);
        impostazioni().SeparatoreMigliaia = sep;
        checkCases({{u"\u20AC"_s, 1936.27, 0}, {u"EURO*2"_s, 3872.54, 0}});
    }
}

TEST_F(Calcolatrice, Functions)
{
    // Used only for the ARCTAN1 row, whose expected value is pi/4.
    const double pi = 3.14159265358979323846;
    // A function binds only the operand right after it: SQRT2+2 is sqrt(2)+2. FATT drops the
    // fraction (5.9 gives 5! = 120) and gives 1 for a negative argument. ARR2.5 gives 2 and ARR3.5
    // gives 4, so halves round to the even neighbour.
    checkCases({
        {u"FATT5"_s, 120, 0},
        {u"FATT0"_s, 1, 0},
        {u"FATT(0-3)"_s, 1, 0},
        {u"FATT5.9"_s, 120, 0},
        {u"ARS2.1"_s, 3, 0},
        {u"ARS2"_s, 2, 0},
        {u"ARR2.5"_s, 2, 0},
        {u"ARR3.5"_s, 4, 0},
        {u"SQRT4"_s, 2, 0},
        {u"SQRT(2+2)"_s, 2, 0},
        {u"SQRT2+2"_s, std::sqrt(2.0) + 2, 0},
        {u"SQR3"_s, 9, 0},
        {u"SSIN30"_s, 0.5, 0},
        {u"SCOS60"_s, 0.5, 0},
        {u"LOG1000"_s, 3, 0},
        {u"LN1"_s, 0, 0},
        {u"ESP1"_s, std::exp(1.0), 0},
        {u"EXP1"_s, std::exp(1.0), 0},
        {u"SIN0"_s, 0, 0},
        {u"COS0"_s, 1, 0},
        {u"ARCTAN1"_s, pi / 4, 0},
        {u"UZ2"_s, 1, 0},
        {u"UZ0.0000005"_s, 0, 0},
        {u"UZ(0-2)"_s, 0, 0},
        {u"DCM2.75"_s, 0.75, 0},
        {u"TRN2.7"_s, 2, 0},
        {u"TRN(0-2.7)"_s, -2, 0},
        {u"POS(0-3)"_s, 0, 0},
        {u"POS3"_s, 3, 0},
        {u"ABS(0-3)"_s, 3, 0},
        {u"-ABS3"_s, -3, 0},
    });
}

TEST_F(Calcolatrice, ErrorCodes)
{
    // Codes follow TestoErroreCalcolo: 1 is empty parentheses, 2 is an unexpected ")", 3 is a
    // missing ")", 4 is a missing "(", 5 is an unknown character, 6 is a bad numeric value and 10
    // is an error within the expression. Positions count from 1: in "1#2" the '#' is at 2, and in
    // "1+FOO" the F is at 3.
    checkCases({
        {u"()"_s, 0, 1},
        {u"(()"_s, 0, 1},
        {u")("_s, 0, 2},
        {u"(1"_s, 0, 3},
        {u"1)"_s, 0, 4},
        {u"))(("_s, 0, 2},
        {u"())"_s, 0, 1},
        {u"(1))"_s, 0, 4},
        {u"1#2"_s, 0, 5, 2},
        {u"1:2:3"_s, 0, 5, 2},
        {u"1E999"_s, 0, 6},
        {u"1E"_s, 0, 6},
        {u"10%"_s, 0, 10},
        {u"200+%"_s, 0, 10},
        {u"1+FOO"_s, 0, 10, 3},
        {u"2(3)"_s, 0, 10},
        {u"(1A)"_s, 0, 10, 3},
    });
}

TEST_F(Calcolatrice, Issue3_FactorialIsCappedAndNonFiniteResultsAreErrors)
{
    // Results that are infinite or NaN report code 6. 171! exceeds the largest double (about
    // 1.8e308), while 170! is about 7.26e306.
    checkCases({
        {u"FATT171"_s, 0, 6},
        {u"FATT1E9"_s, 0, 6},
        {u"FATT1E300"_s, 0, 6},
        {u"ESP1000"_s, 0, 6},
        {u"1/ESP1000"_s, 0, 6},
        {u"SQRT(0-4)"_s, 0, 6},
        {u"LN0"_s, 0, 6},
        {u"LOG(0-1)"_s, 0, 6},
        {u"(0-8)^(1/3)"_s, 0, 6},
        {u"0^0"_s, 0, 6},
        {u"1E300*1E300"_s, 0, 6},
        {u"1E300*1E300*0"_s, 0, 6},
        {u"SQR1E200"_s, 0, 6},
    });
    // 170! is checked apart from the table, by finiteness and magnitude, since it has no
    // convenient exact literal.
    int position = 0;
    int code = 0;
    const double v = CalcolaEspressione(u"FATT170"_s, position, code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(v, 7e306);
}

TEST_F(Calcolatrice, Issue3_OperandThatCannotBeReadInsideTheTextIsAnError)
{
    // Unlike a missing operand at the very end, an operand that cannot be read inside the text is
    // code 10.
    checkCases({
        {u"2*+3"_s, 0, 10},
        {u"--2"_s, 0, 10},
        {u"5-*3"_s, 0, 10},
        {u"(1+)"_s, 0, 10},
        {u"UZ-1"_s, 0, 10},
    });
}

TEST_F(Calcolatrice, Issue3_PercentFactorIsWrittenWithoutThousandsSeparators)
{
    for (int sep : {0, 1, 2}) {
        SCOPED_TRACE(sep);
        impostazioni().SeparatoreMigliaia = sep;
        // 200+100000% is 200 + 200*1000 = 200200. The factor must be produced without separators
        // so it is read the same under every setting.
        checkCases({{u"200+100000%"_s, 200200, 0}});
    }
}

TEST_F(Calcolatrice, DeepNestingIsAnErrorNotACrash)
{
    // Nesting 5000 parentheses or chaining 5000 ABS calls must end in code 7 rather than
    // exhausting the stack. The 50-level row shows that moderate nesting still evaluates.
    const QString nested = QString(5000, u'(') + u'1' + QString(5000, u')');
    QString chain;
    for (int i = 0; i < 5000; ++i)
        chain += u"ABS"_s;
    chain += u'1';
    checkCases(
        {{nested, 0, 7}, {chain, 0, 7}, {QString(50, u'(') + u'1' + QString(50, u')'), 1, 0}});
}

TEST_F(Calcolatrice, CalculatorFlagIsOffWhileRunningAndRestoredAfter)
{
    int position = 0;
    int code = 0;
    // A literal only the number parser reads: it must not recurse into the calculator.
    EXPECT_NEAR(CalcolaEspressione(u"1.2.3+1"_s, position, code), 13.3, 1e-9);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(statoNumeri().CalcolatriceNumeriOk);
    // The flag is forced off before the call and must stay off, so the call restores the previous
    // value instead of setting it to true.
    statoNumeri().CalcolatriceNumeriOk = false;
    CalcolaEspressione(u"1+1"_s, position, code);
    EXPECT_FALSE(statoNumeri().CalcolatriceNumeriOk);
}

TEST_F(Calcolatrice, ErrorTexts)
{
    // Codes 7 and 9 share a text, and codes 0, 11 and -1 give an empty string.
    const std::vector<std::pair<int, QString>> cases = {
        {0, u""_s},
        {1, u"coppia di parentesi nulla \"()\""_s},
        {2, u" \")\" inattesa"_s},
        {3, u"manca \")\""_s},
        {4, u"manca \"(\""_s},
        {5, u"carattere non riconosciuto"_s},
        {6, u"valore numerico non corretto"_s},
        {7, u"espressione errata"_s},
        {8, u"divisione per 0"_s},
        {9, u"espressione errata"_s},
        {10, u"nell'espressione"_s},
        {11, u""_s},
        {-1, u""_s},
    };
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(TestoErroreCalcolo(code), text);
    }
}

// A time typed with a part that is no number ("1:3x") counted that part as 0 and was read as
// another time without a word; it is no number now, and the readers that report say so.
TEST_F(Calcolatrice, Issue107_ATimeWithAPartThatIsNoNumberIsNoNumber)
{
    struct Caso {
        QString testo;
        bool letto;
        double valore;
    };
    // A time reads as decimal hours: 1:30 is 1.5 and :30 is 0.5. An empty part counts as 0, but a
    // part that is no number makes the whole text unreadable.
    const std::vector<Caso> casi = {
        {u"1:3x"_s, false, 0},    {u"a:30"_s, false, 0}, {u"1:30:z"_s, false, 0},
        {u"1:30"_s, true, 1.5},   {u"1:"_s, true, 1},    {u":30"_s, true, 0.5},
        {u"-1:30"_s, true, -1.5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        double x = -1;
        EXPECT_EQ(TestoInNumeroOk(c.testo, x, 12), c.letto);
        if (c.letto) {
            EXPECT_NEAR(x, c.valore, 1e-9);
        }
    }
}

TEST_F(Calcolatrice, NotationPrePassesOfTheNumberParser)
{
    struct Case {
        const char* what;
        QString got;
        QString want;
    };
    // A range becomes end minus start in decimal hours with a comma. 8:03 is 8,05 (3/60 = 0.05),
    // 9:60 carries to 10,00, and an end before the start gains 24 (2:30 becomes 26,50). A single
    // time becomes seconds over 3600. Percent is rewritten only when the text ends with it, and
    // only the first euro mark is replaced.
    const std::vector<Case> cases = {
        {"no colon", OreInEspressione(u"12"_s), u"12"_s},
        {"range", OreInEspressione(u"8:30-12:15"_s), u"12,25-8,50"_s},
        {"range minutes", OreInEspressione(u"8:03-9:00"_s), u"9,00-8,05"_s},
        {"range over midnight", OreInEspressione(u"22:00-2:30"_s), u"26,50-22,00"_s},
        {"range bad part", OreInEspressione(u"8:x-9:00"_s), u"8:x-9:00"_s},
        {"range minutes carry", OreInEspressione(u"8:00-9:60"_s), u"10,00-8,00"_s},
        {"h:m", OreInEspressione(u"1:30"_s), u"5400/3600"_s},
        {"h:m:s", OreInEspressione(u"1:30:15"_s), u"5415/3600"_s},
        {"bad part", OreInEspressione(u"a:30"_s), u"a:30"_s},
        {"empty part", OreInEspressione(u"1:"_s), u"3600/3600"_s},
        {"negative", OreInEspressione(u"-1:30"_s), u"-5400/3600"_s},
        {"too many parts", OreInEspressione(u"1:2:3:4"_s), u"1:2:3:4"_s},
        {"percent", PercentoInEspressione(u"22%"_s), u"22/100"_s},
        {"percent twice", PercentoInEspressione(u"2%%"_s), u"2/100/100"_s},
        {"percent with operator", PercentoInEspressione(u"22%+1"_s), u"22%+1"_s},
        {"no percent", PercentoInEspressione(u"22"_s), u"22"_s},
        {"euro", SostituisciCambioEuro(u"\u20AC"_s), u"1 936,27"_s},
        {"euro word", SostituisciCambioEuro(u"2 Euro"_s), u"2 *1 936,27"_s},
        {"first only", SostituisciCambioEuro(u"\u20AC\u20AC euro euro"_s),
         u"1 936,27\u20AC 1 936,27 euro"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

}  // namespace
