/*
 * Reads typed numbers and writes them back as text under numeric picture codes. Each code fixes a
 * rounding unit, the count and trimming of decimals, and grouping. TestoInNumeroOk cleans the text
 * and tries the plain reading of leggiNumero, falling back to CalcolaEspressione when
 * statoNumeri().CalcolatriceNumeriOk allows. ArrotondaTipo rounds by code, and only when
 * impostazioni().TroncaDecimaliOk is set unless forced. FormattaNumero writes right to left into a
 * fixed buffer, grouping with the separator chosen by impostazioni().SeparatoreMigliaia. The Err
 * variants keep the last bad text in statoNumeri() for SegnalaDatiErrati to report.
 */
#include "base/numeri.h"

#include "base/calcolatrice.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/testo.h"
#include "platform/state_reset.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace base {

StatoNumeri& statoNumeri()
{
    // The StateReset is built on the first call and holds a callback that assigns a default
    // StatoNumeri.
    static const platform::StateReset reset{[] { statoNumeri() = {}; }};
    static StatoNumeri s;
    return s;
}

namespace {

// The decimal codes: how they round, and how their decimals are written.
struct Famiglia {
    int decimali;   // places rounded to
    double mezzo;   // half a unit of the last decimal, added before the fraction is taken
    double minimo;  // smallest fraction shown
    double scala;   // decimals written as Trunc(e * scala + aggiunta)
    double aggiunta;
    int cifre;         // digits written, zero-filled
    char16_t virgola;  // ',' or ':' for hours and minutes
};

// Two decimals, 1234.5: e = 0.505 after mezzo and d = trunc(50.5 + 0.001) = 50, written ",50";
// aggiunta lifts a product lying just under a whole digit.
constexpr Famiglia famUno{1, 0.05, 0.1, 10.0, 0.001, 1, u','};
constexpr Famiglia famDue{2, 0.005, 0.01, 100.0, 0.001, 2, u','};
// Code 20 writes the fraction of an hour as minutes: 1.5 gives e = 0.505 and d = trunc(30.3 +
// 0.0017) = 30, so ":30".
constexpr Famiglia famOre{2, 0.005, 0.01, 60.0, 0.0017, 2, u':'};
constexpr Famiglia famTre{3, 0.0005, 0.001, 1000.0, 0.001, 3, u','};
constexpr Famiglia famQuattro{4, 0.00005, 0.0001, 10000.0, 0.001, 4, u','};
constexpr Famiglia famSei{6, 0.0000005, 0.000001, 1000000.0, 0.001, 6, u','};
constexpr Famiglia famOtto{8, 0.000000005, 0.00000001, 100000000.0, 0.001, 8, u','};

const Famiglia* famiglia(int code)
{
    // Every code from 10 to 32 has a family; any other code gives null.
    switch (code) {
        case 19:
        case 21:
        case 22:
            return &famUno;
        case 10:
        case 11:
        case 12:
            return &famDue;
        case 20:
            return &famOre;
        case 13:
        case 14:
        case 15:
        case 23:
            return &famTre;
        case 16:
        case 17:
        case 18:
        case 24:
            return &famQuattro;
        case 25:
        case 26:
        case 27:
        case 28:
            return &famSei;
        case 29:
        case 30:
        case 31:
        case 32:
            return &famOtto;
        default:
            return nullptr;
    }
}

// Text written after the integer part when the fraction is too small to show.
const char16_t* formaZero(int code)
{
    // Codes 12, 15, 18, 22, 27 and 31 show all their decimals as zeros, 19, 23, 24, 28 and 32 show
    // ",00", and 20 shows ":00"; the rest show nothing.
    switch (code) {
        case 12:
            return u",00";
        case 15:
            return u",000";
        case 18:
            return u",0000";
        case 22:
            return u",0";
        case 27:
            return u",000000";
        case 31:
            return u",00000000";
        case 20:
            return u":00";
        case 19:
        case 23:
        case 24:
        case 28:
        case 32:
            return u",00";
        default:
            return u"";
    }
}

// Unit of the tens, hundreds and thousands codes; 0 for the others.
double unitaCodice(int code)
{
    // Codes 2 to 4 and 6 to 8 round to tens, hundreds or thousands; FormattaNumero also appends
    // ",00" for codes 5 to 8.
    switch (code) {
        case 2:
        case 6:
            return 10.0;
        case 3:
        case 7:
            return 100.0;
        case 4:
        case 8:
            return 1000.0;
        default:
            return 0.0;
    }
}

bool codiceIntero(int code)
{
    // 0, 1 and 5 round to whole units, as do 41 to 45, which FormattaNumero writes zero-filled to
    // widths 1 to 5.
    return code == 0 || code == 1 || code == 5 || (code >= 41 && code <= 45);
}

char16_t separatoreMigliaia()
{
    // 0 gives '.', 1 a blank; any other setting gives 0, which turns grouping off.
    switch (impostazioni().SeparatoreMigliaia) {
        case 0:
            return u'.';
        case 1:
            return u' ';
        default:
            return 0;
    }
}

inline bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

QString fromBuffer(const char16_t* p, qsizetype n)
{
    return QString(reinterpret_cast<const QChar*>(p), n);
}

using Buffer = QVarLengthArray<char16_t, 64>;

QString bufferText(const Buffer& b)
{
    return fromBuffer(b.constData(), b.size());
}

void normalizzaDecimali(Buffer& s)
{
    // Decides what a '.' means. Without a comma, a dot at the start, after "0" or "-0", or
    // followed by one or two characters becomes the decimal comma: ".5" gives "0,5", "12.50" gives
    // "12,50". Any other dot is a thousands separator.
    bool point = false;
    bool comma = false;
    for (char16_t c : s) {
        point = point || c == u'.';
        comma = comma || c == u',';
    }
    if (!point)
        return;
    const qsizetype n = s.size();
    if (!comma) {
        comma = true;
        if (s[0] == u'.') {
            s[0] = u',';
            s.insert(s.begin(), u'0');
        } else if (n >= 2 && s[0] == u'0' && s[1] == u'.') {
            s[1] = u',';
        } else if (n >= 3 && s[0] == u'-' && s[1] == u'0' && s[2] == u'.') {
            s[2] = u',';
        } else if (n > 2 && s[n - 2] == u'.') {
            s[n - 2] = u',';
        } else if (n > 3 && s[n - 3] == u'.') {
            s[n - 3] = u',';
        } else {
            comma = false;
        }
    }
    // With '.' as the thousands separator, or with a comma present, the dots go; otherwise they
    // turn into commas. So with SeparatoreMigliaia 1, "1.234" becomes "1,234" and reads 1.234,
    // while with 0 it reads 1234.
    if (impostazioni().SeparatoreMigliaia == 0 || comma) {
        s.erase(std::remove(s.begin(), s.end(), u'.'), s.end());
    } else {
        std::replace(s.begin(), s.end(), u'.', u',');
    }
}

// The plain reading of a number; false when a character is not where a digit belongs.
bool leggiNumero(Buffer& s, int code, double& x)
{
    bool negativo = false;
    if (!s.isEmpty() && s[0] == u'-') {
        negativo = true;
        s.erase(s.begin());
    }
    // Every trailing "+" is three zeros: "5++" is 5000000.
    qsizetype piu = 0;
    while (piu < s.size() && s[s.size() - 1 - piu] == u'+')
        ++piu;
    if (piu > 0) {
        s.resize(s.size() - piu);
        for (qsizetype i = 0; i < piu * 3; ++i)
            s.append(u'0');
    }
    // Code 20's ':' becomes the decimal comma. Negative codes skip normalizzaDecimali, so their
    // dots stay for the separator search.
    if (code == 20)
        std::replace(s.begin(), s.end(), u':', u',');
    if (code >= 0)
        normalizzaDecimali(s);

    const qsizetype n = s.size();
    qsizetype p = 0;  // 1-based position of the decimal separator
    // The separator is the last ',' or '.' followed by one to six characters, or else one followed
    // by seven; p = 0 means no decimals. "12,345" gives p = 3, and a separator in the last place
    // is not found.
    for (qsizetype k = 1; k <= 6 && p == 0; ++k) {
        const qsizetype q = n - k;
        if (q >= 1 && (s[q - 1] == u',' || s[q - 1] == u'.'))
            p = q;
    }
    if (p == 0 && n > 7 && (s[n - 8] == u',' || s[n - 8] == u'.'))
        p = n - 7;

    double frazione = 0.0;
    if (p > 0) {
        double d = 0.0;
        double potenza = 1.0;
        for (qsizetype i = p; i < n; ++i) {
            if (!isDigit(s[i]))
                return false;
            d = d * 10.0 + (s[i] - u'0');
            potenza *= 10.0;
        }
        // Minutes become hundredths: "1:30" reads d = 30 and nearbyint(30 * 100 / 60) = 50, so
        // 1.5.
        if (code == 20)
            d = std::nearbyint(d * 100.0 / 60.0);
        frazione = d / potenza;
        // The decimals and their separator are cut off before the integer part is read.
        s.resize(p - 1);
    }

    double intero = 0.0;
    double potenza = 1.0;
    int contatore = 0;
    // Every fourth character from the right may be a '.' or ' ' separator and is skipped: "1 234"
    // reads 1234. A separator anywhere else, or any other non-digit, fails the plain reading.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (++contatore == 4) {
            if (i > 0 && (s[i] == u'.' || s[i] == u' '))
                --i;
            contatore = 1;
        }
        if (!isDigit(s[i]))
            return false;
        intero += (s[i] - u'0') * potenza;
        potenza *= 10.0;
    }
    // The magnitude is rounded before the sign goes back, so with TroncaDecimaliOk set "-2,5"
    // under code 1 gives -3, where ArrotondaIntero(-2.5) is -2.
    x = ArrotondaTipo(code, false, intero + frazione);
    if (negativo)
        x = -x;
    return true;
}

