/*
 * Implements the date calculator's calendar and its two calculations. Leap years and month lengths
 * come from the shared base routines. Whole dates are moved by turning them into a count of days
 * from 1 January of year 0 and back. SommaAData reads a date and a count, then moves the date by
 * days or weeks through that count, by months with month arithmetic, or by years. DistanzaTraDate
 * subtracts two day counts, or compares year, month and day parts, for the chosen unit. Results
 * become text only when the date is valid in the calendar, so an out-of-range result is an empty
 * string.
 */
#include "mail/calcola_date.h"

#include "base/date.h"
#include "base/numeri.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// The last year the calendar holds: daNumeroGiorno gives up past it and dataCalendarioValida
// rejects it.
constexpr int ultimoAnno = 9999;
// Far beyond any date the calendar holds, small enough for an int.
constexpr double contoMassimo = 10'000'000.0;

// Century keys for primoDelMeseCalendario; a century outside 0-28 gets 0.
int chiaveSecolo(int c)
{
    switch (c) {
        case 0:
        case 7:
        case 14:
        case 17:
        case 21:
        case 25:
            return 6;
        case 1:
        case 8:
        case 15:
            return 5;
        case 2:
        case 9:
        case 18:
        case 22:
        case 26:
            return 4;
        case 3:
        case 10:
            return 3;
        case 4:
        case 11:
        case 19:
        case 23:
        case 27:
            return 2;
        case 6:
        case 13:
            return 0;
        case 5:
        case 12:
        case 16:
        case 20:
        case 24:
        case 28:
            return 1;
        default:
            return 0;
    }
}

constexpr std::array<int, 12> chiaveMese = {1, 4, 4, 7, 2, 5, 7, 3, 6, 1, 4, 6};

// Days from 1 January of year 0 by the calendar's own rules.
long long numeroGiorno(const DataCalendario& d)
{
    long long n = 0;
    for (int a = 0; a < d.anno; ++a)
        n += bisestileCalendario(a) ? 366 : 365;
    for (int m = 1; m < d.mese; ++m)
        n += giorniMeseCalendario(m, d.anno);
    return n + d.giorno - 1;
}

// Subtracts whole years, then whole months, from n. It returns false for a negative n or one past
// year 9999, leaving d untouched. Example: n = 31 stays in year 0, January's 31 days leave 0,
// giving 1 February of year 0.
bool daNumeroGiorno(long long n, DataCalendario& d)
{
    if (n < 0)
        return false;
    int anno = 0;
    while (true) {
        const int giorni = bisestileCalendario(anno) ? 366 : 365;
        if (n < giorni)
            break;
        n -= giorni;
        if (++anno > ultimoAnno)
            return false;
    }
    int mese = 1;
    while (n >= giorniMeseCalendario(mese, anno)) {
        n -= giorniMeseCalendario(mese, anno);
        ++mese;
    }
    d = {int(n) + 1, mese, anno};
    return true;
}

// C++ division truncates toward zero, so negative counts work with one borrow. Example: month 2
// with mesi = -3 gives anno += 0 and mese = -1, which becomes month 11 of the previous year. Month
// 11 with mesi = 14 gives month 1, two years on.
void aggiungiMesi(DataCalendario& d, int mesi)
{
    d.anno += mesi / 12;
    d.mese += mesi % 12;
    if (d.mese > 12) {
        d.mese -= 12;
        ++d.anno;
    } else if (d.mese < 1) {
        d.mese += 12;
        --d.anno;
    }
}

// An invalid date gives an empty text, which SommaAData returns as its empty result.
QString testoData(const DataCalendario& d)
{
    return dataCalendarioValida(d) ? base::DataInTesto(d.giorno, d.mese, d.anno) : QString();
}

}  // namespace

// The program's shared calendar is already Julian before 1582.
bool bisestileCalendario(int anno)
{
    return base::AnnoBisestile(anno);
}

int giorniMeseCalendario(int mese, int anno)
{
    return base::GiorniMese(mese, anno);
}

// No check of the incoming date; from 31 December it rolls to 1 January of the next year with no
// upper limit.
void giornoSuccessivoCalendario(DataCalendario& d)
{
    if (d.giorno >= giorniMeseCalendario(d.mese, d.anno)) {
        d.giorno = 1;
        if (++d.mese > 12) {
            d.mese = 1;
            ++d.anno;
        }
    } else {
        ++d.giorno;
    }
}

