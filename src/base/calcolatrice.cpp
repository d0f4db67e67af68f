/*
 * Evaluates arithmetic typed as text. CalcolaEspressione rewrites the text (euro rate, spaces,
 * upper case, aliases, brackets, decimal comma, percentages) until nothing more changes, checks
 * the brackets and the characters, and only then hands it to a one-use recursive-descent
 * Valutatore. The Valutatore reads expression, term, power, sign and factor in that order of
 * precedence, applies a function name to the factor after it, and keeps only the first error code.
 * A RipristinaCalcolatrice guard clears statoNumeri().CalcolatriceNumeriOk for the whole
 * evaluation and restores it on every return. The exported helpers turn times, lone percentages
 * and euro texts into text this evaluator reads.
 */
#include "base/calcolatrice.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/testo.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// End-of-text sentinel; caratterePermesso refuses '\r', so no character of an accepted text can be
// taken for the end.
constexpr char16_t fineTesto = u'\r';
// Deeper nesting than this is no arithmetic a user types, and would exhaust the stack.
constexpr int profonditaMassima = 200;

// Indexed by Funzione, so both must keep the same order. RiconosciFunzione takes the first name
// that matches, so "SQRT" must stay before "SQR" or "SQRT9" would read as SQR followed by "T9".
const char16_t* const nomiFunzioni[] = {
    u"ARR", u"UZ",  u"DCM",    u"ARS", u"TRN", u"POS",  u"ABS", u"SQRT", u"SQR",
    u"SIN", u"COS", u"ARCTAN", u"LN",  u"ESP", u"FATT", u"LOG", u"SSIN", u"SCOS",
};

enum Funzione {
    fARR,
    fUZ,
    fDCM,
    fARS,
    fTRN,
    fPOS,
    fABS,
    fSQRT,
    fSQR,
    fSIN,
    fCOS,
    fARCTAN,
    fLN,
    fESP,
    fFATT,
    fLOG,
    fSSIN,
    fSCOS,
};

double PartePositiva(double x)
{
    return x >= 0 ? x : 0.0;
}

// Returns 1 only for a value that is positive and not null by ValoreNonNullo, else 0.
double GradinoUnitario(double x)
{
    return x > 0 && ValoreNonNullo(x) ? 1.0 : 0.0;
}

// NaN for an argument whose factorial is not finite (above 170).
double Fattoriale(double x)
{
    if (!std::isfinite(x) || x > 170.0)
        return std::numeric_limits<double>::quiet_NaN();
    // Truncated first, so FATT 5.7 is 5! = 120; anything below 2 gives 1.
    const int n = static_cast<int>(std::trunc(x));
    double r = 1.0;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}

// Upper-case letters only: the text is upper-cased before the check; the letters are those of the
// function names and the exponent E.
bool caratterePermesso(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c) {
        case u'%':
        case u'(':
        case u')':
        case u'*':
        case u'+':
        case u'-':
        case u'.':
        case u'/':
        case u'^':
        case u'A':
        case u'B':
        case u'C':
        case u'D':
        case u'E':
        case u'F':
        case u'G':
        case u'I':
        case u'L':
        case u'M':
        case u'N':
        case u'O':
        case u'P':
        case u'Q':
        case u'R':
        case u'S':
        case u'T':
        case u'U':
        case u'X':
        case u'Z':
            return true;
        default:
            return false;
    }
}