// Trimmed of codes below 33 at both ends, then only what SoloStampabiliAscii keeps: the
// euro sign is not code 128 here, so "5€" reads 5 instead of reaching the calculator's
// exchange rate.
void testoPulito(const QString& text, Buffer& s)
{
    const QChar* d = text.constData();
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && d[b].unicode() < 33)
        ++b;
    while (e > b && d[e - 1].unicode() < 33)
        --e;
    s.reserve(e - b);
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = d[i].unicode();
        if (stampabileAscii(c))
            s.append(c);
    }
}

int inInteroOk(const QString& text, bool& ok)
{
    double x = 0.0;
    // Read with code 0, then rounded to a whole number; a value outside int, or NaN, fails instead
    // of wrapping.
    ok = TestoInNumeroOk(text, x, 0);
    if (!ok)
        return 0;
    x = std::nearbyint(x);
    if (!(x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())) {
        ok = false;
        return 0;
    }
    return static_cast<int>(x);
}

void erroreValore(const QString& text)
{
    ErroreTrPiuTr(u"Valore numerico errato ("_s, text, u")"_s);
}

QString numeroCifre(double x)
{
    return QString::number(x, 'f', 0);
}

}  // namespace

double ArrotondaIntero(double x)
{
    // The 0.00001 added before nearbyint makes 2.5 give 3 and -2.5 give -2. Outside the int range
    // a half is dropped: 3000000000.5 gives 3000000000.
    if (x > -2147483647.0 && x < 2147483648.0)
        return std::nearbyint(x + 0.00001);
    if (x > 0)
        return std::trunc(x + 0.49999);
    return std::trunc(x - 0.49999);
}

