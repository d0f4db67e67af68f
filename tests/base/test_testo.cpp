/*
 * Table-driven tests for the text helpers: trimming, case, filters, padding, field lists split by
 * bars, tildes or <i>, S/N flags, bit and clamp arithmetic, sort keys and colour brightness. Each
 * group of cases is a vector of a label, a computed result and an expected value. The vector goes
 * to one of three check overloads, which name a failing case through SCOPED_TRACE. The fixture
 * resets platform state before and after each test, because the sort-key test changes
 * impostazioni(). A randomized test compares SostituisciTutto with a plain reference loop under a
 * fixed seed.
 */
#include "base/impostazioni.h"
#include "base/testo.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// got is computed when the braced list is built, so every call runs before any comparison, and
// what names the case in the trace.
struct TextCaseTesto {
    const char* what;
    QString got;
    QString want;
};

// qint64 lets results such as PotenzaDue(31) = 2147483648 fit without overflow.
struct IntCase {
    const char* what;
    qint64 got;
    qint64 want;
};

struct BoolCase {
    const char* what;
    bool got;
    bool want;
};

void check(const std::vector<TextCaseTesto>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

void check(const std::vector<IntCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

void check(const std::vector<BoolCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
}

class Testo : public ::testing::Test {
protected:
    // Called on both ends so that state changed inside a test, such as FiltroOrdinamentoOk, cannot
    // leak into the next one.
    void SetUp() override { platform::resetAllState(); }
    void TearDown() override { platform::resetAllState(); }
};

}  // namespace

TEST_F(Testo, TrimmingAndCase)
{
    // TogliSpazi strips blanks and control characters such as tab, CR and LF at both ends, but
    // keeps code 33 (!). TogliSpaziSinistra strips only blanks, so a tab stops it, and
    // TogliTuttiSpazi removes blanks but not tabs. TogliDoppiSpazi collapses runs to one blank and
    // keeps a single trailing blank. MaiuscoloAscii and MaiuscolaIniziale uppercase only a to z,
    // so è stays lower. A text of only zeros loses them all.
    check({
        {"tab and blanks trim to empty", TogliSpazi(u"\t  "_s), u""_s},
        {"control characters at both ends", TogliSpazi(u" \r\nab c\t"_s), u"ab c"_s},
        {"nothing to trim", TogliSpazi(u"abc"_s), u"abc"_s},
        {"code 33 is kept", TogliSpazi(u"!a!"_s), u"!a!"_s},
        {"right only", TogliSpaziDestra(u"  ab \t\n"_s), u"  ab"_s},
        {"left blanks only", TogliSpaziSinistra(u"  \tab "_s), u"\tab "_s},
        {"all blanks", TogliTuttiSpazi(u" a b  c\t"_s), u"abc"_s},
        {"inner tab is not a blank", TogliTuttiSpazi(u"a\tb"_s), u"a\tb"_s},
        {"double blanks", TogliDoppiSpazi(u"a   b  c "_s), u"a b c "_s},
        {"leading double blank", TogliDoppiSpazi(u"  a"_s), u" a"_s},
        {"upper", Maiuscolo(u"àbc é"_s), u"ÀBC É"_s},
        {"lower", Minuscolo(u"ÀBC"_s), u"àbc"_s},
        {"ascii upper leaves accents", MaiuscoloAscii(u"àbz{"_s), u"àBZ{"_s},
        {"upper trimmed", MaiuscoloPulito(u"  ciao "_s), u"CIAO"_s},
        {"initial capital", MaiuscolaIniziale(u"ROSSI mario"_s), u"Rossi mario"_s},
        {"accented initial stays lower", MaiuscolaIniziale(u"èRA"_s), u"èra"_s},
        {"first word", PrimaParola(u"  conto cassa "_s), u"conto"_s},
        {"single word", PrimaParola(u" cassa "_s), u"cassa"_s},
        {"leading zeros", TogliZeriIniziali(u"00120"_s), u"120"_s},
        {"only zeros", TogliZeriIniziali(u"000"_s), u""_s},
        {"leading non-digits", TogliNonCifreIniziali(u"N. 12"_s), u"12"_s},
        {"trailing non-digits", TogliNonCifreFinali(u"12 kg"_s), u"12"_s},
        {"no digits at all", TogliNonCifreFinali(u"kg"_s), u""_s},
        {"remove character", TogliCarattere(u'.', u"1.234.5"_s), u"12345"_s},
        {"first ampersand doubled", RaddoppiaAmpersand(u"A&B&C"_s), u"A&&B&C"_s},
        {"no ampersand", RaddoppiaAmpersand(u"AB"_s), u"AB"_s},
        {"ampersands removed", TogliAmpersand(u"&A&B"_s), u"AB"_s},
    });
    // Spelled as std::vector<BoolCase> because a braced label with two bools would also convert to
    // IntCase, which would leave check ambiguous. Text of only blanks, tabs or line breaks counts
    // as empty.
    check(std::vector<BoolCase>{
        {"blanks and tab are empty", StringaVuota(u"\t  "_s), true},
        {"empty is empty", StringaVuota(QString()), true},
        {"line breaks are empty", StringaPiena(u"\r\n"_s), false},
        {"filled", StringaPiena(u" x "_s), true},
    });
    // ContaOccorrenze takes the character first and ContaCarattere takes it last.
    check(std::vector<IntCase>{
        {"count", ContaCarattere(u"a|b|"_s, u'|'), 2},
        {"count none", ContaOccorrenze(u'x', QString()), 0},
        {"count reversed arguments", ContaOccorrenze(u'a', u"banana"_s), 3},
    });
}

TEST_F(Testo, Replacing)
{
    // There are 20000 matches but SostituisciTutto stops after 10001 replacements, leaving 9999 a
    // at the end, and it works on a copy of its argument.
    QString many(20000, u'a');
    const QString manyDone = SostituisciTutto(many, u"a"_s, u"b"_s);
    EXPECT_EQ(manyDone, QString(10001, u'b') + QString(9999, u'a'));
    EXPECT_EQ(many, QString(20000, u'a'));  // argument left as it was

    // After each replacement the search restarts from the front, so a match formed across the cut
    // is replaced too: aaabb with ab removed gives aab, then a. When the replacement contains the
    // search text, only the first match is replaced, so a to ab cannot loop. An empty search
    // changes nothing.
    check({
        {"all replaced", SostituisciTutto(u"aaa"_s, u"a"_s, u"b"_s), u"bbb"_s},
        {"replacement holds search: first only", SostituisciTutto(u"aaa"_s, u"a"_s, u"ab"_s),
         u"abaa"_s},
        {"replacement equals search", SostituisciTutto(u"aaa"_s, u"a"_s, u"a"_s), u"aaa"_s},
        {"search restarts from the front", SostituisciTutto(u"aab"_s, u"ab"_s, u"b"_s), u"b"_s},
        {"occurrence made across the cut", SostituisciTutto(u"aaabb"_s, u"ab"_s, QString()),
         u"a"_s},
        {"later occurrences", SostituisciTutto(u"x, y, z"_s, u", "_s, u"|"_s), u"x|y|z"_s},
        {"empty search is never found", SostituisciTutto(u"abc"_s, QString(), u"x"_s), u"abc"_s},
        {"case-sensitive", SostituisciTutto(u"ABC"_s, u"b"_s, u"x"_s), u"ABC"_s},
        {"character", SostituisciCarattere(u"a.b.c"_s, u'.', u','), u"a,b,c"_s},
        {"character to itself", SostituisciCarattere(u"a.b"_s, u'.', u'.'), u"a.b"_s},
        {"reverse", InvertiTesto(u"abc"_s), u"cba"_s},
        {"reverse empty", InvertiTesto(QString()), u""_s},
        {"separate characters", SeparaCaratteri(u"ab"_s, u";"_s), u"a;b;"_s},
        {"separate empty", SeparaCaratteri(QString(), u";"_s), u""_s},
    });
}

TEST_F(Testo, SostituisciTuttoMatchesTheRepeatedFirstReplacement)
{
    // The plain definition: replace the first occurrence, search again from the start.
    auto reference = [](QString t, const QString& cerca, const QString& sostituto) {
        if (cerca.isEmpty())
            return t;
        for (int done = 0; done < 10001; ++done) {
            const qsizetype p = t.indexOf(cerca);
            if (p < 0)
                break;
            t.replace(p, cerca.size(), sostituto);
            if (sostituto.contains(cerca))
                break;
        }
        return t;
    };
    // A fixed seed makes every failing triple repeat on each run; the trace prints text, search
    // and replacement.
    std::mt19937 rng(1234);
    // Texts use only a and b: up to 14 characters for the text and 3 for search and replacement.
    // This makes matches, overlaps and empty strings frequent.
    auto randomText = [&rng](int maxLen) {
        QString t;
        const int n = int(rng() % (maxLen + 1));
        for (int k = 0; k < n; ++k)
            t.append(QChar(u'a' + char16_t(rng() % 2)));
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(14);
        const QString cerca = randomText(3);
        const QString sostituto = randomText(3);
        SCOPED_TRACE((text + u" / "_s + cerca + u" / "_s + sostituto).toStdString());
        ASSERT_EQ(SostituisciTutto(text, cerca, sostituto), reference(text, cerca, sostituto));
    }

    // The limit also holds when every replacement makes the next occurrence.
    const QString chain = QString(20000, u'a') + u"b"_s;
    // Each ab to b replacement leaves a new ab, so only the cap ends the loop: 20000 a minus 10001
    // replacements leaves 9999 a before the b.
    EXPECT_EQ(SostituisciTutto(chain, u"ab"_s, u"b"_s), QString(9999, u'a') + u"b"_s);
}

TEST_F(Testo, CharacterClassTests)
{
    const QString empty;
    // Every "only" or "without" predicate is true on an empty text, and ContieneCifre is false.
    // Letters are ASCII only, so è fails HaSoloLettereSpazi. TuttoNumerico accepts digits, signs,
    // dot, comma and blanks, but not an exponent.
    check(std::vector<BoolCase>{
        {"empty only digits", HaSoloCifre(empty), true},
        {"empty only letters", HaSoloLettereSpazi(empty), true},
        {"empty numeric", TuttoNumerico(empty), true},
        {"empty alphanumeric", TuttoAlfanumerico(empty), true},
        {"empty without letters", SenzaLettere(empty), true},
        {"empty without digits", SenzaCifre(empty), true},
        {"empty holds no digit", ContieneCifre(empty), false},
        {"digits", HaSoloCifre(u"0123"_s), true},
        {"digit and letter", HaSoloCifre(u"12a"_s), false},
        {"blank is no digit", TuttoCifre(u" 1"_s), false},
        {"letters and blanks", HaSoloLettereSpazi(u"Ab c"_s), true},
        {"accented is no letter", HaSoloLettereSpazi(u"Abè"_s), false},
        {"numeric characters", TuttoNumerico(u"+1.234,5 -"_s), true},
        {"exponent is not numeric", TuttoNumerico(u"1e5"_s), false},
        {"alphanumeric", TuttoAlfanumerico(u"a1Z"_s), true},
        {"blank is not alphanumeric", TuttoAlfanumerico(u"a 1"_s), false},
        {"no letters", SenzaLettere(u"12,5 €"_s), true},
        {"a letter", SenzaLettere(u"12a"_s), false},
        {"no digits", SenzaCifre(u"abc"_s), true},
        {"a digit", SenzaCifre(u"a1"_s), false},
        {"holds a digit", ContieneCifre(u"ab1"_s), true},
        {"holds none", ContieneCifre(u"ab"_s), false},
    });
}

TEST_F(Testo, Filters)
{
    // The set holds a and é (0xE9): b is not in it and €, above 255, falls outside, so both are
    // dropped.
    CharSet set;
    set.set(u'a');
    set.set(0xE9);  // é
    // SoloNumeri keeps digits only, so € 1.000,50 gives 100050. SoloCifreVirgola also keeps the
    // minus and the comma, and SoloCaratteriNumerici keeps blanks and dots too.
    // SoloStampabiliAscii keeps codes 32 to 128 inclusive: U+0080 stays while U+0081 and è go.
    // AccentiInApostrofi writes vowel plus apostrophe, except ì and Ì, which lose the accent with
    // no apostrophe. CifreSpaziate mode 1 takes digits before the comma, mode 2 those after (none
    // without a comma), and mode 0 all of them with the comma, each followed by a blank.
    check({
        {"digits", SoloCifre(u"a1b2 3"_s), u"123"_s},
        {"digits of an amount", SoloNumeri(u"€ 1.000,50"_s), u"100050"_s},
        {"leading digits", CifreIniziali(u"12ab3"_s), u"12"_s},
        {"no leading digits", NumeroIniziale(u"a12"_s), u""_s},
        {"numeric characters", SoloCaratteriNumerici(u"€ -1.234,5x"_s), u" -1.234,5"_s},
        {"digits and comma", SoloCifreVirgola(u"€ -1.234,5"_s), u"-1234,5"_s},
        {"alphanumerics", SoloAlfanumerici(u"A-b_1 è"_s), u"Ab1"_s},
        {"alphanumerics and blanks", SoloAlfanumericiSpazi(u"A-b 1è"_s), u"Ab 1"_s},
        {"letters", SoloLettere(u"a1B è"_s), u"aB"_s},
        {"letters and blanks", SoloLettereSpazi(u"a1 B"_s), u"a B"_s},
        {"printable", SoloStampabili(u"a\tb\x1f cè"_s), u"ab cè"_s},
        {"printable ascii 32-128", SoloStampabiliAscii(u"a\tè\u0080\u0081b"_s), u"a\u0080b"_s},
        {"leading printable", StampabiliIniziali(u"ab\tcd"_s), u"ab"_s},
        {"printable then trimmed", StampabiliPulito(u" \tab\x01 "_s), u"ab"_s},
        {"trimmed then printable", TestoPulito(u" a\u0001b "_s), u"ab"_s},
        {"character set drops codes above 255", SoloCaratteriInsieme(u"aé€b"_s, set), u"aé"_s},
        {"file-name characters", SoloCaratteriNome(u"  Conto: cassa_1-2/è "_s),
         u"Conto cassa_1-2"_s},
        {"accents to apostrophes", AccentiInApostrofi(u"àèéìòù ÀÈÉÌÒÙ"_s),
         u"a'e'e'io'u' A'E'E'I'O'U'"_s},
        {"no accents", AccentiInApostrofi(u"abc"_s), u"abc"_s},
        {"ascii", SoloAscii(u"perché\t€~"_s), u"perche'  ~"_s},
        {"spaced digits before comma", CifreSpaziate(u"12,50"_s, 1), u"1 2 "_s},
        {"spaced digits after comma", CifreSpaziate(u"12,50"_s, 2), u"5 0 "_s},
        {"spaced digits all", CifreSpaziate(u"€ 12,50"_s, 0), u"1 2 , 5 0 "_s},
        {"no comma: no decimals", CifreSpaziate(u"12"_s, 2), u""_s},
        {"no comma: all before", CifreSpaziate(u"12"_s, 1), u"1 2 "_s},
        {"identifier", TestoInIdentificatore(u"conto cassa"_s), u"ContoCassa"_s},
    });
}

TEST_F(Testo, FillingAndAlignment)
{
    // AllineaDestra trims and pads on the left but never cuts, while the Fisso forms trim, then
    // cut or pad to the width. CentraFisso puts the odd blank on the right: ab in 5 gets one blank
    // before and two after. AllineaTesto mode 2 fills both sides, 1 the left, and any other the
    // right. TroncaConPuntini collapses blanks first; if the text is still too long, it cuts at
    // the last blank within the width when that blank lies past half the width, else at the width,
    // and adds three dots. For example, in abcdef ghij at width 10, the blank at index 6 is past
    // 5, giving abcdef... .
    check({
        {"blanks", Spazi(3), u"   "_s},
        {"no blanks for 0", Spazi(0), u""_s},
        {"no blanks for negative", StringaSpazi(-2), u""_s},
        {"repeat", RipetiTesto(u"ab"_s, 3), u"ababab"_s},
        {"repeat zero times", RipetiTesto(u"ab"_s, 0), u""_s},
        {"right aligned", AllineaDestra(u" 12 "_s, 5), u"   12"_s},
        {"right aligned not cut", AllineaDestra(u"123456"_s, 3), u"123456"_s},
        {"right fixed cut", AllineaDestraFisso(u"123456"_s, 3), u"123"_s},
        {"right fixed padded", AllineaDestraFisso(u" 1 "_s, 3), u"  1"_s},
        {"left fixed padded", AllineaSinistraFisso(u" ab "_s, 4), u"ab  "_s},
        {"left fixed cut", AllineaSinistraFisso(u"abcdef"_s, 4), u"abcd"_s},
        {"left fixed zero width", AllineaSinistraFisso(u"ab"_s, 0), u""_s},
        {"centred odd rest right", CentraFisso(u"ab"_s, 5), u" ab  "_s},
        {"centred even", CentraFisso(u" ab "_s, 6), u"  ab  "_s},
        {"centred cut", CentraFisso(u"abcdef"_s, 4), u"abcd"_s},
        {"fill both sides", AllineaTesto(u"ab"_s, 5, u'*', 2), u"*ab**"_s},
        {"fill left", AllineaTesto(u"ab"_s, 5, u'*', 1), u"***ab"_s},
        {"fill right", AllineaTesto(u"ab"_s, 5, u'*', 0), u"ab***"_s},
        {"fill other mode right", AllineaTesto(u" ab"_s, 4, u'-', 7), u"ab--"_s},
        {"fill cut", AllineaTesto(u"abcdef"_s, 3, u'*', 1), u"abc"_s},
        {"ellipsis at a blank", TroncaConPuntini(u"Mario Rossi Bianchi"_s, 12),
         u"Mario Rossi..."_s},
        {"fits after collapsing", TroncaConPuntini(u"  Mario   Rossi "_s, 12), u"Mario Rossi"_s},
        {"no blank: cut at width", TroncaConPuntini(u"Abcdefghijklmno"_s, 10), u"Abcdefghij..."_s},
        {"blank in first half ignored", TroncaConPuntini(u"Ab cdefghijklmno"_s, 10),
         u"Ab cdefghi..."_s},
        {"blank just above half", TroncaConPuntini(u"abcdef ghij"_s, 10), u"abcdef..."_s},
        {"zero width", TroncaConPuntini(u"abc"_s, 0), u""_s},
    });
    // The start gets half the spare room added: 10 + (20 - 6) / 2 = 17, and -5 + (5 - 20) / 2 =
    // -12 with truncation. From start 1 the same sum would be -6, but the result is raised to 1; a
    // negative start is not raised.
    check(std::vector<IntCase>{
        {"centred position", PosizioneCentrata(10, 20, 6), 17},
        {"centred position at least 1", PosizioneCentrata(1, 5, 20), 1},
        {"negative start kept", PosizioneCentrata(-5, 5, 20), -12},
        {"zero start", PosizioneCentrata(0, 10, 4), 3},
    });
}

TEST_F(Testo, EstraiRigaCutsLinesAtBlanks)
{
    struct Case {
        const char* what;
        QString text;
        int width;
        QStringList lines;
    };
    // Each call removes one line from the front of text. Leading blanks are dropped, and the cut
    // falls after the last blank that fits, so the blank stays on the line (uno due ). A word with
    // no blank is cut at the width, and width 0 takes everything. The guard of 20 calls ends the
    // loop if text never empties.
    const std::vector<Case> cases = {
        {"wrapped at blanks",
         u" uno due tre quattro "_s,
         8,
         {u"uno due "_s, u"tre "_s, u"quattro"_s}},
        {"no blank: cut at width", u"abcdefghij"_s, 4, {u"abcd"_s, u"efgh"_s, u"ij"_s}},
        {"width 1", u"ab"_s, 1, {u"a"_s, u"b"_s}},
        {"zero width: whole text at once", u"ab c"_s, 0, {u"ab c"_s}},
        {"fits exactly", u"abcd"_s, 4, {u"abcd"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString text = c.text;
        QStringList lines;
        for (int guard = 0; guard < 20 && !text.isEmpty(); ++guard)
            lines << EstraiRiga(text, c.width);
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(text.isEmpty());
    }
    // A text of only blanks yields an empty line and is emptied itself, so a caller looping until
    // empty still stops.
    QString blanks = u"   "_s;
    EXPECT_EQ(EstraiRiga(blanks, 5), u""_s);
    EXPECT_EQ(blanks, u""_s);
}

TEST_F(Testo, ConditionalTexts)
{
    // Blank text counts as empty, so the SePieno forms return empty for it. UnisciConSeparatore
    // adds the separator only when both parts are filled, otherwise it joins them as they are.
    // TestoTraQuadre needs a [ before the first ]. TogliQuadre drops the bracketed part and trims;
    // when ] comes first it only trims.
    check({
        {"default for blank", TestoOAltro(u" "_s, u"x"_s), u"x"_s},
        {"text kept", TestoOAltro(u"a"_s, u"x"_s), u"a"_s},
        {"if true", TestoSeVero(u"a"_s, true), u"a"_s},
        {"if true, false", TestoSeVero(u"a"_s, false), u""_s},
        {"if false", TestoSeFalso(u"a"_s, false), u"a"_s},
        {"if false, true", TestoSeFalso(u"a"_s, true), u""_s},
        {"choice true", SceltaTesto(u"a"_s, u"b"_s, true), u"a"_s},
        {"choice false", SceltaTesto(u"a"_s, u"b"_s, false), u"b"_s},
        {"option 1", SceltaTestoUno(1, u"a"_s, u"b"_s), u"a"_s},
        {"option 2", SceltaTestoUno(2, u"a"_s, u"b"_s), u"b"_s},
        {"option 0", SceltaTestoUno(0, u"a"_s, u"b"_s), u"b"_s},
        {"append", AccodaSePieno(u"a"_s, u"."_s), u"a."_s},
        {"append to blank", AccodaSePieno(u"\t"_s, u"."_s), u""_s},
        {"prepend", AnteponiSePieno(u"N. "_s, u"5"_s), u"N. 5"_s},
        {"prepend to blank", AnteponiSePieno(u"N. "_s, u" "_s), u""_s},
        {"append with blank", AccodaSpazioSePieno(u"Rosso"_s, u"#"_s), u"Rosso #"_s},
        {"prepend with blank", AnteponiSpazioSePieno(u"Via"_s, u"Roma"_s), u"Via Roma"_s},
        {"prepend with blank to empty", AnteponiSpazioSePieno(u"Via"_s, QString()), u""_s},
        {"join both", UnisciConSeparatore(u"a"_s, u", "_s, u"b"_s), u"a, b"_s},
        {"join blank second", UnisciConSeparatore(u"a"_s, u", "_s, u" "_s), u"a "_s},
        {"join blank first", UnisciConSeparatore(u" "_s, u"-"_s, u"b"_s), u" b"_s},
        {"between bars", TraBarre(u" x "_s), u"|x|"_s},
        {"between brackets", TestoTraQuadre(u"Conto [12] x"_s), u"12"_s},
        {"closing bracket first", TestoTraQuadre(u"a]b[c]"_s), u""_s},
        {"no closing bracket", TestoTraQuadre(u"[abc"_s), u""_s},
        {"empty brackets", TestoTraQuadre(u"[]"_s), u""_s},
        {"brackets removed", TogliQuadre(u" Conto [12] "_s), u"Conto"_s},
        {"leading brackets removed", TogliQuadre(u"[x] Cassa"_s), u"Cassa"_s},
        {"closing first: kept", TogliQuadre(u" a]b[c] "_s), u"a]b[c]"_s},
    });
    EXPECT_EQ(SceltaIntero(1, 2, false), 2);
    EXPECT_EQ(SceltaIntero(1, 2, true), 1);
}

TEST_F(Testo, FlagsClampsAndBits)
{
    // NormaSN trims and reads si as S and anything else as N. NormaSNVuoto also accepts sì and
    // gives empty for values it does not recognize.
    check({
        {"S", BoolSN(true), u"S"_s},
        {"N", BoolSN(false), u"N"_s},
        {"S or blank", BoolSSpazio(false), u" "_s},
        {"S or blank, yes", BoolSSpazio(true), u"S"_s},
        {"norm yes", NormaSN(u" si "_s), u"S"_s},
        {"norm other", NormaSN(u"x"_s), u"N"_s},
        {"norm empty", NormaSN(QString()), u"N"_s},
        {"norm or empty: no", NormaSNVuoto(u" no"_s), u"N"_s},
        {"norm or empty: yes", NormaSNVuoto(u" sì"_s), u"S"_s},
        {"norm or empty: other", NormaSNVuoto(u"x"_s), u""_s},
        {"norm or empty: empty", NormaSNVuoto(QString()), u""_s},
    });
    // SNBool looks only at the first character, S or s, so a leading blank reads false. SNBoolPos
    // counts from 1, and position 0 or past the end reads false. SNBoolSiVuoto is true unless the
    // first character is N. BitAttivo numbers bits from 1: 5 is binary 101, so bits 1 and 3 are
    // set. Bit 32 is the sign bit, and bits 0 or 33 read false.
    check(std::vector<BoolCase>{
        {"S", SNBool(u"S"_s), true},
        {"lower s", SNBool(u"si"_s), true},
        {"N", SNBool(u"N"_s), false},
        {"empty", SNBool(QString()), false},
        {"blank first", SNBool(u" S"_s), false},
        {"at position", SNBoolPos(u"NNS"_s, 3), true},
        {"at position 1", SNBoolPos(u"NNS"_s, 1), false},
        {"position 0", SNBoolPos(u"S"_s, 0), false},
        {"position past end", SNBoolPos(u"S"_s, 2), false},
        {"yes if empty", SNBoolSiVuoto(QString()), true},
        {"yes if blank first", SNBoolSiVuoto(u" N"_s), true},
        {"yes if s", SNBoolSiVuoto(u"s"_s), true},
        {"no", SNBoolSiVuoto(u"N"_s), false},
        {"byte 0", BoolDaByte(0), false},
        {"byte 7", BoolDaByte(7), true},
        {"integer -1", BoolDaIntero(-1), true},
        {"bit 1 of 5", BitAttivo(5, 1), true},
        {"bit 2 of 5", BitAttivo(5, 2), false},
        {"bit 3 of 5", BitAttivo(5, 3), true},
        {"bit 0", BitAttivo(5, 0), false},
        {"bit 32", BitAttivo(int(0x80000000u), 32), true},
        {"bit 33", BitAttivo(-1, 33), false},
    });
    // LimitaIntero(value, low, high) lets low win when high is not above it. ValoreSeInterno
    // returns the value only when it lies strictly between the bounds, and the high bound
    // otherwise. LimitaIndice clamps to 0 through count - 1. PotenzaDue gives 0 for a negative
    // exponent. ValoreBit(true, n) is 2 to the n - 1, so n = 4 gives 8. ValoreBitCumulato gives
    // that bit's value when the flag is set or the mask has the bit: mask 4 has bit 3 but not bit
    // 2.
    check(std::vector<IntCase>{
        {"zero or ten, true", SceltaZeroDieci(true), 0},
        {"zero or ten, false", SceltaZeroDieci(false), 10},
        {"one or two, true", SceltaUnoDue(true), 1},
        {"one or two, false", SceltaUnoDue(false), 2},
        {"low wins when high <= low", LimitaIntero(5, 10, 3), 10},
        {"inside", LimitaIntero(5, 1, 10), 5},
        {"above", LimitaIntero(15, 1, 10), 10},
        {"at low", LimitaIntero(1, 1, 10), 1},
        {"below", LimitaIntero(-3, 0, 10), 0},
        {"larger", MassimoIntero(3, -4), 3},
        {"inside bounds", ValoreSeInterno(5, 1, 10), 5},
        {"on low bound", ValoreSeInterno(1, 1, 10), 10},
        {"on high bound", ValoreSeInterno(10, 1, 10), 10},
        {"index negative", LimitaIndice(-1, 5), 0},
        {"index inside", LimitaIndice(3, 5), 3},
        {"index past", LimitaIndice(7, 5), 4},
        {"index at count", LimitaIndice(5, 5), 4},
        {"2^0", PotenzaDue(0), 1},
        {"2^10", PotenzaDue(10), 1024},
        {"2^31", PotenzaDue(31), 2147483648LL},
        {"2^-1", PotenzaDue(-1), 0},
        {"bit value", ValoreBit(true, 4), 8},
        {"bit value off", ValoreBit(false, 4), 0},
        {"cumulated from mask", ValoreBitCumulato(false, 4, 3), 4},
        {"cumulated none", ValoreBitCumulato(false, 4, 2), 0},
        {"cumulated from flag", ValoreBitCumulato(true, 0, 2), 2},
    });
    // LimitaReale keeps the same rule: with low 3 above high 1 the result is 3.
    EXPECT_EQ(LimitaReale(5.5, 1, 3), 3.0);
    EXPECT_EQ(LimitaReale(0.5, 1, 3), 1.0);
    EXPECT_EQ(LimitaReale(2, 3, 1), 3.0);
    EXPECT_EQ(LimitaReale(2.5, 1, 3), 2.5);
}

TEST_F(Testo, EstraiCampoCutsFieldsOffTheFront)
{
    struct Case {
        const char* what;
        QString list;
        QString separator;
        QStringList fields;  // fields in order until the list is empty
    };
    // Each call returns the text before the separator and removes both from the list. A trailing
    // separator adds no extra empty field, but inner empty fields survive. With the separator
    // absent or empty, the whole list is one field.
    const std::vector<Case> cases = {
        {"ends with separator", u"a|b|"_s, u"|"_s, {u"a"_s, u"b"_s}},
        {"last without separator", u"a|b"_s, u"|"_s, {u"a"_s, u"b"_s}},
        {"empty fields", u"|x||"_s, u"|"_s, {u""_s, u"x"_s, u""_s}},
        {"long separator", u"a<i>b<i>"_s, u"<i>"_s, {u"a"_s, u"b"_s}},
        {"separator absent", u"abc"_s, u"|"_s, {u"abc"_s}},
        {"empty separator", u"a|b"_s, QString(), {u"a|b"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString list = c.list;
        QStringList fields;
        for (int guard = 0; guard < 20 && !list.isEmpty(); ++guard)
            fields << EstraiCampo(list, c.separator);
        EXPECT_EQ(fields, c.fields);
    }

    // After the last field the list is empty, and a further call returns empty.
    QString list = u"a|b|"_s;
    EXPECT_EQ(EstraiCampo(list, u"|"_s), u"a"_s);
    EXPECT_EQ(list, u"b|"_s);
    EXPECT_EQ(EstraiCampo(list, u"|"_s), u"b"_s);
    EXPECT_EQ(EstraiCampo(list, u"|"_s), u""_s);
    EXPECT_EQ(list, u""_s);

    // The remainder comes back capped: 1000005 b go in and 999999 characters are left.
    QString huge = u"a|"_s + QString(1000005, u'b');
    EXPECT_EQ(EstraiCampoBarra(huge), u"a"_s);
    EXPECT_EQ(huge.size(), 999999);
}

TEST_F(Testo, FieldListForms)
{
    // cut joins the field, a slash and what the list keeps, so one text shows both effects of an
    // extraction form.
    auto cut = [](QString list, QString (*fn)(QString&)) {
        const QString field = fn(list);
        return field + u"/"_s + list;  // the field and what the list keeps
    };
    QString pulito = u" a |b"_s;
    const QString pulitoField = EstraiCampoPulito(pulito, u"|"_s);
    // The tilde form trims the field but leaves the rest as it was, leading blank included.
    // CampoBarraN counts from 1 and CampoIndice from 0, and both are empty outside the list. The
    // Campo writers append their separator, turn a separator inside the value into a blank and
    // drop tabs. CampoTildeLimitato uses 3000 characters for width 0 and trims after cutting.
    // ValoreDaChiave matches keys ignoring case, trims the value, and gives empty when the value
    // list is shorter.
    check({
        {"pulito", pulitoField + u"/"_s + pulito, u"a/b"_s},
        {"bar keeps blanks", cut(u" a |b"_s, EstraiCampoBarra), u" a /b"_s},
        {"bar trimmed", cut(u" a |b"_s, EstraiCampoBarraPulito), u"a/b"_s},
        {"tilde trimmed", cut(u" a ~ b ~"_s, EstraiCampoTilde), u"a/ b ~"_s},
        {"dollar trimmed", cut(u" a $b"_s, EstraiCampoDollaro), u"a/b"_s},
        {"tag keeps blanks", cut(u" a <i>b<i>"_s, EstraiCampoTagI), u" a /b<i>"_s},
        {"first bar field", PrimoCampoBarra(u"a|b"_s), u"a"_s},
        {"first bar field, none", PrimoCampoBarra(u"abc"_s), u"abc"_s},
        {"n-th 2", CampoBarraN(u"a|b|c|"_s, 2), u"b"_s},
        {"n-th 3", CampoBarraN(u"a|b|c|"_s, 3), u"c"_s},
        {"n-th past end", CampoBarraN(u"a|b|c|"_s, 4), u""_s},
        {"n-th 0", CampoBarraN(u"a|b|c|"_s, 0), u""_s},
        {"n-th last without bar", CampoBarraN(u"a|b"_s, 2), u"b"_s},
        {"n-th empty field", CampoBarraN(u"a||c"_s, 2), u""_s},
        {"index 0", CampoIndice(u"a||c"_s, u'|', 0), u"a"_s},
        {"index 1 empty", CampoIndice(u"a||c"_s, u'|', 1), u""_s},
        {"index 2", CampoIndice(u"a||c"_s, u'|', 2), u"c"_s},
        {"index 3 past end", CampoIndice(u"a||c"_s, u'|', 3), u""_s},
        {"index negative", CampoIndice(u"a||c"_s, u'|', -1), u""_s},
        {"bar index", CampoBarraIndice(u"x|y|"_s, 1), u"y"_s},
        {"bar cell", CampoBarra(u"x|y"_s), u"x y|"_s},
        {"bar cell printable", CampoBarra(u"a\tb"_s), u"ab|"_s},
        {"bar integer", CampoBarraIntero(-5), u"-5|"_s},
        {"tag cell", CampoTagI(u"a<i>b\t"_s), u"a b<i>"_s},
        {"tilde cell", CampoTilde(u" a~b"_s), u" a b~"_s},
        {"tilde limited default", CampoTildeLimitato(QString(5000, u'a'), 0),
         QString(3000, u'a') + u"~"_s},
        {"tilde limited trims after cut", CampoTildeLimitato(u" ab cd "_s, 3), u"ab~"_s},
        {"tilde std", CampoTildeStd(u"x~\ty "_s), u"x y~"_s},
        {"before", TestoPrimaDi(u"a=b=c"_s, u"="_s), u"a"_s},
        {"before, absent", TestoPrimaDi(u"abc"_s, u"="_s), u"abc"_s},
        {"before long separator", TestoPrimaDi(u"a := b"_s, u":="_s), u"a "_s},
        {"before, trimmed", TestoPrimaDiPulito(u"a := b"_s, u":="_s), u"a"_s},
        {"value by key", ValoreDaChiave(u"B"_s, u"a|b|c|"_s, u"1| 2 |3|"_s), u"2"_s},
        {"value by absent key", ValoreDaChiave(u"z"_s, u"a|b|c|"_s, u"1|2|3|"_s), u""_s},
        {"value list shorter", ValoreDaChiave(u"c"_s, u"a|b|c"_s, u"1|2"_s), u""_s},
    });
    // The compare is done in upper case on whole fields only, counting from 0; a missing key also
    // gives 0, the same as the first field.
    check(std::vector<IntCase>{
        {"key index", IndiceInLista(u"b"_s, u"a|b|c"_s), 1},
        {"absent key is 0", IndiceInLista(u"z"_s, u"a|b|c"_s), 0},
        {"upper-case compare", IndiceInLista(u"C"_s, u"a|b|c|"_s), 2},
        {"whole field only", IndiceInLista(u"b"_s, u"bb|b"_s), 1},
    });

    struct Bounds {
        int index, start, end;
    };
    // Bounds count from 1: start is the field's first character, and end is the bar that closes
    // it, or one past the text for the last field. In a||c, field 0 spans 1 to 2, the empty field
    // 1 spans 3 to 3 and c spans 4 to 5. A missing field gives 0 and 0.
    for (const Bounds& b : std::vector<Bounds>{{0, 1, 2}, {1, 3, 3}, {2, 4, 5}, {3, 0, 0}}) {
        SCOPED_TRACE(b.index);
        int start = -1;
        int end = -1;
        LimitiCampo(u"a||c"_s, u'|', b.index, start, end);
        EXPECT_EQ(start, b.start);
        EXPECT_EQ(end, b.end);
    }
}

TEST_F(Testo, EstraiCampoBarraInteroReadsIntegers)
{
    // Each field is trimmed and read as an integer; x is not a number and reads 0. The third call
    // leaves the list empty.
    QString list = u"12| 7 |x|"_s;
    EXPECT_EQ(EstraiCampoBarraIntero(list), 12);
    EXPECT_EQ(EstraiCampoBarraIntero(list), 7);
    EXPECT_EQ(EstraiCampoBarraIntero(list), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(Testo, DescriptionAndNumberCells)
{
    // The last # splits description from number. TestoPrimaCancelletto trims the part before it
    // and is empty for a text of only digits. NumeroDopoCancelletto keeps at most 20 digits after
    // the hash, or from the whole text when there is none. SostituisciNumeroCancelletto writes
    // description, two blanks, # and the number. With no description it writes only the number,
    // for 0 nothing follows #, and a negative loses its sign.
    check({
        {"description", TestoPrimaCancelletto(u"Rosso  #255"_s), u"Rosso"_s},
        {"no number", TestoPrimaCancelletto(u"Rosso"_s), u"Rosso"_s},
        {"digits only", TestoPrimaCancelletto(u"255"_s), u""_s},
        {"no description", TestoPrimaCancelletto(u"  #12"_s), u""_s},
        {"last hash counts", TestoPrimaCancelletto(u"a#b#3"_s), u"a#b"_s},
        {"number", NumeroDopoCancelletto(u"Rosso  #255"_s), u"255"_s},
        {"number without hash", NumeroDopoCancelletto(u"Rosso 12"_s), u"12"_s},
        {"number digits only", NumeroDopoCancelletto(u"#12 ab 3"_s), u"123"_s},
        {"number first 20 characters", NumeroDopoCancelletto(u"x#"_s + QString(25, u'1')),
         QString(20, u'1')},
        {"number replaced", SostituisciNumeroCancelletto(u"Rosso  #12"_s, 255), u"Rosso  #255"_s},
        {"number added", SostituisciNumeroCancelletto(u"Rosso"_s, 3), u"Rosso  #3"_s},
        {"bare number", SostituisciNumeroCancelletto(u"#12"_s, 7), u"7"_s},
        {"nothing for 0", SostituisciNumeroCancelletto(u"Rosso  #12"_s, 0), u"Rosso  #"_s},
        {"negative: digits only", SostituisciNumeroCancelletto(u"Rosso"_s, -5), u"Rosso  #5"_s},
    });
}

TEST_F(Testo, SortKeysAndComparison)
{
    // By default the key keeps only ASCII letters and digits, in upper case. With
    // FiltroOrdinamentoOk false it is only uppercased, and assigning {} restores the settings at
    // once.
    EXPECT_EQ(ChiaveOrdinamento(u"a-b 1è"_s), u"AB1"_s);
    impostazioni().FiltroOrdinamentoOk = false;
    EXPECT_EQ(ChiaveOrdinamento(u"a-b 1è"_s), u"A-B 1È"_s);
    impostazioni() = {};

    // ConfrontaOrdine(numeric, ascending, a, b) is true when a sorts strictly before b, so equal
    // values give false either way. Numbers are read with a decimal comma and currency ignored,
    // and letters alone read 0. 12.05.2024 does not read as a number, so it is compared as text,
    // where 1 sorts before 9. Text compares ignore case and the characters the sort key drops.
    check(std::vector<BoolCase>{
        {"numeric: 9 before 10", ConfrontaOrdine(true, true, u"9"_s, u"10"_s), true},
        {"numeric: 10 not before 9", ConfrontaOrdine(true, true, u"10"_s, u"9"_s), false},
        {"text: 10 before 9", ConfrontaOrdine(false, true, u"10"_s, u"9"_s), true},
        {"text: 9 not before 10", ConfrontaOrdine(false, true, u"9"_s, u"10"_s), false},
        {"numeric descending", ConfrontaOrdine(true, false, u"10"_s, u"9"_s), true},
        {"numeric descending reverse", ConfrontaOrdine(true, false, u"9"_s, u"10"_s), false},
        {"equal ascending", ConfrontaOrdine(true, true, u"5"_s, u"5"_s), false},
        {"equal descending", ConfrontaOrdine(true, false, u"5"_s, u"5"_s), false},
        {"equal text", ConfrontaOrdine(false, true, u"a-b"_s, u"AB"_s), false},
        {"decimal comma", ConfrontaOrdine(true, true, u"2,5"_s, u"10"_s), true},
        {"signs and currency", ConfrontaOrdine(true, true, u"-3"_s, u"€ 2"_s), true},
        {"unreadable number falls back to text",
         ConfrontaOrdine(true, true, u"12.05.2024"_s, u"9"_s), true},
        {"letters alone read as 0", ConfrontaOrdine(true, true, u"abc"_s, u"10"_s), true},
        {"text ignores case", ConfrontaOrdine(false, true, u"b"_s, u"A"_s), false},
    });
}

TEST_F(Testo, LuminositaColoreScalesByGrey)
{
    // A grey of 100 per channel becomes 150 with 50, channels clamp to 0 and 255, and a 0 channel
    // stays 0 for any delta. The high byte, as in 0x80000005, is masked off, and INT_MAX as the
    // delta still ends at white.
    check(std::vector<IntCase>{
        {"black stays black", LuminositaColore(0, 80), 0},
        {"black darker", LuminositaColore(0, -80), 0},
        {"grey lighter", LuminositaColore(0x646464, 50), 0x969696},
        {"channels clamped", LuminositaColore(0x0064C8, 100), 0x00C8FF},
        {"to black", LuminositaColore(0x646464, -200), 0},
        {"to white-ish", LuminositaColore(0x646464, 1000), 0xFFFFFF},
        {"halves round to even", LuminositaColore(0x000303, 1), 0x000404},
        {"system colour masked", LuminositaColore(0x80000005u, 0), 0x000005},
        {"huge delta", LuminositaColore(0x010101, INT_MAX), 0xFFFFFF},
    });
}