bool cifraOPunto(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// Replaces the first occurrence only; true when there was one.
bool sostituisciPrimo(QString& s, QStringView da, QStringView a)
{
    const qsizetype i = s.indexOf(da);
    if (i < 0)
        return false;
    s.replace(i, da.size(), a.toString());
    return true;
}

// "200+10%" becomes "200*1,1": the percent of the operand before it.
bool EspandiPercento(QString& s)
{
    // Only the first '%' per call; PreparaEspressione's loop repeats until none is left.
    const qsizetype perc = s.indexOf(u'%');
    if (perc < 0)
        return false;
    qsizetype inizio = perc;
    while (inizio > 0 && (cifraOPunto(s[inizio - 1].unicode()) || s[inizio - 1] == u','))
        --inizio;
    // A '%' with no digits before it, or at the very start ("10%"), stays in the text and the
    // evaluator later stops at it.
    if (inizio == perc || inizio == 0)
        return false;
    const QChar op = s[inizio - 1];
    // A '/' before the operand is not expanded, so "200/10%" keeps its '%'. Returning false here,
    // and not changing the text, is what lets the caller's loop end.
    if (op != u'+' && op != u'-' && op != u'*')
        return false;
    double n = 0.0;
    if (!TestoInNumeroOk(s.mid(inizio, perc - inizio), n, 17))
        return false;
    double fattore = n / 100;
    if (op == u'+')
        fattore = 1 + fattore;
    else if (op == u'-')
        fattore = 1 - fattore;
    // Written without thousands separators, which the expression would not read.
    QString testo = FormattaNumero(17, false, fattore);
    testo.remove(u'.');
    testo.remove(u' ');
    // Replaces the operator, the digits and the '%' (perc - inizio + 2 characters) with '*' and
    // the factor.
    s.replace(inizio - 1, perc - inizio + 2, u'*' + testo);
    return true;
}

// Each substitution touches only the first occurrence, so the caller loops until it returns false;
// "2,5+1,5" needs two rounds for its two commas.
bool PreparaEspressione(QString& s)
{
    bool cambiato = false;
    cambiato |= sostituisciPrimo(s, u"PI", u"3.1415926536");
    cambiato |= sostituisciPrimo(s, u"[", u"(");
    cambiato |= sostituisciPrimo(s, u"{", u"(");
    cambiato |= sostituisciPrimo(s, u"]", u")");
    cambiato |= sostituisciPrimo(s, u"}", u")");
    cambiato |= sostituisciPrimo(s, u",", u".");
    cambiato |= EspandiPercento(s);
    return cambiato;
}

// 0 when the brackets pair up, else codes 1 to 4.
int ControllaParentesi(const QString& s)
{
    // "()" is caught before counting, so "(()" reports code 1, not 3.
    if (s.contains(u"()"))
        return CalcoloParentesiNulla;
    int aperte = 0;
    int chiuse = 0;
    bool chiusaPrima = false;
    for (QChar c : s) {
        if (c == u'(')
            ++aperte;
        else if (c == u')' && ++chiuse > aperte)
            chiusaPrima = true;
    }
    // Example: "(1))" has one opening and two closing brackets, code 4; ")(" balances but its ')'
    // came first, code 2; "((1)" gives 3.
    if (chiuse > aperte)
        return CalcoloMancaAperta;
    if (chiusaPrima)
        return CalcoloChiusaInattesa;
    if (aperte > chiuse)
        return CalcoloMancaChiusa;
    return CalcoloOk;
}

// The recursive-descent reader; one per evaluation.
class Valutatore {
public:
    // Reads the first character at once, so m_c is always the character under examination and m_i
    // the index after it.
    explicit Valutatore(const QString& s) : m_s(s) { CarattereSeguente(); }

    double ValutaEspressione()
    {
        const double v = LeggiEspressione();
        if (m_c != fineTesto)
            errore(CalcoloTestoInPiu);
        return v;
    }

    int codice = 0;
    int posizione = 0;

private:
    // Keeps the first error only; later steps of an already failed reading cannot replace its
    // cause.
    void errore(int c)
    {
        if (codice == 0)
            codice = c;
    }

    // A value that is not finite is an error, not a number to go on with.
    double finito(double v)
    {
        if (!std::isfinite(v)) {
            errore(CalcoloValoreErrato);
            return 0.0;
        }
        return v;
    }

    void CarattereSeguente()
    {
        m_c = m_i < m_s.size() ? m_s[m_i].unicode() : fineTesto;
        ++m_i;
    }

    // Index of m_c in the text; used for the 1-based position reported to the caller.
    qsizetype indiceCorrente() const { return m_i - 1; }

    double LeggiEspressione()
    {
        double v = LeggiTermine();
        while (m_c == u'+' || m_c == u'-') {
            const char16_t op = m_c;
            CarattereSeguente();
            const double t = LeggiTermine();
            v = finito(op == u'+' ? v + t : v - t);
        }
        return v;
    }

    double LeggiTermine()
    {
        double v = LeggiPotenza();
        while (m_c == u'*' || m_c == u'/') {
            const char16_t op = m_c;
            CarattereSeguente();
            const double p = LeggiPotenza();
            if (op == u'*')
                v = finito(v * p);
            else
                v = p == 0.0 ? 0.0 : finito(v / p);
        }
        return v;
    }

    double LeggiPotenza()
    {
        double v = LeggiSegno();
        while (m_c == u'^') {
            CarattereSeguente();
            const double e = LeggiSegno();
            // Computed as exp(e·ln v): 2^3 gives 8, a negative base gives NaN and so error 6, and
            // the loop makes 2^3^2 read as (2^3)^2 = 64.
            v = finito(std::exp(e * std::log(v)));
        }
        return v;
    }

    double LeggiSegno()
    {
        // Only a minus is read here; a leading '+' is removed by CalcolaEspressione, and a minus
        // binds before '^', so "-2^2" raises -2 to the power.
        if (m_c == u'-') {
            CarattereSeguente();
            return -LeggiFattore();
        }
        return LeggiFattore();
    }

    double LeggiFattore()
    {
        // Counts brackets and function names nested inside each other. On overflow the reader
        // jumps to the sentinel so every loop above stops, and the result is discarded through the
        // error code.
        if (++m_profondita > profonditaMassima) {
            errore(CalcoloEspressioneErrata);
            m_i = m_s.size();
            CarattereSeguente();
            return 0.0;
        }
        double v = 0.0;
        if (cifraOPunto(m_c))
            v = LeggiNumeroEspr();
        else if (m_c == u'(')
            v = LeggiParentesi();
        else
            v = CalcolaFunzione();
        --m_profondita;
        return v;
    }

    double LeggiParentesi()
    {
        CarattereSeguente();
        const double v = LeggiEspressione();
        // A ')' missing after an inner expression, as in "(1(2))" where '(' follows the 1, records
        // the 1-based position without setting a code.
        if (m_c == u')')
            CarattereSeguente();
        else if (posizione == 0)
            posizione = static_cast<int>(indiceCorrente()) + 1;
        return v;
    }

    double LeggiNumeroEspr()
    {
        std::string run;
        while (cifraOPunto(m_c)) {
            run.push_back(static_cast<char>(m_c));
            CarattereSeguente();
        }
        // The exponent takes one character after E (a sign or a digit) and then digits, so
        // "1.5E-3" is read whole.
        if (m_c == u'E') {
            run.push_back('E');
            CarattereSeguente();
            if (m_c != fineTesto) {
                run.push_back(m_c < 128 ? static_cast<char>(m_c) : '?');
                CarattereSeguente();
            }
            while (cifraOPunto(m_c)) {
                run.push_back(static_cast<char>(m_c));
                CarattereSeguente();
            }
        }
        double v = 0.0;
        const char* b = run.data();
        const char* e = b + run.size();
        const auto [fine, ec] = std::from_chars(b, e, v);
        if (fine == e && ec == std::errc{})
            return std::isfinite(v) ? v : 0.0;
        // Out of range with "E-" is an underflow such as "1E-999", read as 0; an overflow such as
        // "1E999" is error 6.
        if (fine == e && ec == std::errc::result_out_of_range) {
            // Too small reads as 0; too large is no value.
            if (run.find("E-") != std::string::npos)
                return 0.0;
            errore(CalcoloValoreErrato);
            return 0.0;
        }
        // A run that std::from_chars cannot read completely falls back to the program's own number
        // reader.
        if (TestoInNumeroOk(QString::fromLatin1(run), v, 16))
            return v;
        errore(CalcoloValoreErrato);
        return 0.0;
    }

    int RiconosciFunzione() const
    {
        const QStringView resto = QStringView(m_s).mid(indiceCorrente());
        for (int f = 0; f <= fSCOS; ++f) {
            if (resto.startsWith(QStringView(nomiFunzioni[f])))
                return f;
        }
        return -1;
    }

    double CalcolaFunzione()
    {
        const int f = m_c == fineTesto ? -1 : RiconosciFunzione();
        if (f < 0) {
            if (posizione == 0)
                posizione = static_cast<int>(indiceCorrente()) + 1;
            // An operand missing at the very end reads as 0; anywhere else the text
            // cannot be read.
            if (m_c != fineTesto)
                errore(CalcoloTestoInPiu);
            return 0.0;
        }
        // Skips the name's characters so the reader stands on the argument.
        for (qsizetype k = QStringView(nomiFunzioni[f]).size(); k > 0; --k)
            CarattereSeguente();
        const double x = LeggiFattore();
        switch (f) {
            case fARR:
                // std::nearbyint uses the current rounding mode; in the default mode ARR 2.5 gives
                // 2 and ARR 3.5 gives 4.
                return std::nearbyint(x);
            case fUZ:
                return GradinoUnitario(x);
            case fDCM:
                return ParteDecimale(x);
            case fARS:
                // Rounds up whatever passes the integer: ARS 2.1 gives 3, ARS 2 stays 2.
                return std::nearbyint(x + 0.499999);
            case fTRN:
                return std::trunc(x);
            case fPOS:
                return PartePositiva(x);
            case fABS:
                return std::abs(x);
            case fSQRT:
                return finito(std::sqrt(x));
            case fSQR:
                return finito(x * x);
            case fSIN:
                return finito(std::sin(x));
            case fCOS:
                return finito(std::cos(x));
            case fARCTAN:
                return std::atan(x);
            case fLN:
                return finito(std::log(x));
            case fESP:
                return finito(std::exp(x));
            case fFATT:
                return finito(Fattoriale(x));
            case fLOG:
                return finito(std::log(x) / std::log(10.0));
            case fSSIN:
                // SSIN and SCOS take degrees: SSIN 30 gives 0.5.
                return finito(std::sin(x * 3.1415926535897932385 / 180));
            case fSCOS:
                return finito(std::cos(x * 3.1415926535897932385 / 180));
            default:
                return 0.0;
        }
    }

    const QString& m_s;
    qsizetype m_i = 0;
    char16_t m_c = fineTesto;
    int m_profondita = 0;
};

// Restores the saved flag in its destructor, so every early return of CalcolaEspressione puts it
// back; copying is deleted so the flag is never restored twice.
class RipristinaCalcolatrice {
public:
    RipristinaCalcolatrice() : m_prima(statoNumeri().CalcolatriceNumeriOk)
    {
        statoNumeri().CalcolatriceNumeriOk = false;
    }
    ~RipristinaCalcolatrice() { statoNumeri().CalcolatriceNumeriOk = m_prima; }
    RipristinaCalcolatrice(const RipristinaCalcolatrice&) = delete;
    RipristinaCalcolatrice& operator=(const RipristinaCalcolatrice&) = delete;

private:
    bool m_prima;
};

// Read as an integer; false when the part is not one.
bool parteIntera(QStringView s, int& n)
{
    bool ok = false;
    n = s.toInt(&ok);
    return ok;
}

}  // namespace