double ArrotondaTipo(int code, bool force, double x)
{
    if (!force && !impostazioni().TroncaDecimaliOk)
        return x;
    if (codiceIntero(code))
        return ArrotondaIntero(x);
    if (const double u = unitaCodice(code); u > 0)
        return ArrotondaIntero(x / u) * u;
    if (const Famiglia* f = famiglia(code)) {
        const double scala = PotenzaDieci(f->decimali);
        return ArrotondaIntero(x * scala) / scala;
    }
    // A negative code rounds to a multiple of its magnitude: code -5 turns 12 into
    // ArrotondaIntero(2.4) * 5 = 10. Codes with no rule, such as 9 or 33, leave x unchanged.
    if (code < 0) {
        const double n = -static_cast<double>(code);
        return ArrotondaIntero(x / n) * n;
    }
    return x;
}

double ArrotondaSuGiu(int code, int direction, double x)
{
    if (direction != 1 && direction != 2)
        return x;
    if (code == 9 || code == 19 || code > 32)
        return x;
    // Tens, hundreds, thousands and multiples of n land on a multiple of their unit; as
    // with the integer codes, less than 0.001 beyond a multiple counts as none.
    double unita = unitaCodice(code);
    if (code < 0)
        unita = -static_cast<double>(code);
    if (unita > 0) {
        // Code 3 upward: 1201 gives ceil(1200.999 / 100) * 100 = 1300, while 1200.0005 stays 1200.
        return direction == 1 ? std::ceil((x - 0.001) / unita) * unita
                              : std::floor((x + 0.001) / unita) * unita;
    }
    // Other codes shift x by just under half of their last step, then round to nearest. Code 12
    // upward: 1.231 becomes 1.23599 and rounds to 1.24, while 1.23 becomes 1.23499 and stays.
    // Integer codes upward: 2.1 gives 3.
    double offset = 0.499;
    if (code >= 10) {
        // Every code from 10 to 32 but 19 has a family, so famiglia is not null here; the default
        // case is the eight-decimal family.
        switch (famiglia(code)->decimali) {
            case 1:
                offset = 0.0499;
                break;
            case 2:
                offset = 0.00499;
                break;
            case 3:
                offset = 0.000499;
                break;
            case 4:
                offset = 0.0000499;
                break;
            case 6:
                offset = 0.000000499;
                break;
            default:
                offset = 0.00000000499;
                break;
        }
    }
    const double spostato = direction == 1 ? x + offset : x - offset;
    // Codes below 10 reaching here (0, 1 and 5) go straight to ArrotondaIntero and the others
    // force ArrotondaTipo, so neither depends on TroncaDecimaliOk.
    if (code < 10)
        return ArrotondaIntero(spostato);
    return ArrotondaTipo(code, true, spostato);
}

