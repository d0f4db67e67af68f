/*
 * Text helpers over QString: trimming, filtering by character class, padding and alignment, field
 * lists joined by "|", "~", "$" or "<i>", S/N flags, small integer and bit helpers, sort
 * comparison and colour brightness. Filters go through keepIf and slice, which return the argument
 * itself, sharing its data, when nothing is removed or cut. Character classes are ASCII only.
 * EstraiCampo and EstraiRiga consume the front of a text passed by reference, so repeated calls
 * walk its fields or lines in order. CampoBarra, CampoTagI and CampoTilde build fields that carry
 * their own closing separator, and the Estrai functions read them back. serviziTesto holds hooks
 * that LuminositaColore consults.
 */
#include "base/testo.h"

#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/numeri.h"
#include "platform/state_reset.h"

#include <QStringView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {

namespace {

constexpr bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
// ASCII letters only: accented letters such as à fail, so the letter and alphanumeric filters
// below drop them.
constexpr bool isLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
constexpr bool isAlnum(char16_t c)
{
    return isDigit(c) || isLetter(c);
}
// The characters a typed number may hold: digits, space, signs, comma and point. ConfrontaOrdine
// keeps only these before parsing.
constexpr bool isNumericChar(char16_t c)
{
    return isDigit(c) || c == u' ' || c == u'+' || c == u',' || c == u'-' || c == u'.';
}

// Keeps the characters that pass; returns the argument itself (shared) when all pass.
template <typename Pred>
QString keepIf(const QString& testo, Pred keep)
{
    // Scans the passing prefix first. Example: "a1b" keeping letters stops at i = 1, starts out
    // with "a", skips '1' and appends 'b', giving "ab".
    const qsizetype n = testo.size();
    const QChar* s = testo.constData();
    qsizetype i = 0;
    while (i < n && keep(s[i].unicode()))
        ++i;
    if (i == n)
        return testo;
    QString out;
    // The character at i is known to fail, so the result holds at most n - 1 characters.
    out.reserve(n - 1);
    out.append(s, i);
    // ++i skips that failing character without testing it again.
    for (++i; i < n; ++i) {
        if (keep(s[i].unicode()))
            out.append(s[i]);
    }
    return out;
}

template <typename Pred>
bool allOf(const QString& testo, Pred pred)
{
    return std::all_of(testo.cbegin(), testo.cend(), [&](QChar c) { return pred(c.unicode()); });
}

template <typename Pred>
bool anyOf(const QString& testo, Pred pred)
{
    return std::any_of(testo.cbegin(), testo.cend(), [&](QChar c) { return pred(c.unicode()); });
}

// mid() that returns the argument itself when nothing is cut.
QString slice(const QString& testo, qsizetype from, qsizetype len)
{
    if (from == 0 && len == testo.size())
        return testo;
    return testo.mid(from, len);
}

QString padded(QStringView testo, qsizetype left, qsizetype right, QChar fill = u' ')
{
    // The left copies of fill, then the text, then the right copies. The alignment functions pass
    // the missing width split between the two sides.
    QString out;
    out.reserve(left + testo.size() + right);
    out.fill(fill, left);
    out.append(testo);
    out.resize(out.size() + right, fill);
    return out;
}

// An empty search text is never found, so no caller loops on it.
qsizetype findText(QStringView testo, QStringView cerca, qsizetype from = 0)
{
    if (cerca.isEmpty())
        return -1;
    return testo.indexOf(cerca, from);
}

bool sameIgnoringCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Trims every code unit below 33 from both ends: spaces, tabs, CR, LF and other control
// characters. Example: "\t ab \r\n" gives "ab". An untouched text comes back shared.
QString TogliSpazi(const QString& testo)
{
    const QChar* s = testo.constData();
    qsizetype b = 0;
    qsizetype e = testo.size();
    while (b < e && s[b].unicode() < 33)
        ++b;
    while (e > b && s[e - 1].unicode() < 33)
        --e;
    return slice(testo, b, e - b);
}

QString TogliSpaziDestra(const QString& testo)
{
    qsizetype e = testo.size();
    while (e > 0 && testo.at(e - 1).unicode() < 33)
        --e;
    return slice(testo, 0, e);
}

// Unlike the other trims, this one strips only ' ' from the left, so a leading tab stays.
QString TogliSpaziSinistra(const QString& testo)
{
    qsizetype b = 0;
    while (b < testo.size() && testo.at(b) == u' ')
        ++b;
    return slice(testo, b, testo.size() - b);
}

// Control characters go only at the ends. Inside the text only ' ' is dropped, so inner tabs
// remain.
QString TogliTuttiSpazi(const QString& testo)
{
    return keepIf(TogliSpazi(testo), [](char16_t c) { return c != u' '; });
}

// prev starts as a null QChar, so a leading space is kept. Each run of spaces becomes one: "a   b"
// gives "a b". A text with no double space is returned untouched.
QString TogliDoppiSpazi(const QString& testo)
{
    if (!testo.contains(u"  "_s))
        return testo;
    QString out;
    out.reserve(testo.size());
    QChar prev;
    for (QChar c : testo) {
        if (c == u' ' && prev == u' ')
            continue;
        out.append(c);
        prev = c;
    }
    return out;
}

// True when any code unit is 33 or more. A text of only spaces and control characters counts as
// empty, and so does a null string.
bool StringaPiena(const QString& testo)
{
    return anyOf(testo, [](char16_t c) { return c >= 33; });
}

bool StringaVuota(const QString& testo)
{
    return !StringaPiena(testo);
}

QString Maiuscolo(const QString& testo)
{
    return testo.toUpper();
}

QString Minuscolo(const QString& testo)
{
    return testo.toLower();
}

// Only a to z are shifted by 32 to A to Z. Accented letters stay as they are, unlike Maiuscolo,
// which uses toUpper.
QString MaiuscoloAscii(const QString& testo)
{
    if (!anyOf(testo, [](char16_t c) { return c >= u'a' && c <= u'z'; }))
        return testo;
    QString out = testo;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

QString MaiuscoloPulito(const QString& testo)
{
    return Maiuscolo(TogliSpazi(testo));
}

// Lowers the whole text, then raises the first character only when it is an ASCII letter. "ÈRA"
// gives "èra", with its first letter still lower case.
QString MaiuscolaIniziale(const QString& testo)
{
    QString out = Minuscolo(testo);
    if (!out.isEmpty() && out.at(0) >= u'a' && out.at(0) <= u'z')
        out[0] = QChar(out.at(0).unicode() - 32);
    return out;
}

// Splits only at the first ' ' after trimming. A tab between words does not split them.
QString PrimaParola(const QString& testo)
{
    const QString t = TogliSpazi(testo);
    const qsizetype p = t.indexOf(u' ');
    return p < 0 ? t : t.left(p);
}

// Only '0' characters are stripped: "007" gives "7" and "000" gives an empty text.
QString TogliZeriIniziali(const QString& testo)
{
    qsizetype b = 0;
    while (b < testo.size() && testo.at(b) == u'0')
        ++b;
    return slice(testo, b, testo.size() - b);
}

// Example: "ab12cd" gives "12cd". A text without digits gives an empty text.
QString TogliNonCifreIniziali(const QString& testo)
{
    qsizetype b = 0;
    while (b < testo.size() && !isDigit(testo.at(b).unicode()))
        ++b;
    return slice(testo, b, testo.size() - b);
}

// Example: "ab12cd" gives "ab12". A text without digits gives an empty text.
QString TogliNonCifreFinali(const QString& testo)
{
    qsizetype e = testo.size();
    while (e > 0 && !isDigit(testo.at(e - 1).unicode()))
        --e;
    return slice(testo, 0, e);
}

QString TogliCarattere(QChar ch, const QString& testo)
{
    const char16_t u = ch.unicode();
    return keepIf(testo, [u](char16_t c) { return c != u; });
}

// Inserts one '&' before the first '&' only: "a&b&c" gives "a&&b&c".
QString RaddoppiaAmpersand(const QString& testo)
{
    const qsizetype p = testo.indexOf(u'&');
    if (p < 0)
        return testo;
    QString out = testo;
    out.insert(p, u'&');
    return out;
}

QString TogliAmpersand(const QString& testo)
{
    return TogliCarattere(u'&', testo);
}

int ContaCarattere(const QString& testo, QChar ch)
{
    return int(testo.count(ch));
}

int ContaOccorrenze(QChar ch, const QString& testo)
{
    return ContaCarattere(testo, ch);
}

// Returns the argument itself when the characters are equal or the character is absent.
QString SostituisciCarattere(const QString& testo, QChar da, QChar a)
{
    if (da == a || !testo.contains(da))
        return testo;
    QString out = testo;
    out.replace(da, a);
    return out;
}

QString SostituisciTutto(const QString& testo, const QString& cerca, const QString& sostituto)
{
    // The number of replacements is capped at 10001. Past the cap, the unread rest of the text is
    // appended as it stands.
    constexpr int maxReplacements = 10001;
    const qsizetype lc = cerca.size();
    qsizetype q = findText(testo, cerca);
    if (q < 0)
        return testo;
    // When the replacement holds the search text, the text would always still contain it, so
    // repeated replacement could not end. Only the first occurrence is replaced here: "a" to "aa"
    // turns "xa" into "xaa".
    if (sostituto.contains(cerca)) {
        QString out = testo;
        return out.replace(q, lc, sostituto);
    }
    // Same result as replacing the first occurrence of the whole text again and again, in
    // one pass: out is the text already settled and testo[i..] what is still to read. No
    // occurrence starts in out before c, so the next one either starts in out[c..] (made
    // by a replacement) or lies wholly in testo[i..].
    QString out;
    out.reserve(testo.size());
    qsizetype i = 0;
    qsizetype c = 0;
    // Whether cerca starts at out[s] and goes on, past the end of out, into testo[i..].
    auto startsAt = [&](qsizetype s) {
        for (qsizetype j = 0; j < lc; ++j, ++s) {
            QChar ch;
            if (s < out.size())
                ch = out.at(s);
            else if (i + s - out.size() < testo.size())
                ch = testo.at(i + s - out.size());
            else
                return false;
            if (ch != cerca.at(j))
                return false;
        }
        return true;
    };
    for (int done = 0; done < maxReplacements; ++done) {
        qsizetype inizio = -1;
        // Starts before c are already known to hold no match.
        for (qsizetype s = c; s < out.size(); ++s) {
            if (startsAt(s)) {
                inizio = s;
                break;
            }
        }
        if (inizio >= 0) {
            // The match lies wholly in out, so it is replaced in place.
            if (inizio + lc <= out.size()) {
                out.replace(inizio, lc, sostituto);
            } else {
                // The match runs into testo: i moves past its unread part, and out is cut at the
                // match and gets the replacement.
                i += inizio + lc - out.size();
                out.truncate(inizio);
                out.append(sostituto);
            }
        } else {
            // With no match in out, the next occurrence lies wholly in testo[i..]. The text before
            // it is copied, then the replacement.
            q = testo.indexOf(cerca, i);
            if (q < 0)
                break;
            out.append(QStringView(testo).mid(i, q - i));
            inizio = out.size();
            out.append(sostituto);
            i = q + lc;
        }
        // A new match can begin up to lc - 1 characters before the replacement. Example: "ab" to
        // "b" on "aab" first gives "ab", then c = 0 finds "ab" again, and the result is "b".
        c = std::max<qsizetype>(0, inizio - lc + 1);
    }
    // The unread input is appended: at the end of the text, or when the cap stops the loop.
    out.append(QStringView(testo).mid(i));
    return out;
}

QString InvertiTesto(const QString& testo)
{
    QString out = testo;
    std::reverse(out.begin(), out.end());
    return out;
}

QString SeparaCaratteri(const QString& testo, const QString& separatore)
{
    QString out;
    // The separator follows every character, including the last: "ab" with "-" gives "a-b-".
    out.reserve(testo.size() * (1 + separatore.size()));
    for (QChar c : testo) {
        out.append(c);
        out.append(separatore);
    }
    return out;
}

// An empty text gives true.
bool HaSoloCifre(const QString& testo)
{
    return allOf(testo, isDigit);
}

bool TuttoCifre(const QString& testo)
{
    return HaSoloCifre(testo);
}

bool HaSoloLettereSpazi(const QString& testo)
{
    return allOf(testo, [](char16_t c) { return c == u' ' || isLetter(c); });
}

// An empty text gives true.
bool TuttoNumerico(const QString& testo)
{
    return allOf(testo, isNumericChar);
}

bool TuttoAlfanumerico(const QString& testo)
{
    return allOf(testo, isAlnum);
}

bool SenzaLettere(const QString& testo)
{
    return !anyOf(testo, isLetter);
}

bool SenzaCifre(const QString& testo)
{
    return !anyOf(testo, isDigit);
}

bool ContieneCifre(const QString& testo)
{
    return anyOf(testo, isDigit);
}

// Example: "a1-2" gives "12".
QString SoloCifre(const QString& testo)
{
    return keepIf(testo, isDigit);
}

QString SoloNumeri(const QString& testo)
{
    return SoloCifre(testo);
}

// Example: "12ab3" gives "12".
QString CifreIniziali(const QString& testo)
{
    qsizetype e = 0;
    while (e < testo.size() && isDigit(testo.at(e).unicode()))
        ++e;
    return slice(testo, 0, e);
}

QString NumeroIniziale(const QString& testo)
{
    return CifreIniziali(testo);
}

QString SoloCaratteriNumerici(const QString& testo)
{
    return keepIf(testo, isNumericChar);
}

// Keeps the comma and the minus but drops the point: "1.234,5" gives "1234,5".
QString SoloCifreVirgola(const QString& testo)
{
    return keepIf(testo, [](char16_t c) { return isDigit(c) || c == u',' || c == u'-'; });
}

QString SoloAlfanumerici(const QString& testo)
{
    return keepIf(testo, isAlnum);
}

QString SoloAlfanumericiSpazi(const QString& testo)
{
    return keepIf(testo, [](char16_t c) { return c == u' ' || isAlnum(c); });
}

QString SoloLettere(const QString& testo)
{
    return keepIf(testo, isLetter);
}

QString SoloLettereSpazi(const QString& testo)
{
    return keepIf(testo, [](char16_t c) { return c == u' ' || isLetter(c); });
}

QString SoloStampabili(const QString& testo)
{
    // Only code units below 32 are dropped, so non-ASCII letters stay.
    return keepIf(testo, [](char16_t c) { return c >= 32; });
}

QString SoloStampabiliAscii(const QString& testo)
{
    return keepIf(testo, stampabileAscii);
}

QString StampabiliIniziali(const QString& testo)
{
    qsizetype e = 0;
    while (e < testo.size() && testo.at(e).unicode() >= 32)
        ++e;
    return slice(testo, 0, e);
}

QString StampabiliPulito(const QString& testo)
{
    return TogliSpazi(SoloStampabili(testo));
}

QString TestoPulito(const QString& testo)
{
    return SoloStampabili(TogliSpazi(testo));
}

QString SoloCaratteriInsieme(const QString& testo, const CharSet& insieme)
{
    // The set is tested only for code units below 256. Every higher code unit is dropped.
    return keepIf(testo, [&insieme](char16_t c) { return c < 256 && insieme.test(c); });
}

QString SoloCaratteriNome(const QString& testo)
{
    // Trims first, then keeps ASCII letters, digits, space, '-' and '_'.
    return keepIf(TogliSpazi(testo),
                  [](char16_t c) { return isAlnum(c) || c == u' ' || c == u'-' || c == u'_'; });
}

// Writes an accented vowel as its plain letter followed by an apostrophe, so "città" gives
// "citta'". ì becomes a plain i with no apostrophe, while Ì gives "I'".
QString AccentiInApostrofi(const QString& testo)
{
    auto plain = [](char16_t c) -> char16_t {
        switch (c) {
            case u'à':
                return u'a';
            case u'è':
            case u'é':
                return u'e';
            case u'ò':
                return u'o';
            case u'ù':
                return u'u';
            case u'À':
                return u'A';
            case u'È':
            case u'É':
                return u'E';
            case u'Ì':
                return u'I';
            case u'Ò':
                return u'O';
            case u'Ù':
                return u'U';
            default:
                return 0;
        }
    };
    if (!anyOf(testo, [&](char16_t c) { return c == u'ì' || plain(c) != 0; }))
        return testo;
    QString out;
    out.reserve(testo.size() + 8);
    for (QChar c : testo) {
        if (c == u'ì') {
            out.append(u'i');
        } else if (const char16_t p = plain(c.unicode())) {
            out.append(QChar(p));
            out.append(u'\'');
        } else {
            out.append(c);
        }
    }
    return out;
}

QString SoloAscii(const QString& testo)
{
    // After the accents are mapped, each code unit outside 32..126 becomes a space, so the length
    // is kept: "€5" gives " 5".
    QString out = AccentiInApostrofi(testo);
    if (!anyOf(out, [](char16_t c) { return c < 32 || c > 126; }))
        return out;
    for (QChar& c : out) {
        if (c.unicode() < 32 || c.unicode() > 126)
            c = u' ';
    }
    return out;
}

QString TestoInIdentificatore(const QString& testo)
{
    // Of what MaiuscoleInizialiRomani returns, keeps ASCII letters, digits, '-' and '_', with
    // spaces removed.
    return keepIf(SoloCaratteriNome(MaiuscoleInizialiRomani(testo)),
                  [](char16_t c) { return c != u' '; });
}

QString CifreSpaziate(const QString& testo, int modo)
{
    const QString cifre = SoloCifreVirgola(testo);
    const qsizetype virgola = cifre.indexOf(u',');
    QStringView parte = cifre;
    // modo 1 keeps the part before the comma, and modo 2 the part after it (nothing when there is
    // no comma). Any other modo keeps the whole filtered text. Each kept character is followed by
    // a space: "12,5" with modo 1 gives "1 2 ".
    if (modo == 1)
        parte = virgola < 0 ? parte : parte.left(virgola);
    else if (modo == 2)
        parte = virgola < 0 ? QStringView() : parte.mid(virgola + 1);
    QString out;
    out.reserve(parte.size() * 2);
    for (QChar c : parte) {
        out.append(c);
        out.append(u' ');
    }
    return out;
}

QString Spazi(int n)
{
    return n <= 0 ? QString() : QString(n, u' ');
}

QString StringaSpazi(int n)
{
    return Spazi(n);
}

QString RipetiTesto(const QString& testo, int n)
{
    return n <= 0 ? QString() : testo.repeated(n);
}

QString AllineaDestra(const QString& testo, int larghezza)
{
    // Pads on the left after trimming. A text longer than the width comes back whole, while the
    // Fisso variants cut it to its first larghezza characters. Example: "abc" at width 5 gives "
    // abc".
    const QString t = TogliSpazi(testo);
    if (t.size() >= larghezza)
        return t;
    return padded(t, larghezza - t.size(), 0);
}

QString AllineaDestraFisso(const QString& testo, int larghezza)
{
    if (larghezza <= 0)
        return {};
    const QString t = TogliSpazi(testo);
    const QStringView v = QStringView(t).left(larghezza);
    return padded(v, larghezza - v.size(), 0);
}

QString AllineaSinistraFisso(const QString& testo, int larghezza)
{
    if (larghezza <= 0)
        return {};
    const QString t = TogliSpazi(testo);
    const QStringView v = QStringView(t).left(larghezza);
    return padded(v, 0, larghezza - v.size());
}

QString CentraFisso(const QString& testo, int larghezza)
{
    return AllineaTesto(testo, larghezza, u' ', 2);
}

QString AllineaTesto(const QString& testo, int larghezza, QChar riempi, int modo)
{
    if (larghezza <= 0)
        return {};
    const QString t = TogliSpazi(testo);
    const QStringView v = QStringView(t).left(larghezza);
    // modo 1 aligns right, modo 2 centres with the odd extra fill on the right, and any other modo
    // aligns left. Example: width 5, "ab", modo 2 gives manca 3, so one fill on the left and two
    // on the right.
    const qsizetype manca = larghezza - v.size();
    if (modo == 1)
        return padded(v, manca, 0, riempi);
    if (modo == 2)
        return padded(v, manca / 2, manca - manca / 2, riempi);
    return padded(v, 0, manca, riempi);
}

int PosizioneCentrata(int inizio, int spazio, int dimensione)
{
    // Integer division truncates. Example: 0, 10, 4 gives 3. A result below 1 is raised to 1 only
    // when inizio is 0 or more, so 0, 2, 6 gives 1 rather than -2.
    const int pos = inizio + (spazio - dimensione) / 2;
    if (pos < 1 && inizio >= 0)
        return 1;
    return pos;
}

QString TroncaConPuntini(const QString& testo, int larghezza)
{
    if (larghezza <= 0)
        return {};
    const QString t = TogliDoppiSpazi(TogliSpazi(testo));
    if (t.size() <= larghezza)
        return t;
    qsizetype taglio = larghezza;  // characters kept
    // Looks back from the width for a space within the second half. Example: "hello world foo" at
    // width 8 finds the space at position 6 and gives "hello...". The "..." can make the result up
    // to larghezza + 3 long.
    for (qsizetype pos = larghezza; pos > larghezza / 2; --pos) {
        if (t.at(pos - 1) == u' ') {
            taglio = pos;
            break;
        }
    }
    return TogliSpazi(t.left(taglio)) + u"..."_s;
}

// Takes the next line from testo and leaves the rest there. The line breaks after the last space
// within the width, or at the width when there is none. Example: "uno due tre" at width 7 gives
// "uno ", leaving "due tre".
QString EstraiRiga(QString& testo, int larghezza)
{
    testo = TogliSpazi(testo);
    // A width below 1 could never empty the text: give it all as one line.
    if (larghezza < 1 || (larghezza >= 2 && testo.size() <= larghezza)) {
        QString riga = std::move(testo);
        testo = QString();
        return riga;
    }
    // A width of 1 always reaches this split, taking one character per call: "ab" gives "a",
    // leaving "b".
    const qsizetype limite = std::min<qsizetype>(larghezza, testo.size());
    const qsizetype spazio = QStringView(testo).left(limite).lastIndexOf(u' ');
    const qsizetype lunghezza = spazio < 0 ? limite : spazio + 1;
    QString riga = testo.left(lunghezza);
    testo.remove(0, lunghezza);
    return riga;
}

QString TestoOAltro(const QString& testo, const QString& predefinito)
{
    return StringaVuota(testo) ? predefinito : testo;
}

QString TestoSeVero(const QString& testo, bool flag)
{
    return flag ? testo : QString();
}

QString TestoSeFalso(const QString& testo, bool flag)
{
    return flag ? QString() : testo;
}

QString SceltaTesto(const QString& a, const QString& b, bool flag)
{
    return flag ? a : b;
}

int SceltaIntero(int a, int b, bool flag)
{
    return flag ? a : b;
}

QString SceltaTestoUno(int opzione, const QString& a, const QString& b)
{
    return opzione == 1 ? a : b;
}

// A blank text gives an empty result, so the suffix is dropped too. The same holds for the three
// functions below.
QString AccodaSePieno(const QString& testo, const QString& suffisso)
{
    return StringaPiena(testo) ? testo + suffisso : QString();
}

QString AnteponiSePieno(const QString& prefisso, const QString& testo)
{
    return StringaPiena(testo) ? prefisso + testo : QString();
}

QString AccodaSpazioSePieno(const QString& testo, const QString& suffisso)
{
    return StringaPiena(testo) ? testo + u' ' + suffisso : QString();
}

QString AnteponiSpazioSePieno(const QString& prefisso, const QString& testo)
{
    return StringaPiena(testo) ? prefisso + u' ' + testo : QString();
}

QString UnisciConSeparatore(const QString& a, const QString& separatore, const QString& b)
{
    // The separator goes in only between two non-blank parts. Otherwise the parts are joined as
    // they are, so a blank part keeps its spaces.
    if (StringaPiena(a) && StringaPiena(b))
        return a + separatore + b;
    return a + b;
}

QString TraBarre(const QString& testo)
{
    return u'|' + TogliSpazi(testo) + u'|';
}

QString TestoTraQuadre(const QString& testo)
{
    // Uses the first '[' and the first ']': "a[b]c" gives "b", and "]x[" gives an empty text.
    const qsizetype a = testo.indexOf(u'[');
    const qsizetype c = testo.indexOf(u']');
    if (a < 0 || c < a)
        return {};
    return testo.mid(a + 1, c - a - 1);
}

QString TogliQuadre(const QString& testo)
{
    // Removes everything from the first '[' through the first ']', then trims.
    const qsizetype a = testo.indexOf(u'[');
    const qsizetype c = testo.indexOf(u']');
    if (a < 0 || c < a)
        return TogliSpazi(testo);
    QString out = testo;
    out.remove(a, c - a + 1);
    return TogliSpazi(out);
}

QString BoolSN(bool flag)
{
    return flag ? u"S"_s : u"N"_s;
}

QString BoolSSpazio(bool flag)
{
    return flag ? u"S"_s : u" "_s;
}

bool SNBool(const QString& testo)
{
    // Only the first character counts: "Si" gives true and " S" gives false.
    return !testo.isEmpty() && (testo.at(0) == u'S' || testo.at(0) == u's');
}

bool SNBoolPos(const QString& testo, int posizione)
{
    // posizione is 1-based. Positions outside the text give false.
    if (posizione < 1 || posizione > testo.size())
        return false;
    const QChar c = testo.at(posizione - 1);
    return c == u'S' || c == u's';
}

bool SNBoolSiVuoto(const QString& testo)
{
    // An empty text, or one that begins with a space, also counts as true.
    return testo.isEmpty() || testo.at(0) == u' ' || SNBool(testo);
}

QString NormaSN(const QString& testo)
{
    return BoolSN(NormaSNVuoto(testo) == u"S"_s);
}

QString NormaSNVuoto(const QString& testo)
{
    // After trimming and upper-casing, "  si" gives "S". Text that begins with neither S nor N
    // gives an empty text, which NormaSN turns into "N".
    const QString t = MaiuscoloPulito(testo);
    if (t.startsWith(u'S'))
        return u"S"_s;
    if (t.startsWith(u'N'))
        return u"N"_s;
    return {};
}

bool BoolDaByte(quint8 valore)
{
    return valore != 0;
}

bool BoolDaIntero(int valore)
{
    return valore != 0;
}

int SceltaZeroDieci(bool flag)
{
    return flag ? 0 : 10;
}

int SceltaUnoDue(bool flag)
{
    return flag ? 1 : 2;
}

int LimitaIntero(int valore, int minimo, int massimo)
{
    // An empty or inverted range also gives minimo. Examples: 300, 0, 255 gives 255; -3, 0, 255
    // gives 0; 5, 10, 3 gives 10.
    if (valore <= minimo || massimo <= minimo)
        return minimo;
    return std::min(valore, massimo);
}

int MassimoIntero(int a, int b)
{
    return std::max(a, b);
}

int ValoreSeInterno(int valore, int minimo, int massimo)
{
    // Both bounds are strict, and anything not strictly inside gives massimo: 5, 0, 10 gives 5,
    // and 0, 0, 10 gives 10.
    return (minimo < valore && valore < massimo) ? valore : massimo;
}

double LimitaReale(double valore, double minimo, double massimo)
{
    // An empty or inverted range gives minimo.
    if (valore < minimo || massimo <= minimo)
        return minimo;
    if (valore > massimo)
        return massimo;
    return valore;
}

int LimitaIndice(int valore, int conteggio)
{
    // Example: 5 with 3 gives 2. With conteggio 0, any positive valore gives -1.
    if (valore <= 0)
        return 0;
    if (valore < conteggio)
        return valore;
    return conteggio - 1;
}

qint64 PotenzaDue(int n)
{
    // Outside 0..62 the result is 0, which keeps the shift within a positive qint64.
    if (n < 0 || n > 62)
        return 0;
    return qint64(1) << n;
}

bool BitAttivo(int maschera, int n)
{
    // Bits are numbered from 1, with n = 1 as the lowest: mask 6 with n 2 gives true. The quint32
    // cast makes a negative mask's sign bit count as bit 32.
    if (n < 1 || n > 32)
        return false;
    return (quint32(maschera) >> (n - 1)) & 1u;
}

int ValoreBit(bool flag, int n)
{
    // Example: true with n 3 gives 4.
    if (!flag || n < 1 || n > 32)
        return 0;
    return int(quint32(1) << (n - 1));
}

int ValoreBitCumulato(bool flag, int maschera, int n)
{
    // Gives the bit's value when either the flag is set or the mask already holds bit n: false, 4,
    // 3 gives 4.
    return ValoreBit(flag || BitAttivo(maschera, n), n);
}

QString EstraiCampo(QString& lista, const QString& separatore)
{
    constexpr qsizetype maxRest = 999999;
    // Example: "a|b|c" with "|" returns "a" and leaves "b|c". Without the separator, or with an
    // empty one (findText never finds it), the whole list is returned and emptied.
    const qsizetype p = findText(lista, separatore);
    if (p < 0) {
        QString campo = std::move(lista);
        lista = QString();
        return campo;
    }
    QString campo = lista.left(p);
    lista.remove(0, p + separatore.size());  // Qt moves the start only: no copy when unshared
    // The remaining list is capped at 999999 characters.
    if (lista.size() > maxRest)
        lista.truncate(maxRest);
    return campo;
}

QString EstraiCampoPulito(QString& lista, const QString& separatore)
{
    return TogliSpazi(EstraiCampo(lista, separatore));
}

QString EstraiCampoBarra(QString& lista)
{
    return EstraiCampo(lista, u"|"_s);
}

QString EstraiCampoTilde(QString& lista)
{
    return EstraiCampoPulito(lista, u"~"_s);
}

QString EstraiCampoDollaro(QString& lista)
{
    return EstraiCampoPulito(lista, u"$"_s);
}

QString EstraiCampoTagI(QString& lista)
{
    return EstraiCampo(lista, u"<i>"_s);
}

QString EstraiCampoBarraPulito(QString& lista)
{
    return TogliSpazi(EstraiCampoBarra(lista));
}

int EstraiCampoBarraIntero(QString& lista)
{
    return TestoInIntero(EstraiCampoBarra(lista));
}

QString PrimoCampoBarra(const QString& testo)
{
    return TestoPrimaDi(testo, u"|"_s);
}

QString CampoBarraN(const QString& testo, int n)
{
    // n is 1-based: "a|b|c" with 2 gives "b". A field past the last one, or one starting at the
    // very end of the text, gives an empty text.
    if (n <= 0)
        return {};
    qsizetype inizio = 0;
    for (int campo = 1; campo < n; ++campo) {
        const qsizetype p = testo.indexOf(u'|', inizio);
        if (p < 0)
            return {};
        inizio = p + 1;
    }
    if (inizio >= testo.size())
        return {};
    const qsizetype fine = testo.indexOf(u'|', inizio);
    return testo.mid(inizio, (fine < 0 ? testo.size() : fine) - inizio);
}

void LimitiCampo(const QString& lista, QChar separatore, int indice, int& inizio, int& fine)
{
    // indice is 0-based. The outputs are 1-based: inizio is the field's first character and fine
    // the position just past its end. Both stay 0 when the field does not exist. Example: "ab|cd"
    // with index 1 gives inizio 4 and fine 6.
    inizio = 0;
    fine = 0;
    if (indice < 0)
        return;
    qsizetype da = 0;  // 0-based start of the field
    for (int i = 0; i < indice; ++i) {
        const qsizetype p = lista.indexOf(separatore, da);
        if (p < 0)
            return;
        da = p + 1;
    }
    const qsizetype p = lista.indexOf(separatore, da);
    inizio = int(da + 1);
    fine = int((p < 0 ? lista.size() : p) + 1);
}

QString CampoIndice(const QString& lista, QChar separatore, int indice)
{
    int inizio = 0;
    int fine = 0;
    LimitiCampo(lista, separatore, indice, inizio, fine);
    // An empty field has fine equal to inizio, so it gives an empty text as well.
    if (inizio <= 0 || fine <= inizio)
        return {};
    return lista.mid(inizio - 1, fine - inizio);
}

QString CampoBarraIndice(const QString& lista, int indice)
{
    return CampoIndice(lista, u'|', indice);
}

QString CampoBarra(const QString& valore)
{
    // Control characters are dropped, and any '|' inside becomes a space so the field cannot split
    // when read back. Example: "a|b" gives "a b|".
    QString out = SoloStampabili(valore);
    out.replace(u'|', u' ');
    out.append(u'|');
    return out;
}

QString CampoBarraIntero(int n)
{
    return CampoBarra(QString::number(n));
}

QString CampoTagI(const QString& valore)
{
    QString out = SoloStampabili(valore);
    out.replace(u"<i>"_s, u" "_s);
    out.append(u"<i>"_s);
    return out;
}

QString CampoTilde(const QString& valore)
{
    // Unlike CampoBarra, control characters are kept and only '~' is replaced.
    QString out = valore;
    out.replace(u'~', u' ');
    out.append(u'~');
    return out;
}

QString CampoTildeLimitato(const QString& valore, int massimo)
{
    const int limite = massimo <= 0 ? 3000 : massimo;
    // Trims after the control characters go, and again after a cut to the limit, which is 3000
    // when massimo is 0 or less.
    QString t = TogliSpazi(SoloStampabili(valore));
    if (t.size() > limite)
        t = TogliSpazi(t.left(limite));
    return CampoTilde(t);
}

QString CampoTildeStd(const QString& valore)
{
    return CampoTildeLimitato(valore, 3000);
}

QString TestoPrimaDi(const QString& testo, const QString& separatore)
{
    // An empty separator is never found, so the whole text is returned.
    const qsizetype p = findText(testo, separatore);
    return p < 0 ? testo : testo.left(p);
}

QString TestoPrimaDiPulito(const QString& testo, const QString& separatore)
{
    return TogliSpazi(TestoPrimaDi(testo, separatore));
}

namespace {

// 0-based index of the first "|" field equal to the key ignoring case, or -1.
int findKey(QStringView chiave, QStringView lista)
{
    // Fields are compared ignoring case but not spaces: "c" in "A|b|C" gives 2. An empty list
    // gives -1. A trailing '|' adds no empty field, since the loop ends once da reaches the end.
    int indice = 0;
    qsizetype da = 0;
    while (da < lista.size()) {
        qsizetype p = lista.indexOf(u'|', da);
        if (p < 0)
            p = lista.size();
        if (sameIgnoringCase(lista.mid(da, p - da), chiave))
            return indice;
        da = p + 1;
        ++indice;
    }
    return -1;
}

}  // namespace

int IndiceInLista(const QString& chiave, const QString& lista)
{
    // A missing key gives 0, the same as the first field.
    return std::max(0, findKey(chiave, lista));
}

QString ValoreDaChiave(const QString& chiave, const QString& chiavi, const QString& valori)
{
    // Takes the valori field at the key's position: "b" in "a|b" with "1|2" gives "2".
    const int indice = findKey(chiave, chiavi);
    if (indice < 0)
        return {};
    return TogliSpazi(CampoBarraN(valori, indice + 1));
}

QString TestoPrimaCancelletto(const QString& testo)
{
    // Takes the text before the last '#', trimmed. When that part is empty or only digits, the
    // result is empty: "Foglio #3" gives "Foglio", and "12#3" gives an empty text.
    const qsizetype p = testo.lastIndexOf(u'#');
    const QString parte = TogliSpazi(p < 0 ? testo : testo.left(p));
    return HaSoloCifre(parte) ? QString() : parte;
}

QString NumeroDopoCancelletto(const QString& testo)
{
    const qsizetype p = testo.lastIndexOf(u'#');
    // Takes the digits of at most 20 characters after the last '#', or of the whole text when
    // there is no '#': "x #12a" gives "12".
    return SoloCifre(p < 0 ? testo : testo.mid(p + 1, 20));
}

QString SostituisciNumeroCancelletto(const QString& testo, int n)
{
    // Example: "Foglio #3" with 5 gives "Foglio" + ' ' + " #" + "5", which is "Foglio  #5". A
    // number of 0 leaves no digits, and SoloCifre drops the minus of a negative n.
    const QString numero = n == 0 ? QString() : SoloCifre(QString::number(n));
    return AccodaSpazioSePieno(TestoPrimaCancelletto(testo), u" #"_s) + numero;
}

QString ChiaveOrdinamento(const QString& testo)
{
    // The FiltroOrdinamentoOk setting decides whether non-alphanumerics are dropped before
    // upper-casing.
    return Maiuscolo(impostazioni().FiltroOrdinamentoOk ? SoloAlfanumerici(testo) : testo);
}

bool ConfrontaOrdine(bool numerico, bool crescente, const QString& a, const QString& b)
{
    constexpr int codiceOrdine = 17;
    // Numbers are compared only when both texts parse. Otherwise both fall back to the text sort
    // keys. The result is a strict "a comes first" test.
    if (numerico) {
        double va = 0.0;
        double vb = 0.0;
        if (TestoInNumeroOk(SoloCaratteriNumerici(a), va, codiceOrdine) &&
            TestoInNumeroOk(SoloCaratteriNumerici(b), vb, codiceOrdine))
            return crescente ? va < vb : va > vb;
    }
    const QString ka = ChiaveOrdinamento(a);
    const QString kb = ChiaveOrdinamento(b);
    return crescente ? ka < kb : ka > kb;
}

ServiziTesto& serviziTesto()
{
    // The reset callback assigns a default ServiziTesto to the same static s.
    static const platform::StateReset reset{[] { serviziTesto() = {}; }};
    static ServiziTesto s;
    return s;
}

quint32 LuminositaColore(quint32 colore, int delta)
{
    const ServiziTesto& servizi = serviziTesto();
    // A negative colour is a system colour by its index in the low byte.
    if (qint32(colore) < 0 && servizi.coloreSistema)
        colore = servizi.coloreSistema(0xFF000000u | (colore & 0xFFu));
    // The colour is read as 0x00BBGGRR, with red in the low byte. The high byte is dropped from
    // the result.
    const quint32 rgb = colore & 0xFFFFFFu;
    const int r = int(rgb & 0xFF);
    const int g = int((rgb >> 8) & 0xFF);
    const int b = int((rgb >> 16) & 0xFF);
    // Scales every channel by newGrey / grey. Example: 100, 50, 30 gives grey 60. With delta 30
    // the new grey is 90 and the factor 1.5, so the channels become 150, 75 and 45.
    const int grigio = (r + g + b) / 3;
    // Any delta beyond +-255 gives the same clamp; bounding it keeps grigio + delta in range.
    const int nuovo = LimitaIntero(grigio + std::clamp(delta, -512, 512), 0, 255);
    // A grey of 0 means all three channels are 0, so the factor 0 keeps black whatever delta is.
    const double fattore = grigio == 0 ? 0.0 : double(nuovo) / grigio;
    auto canale = [fattore](int c) {
        return quint32(LimitaIntero(int(std::nearbyint(c * fattore)), 0, 255));
    };
    return canale(b) << 16 | canale(g) << 8 | canale(r);
}

}  // namespace base