double CalcolaEspressione(const QString& text, int& position, int& code)
{
    RipristinaCalcolatrice guardia;
    position = 0;
    code = 0;
    // Euro texts are replaced before the spaces are removed, since sostituisciCambio looks past
    // spaces to decide where '*' goes.
    QString s = TogliTuttiSpazi(SostituisciCambioEuro(text));
    if (s.isEmpty())
        return 0.0;

    s = s.toUpper();
    // Done before 'X' becomes '*', which would otherwise break "EXP" apart.
    s.replace(u"EXP"_s, u"ESP"_s);
    // A single colon reads as hours and minutes: "1:30" becomes 1+0.0166666667*30, about 1.5.
    if (s.count(u':') == 1)
        s.replace(u":"_s, u"+0.0166666667*"_s);
    // Lets "3x4" mean 3*4; the text is already upper case.
    s.replace(u'X', u'*');
    while (PreparaEspressione(s)) {
    }

    code = ControllaParentesi(s);
    if (code == 0) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (!caratterePermesso(s[i].unicode())) {
                code = CalcoloCarattereErrato;
                position = static_cast<int>(i) + 1;
                break;
            }
        }
    }
    if (code != 0)
        return 0.0;

    if (s.startsWith(u'.'))
        s.prepend(u'0');
    else if (s.startsWith(u'+'))
        s.remove(0, 1);
    Valutatore v(s);
    double valore = v.ValutaEspressione();
    position = v.posizione;
    code = v.codice;
    // A result can still be infinite or NaN without any step setting a code, so this check is the
    // last one.
    if (code == 0 && !std::isfinite(valore))
        code = CalcoloValoreErrato;
    // Position is passed back even when code is 0: an operand missing at the end ("2+") sets it
    // and gives 2.
    return code == 0 ? valore : 0.0;
}