QString ArrotondaEFormatta(double& x, int code, bool blankForZero)
{
    // x receives the rounded value the text is made from, rounded only as ArrotondaTipo allows
    // without force.
    x = ArrotondaTipo(code, false, x);
    return FormattaNumero(code, blankForZero, x);
}

double InteroReale(int n)
{
    return n;
}

double DividiReali(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

int DividiInteri(int a, int b)
{
    if (b == 0)
        return 0;
    if (b == -1)  // INT_MIN / -1 does not fit
        return a == std::numeric_limits<int>::min() ? a : -a;
    return a / b;
}

bool NumeriVicini(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

bool ValoreNullo(double x)
{
    // The zero tolerance used by the blank-for-zero tests of FormattaNumero and NumeroCampoFisso.
    return x >= -0.0000009 && x <= 0.0000009;
}

bool ValoreNonNullo(double x)
{
    return !ValoreNullo(x);
}

double ParteDecimale(double x)
{
    // For a negative x the part is negative; a part above 0.9999999 is taken as 0, so 2.99999999
    // gives 0 rather than almost 1.
    const double f = x - std::trunc(x);
    return f > 0.9999999 ? 0.0 : f;
}

double PotenzaDieci(int n)
{
    double r = 1.0;
    // The loop stops once r is infinite; n of 0 or below gives 1.
    for (int i = 0; i < n && std::isfinite(r); ++i)
        r *= 10.0;
    return r;
}

void SommaA(double& a, double x)
{
    a += x;
}

QString FormattaNumero(int code, bool blankForZero, double x)
{
    if (blankForZero && ValoreNullo(x))
        return {};

    int larghezzaMinima = 0;
    // Codes 41 to 45 write an integer zero-filled to at least 1 to 5 digits, with no grouping:
    // code 43 writes 7 as "007".
    if (code >= 41 && code <= 45) {
        larghezzaMinima = code - 40;
        code = 1;
    }
    const bool raggruppa = code != 0 && larghezzaMinima == 0;
    const bool negativo = x < 0;
    x = std::abs(x);

    // Written right to left. The widest text is a double's 309 digits with 102 separators
    // and 9 characters of decimals: where the decimals make the grouped text step over
    // 24 characters, the separators are never taken out.
    constexpr int capacita = 440;
    char16_t buf[capacita];
    int inizio = capacita;
    auto metti = [&](char16_t c) { buf[--inizio] = c; };
    auto mettiTesto = [&](const char16_t* t) {
        int n = 0;
        while (t[n])
            ++n;
        while (n > 0)
            metti(t[--n]);
    };

    bool errore = false;
    if (!std::isfinite(x)) {
        errore = true;
    } else if (const Famiglia* f = famiglia(code)) {
        // Adding half a unit of the last decimal makes d the rounded decimals; a fraction below
        // minimo shows none.
        const double e = ParteDecimale(x + f->mezzo);
        double d = e >= f->minimo ? std::trunc(e * f->scala + f->aggiunta) : 0.0;
        // Code 20 with 1.99499: e = 0.99999 and d = trunc(59.9994 + 0.0017) = 60, so x becomes
        // 1.995 and the result is "02:00".
        if (d >= f->scala) {
            // The decimals rounded up to a whole unit: it belongs to the integer part.
            x = x - e + 1.0;
            d = 0.0;
        } else if (d > 0.0) {
            // x is left as the integer part less mezzo; the 0.05 of the integer loop brings it
            // back.
            x -= e;
        }
        if (d > 0.0) {
            // Code 19 writes a 0 after its one decimal: 1.5 gives ",50".
            if (code == 19)
                metti(u'0');
            int cifre = 0;
            // Digits go in right to left, zero-filled to the family's width: d = 5 in the
            // two-decimal family is written "05".
            for (long long v = static_cast<long long>(d); v > 0 || cifre < f->cifre; v /= 10) {
                metti(static_cast<char16_t>(u'0' + v % 10));
                ++cifre;
            }
            metti(f->virgola);
            // Trailing zeros go for the "as many as needed" codes, down to two for the
            // "at least two" ones; the comma itself always stays.
            int fine = capacita;
            int minimo = 0;
            switch (code) {
                case 11:
                case 14:
                case 17:
                case 21:
                case 26:
                case 30:
                    minimo = 1;
                    break;
                case 23:
                case 24:
                case 28:
                case 32:
                    minimo = 3;
                    break;
                default:
                    break;
            }
            // Only zeros after the comma are trimmed, keeping minimo characters with the comma:
            // code 11 turns ",50" into ",5", code 23 turns ",500" into ",50". The kept part is
            // then moved back to the buffer's end.
            if (minimo > 0) {
                while (fine - inizio > minimo && buf[fine - 1] == u'0')
                    --fine;
                std::move_backward(buf + inizio, buf + fine, buf + capacita);
                inizio += capacita - fine;
            }
        } else {
            mettiTesto(formaZero(code));
        }
    } else if (const double u = unitaCodice(code); u > 0) {
        // Unit codes and negative codes round here whatever TroncaDecimaliOk says.
        x = ArrotondaIntero(x / u) * u;
    } else if (code < 0) {
        const double n = -static_cast<double>(code);
        x = ArrotondaIntero(x / n) * n;
    }

    if (errore) {
        inizio = capacita;
        mettiTesto(u"Errore...");
    } else if (code == 20 && x < 10 && std::nearbyint(x) <= 9) {
        metti(static_cast<char16_t>(u'0' + static_cast<int>(std::nearbyint(x))));
        metti(u'0');
    } else {
        const char16_t sep = separatoreMigliaia();
        bool gruppi = raggruppa;
        int scritte = 0;
        do {
            // While grouping, a text that reaches 24 characters loses the separators written so
            // far and the rest goes ungrouped. If there was none to take out, the result is
            // "Errore...".
            if (gruppi && capacita - inizio == 24) {
                int dst = capacita;
                for (int i = capacita - 1; i >= inizio; --i) {
                    if (sep == 0 || buf[i] != sep)
                        buf[--dst] = buf[i];
                }
                inizio = dst;
                if (capacita - inizio == 24) {
                    inizio = capacita;
                    mettiTesto(u"Errore...");
                    break;
                }
                gruppi = false;
            }
            // Each step divides by ten; the 0.05 steadies a digit lying just under a whole one, so
            // 1233.995 still ends in 4.
            const double t = x / 10 + 0.05;
            x = std::trunc(t);
            metti(static_cast<char16_t>(u'0' + static_cast<int>(std::trunc((t - x) * 10))));
            ++scritte;
            // A separator follows every third digit only while digits remain: with '.' as
            // separator, 1234.5 under code 12 gives "1.234,50".
            if (gruppi && scritte % 3 == 0 && x > 0 && sep != 0)
                metti(sep);
        } while (x != 0);
    }

    const int lunghezza = capacita - inizio;
    // A lone "0" is blank under blankForZero and never gets a minus sign, so -0.4 under code 1
    // gives "0".
    const bool soloZero = lunghezza == 1 && buf[inizio] == u'0';
    if (blankForZero && soloZero)
        return {};

    QString r;
    r.reserve(lunghezza + 8);
    if (negativo && !soloZero)
        r.append(u'-');
    // Zeros go after the sign.
    for (int i = lunghezza; i < larghezzaMinima; ++i)
        r.append(u'0');
    r.append(reinterpret_cast<const QChar*>(buf + inizio), lunghezza);
    if (code >= 5 && code <= 8)
        r.append(u",00");
    return r;
}

namespace {

/// FormattaNumero(1, false, n) without its doubles: lists write a row number on every row.
QString interoRaggruppato(int n)
{
    const char16_t sep = separatoreMigliaia();
    char16_t buf[16];
    int inizio = 16;
    // The negation runs in unsigned arithmetic, so INT_MIN keeps its magnitude; 16 places hold ten
    // digits, three separators and the sign.
    unsigned long long v = n < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(n))
                                 : static_cast<unsigned long long>(n);
    int scritte = 0;
    do {
        buf[--inizio] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
        if (++scritte % 3 == 0 && v > 0 && sep != 0)
            buf[--inizio] = sep;
    } while (v != 0);
    if (n < 0)
        buf[--inizio] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + inizio), 16 - inizio);
}

}  // namespace

