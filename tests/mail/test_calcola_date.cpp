/*
 * Checks the date arithmetic and calendar helpers: adding days, weeks, months or years to a
 * day/month/year text date, the distance between two dates, week number and day of the year, and a
 * month grid laid out by weekday. Each test fixes today as 14/03/2024 and makes it the working
 * date, so an empty date reads as that day. Results and errors come back as text, with a comma as
 * the decimal separator. Before November 1582 the calendar uses Julian weekdays and leap years,
 * and from then on Gregorian ones, with no days skipped in October 1582.
 */
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "mail/calcola_date.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QDate>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

using mail::UnitaDate;

namespace {

class CalcolaDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::resetAllState();
        base::statoDate().oggiFisso = QDate(2024, 3, 14);
        base::ImpostaDataLavoro();
    }
};

TEST_F(CalcolaDate, SumsOfDaysWeeksMonthsAndYears)
{
    struct Caso {
        QString data;
        QString numero;
        UnitaDate unita;
        QString atteso;
    };
    // 29 February plus years clamps to 28 February. A month sum whose day passes the month's end
    // rolls over instead: 31 January plus one month gives 3 March in 2023 and 2 March in 2024.
    // Half a month moves 16 days both ways: 15/02/2023 + 16 = 03/03/2023 and 15/03/2023 - 16 =
    // 27/02/2023.
    const std::vector<Caso> casi = {
        {u"29/02/2024"_s, u"1"_s, UnitaDate::Anni, u"28/02/2025"_s},
        {u"29/02/2024"_s, u"4"_s, UnitaDate::Anni, u"28/02/2028"_s},
        {u"31/01/2023"_s, u"1"_s, UnitaDate::Mesi, u"03/03/2023"_s},
        {u"31/01/2024"_s, u"1"_s, UnitaDate::Mesi, u"02/03/2024"_s},
        {u"15/01/2023"_s, u"1,5"_s, UnitaDate::Mesi, u"03/03/2023"_s},
        {u"15/11/2023"_s, u"3"_s, UnitaDate::Mesi, u"15/02/2024"_s},
        {u"15/01/2023"_s, u"25"_s, UnitaDate::Mesi, u"15/02/2025"_s},
        {u"15/03/2023"_s, u"-3"_s, UnitaDate::Mesi, u"15/12/2022"_s},
        {u"15/03/2023"_s, u"-0,5"_s, UnitaDate::Mesi, u"27/02/2023"_s},
        {u"01/03/2024"_s, u"-1"_s, UnitaDate::Giorni, u"29/02/2024"_s},
        {u"01/01/2020"_s, u"731"_s, UnitaDate::Giorni, u"01/01/2022"_s},
        {u"01/01/2020"_s, u"2,5"_s, UnitaDate::Giorni, u"03/01/2020"_s},
        {u"01/01/2020"_s, u"3,5"_s, UnitaDate::Giorni, u"05/01/2020"_s},
        {u"01/01/2020"_s, u"2"_s, UnitaDate::Settimane, u"15/01/2020"_s},
        {u"01/01/2020"_s, u"0,5"_s, UnitaDate::Settimane, u"05/01/2020"_s},
        // The calendar knows no reform gap: 4 October 1582 is followed by the 5th.
        {u"04/10/1582"_s, u"1"_s, UnitaDate::Giorni, u"05/10/1582"_s},
        {u"28/02/1500"_s, u"1"_s, UnitaDate::Giorni, u"29/02/1500"_s},
        {u"28/02/1700"_s, u"1"_s, UnitaDate::Giorni, u"01/03/1700"_s},
        {u"01/01/2020"_s, u"-800000"_s, UnitaDate::Giorni, QString()},
        {u"31/12/2023"_s, u"1,99"_s, UnitaDate::Mesi, QString()},
    };
    // Fractional days match rounding a half to even: 2,5 adds 2, 3,5 adds 4, and half a week (3,5
    // days) adds 4. The last two cases give an empty result and no error.
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.data + u" + "_s + c.numero).toStdString());
        const mail::EsitoCalcoloDate e = mail::SommaAData(c.data, c.numero, c.unita);
        EXPECT_EQ(e.risultato, c.atteso);
        EXPECT_TRUE(e.errore.isEmpty());
    }
}

