#pragma once

// The date calculator's own calendar (Julian before 1582, no October 1582) and its sums
// and distances of dates.

#include <QString>
#include <QStringList>

#include <array>

namespace mail {

enum class SceltaCalcolo : int { Data = 0, Distanza = 1 };
enum class UnitaDate : int { Giorni = 0, Settimane = 1, Mesi = 2, Anni = 3 };

struct DataCalendario {
    int giorno = 0;
    int mese = 0;
    int anno = 0;
    friend bool operator==(const DataCalendario&, const DataCalendario&) = default;
};

bool bisestileCalendario(int anno);
int giorniMeseCalendario(int mese, int anno);
void giornoSuccessivoCalendario(DataCalendario& d);
void giornoPrecedenteCalendario(DataCalendario& d);
/// Weekday of the first of the month, 1 Monday ... 7 Sunday; 0 for October 1582.
int primoDelMeseCalendario(int mese, int anno);
/// Day and month inside the calendar, year 0 to 9999.
bool dataCalendarioValida(const DataCalendario& d);
/// A typed date (TestoInData) that also exists in the calendar. An empty text is no date,
/// or with vuotaOggi the working date.
bool leggiDataCalendario(const QString& testo, DataCalendario& d, bool vuotaOggi = false);

/// Day numbers of a month by [column][row]: column 0 is left for the weekday names, rows
/// are Monday to Sunday; 0 is an empty cell.
using GrigliaCalendario = std::array<std::array<int, 7>, 7>;
/// False, with the grid untouched, for October 1582.
bool RiempiCalendario(int mese, int anno, GrigliaCalendario& griglia);
QStringList NomiGiorniCalendario();

/// The week of the year shown for a date, 1 at least.
int SettimanaAnno(int giorno, int mese, int anno);
/// 1 for 1 January.
int GiornoAnno(int giorno, int mese, int anno);

/// A calculation's result text, or the error to show (then the result is empty).
struct EsitoCalcoloDate {
    QString risultato;
    QString errore;
};

/// The first date moved by a count of units; an empty result when it is no valid date.
/// Negative months count back, borrowing from the year.
EsitoCalcoloDate SommaAData(const QString& data, const QString& numero, UnitaDate unita);
/// From the first date to the second, negative when the second is earlier; an empty date is
/// the working date.
EsitoCalcoloDate DistanzaTraDate(const QString& prima, const QString& seconda, UnitaDate unita);

QStringList NomiUnitaDate();
/// The quick counts offered for sums.
QStringList VociSommaRapida();

}  // namespace mail