QString InteroInTesto(int n)
{
    return interoRaggruppato(n);
}

QString InteroInTestoOVuoto(int n)
{
    return n == 0 ? QString() : interoRaggruppato(n);
}

QString InteroInCifreOVuoto(int n)
{
    return FormattaNumero(0, true, n);
}

QString InteroInTesto2(int n)
{
    return n >= 0 && n <= 9 ? u'0' + InteroInTesto(n) : InteroInTesto(n);
}

QString InteroInCifre2(int n)
{
    return n >= 0 && n <= 9 ? u'0' + QString::number(n) : QString::number(n);
}

QString InteroInTestoAllineato2(int n)
{
    // 0 gives a single blank, as InteroInTestoOVuoto(0) is empty.
    return n >= 0 && n <= 9 ? u' ' + InteroInTestoOVuoto(n) : InteroInTestoOVuoto(n);
}

QString InteroInCifreFisse(int n, int width)
{
    // Zero-filled to width, then cut to width from the left, so 12345 with width 4 gives "1234".
    return ZeriASinistraFisso(FormattaNumero(0, false, n), width);
}

QString InteroInCifre4(int n)
{
    return InteroInCifreFisse(n, 4);
}

QString DueCifre(int n)
{
    if (n <= 0)
        return u"00"_s;
    if (n <= 9)
        return u'0' + QString::number(n);
    return QString::number(n);
}