QString TestoErroreCalcolo(int code)
{
    switch (code) {
        case 1:
            return u"coppia di parentesi nulla \"()\""_s;
        case 2:
            return u" \")\" inattesa"_s;
        case 3:
            return u"manca \")\""_s;
        case 4:
            return u"manca \"(\""_s;
        case 5:
            return u"carattere non riconosciuto"_s;
        case 6:
            return u"valore numerico non corretto"_s;
        case 7:
        case 9:
            return u"espressione errata"_s;
        case 8:
            return u"divisione per 0"_s;
        case 10:
            return u"nell'espressione"_s;
        default:
            return {};
    }
}

QString OreInEspressione(const QString& text)
{
    if (!text.contains(u':'))
        return text;
    const qsizetype dueP = text.count(u':');
    // A span "h1:m1-h2:m2" becomes the difference of two hour values with decimal commas;
    // CalcolaEspressione later turns those commas into points.
    if (dueP == 2 && text.count(u'-') == 1) {
        const qsizetype meno = text.indexOf(u'-');
        const QStringView da = QStringView(text).left(meno);
        const QStringView a = QStringView(text).mid(meno + 1);
        const qsizetype p1 = da.indexOf(u':');
        const qsizetype p2 = a.indexOf(u':');
        int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
        if (p1 < 0 || p2 < 0 || !parteIntera(da.left(p1), h1) || !parteIntera(da.mid(p1 + 1), m1) ||
            !parteIntera(a.left(p2), h2) || !parteIntera(a.mid(p2 + 1), m2))
            return text;
        // A span over midnight: "22:00-6:00" takes 6 as 30, giving 30,00-22,00, 8 hours.
        if (h1 > h2)
            h2 += 24;
        // In hundredths of an hour, so 60 minutes or more carry into the hours.
        auto centesimi = [](int h, int m) {
            const long long c = static_cast<long long>(h) * 100 +
                                static_cast<long long>(std::nearbyint(m * 100.0 / 60.0));
            return QString::number(c / 100) + u',' + DueCifre(static_cast<int>(c % 100));
        };
        // Example: "8:30-17:45" gives "17,75-8,50", which is 9.25 hours.
        return centesimi(h2, m2) + u'-' + centesimi(h1, m1);
    }

    QStringView s(text);
    const bool negativo = s.startsWith(u'-');
    if (negativo)
        s = s.mid(1);
    const QList<QStringView> parti = s.split(u':');
    if (parti.size() > 3)
        return text;
    // Parts weigh hours, minutes, seconds in order, so "1:30" is 3600+1800 = 5400 seconds and
    // returns "5400/3600".
    const int fattori[] = {3600, 60, 1};
    long long secondi = 0;
    for (qsizetype i = 0; i < parti.size(); ++i) {
        // A part that is no number ("1:3x") leaves the text as typed, for the reader to refuse:
        // counted as 0 it gave another time. An empty part ("1:") is 0.
        const QString parte = parti[i].toString();
        double x = 0;
        if (!TestoInNumeroOk(parte, x, 0))
            return text;
        secondi += static_cast<long long>(TestoInIntero(parte)) * fattori[i];
    }
    return (negativo ? u"-"_s : QString()) + QString::number(secondi) + u"/3600"_s;
}