// Year 0 is a floor: going back from 1 January of year 0 gives 31 December of year 0.
void giornoPrecedenteCalendario(DataCalendario& d)
{
    if (d.giorno <= 1) {
        if (--d.mese < 1) {
            d.mese = 12;
            if (d.anno > 0)
                --d.anno;
        }
        d.giorno = giorniMeseCalendario(d.mese, d.anno);
    } else {
        --d.giorno;
    }
}

// The 0 for October 1582 is what makes RiempiCalendario refuse that month.
int primoDelMeseCalendario(int mese, int anno)
{
    if (mese == 10 && anno == 1582)
        return 0;
    const int r = anno % 100;
    // The Gregorian years of century 15 (from November 1582) take the key of the century
    // 400 years on, as the weekday routine of the dates does: one window, one weekday.
    const bool gregoriano15 = anno / 100 == 15 && (anno > 1582 || mese > 10);
    int s = (r + r / 4) % 7 + chiaveSecolo(gregoriano15 ? 19 : anno / 100);
    if (mese <= 2 && bisestileCalendario(anno))
        --s;
    const int m = chiaveMese[std::size_t(std::clamp(mese, 1, 12) - 1)];
    // C++ takes the remainder of a negative s as negative, as the rule wants.
    const int w = (m + s % 7 + 5) % 7;
    // m is at least 1 and s % 7 at least -6, so the sum is never negative. A 0 from the remainder
    // becomes 7.
    return w == 0 ? 7 : w;
}

bool dataCalendarioValida(const DataCalendario& d)
{
    return d.anno >= 0 && d.anno <= ultimoAnno && d.mese >= 1 && d.mese <= 12 && d.giorno >= 1 &&
           d.giorno <= giorniMeseCalendario(d.mese, d.anno);
}

bool leggiDataCalendario(const QString& testo, DataCalendario& d, bool vuotaOggi)
{
    int g = 0, m = 0, a = 0;
    if ((!vuotaOggi && testo.trimmed().isEmpty()) || !base::TestoInData(testo, g, m, a))
        return false;
    d = {g, m, a};
    return dataCalendarioValida(d);
}

// p is the cell's position counted from the first's weekday; each column holds one week and each
// row one weekday. Example: w = 3, day 5 gives p = 7, column 1, row 6; day 6 gives p = 8, column
// 2, row 0. The largest p, 7 + 31 - 1 = 37, lands in column 6. Column 0 is never cleared.
bool RiempiCalendario(int mese, int anno, GrigliaCalendario& griglia)
{
    const int w = primoDelMeseCalendario(mese, anno);
    if (w == 0)
        return false;
    for (std::size_t c = 1; c < griglia.size(); ++c)
        griglia[c].fill(0);
    const int giorni = giorniMeseCalendario(mese, anno);
    for (int k = 1; k <= giorni; ++k) {
        const int p = w + k - 1;
        const int colonna = (p - 1) / 7 + 1;
        const int riga = p % 7 == 0 ? 6 : p % 7 - 1;
        griglia[std::size_t(colonna)][std::size_t(riga)] = k;
    }
    return true;
}

QStringList NomiGiorniCalendario()
{
    return {u"Lun"_s, u"Mar"_s, u"Mer"_s, u"Gio"_s, u"Ven"_s, u"Sab"_s, u"Dom"_s};
}

int SettimanaAnno(int giorno, int mese, int anno)
{
    const int n = base::GiorniTraDate(1, 1, anno, giorno, mese, anno);
    const int w1 = base::GiornoSettimana(1, 1, anno);
    // n counts days from 1 January. With w1 below 4, the first partial week already counts as week
    // 1. Otherwise it can give 0, raised to 1: w1 = 5, n = 0 gives 4 / 7 = 0.
    const int settimana = w1 < 4 ? (w1 + n + 6) / 7 : (w1 + n - 1) / 7;
    return std::max(settimana, 1);
}

int GiornoAnno(int giorno, int mese, int anno)
{
    return base::GiorniTraDate(1, 1, anno, giorno, mese, anno) + 1;
}