QString DueCifreFinali(int n)
{
    // In C++ n % 100 keeps the sign of n, so a negative n also gives "00"; 2024 gives "24".
    return DueCifre(n % 100);
}

QString TestoDueCifre(const QString& text)
{
    // Only a lone digit 1 to 9 is padded; "0" and longer texts stay as they are.
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'9')
        return u'0' + text;
    return text;
}

QString ZeriASinistra(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u'0') + text;
}

QString ZeriASinistraFisso(const QString& text, int width)
{
    return ZeriASinistra(text, width).left(std::max(width, 0));
}

QString SpaziASinistra(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), u' ') + text;
}

QString TogliZeriFinali(const QString& text)
{
    qsizetype n = text.size();
    // At least one character is kept, so "000" gives "0".
    while (n > 1 && text[n - 1] == u'0')
        --n;
    return text.left(n);
}

QString TogliZeriFinali3(const QString& text)
{
    qsizetype n = text.size();
    // At least three characters are kept, so "1000" gives "100".
    while (n > 3 && text[n - 1] == u'0')
        --n;
    return text.left(n);
}

QString NumeroSenzaVirgola2(double x)
{
    // Code 12 always writes two decimals, or ",00" when they round to zero, so dropping the comma
    // gives hundredths: 12.5 gives "1250".
    QString s = FormattaNumero(12, false, x);
    return s.contains(u',') ? s.remove(u',') : s + u"00"_s;
}

QString NumeroSenzaVirgola3(double x)
{
    QString s = FormattaNumero(15, false, x);
    return s.contains(u',') ? s.remove(u',') : s + u"000"_s;
}

QString NumeroSenzaVirgola5(double x)
{
    QString s = FormattaNumero(27, false, x);
    // Code 27 writes six decimals; chopping the last leaves five, without rounding: 1.5 gives
    // "150000".
    s.chop(1);
    return s.contains(u',') ? s.remove(u',') : s + u"00000"_s;
}

QString CampoFisso(const QString& text, int width, bool zeroFill, bool strip)
{
    QString s = text;
    // With strip, dots and blanks go before trimming, so "1.234" fits four places as "1234".
    if (strip) {
        s.remove(u'.');
        s.remove(u' ');
    }
    s = TogliSpazi(s).left(std::max(width, 0));
    if (zeroFill)
        s = ZeriASinistraFisso(s, width);
    return s;
}

QString NumeroCampoFisso(bool withSign, int digits, int decimals, double x)
{
    // A value within ValoreNullo of zero gives blanks over the whole width, sign place included.
    if (ValoreNullo(x))
        return QString(std::max(digits + decimals + (withSign ? 1 : 0), 0), u' ');
    QString segno;
    if (withSign)
        segno = x >= 0 ? u"+"_s : u"-"_s;
    x = std::abs(x);
    if (decimals > 0) {
        // The integer part and the decimals come from one rounding, so a fraction that
        // rounds up to a whole unit carries into the integer part.
        double intero = std::trunc(x);
        const double frazione = x - intero;
        const double scala = PotenzaDieci(decimals);
        double cifre = 0.0;
        // With 2 decimals, 12.999 gives cifre = nearbyint(99.9) = 100, so the integer part becomes
        // 13 and the decimals 00. With digits 5 and a sign, -12.999 gives "-0001300", with no
        // decimal separator.
        if (frazione > 0.9999999) {
            intero += 1.0;
        } else {
            cifre = std::nearbyint(frazione * scala);
            if (cifre >= scala) {
                intero += 1.0;
                cifre -= scala;
            }
        }
        return segno + ZeriASinistra(numeroCifre(intero), digits) +
               ZeriASinistra(numeroCifre(cifre), decimals);
    }
    return segno + ZeriASinistra(numeroCifre(std::nearbyint(x)), digits);
}