TEST_F(CalcolaDate, BadDateOrCountIsAnErrorWithAnEmptyResult)
{
    struct Caso {
        QString data;
        QString numero;
        QString errore;
    };
    const std::vector<Caso> casi = {
        {u"31/02/2023"_s, u"1"_s, u"Data errata"_s},
        {u"32/01/2023"_s, u"1"_s, u"Data errata"_s},
        {QString(), u"1"_s, u"Data errata"_s},
        {u"01/01/2023"_s, u"abc"_s, u"N° di giorni/mesi errato"_s},
        {u"01/01/2023"_s, u"1e300"_s, u"N° di giorni/mesi errato"_s},
        {u"01/01/2023"_s, u"99999999999"_s, u"N° di giorni/mesi errato"_s},
    };
    // An impossible date and a count that is unreadable or too large each give their own message
    // and an empty result.
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.data + u" + "_s + c.numero).toStdString());
        const mail::EsitoCalcoloDate e = mail::SommaAData(c.data, c.numero, UnitaDate::Giorni);
        EXPECT_TRUE(e.risultato.isEmpty());
        EXPECT_EQ(e.errore, c.errore);
    }
    // The distance reports a bad second date with the same message.
    EXPECT_EQ(mail::DistanzaTraDate(u"01/01/2023"_s, u"32/01/2023"_s, UnitaDate::Giorni).errore,
              u"Data errata"_s);
}

TEST_F(CalcolaDate, DistanceReadsAnEmptyDateAsTheWorkingDate)
{
    // Today is 14/03/2024, so 14→24 March and 4→14 March are both 10 days; a blank string also
    // counts as empty.
    EXPECT_EQ(mail::DistanzaTraDate(QString(), u"24/03/2024"_s, UnitaDate::Giorni).risultato,
              u"10"_s);
    EXPECT_EQ(mail::DistanzaTraDate(u"04/03/2024"_s, u"  "_s, UnitaDate::Giorni).risultato,
              u"10"_s);
    EXPECT_EQ(mail::DistanzaTraDate(QString(), u"31/02/2024"_s, UnitaDate::Giorni).errore,
              u"Data errata"_s);
}

TEST_F(CalcolaDate, DistancesInEachUnit)
{
    struct Caso {
        QString prima;
        QString seconda;
        UnitaDate unita;
        QString atteso;
    };
    // Days come back as a signed integer and other units with two decimals. 1500 is a leap year
    // with 366 days, and October 1582 keeps all 31 days.
    const std::vector<Caso> casi = {
        {u"01/01/2020"_s, u"01/01/2022"_s, UnitaDate::Giorni, u"731"_s},
        {u"01/01/2022"_s, u"01/01/2020"_s, UnitaDate::Giorni, u"-731"_s},
        {u"10/03/2023"_s, u"10/03/2026"_s, UnitaDate::Anni, u"3,00"_s},
        {u"01/01/2023"_s, u"16/02/2023"_s, UnitaDate::Mesi, u"1,48"_s},
        {u"01/01/2023"_s, u"15/01/2023"_s, UnitaDate::Settimane, u"2,00"_s},
        {u"01/01/2023"_s, u"01/01/2023"_s, UnitaDate::Giorni, u"0"_s},
        {u"01/01/1500"_s, u"01/01/1501"_s, UnitaDate::Giorni, u"366"_s},
        {u"01/10/1582"_s, u"01/11/1582"_s, UnitaDate::Giorni, u"31"_s},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.prima + u" → "_s + c.seconda).toStdString());
        const mail::EsitoCalcoloDate e = mail::DistanzaTraDate(c.prima, c.seconda, c.unita);
        EXPECT_EQ(e.risultato, c.atteso);
        EXPECT_TRUE(e.errore.isEmpty());
    }
}

TEST_F(CalcolaDate, WeekNumberAndDayOfTheYear)
{
    struct Caso {
        int g, m, a;
        int settimana;
        int giorno;
    };
    // All expectations fit week = (day of year − 1) / 7 + 1, with week 1 starting on 1 January
    // whatever its weekday: 31/12/2024 is day 366, and 365 / 7 + 1 = 53.
    const std::vector<Caso> casi = {
        {1, 1, 2021, 1, 1},      {4, 1, 2021, 1, 4}, {11, 1, 2021, 2, 11},
        {31, 12, 2024, 53, 366}, {1, 1, 2024, 1, 1}, {8, 1, 2024, 2, 8},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(base::DataInTesto(c.g, c.m, c.a).toStdString());
        EXPECT_EQ(mail::SettimanaAnno(c.g, c.m, c.a), c.settimana);
        EXPECT_EQ(mail::GiornoAnno(c.g, c.m, c.a), c.giorno);
    }
}