EsitoCalcoloDate SommaAData(const QString& data, const QString& numero, UnitaDate unita)
{
    DataCalendario d;
    if (!leggiDataCalendario(data, d))
        return {QString(), u"Data errata"_s};
    double conto = 0;
    // The negated comparison also rejects a NaN count.
    if (!base::TestoInNumeroOk(numero, conto, 10) || !(std::abs(conto) <= contoMassimo))
        return {QString(), u"N° di giorni/mesi errato"_s};

    switch (unita) {
        case UnitaDate::Giorni:
        case UnitaDate::Settimane: {
            const double giorni = unita == UnitaDate::Settimane ? conto * 7 : conto;
            // Rounded to the nearest day, halves to even under the default rounding mode: 1.5
            // weeks = 10.5 days moves 10.
            const long long n = static_cast<long long>(std::nearbyint(giorni));
            if (!daNumeroGiorno(numeroGiorno(d) + n, d))
                return {};
            break;
        }
        case UnitaDate::Mesi: {
            const double intero = std::trunc(conto);
            aggiungiMesi(d, int(intero));
            // The fraction is taken as part of 31 days: 1.5 months moves one month plus
            // nearbyint(15.5) = 16 days.
            d.giorno += int(std::nearbyint((conto - intero) * 31));
            // Only one carry or borrow is done, and only when the month is in range. Example: 31
            // January plus 1 month is 31 February, which becomes 3 March, or 2 March in a leap
            // year.
            if (d.mese >= 1 && d.mese <= 12) {
                if (d.giorno > giorniMeseCalendario(d.mese, d.anno)) {
                    d.giorno -= giorniMeseCalendario(d.mese, d.anno);
                    aggiungiMesi(d, 1);
                } else if (d.giorno < 1) {
                    aggiungiMesi(d, -1);
                    d.giorno += giorniMeseCalendario(d.mese, d.anno);
                }
            }
            break;
        }
        case UnitaDate::Anni:
            // Moving 29 February to 28 first means the day exists in any target year. A year
            // pushed past 9999 or below 0 fails later in testoData.
            if (d.giorno == 29 && d.mese == 2)
                d.giorno = 28;
            d.anno += int(std::nearbyint(conto));
            break;
    }
    return {testoData(d), QString()};
}

EsitoCalcoloDate DistanzaTraDate(const QString& prima, const QString& seconda, UnitaDate unita)
{
    DataCalendario d1, d2;
    if (!leggiDataCalendario(prima, d1, true) || !leggiDataCalendario(seconda, d2, true))
        return {QString(), u"Data errata"_s};
    // Both dates go through the same day count, so the result follows the calendar's own leap
    // rules.
    const double giorni = double(numeroGiorno(d2) - numeroGiorno(d1));
    switch (unita) {
        case UnitaDate::Giorni:
            return {base::FormattaNumero(1, false, giorni), QString()};
        case UnitaDate::Settimane:
            return {base::FormattaNumero(12, false, giorni / 7), QString()};
        case UnitaDate::Mesi:
            // Parts are compared field by field: 15 January to 15 March is exactly 2. Days count
            // as thirty-firsts whatever the month's length.
            return {base::FormattaNumero(12, false,
                                         (d2.anno - d1.anno) * 12.0 + (d2.mese - d1.mese) +
                                             (d2.giorno - d1.giorno) / 31.0),
                    QString()};
        case UnitaDate::Anni:
            return {base::FormattaNumero(12, false,
                                         (d2.anno - d1.anno) + (d2.mese - d1.mese) / 12.0 +
                                             (d2.giorno - d1.giorno) / 365.0),
                    QString()};
    }
    // Reached only for a value outside the four units; it gives an empty result and no error.
    return {};
}

QStringList NomiUnitaDate()
{
    return {u"Giorni"_s, u"Settimane"_s, u"Mesi"_s, u"Anni"_s};
}

QStringList VociSommaRapida()
{
    return {u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s,
            u"8"_s,  u"9"_s,  u"10"_s, u"12"_s, u"15"_s, u"18"_s, u"20"_s,
            u"24"_s, u"30"_s, u"36"_s, u"40"_s, u"48"_s, u"50"_s, u"60"_s};
}

}  // namespace mail