bool TestoInNumeroOk(const QString& text, double& x, int code)
{
    Buffer s;
    testoPulito(text, s);
    bool notazioni = false;
    for (char16_t c : s) {
        if (c == u':' || c == u'%') {
            notazioni = true;
            break;
        }
    }
    if (notazioni) {
        const QString t = PercentoInEspressione(OreInEspressione(bufferText(s)));
        s.clear();
        s.append(reinterpret_cast<const char16_t*>(t.constData()), t.size());
    }
    // A text of only blanks, control characters or characters stampabileAscii drops reads as 0 and
    // succeeds.
    if (s.isEmpty()) {
        x = 0.0;
        return true;
    }

    // leggiNumero edits its buffer, so it works on a copy and s stays whole for the calculator.
    Buffer lavoro = s;
    double v = 0.0;
    if (leggiNumero(lavoro, code, v)) {
        // Thousands of "+" or of digits would overflow.
        if (!std::isfinite(v)) {
            x = 0.0;
            return false;
        }
        x = v;
        return true;
    }
    x = 0.0;
    // x is already 0, so every failure from here on leaves 0.
    if (!statoNumeri().CalcolatriceNumeriOk)
        return false;
    // The calculator reads an operand missing at the end as 0: "12x" would be a silent 0.
    if (QStringView(u"+-*/xX^").contains(QChar(s.back())))
        return false;
    int posizione = 0;
    int errore = 0;
    v = CalcolaEspressione(bufferText(s), posizione, errore);
    if (errore != 0)
        return false;
    // A computed value is rounded by its code like a typed one; a value so large that
    // the rounding overflows ("1e308") is refused like too many digits.
    v = ArrotondaTipo(code, false, v);
    if (!std::isfinite(v))
        return false;
    x = v;
    return true;
}

bool TestoInNumeroSoloCifre(const QString& text, double& x, int code)
{
    const QString t = text.trimmed();
    // Only digits, '.', ',', ' ' and a '-' in first place are allowed, with at least one digit;
    // "5+3" and a lone "-" fail.
    bool cifra = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'0' && c <= u'9')
            cifra = true;
        else if (c != u'.' && c != u',' && c != u' ' && !(c == u'-' && i == 0))
            return false;
    }
    if (!cifra)
        return false;
    // Without an operator, the calculator only reads what the picture code's reading cannot
    // (more decimals than it places); a blank it would drop is a thousands separator only where
    // the picture code's reading places one, so "1 5" is no 15.
    if (!t.contains(u' '))
        return TestoInNumeroOk(t, x, code);
    // The switch is restored after the reading; while it is off, a text with blanks must pass the
    // plain reading, where a blank is only a thousands separator.
    bool& calcolatrice = statoNumeri().CalcolatriceNumeriOk;
    const bool prima = calcolatrice;
    calcolatrice = false;
    const bool ok = TestoInNumeroOk(t, x, code);
    calcolatrice = prima;
    return ok;
}

double TestoInNumero(const QString& text, int code)
{
    double x = 0.0;
    return TestoInNumeroOk(text, x, code) ? x : 0.0;
}

double TestoInNumeroMsg(const QString& text, int code)
{
    double x = 0.0;
    if (TestoInNumeroOk(text, x, code))
        return x;
    erroreValore(text);
    return 0.0;
}

double TestoInNumeroErr(const QString& text, int code, bool& errorFlag)
{
    double x = 0.0;
    if (TestoInNumeroOk(text, x, code))
        return x;
    // errorFlag is only ever set, never cleared, so one flag can collect failures over several
    // fields for SegnalaDatiErrati.
    errorFlag = true;
    statoNumeri().UltimoTestoErrato = text;
    return 0.0;
}

int TestoInIntero(const QString& text)
{
    bool ok = false;
    return inInteroOk(text, ok);
}

int TestoInInteroMsg(const QString& text)
{
    bool ok = false;
    const int n = inInteroOk(text, ok);
    if (!ok)
        erroreValore(text);
    return n;
}