// Issue 109: the calendar gave November 1582 to 1599 their Julian weekdays while the week
// number beside it took the Gregorian ones: 1 January 1590 stood under "Gio" in week 1 of a
// year whose first day the weekday routine gives as a Monday.
TEST_F(CalcolaDate, Issue109_FirstWeekdayOfTheMonthIsGregorianFromNovember1582AndJulianBefore)
{
    // Each year up to 1610 and every seventh after it must agree with QDate's weekday (1 = Monday)
    // and with the shared weekday routine, from November 1582 on.
    for (int anno = 1582; anno <= 2899; anno += anno < 1610 ? 1 : 7) {
        for (int mese = anno == 1582 ? 11 : 1; mese <= 12; ++mese) {
            SCOPED_TRACE(anno * 100 + mese);
            ASSERT_EQ(mail::primoDelMeseCalendario(mese, anno), QDate(anno, mese, 1).dayOfWeek());
            ASSERT_EQ(mail::primoDelMeseCalendario(mese, anno),
                      base::GiornoSettimana(1, mese, anno));
        }
    }
    // Julian weekdays: 1 January 1500 a Wednesday, 1 March 1582 a Thursday, 1 June 1000 a
    // Saturday.
    EXPECT_EQ(mail::primoDelMeseCalendario(1, 1500), 3);
    EXPECT_EQ(mail::primoDelMeseCalendario(3, 1582), 4);
    EXPECT_EQ(mail::primoDelMeseCalendario(6, 1000), 6);
    // October 1582 gives 0, matching the month the grid refuses below.
    EXPECT_EQ(mail::primoDelMeseCalendario(10, 1582), 0);
}

TEST_F(CalcolaDate, CalendarPlacesDaysByWeekdayAndWeekAndRefusesOctober1582)
{
    // Cells are indexed by week row from 1 and weekday column with Monday as 0; 0 marks an empty
    // cell.
    mail::GrigliaCalendario g{};
    ASSERT_TRUE(mail::RiempiCalendario(1, 2024, g));
    EXPECT_EQ(g[1][0], 1);   // Monday of the first week
    EXPECT_EQ(g[5][2], 31);  // Wednesday of the fifth week
    EXPECT_EQ(g[6][0], 0);
    // September 2024 starts on a Sunday, so Monday the 30th falls in the sixth row.
    ASSERT_TRUE(mail::RiempiCalendario(9, 2024, g));  // starts on a Sunday
    EXPECT_EQ(g[1][6], 1);
    EXPECT_EQ(g[6][0], 30);
    EXPECT_EQ(g[5][2], 25);
    const mail::GrigliaCalendario prima = g;
    // A refused month leaves the grid untouched.
    EXPECT_FALSE(mail::RiempiCalendario(10, 1582, g));
    EXPECT_EQ(g, prima);
    EXPECT_EQ(mail::NomiGiorniCalendario().first(), u"Lun"_s);
}

TEST_F(CalcolaDate, LeapYearsAndMonthLengths)
{
    // 1500 keeps the every-fourth-year rule, while 1700 follows the century rule.
    EXPECT_TRUE(mail::bisestileCalendario(1500));
    EXPECT_FALSE(mail::bisestileCalendario(1700));
    EXPECT_TRUE(mail::bisestileCalendario(2000));
    EXPECT_TRUE(mail::bisestileCalendario(2024));
    EXPECT_EQ(mail::giorniMeseCalendario(2, 2023), 28);
    EXPECT_EQ(mail::giorniMeseCalendario(13, 2024), 29);
    mail::DataCalendario d{31, 12, 2023};
    // Stepping forward and back changes the date in place across the year boundary.
    mail::giornoSuccessivoCalendario(d);
    EXPECT_EQ(d, (mail::DataCalendario{1, 1, 2024}));
    mail::giornoPrecedenteCalendario(d);
    EXPECT_EQ(d, (mail::DataCalendario{31, 12, 2023}));
    mail::DataCalendario zero{1, 1, 0};
    mail::giornoPrecedenteCalendario(zero);
    EXPECT_EQ(zero, (mail::DataCalendario{31, 12, 0}));
}

}  // namespace