QString PercentoInEspressione(const QString& text)
{
    if (!text.contains(u'%'))
        return text;
    // A '-' anywhere also counts as an operator, so "-5%" is returned unchanged.
    for (QChar c : text) {
        if (c == u'+' || c == u'-' || c == u'/' || c == u'*')
            return text;
    }
    QString s = text;
    return s.replace(u"%"_s, u"/100"_s);
}

namespace {

/// The rate in place of the euro text at pos: a number (a separator too: "2." and ",5" are
/// numbers) or bracket beside it multiplies it, so "2 €" is two euros in lire and not the
/// digits 2 and 1 936,27 run together.
void sostituisciCambio(QString& s, qsizetype pos, qsizetype lunghezza, const QString& cambio)
{
    qsizetype p = pos;
    while (p > 0 && s[p - 1].isSpace())
        --p;
    const auto numerico = [](QChar c) { return c.isDigit() || c == u',' || c == u'.'; };
    // Looks past spaces on both sides: "(1+2)€" and "€ 3" both get a '*' between the rate and
    // their operand.
    const bool prima = p > 0 && (numerico(s[p - 1]) || s[p - 1] == u')');
    qsizetype q = pos + lunghezza;
    while (q < s.size() && s[q].isSpace())
        ++q;
    const bool dopo = q < s.size() && (numerico(s[q]) || s[q] == u'(');
    s.replace(pos, lunghezza, (prima ? u"*"_s : QString()) + cambio + (dopo ? u"*"_s : QString()));
}

}  // namespace

QString SostituisciCambioEuro(const QString& text)
{
    QString s = text;
    // Read from the settings at each call, so a changed rate counts for the next evaluation.
    const QString cambio = FormattaNumero(10, false, impostazioni().CambioLireEuro);
    const qsizetype e = s.indexOf(QChar(0x20AC));
    if (e >= 0)
        sostituisciCambio(s, e, 1, cambio);
    // Searched after the sign has been replaced, in the already modified text; each is replaced
    // once only.
    const qsizetype w = s.indexOf(u"EURO", 0, Qt::CaseInsensitive);
    if (w >= 0)
        sostituisciCambio(s, w, 4, cambio);
    return s;
}

}  // namespace base