int TestoInInteroErr(const QString& text, bool& errorFlag)
{
    bool ok = false;
    const int n = inInteroOk(text, ok);
    if (!ok) {
        errorFlag = true;
        statoNumeri().UltimoTestoErrato = text;
    }
    return n;
}

int PrimaParolaIntero(const QString& text)
{
    return TestoInIntero(PrimaParola(TogliSpazi(text)));
}

void SegnalaDatiErrati(bool errorFlag, const QString& fieldName)
{
    if (!errorFlag)
        return;
    // The last bad text T goes in brackets after the field name, giving " -> Prezzo [T]" for field
    // "Prezzo". It is then cleared, so the next report starts without it.
    QString s = fieldName;
    QString& ultimo = statoNumeri().UltimoTestoErrato;
    if (!ultimo.isEmpty())
        s += u" ["_s + ultimo + u']';
    if (!s.isEmpty())
        s = u" -> "_s + s;
    ultimo.clear();
    ErroreTrPiu(u"Dati numerici errati"_s, s);
}

QString RiformattaNumero(const QString& text, int code, bool blankForZero)
{
    double x = 0.0;
    if (TestoInNumeroOk(text, x, code))
        return FormattaNumero(code, blankForZero, x);
    ErroreTr(u"dati numerici errati"_s);
    return text;
}

QString RiformattaNumeroErr(const QString& text, bool& errorFlag, int code, bool blankForZero)
{
    // Code 0 returns the text without reading it.
    if (code == 0)
        return text;
    return FormattaNumero(code, blankForZero, TestoInNumeroErr(text, code, errorFlag));
}

QString RiformattaNumeroOVuoto(const QString& text, int code)
{
    double x = 0.0;
    if (TestoInNumeroOk(text, x, code))
        return FormattaNumero(code, true, x);
    erroreValore(text);
    return text;
}

QString RiformattaCampoNumero(const QString& text, int code)
{
    const QString s = TogliSpazi(text);
    if (s.isEmpty())
        return s;
    double x = 0.0;
    if (!TestoInNumeroOk(s, x, code)) {
        ErroreTrPiuTr(u"Numero \""_s, s, u"\" errato"_s);
        return s;
    }
    bool zeroVisibile = false;
    // These codes show a zero value as "0" or with its zero decimals; every other code leaves a
    // zero field blank.
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 10:
        case 13:
        case 16:
        case 21:
        case 25:
            zeroVisibile = true;
            break;
        default:
            break;
    }
    return FormattaNumero(code, !zeroVisibile, x);
}

QString SommaTesti(const QString& a, const QString& b, int code)
{
    // Unreadable texts count as 0, and a zero result is blank.
    return FormattaNumero(code, true, TestoInNumero(a, code) + TestoInNumero(b, code));
}

QString SottraiTesti(const QString& a, const QString& b, int code)
{
    return FormattaNumero(code, true, TestoInNumero(a, code) - TestoInNumero(b, code));
}

QString MoltiplicaTesti(const QString& a, const QString& b, int code)
{
    return FormattaNumero(code, true, TestoInNumero(a, code) * TestoInNumero(b, code));
}

QString SommaTestoNumero(const QString& text, int code, double x)
{
    return FormattaNumero(code, true, TestoInNumero(text, code) + x);
}

QString SommaTestiErr(const QString& a, const QString& b, int code, bool& errorFlag)
{
    // Both texts are read even when the first fails, so a failing second text is the one left in
    // UltimoTestoErrato.
    const double x = TestoInNumeroErr(a, code, errorFlag);
    const double y = TestoInNumeroErr(b, code, errorFlag);
    return FormattaNumero(code, true, x + y);
}

QString NormalizzaDecimali(const QString& text)
{
    if (!text.contains(u'.'))
        return text;
    Buffer s;
    s.append(reinterpret_cast<const char16_t*>(text.constData()), text.size());
    normalizzaDecimali(s);
    return bufferText(s);
}

QString TogliPunti(const QString& text)
{
    QString s = text;
    return s.remove(u'.');
}

QString TogliPuntiSpazi(const QString& text)
{
    QString s = text;
    // Dots become blanks so TogliTuttiSpazi removes both kinds of separator at once.
    return TogliTuttiSpazi(s.replace(u'.', u' '));
}

QString TogliSeparatoriMigliaia(const QString& text)
{
    // Only a text holding a comma loses its dots and blanks; "1.234" alone is left as it is.
    return text.contains(u',') ? TogliPuntiSpazi(text) : text;
}

}  // namespace base
