/*
 * Exercises the date routines: packing dates into integer keys and back, day-count date-time
 * values, reading typed text as a date with missing parts taken from a working date, calendar
 * arithmetic and names, and the working-date state. Every test runs in DateTest. It resets all
 * global state, points the Sys folder at a temporary directory so that reported errors are logged
 * there, and fixes today at 15/03/2024 so that completed dates are predictable. A
 * RecordingPresenter installed through ScopedPresenter captures every message, so tests can count
 * reports. Tests that switch statoDate or impostazioni flags rely on TearDown's reset to leave the
 * next test unaffected.
 */
#include "base/cartelle.h"
#include "base/date.h"
#include "base/domanda.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/presenter.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace base;

namespace {

// Three ints that the tests pass as the day, month and year arguments of the routines under test;
// Data{15, 3, 2024} stands for QDate(2024, 3, 15). Defaulted equality lets EXPECT_EQ compare whole
// dates.
struct Data {
    int g, m, a;
    friend bool operator==(const Data&, const Data&) = default;
};

// Prints g/m/a, so a failing EXPECT_EQ on Data and the PrintToString traces show a readable date.
std::ostream& operator<<(std::ostream& os, const Data& d)
{
    return os << d.g << '/' << d.m << '/' << d.a;
}

class DateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Global date, settings and message state persists across tests, so each test starts from
        // the reset values.
        platform::resetAllState();
        // Messages shown are logged to the error log of the Sys folder.
        cartelle().CartellaDatiSys = cartellaLog.path() + u'/';
        // Completion tests below expect month 3 and year 2024 when those parts are left out, which
        // comes from this working date.
        lavoroIl(QDate(2024, 3, 15));
    }
    void TearDown() override { platform::resetAllState(); }

    // Sets the fixed "today" and recomputes every derived working-date field; ImpostaDataLavoro
    // must run after oggiFisso changes or the derived fields keep the old day.
    static void lavoroIl(const QDate& d)
    {
        statoDate().oggiFisso = d;
        ImpostaDataLavoro();
    }

    // Wraps TestoInData so a test can compare the three parts as one Data; ok is optional and
    // receives whether the text was read as a date.
    static Data leggi(const QString& testo, bool* ok = nullptr)
    {
        // Zero-initialised, so parts the reader does not set stay 0 in the comparison.
        Data d{};
        const bool letto = TestoInData(testo, d.g, d.m, d.a);
        if (ok)
            *ok = letto;
        return d;
    }

    // Must outlive SetUp's use of its path, which is why it is a member rather than a local.
    QTemporaryDir cartellaLog;
    RecordingPresenter rec;
    // Declared after rec so it is destroyed first, removing the presenter before rec itself goes
    // away.
    ScopedPresenter guard{&rec};
};

TEST_F(DateTest, ChiaveDataPacksAndUnpacks)
{
    // The key is g + 35·m + 500·a, as the overflow cases further down also show: 15 + 105 +
    // 1012000 = 1012120.
    EXPECT_EQ(ChiaveData(15, 3, 2024), 1012120);
    Data d{};
    ChiaveInData(1012120, d.g, d.m, d.a);
    EXPECT_EQ(d, (Data{15, 3, 2024}));
    // A zero day or month gives key 0 instead of a packed value.
    EXPECT_EQ(ChiaveDataOZero(0, 3, 2024), 0);
    EXPECT_EQ(ChiaveDataOZero(5, 0, 2024), 0);
    EXPECT_EQ(ChiaveDataOZero(5, 3, 2024), ChiaveData(5, 3, 2024));
    EXPECT_EQ(AnnoDaChiave(1012120), 2024);
    EXPECT_EQ(ChiaveDataInTesto(15, 3, 2024), u"1012120"_s);
}

TEST_F(DateTest, BothKeysRoundTripAndGrowWithTheDate)
{
    int chiavePrima = 0;
    int chiave31Prima = 0;
    // Walks every day from 1999 to 2025, so month ends, leap days and year changes are all
    // covered.
    for (QDate d(1999, 1, 1); d <= QDate(2025, 12, 31); d = d.addDays(1)) {
        SCOPED_TRACE(d.toString(u"dd/MM/yyyy"_s).toStdString());
        const int k = ChiaveData(d.day(), d.month(), d.year());
        const int k31 = ChiaveData31(d.day(), d.month(), d.year());
        Data back{};
        ChiaveInData(k, back.g, back.m, back.a);
        ASSERT_EQ(back, (Data{d.day(), d.month(), d.year()}));
        Chiave31InData(k31, back.g, back.m, back.a);
        ASSERT_EQ(back, (Data{d.day(), d.month(), d.year()}));
        // Keys rising strictly with each day means comparing keys orders dates the same way as
        // comparing the dates.
        ASSERT_GT(k, chiavePrima);
        ASSERT_GT(k31, chiave31Prima);
        chiavePrima = k;
        chiave31Prima = k31;
    }
    // Like ChiaveDataOZero, the 31-based key is 0 when the day is 0.
    EXPECT_EQ(ChiaveData31(0, 3, 2024), 0);
}

TEST_F(DateTest, KeyTextsAndDateTimeKeys)
{
    EXPECT_EQ(ChiaveInTestoData(ChiaveData(5, 3, 2024)), u"05/03/2024"_s);
    // Key 0 and negative keys give an empty text, not a formatted date.
    EXPECT_EQ(ChiaveInTestoData(0), QString());
    EXPECT_EQ(ChiaveInTestoData(-5), QString());
    EXPECT_EQ(Chiave31InTestoData(ChiaveData31(31, 3, 2024)), u"31/03/2024"_s);
    EXPECT_EQ(Chiave31InTestoData(0), QString());
    EXPECT_EQ(DataOraInChiave(0), 0);
    // The time of day is dropped: 18:30 on 15/03/2024 gives the same key as the date alone.
    EXPECT_EQ(DataOraInChiave(toDataOra(QDateTime(QDate(2024, 3, 15), QTime(18, 30)))), 1012120);
    EXPECT_EQ(TestoDataInChiave(u"  "_s), 0);
    EXPECT_EQ(TestoDataInChiave(u"15/03/2024"_s), 1012120);
    // A year too long for an int makes the text give key 0.
    EXPECT_EQ(TestoDataInChiave(u"1/1/99999999999"_s), 0);
}

TEST_F(DateTest, DateTimeValuesCountDaysFrom1899)
{
    // Day 0 is 30/12/1899, so 1/1/1900 is day 2 and the time of day is the fractional part: 06:00
    // adds 0.25.
    EXPECT_EQ(toDataOra(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(toDataOra(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(toDataOra(QDate(2001, 1, 1)), 36892);
    EXPECT_DOUBLE_EQ(toDataOra(QDateTime(QDate(2001, 1, 1), QTime(6, 0))), 36892.25);
    // Before day 0 the whole part steps back and the fraction still counts forward from midnight:
    // -1.25 is one day back at 06:00, not 30 hours back.
    EXPECT_DOUBLE_EQ(toDataOra(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(fromDataOra(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(fromDataOra(36892.5), QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
    // A value far beyond any calendar date gives an invalid QDateTime.
    EXPECT_FALSE(fromDataOra(1e300).isValid());
}

TEST_F(DateTest, TestoInDataCompletesFromTheWorkingDate)
{
    struct Caso {
        QString testo;
        Data atteso;
    };
    // Missing parts come from the working date 15/03/2024. Digit runs get slashes first: "1503"
    // reads as 1/5/03 and "15324" as 15/3/24. Two-digit years up to 80 land in the 2000s and 81 to
    // 99 in the 1900s. A month name becomes its number, an empty middle part keeps the working
    // month, and a trailing dot is ignored.
    const std::vector<Caso> casi = {
        {u"5"_s, {5, 3, 2024}},           {u"5/4"_s, {5, 4, 2024}},
        {u"050424"_s, {5, 4, 2024}},      {u"1503"_s, {1, 5, 2003}},
        {u"5 aprile 24"_s, {5, 4, 2024}}, {u"5.4.1999"_s, {5, 4, 1999}},
        {u""_s, {15, 3, 2024}},           {u"   "_s, {15, 3, 2024}},
        {u"05/04/2024"_s, {5, 4, 2024}},  {u"15324"_s, {15, 3, 2024}},
        {u"05042024"_s, {5, 4, 2024}},    {u"5-4-81"_s, {5, 4, 1981}},
        {u"29/02/2024"_s, {29, 2, 2024}}, {u"1/1/80"_s, {1, 1, 2080}},
        {u"1/1/2899"_s, {1, 1, 2899}},    {u"12 DICEMBRE"_s, {12, 12, 2024}},
        {u"5//2023"_s, {5, 3, 2023}},     {u"05/03/2024."_s, {5, 3, 2024}},
        {u"5/4/0"_s, {5, 4, 2000}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        bool ok = false;
        EXPECT_EQ(leggi(c.testo, &ok), c.atteso);
        EXPECT_TRUE(ok);
    }
}

TEST_F(DateTest, TestoInDataWithoutCompletionLeavesMissingPartsAtZero)
{
    // With completion off, missing day and month stay 0; the missing year is read as 0 and becomes
    // 2000 through AnnoQuattroCifre.
    statoDate().CompletaDataOk = false;
    EXPECT_EQ(leggi(u"5"_s), (Data{5, 0, 2000}));
    EXPECT_EQ(leggi(u"5/4"_s), (Data{5, 4, 2000}));
    EXPECT_EQ(leggi(u""_s), (Data{0, 0, 2000}));
}

TEST_F(DateTest, TestoInDataFailsOnAPartThatIsNotANumber)
{
    bool ok = true;
    // The third part does not fit in an int, so the reader reports failure.
    leggi(u"1/1/99999999999"_s, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(DateTest, TestoInDataReadsTheYearFirstWhenTheDayIsNotFirst)
{
    // With day-first off, a three-part text is read year, month, day.
    statoDate().DataGiornoPrimaOk = false;
    EXPECT_EQ(leggi(u"2024/03/05"_s), (Data{5, 3, 2024}));
    // An empty text is the working date as it is.
    EXPECT_EQ(leggi(u""_s), (Data{15, 3, 2024}));
}

TEST_F(DateTest, TextHelpersOfTheReader)
{
    // Digit-only input gets slashes according to its length: 3 digits split 1/1/1, 4 split 1/1/2,
    // 5 split 2/1/2, 6 split 2/2/2, 8 split 2/2/4. Other lengths, and texts with any non-digit,
    // come back unchanged except for the trimmed spaces.
    const std::vector<std::pair<QString, QString>> barre = {
        {u"154"_s, u"1/5/4"_s},
        {u"1503"_s, u"1/5/03"_s},
        {u"15324"_s, u"15/3/24"_s},
        {u"050424"_s, u"05/04/24"_s},
        {u"05042024"_s, u"05/04/2024"_s},
        {u"1234567"_s, u"1234567"_s},
        {u"12"_s, u"12"_s},
        {u" 5/4 "_s, u"5/4"_s},
        {u"12a4"_s, u"12a4"_s},
    };
    for (const auto& [in, out] : barre) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(InserisciBarreData(in), out);
    }
    // The first month name found becomes its two-digit number; when one is found, the rest of the
    // text comes back in capitals, as the "Marzo" case shows, while a text without a month name
    // comes back as it was.
    EXPECT_EQ(MeseInNumero(u"5 aprile 24"_s), u"5 04 24"_s);
    EXPECT_EQ(MeseInNumero(u"1 Gennaio o Marzo"_s), u"1 01 O MARZO"_s);
    EXPECT_EQ(MeseInNumero(u"nessun mese"_s), u"nessun mese"_s);
    EXPECT_EQ(MeseInNumero(u"05/03/2024"_s), u"05/03/2024"_s);
    EXPECT_EQ(MeseInNumero(u"5-3 \x00e0"_s), u"5-3 \x00e0"_s);
    // Leading letters are dropped but the space after them stays; a text with no digit at all
    // becomes empty.
    EXPECT_EQ(TogliPrefissoData(u"Lun 05/03/2024"_s), u" 05/03/2024"_s);
    EXPECT_EQ(TogliPrefissoData(u"05/03/2024"_s), u"05/03/2024"_s);
    EXPECT_EQ(TogliPrefissoData(u"abc"_s), QString());
}

TEST_F(DateTest, NormalizzaDataRewritesOrReportsTheText)
{
    // The weekday is stripped, the text completed, and the result is written as dd/MM/yyyy with a
    // four-digit year.
    EXPECT_EQ(NormalizzaData(u"Lun 5/3/24"_s), u"05/03/2024"_s);
    EXPECT_TRUE(rec.texts().isEmpty());
    // An unreadable text is returned unchanged and exactly one message naming it is shown.
    EXPECT_EQ(NormalizzaData(u"1/1/99999999999"_s), u"1/1/99999999999"_s);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_TRUE(rec.entries[0].text.contains(u"Data \"1/1/99999999999\" errata"_s));
    // The "OVuota" form keeps a blank text blank instead of completing it to the working date.
    EXPECT_EQ(NormalizzaDataOVuota(u"  "_s), QString());
    EXPECT_EQ(NormalizzaDataOVuota(u" 5 "_s), u"05/03/2024"_s);
}

// A text is a date only when it holds at most three numbers, each in range, that make a day
// of the calendar: anything else is no date for every reader, never a completed or shifted one.
TEST_F(DateTest, Issue107_ATextThatIsNoDateGetsNoDate)
{
    // Each text must fail in every reader below, and NormalizzaData must report it once.
    const std::vector<QString> casi = {
        u"1x/05/2026"_s,    // four numbers: 1, (month), 05, 2026
        u"03/2026"_s,       // month 2026
        u"31/02/2024"_s,    // 31 February
        u"29/02/2023"_s,    // not a leap year
        u"31/11/2026"_s,    // 31 November
        u"32/01/2024"_s,    // day 32
        u"0/1/2024"_s,      // day 0
        u"00/00/0000"_s,    // the "no date" of some data files
        u"5/13/2024"_s,     // month 13
        u"5/0/2024"_s,      // month 0
        u"1/1/5000"_s,      // a year past the calendar's last
        u"1234567"_s,       // seven digits: one day number
        u"05/03/2024/7"_s,  // a fourth number
        u"abc"_s,           // letters alone
        u"-.-"_s,
    };
    for (const QString& testo : casi) {
        SCOPED_TRACE(testo.toStdString());
        // Both the recorded messages and the message state are cleared so that only this case's
        // report is counted.
        rec.clear();
        statoMessaggi() = {};
        bool ok = true;
        leggi(testo, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(TestoDataInChiave(testo), 0);
        EXPECT_EQ(TestoDataInAAAAMMGG(testo), QString());
        EXPECT_EQ(AnnoDaTestoData(testo), QString());
        EXPECT_EQ(NomeGiornoTesto(testo), QString());
        // NormalizzaData keeps the text and says so, where 31 February used to become blank.
        EXPECT_EQ(NormalizzaData(testo), testo);
        ASSERT_EQ(rec.texts().size(), 1);
        EXPECT_TRUE(rec.texts()[0].contains(u"Data \""_s + testo + u"\" errata"_s))
            << rec.texts()[0].toStdString();
    }
    // The same numbers written as a date read as one.
    EXPECT_EQ(TestoDataInChiave(u"01/05/2026"_s), ChiaveData(1, 5, 2026));
    // 28/02/2023 is the last real day of that February, next to the refused 29/02/2023.
    EXPECT_EQ(TestoDataInChiave(u"28/02/2023"_s), ChiaveData(28, 2, 2023));
    // A weekday before the date is dropped by TogliPrefissoData alone.
    bool ok = true;
    leggi(u"Lun 05/03/2024"_s, &ok);
    EXPECT_FALSE(ok);
    // Besides the weekday, the trailing space is trimmed too.
    EXPECT_EQ(NormalizzaData(u"Lun 05/03/2024 "_s), u"05/03/2024"_s);
}

// A day completed from the working date is checked against the typed month too.
TEST_F(DateTest, Issue107_ACompletedDayTheTypedMonthLacksIsNoDate)
{
    // The working day 31 is the one completed into "/2" and "/3": February 2024 has no 31st, March
    // does.
    lavoroIl(QDate(2024, 1, 31));
    bool ok = true;
    leggi(u"/2"_s, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(leggi(u"/3"_s, &ok), (Data{31, 3, 2024}));
    EXPECT_TRUE(ok);
}

// Letters typed into a date cell read as no date at all, where TestoInData reads them as the
// working date; a weekday before the date is still dropped, and a blank cell stays blank.
TEST_F(DateTest, Issue97_ADateCellWithoutADigitIsReportedAndKept)
{
    struct Caso {
        QString testo;
        std::optional<QString> cella;  // nothing: refused with its error
    };
    // An empty optional means the cell text is refused and one message is shown; an empty QString
    // means a blank cell that stays blank; any other value is the text written back into the cell.
    const std::vector<Caso> casi = {
        {u"abc"_s, std::nullopt},        {u"Lun"_s, std::nullopt},
        {u"-.-"_s, std::nullopt},        {u"Lun 05/03/2026"_s, u"05/03/2026"_s},
        {u" 5 "_s, u"05/03/2024"_s},     {u"5 aprile 24"_s, u"05/04/2024"_s},
        {u"31/11/2026"_s, std::nullopt}, {u"  "_s, QString()},
        {QString(), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        rec.clear();
        statoMessaggi() = {};
        // Messages are checked per case, so they were cleared just above.
        EXPECT_EQ(normalizzaDataCella(c.testo), c.cella);
        if (c.cella) {
            EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(rec.texts().size(), 1);
            // The message quotes the trimmed text, not the raw one with its spaces.
            EXPECT_TRUE(rec.texts()[0].contains(u"Data \""_s + c.testo.trimmed() + u"\" errata"_s));
        }
        int g = 0, m = 0, a = 0;
        // leggiDataCella accepts exactly the texts normalizzaDataCella does not refuse, blank ones
        // included.
        EXPECT_EQ(leggiDataCella(c.testo, g, m, a), c.cella.has_value());
    }
}

TEST_F(DateTest, YearAndCompactTexts)
{
    // A two-digit year goes through the same century rule as the reader, so 99 becomes 1999.
    EXPECT_EQ(AnnoDaTestoData(u"5/4/99"_s), u"1999"_s);
    EXPECT_EQ(AnnoCortoDaTestoData(u"5/4/2005"_s), u"05"_s);
    EXPECT_EQ(AnnoDaTestoData(u"1/1/99999999999"_s), QString());
    EXPECT_EQ(DataInAAMMGG(u"5/4/2024"_s), u"240405"_s);
    EXPECT_EQ(TestoDataInAAAAMMGG(u"5/4/2024"_s), u"20240405"_s);
    EXPECT_EQ(TestoDataInAAAAMMGG(u""_s), QString());
    EXPECT_EQ(DataInAAAAMMGG(5, 4, 2024), u"20240405"_s);
    EXPECT_EQ(DataInGGMMAAAA(5, 4, 2024), u"05042024"_s);
    // Shortening only applies to a text with a four-digit year in the dd/MM/yyyy layout;
    // "5/4/2024" is returned unchanged.
    EXPECT_EQ(DataAnnoCorto(u"05/04/2024"_s, true), u"05/04/24"_s);
    EXPECT_EQ(DataAnnoCorto(u"05/04/2024"_s, false), u"05/04/2024"_s);
    EXPECT_EQ(DataAnnoCorto(u"5/4/2024"_s, true), u"5/4/2024"_s);
}

TEST_F(DateTest, AnnoQuattroCifre)
{
    // 0 to 80 add 2000, 81 to 99 add 1900, 100 to 2899 are kept, and anything above 2899 or below
    // 0 becomes 2899.
    const std::vector<std::pair<int, int>> casi = {
        {0, 2000},    {24, 2024},   {80, 2080},   {81, 1981},   {99, 1999}, {100, 100},
        {2024, 2024}, {2899, 2899}, {2900, 2899}, {3000, 2899}, {-1, 2899}};
    for (const auto& [in, out] : casi) {
        SCOPED_TRACE(in);
        EXPECT_EQ(AnnoQuattroCifre(in), out);
    }
}

TEST_F(DateTest, LeapYearsAndMonthLengths)
{
    // 1500 and 1580 count as leap although 1500 is a century not divisible by 400, while 1582,
    // 1700 and 1900 do not.
    const std::vector<std::pair<int, bool>> anni = {{1500, true}, {1700, false}, {1900, false},
                                                    {2000, true}, {2024, true},  {2023, false},
                                                    {1580, true}, {1582, false}};
    for (const auto& [anno, bisestile] : anni) {
        SCOPED_TRACE(anno);
        EXPECT_EQ(AnnoBisestile(anno), bisestile);
    }
    EXPECT_EQ(GiorniMese(2, 2024), 29);
    EXPECT_EQ(GiorniMese(2, 2023), 28);
    EXPECT_EQ(GiorniMese(4, 2023), 30);
    EXPECT_EQ(GiorniMese(12, 2023), 31);
    // A month outside 1 to 12 gives February's length for that year: 29 in 2024 and 28 in 2023.
    EXPECT_EQ(GiorniMese(13, 2024), 29);
    EXPECT_EQ(GiorniMese(0, 2023), 28);
}

TEST_F(DateTest, GiornoSettimanaAgreesWithTheCalendar)
{
    // Days are numbered 1 for Monday to 7 for Sunday: 1/1/2024 is a Monday and 11/6/2022 a
    // Saturday.
    EXPECT_EQ(GiornoSettimana(11, 6, 2022), 6);
    EXPECT_EQ(GiornoSettimana(1, 1, 2024), 1);
    EXPECT_EQ(GiornoSettimana(7, 1, 2024), 7);
    EXPECT_EQ(GiornoSettimana(5, 10, 1582), 7);
    // QDate::dayOfWeek uses the same 1 to 7 numbering, so every day from 1583 to 2899, the last
    // year AnnoQuattroCifre allows, must agree.
    for (QDate d(1583, 1, 1); d <= QDate(2899, 12, 31); d = d.addDays(1)) {
        ASSERT_EQ(GiornoSettimana(d.day(), d.month(), d.year()), d.dayOfWeek())
            << d.toString(u"dd/MM/yyyy"_s).toStdString();
    }
    // Before the reform the Julian calendar: 1 January 1582 was a Monday, and
    // Christmas 800 a Friday.
    EXPECT_EQ(GiornoSettimana(1, 1, 1582), 1);
    EXPECT_EQ(GiornoSettimana(25, 12, 800), 5);
    // A month after the reform, 15/11/1582 is a Monday again.
    EXPECT_EQ(GiornoSettimana(15, 11, 1582), 1);
    // The raw routine: 0 for Sunday, 10 for any day of October 1582.
    EXPECT_EQ(CalcolaGiornoSettimana(7, 1, 2024), 0);
    // Unlike GiornoSettimana, the raw routine numbers Saturday 6 and Sunday 0.
    EXPECT_EQ(CalcolaGiornoSettimana(11, 6, 2022), 6);
    EXPECT_EQ(CalcolaGiornoSettimana(20, 10, 1582), 10);
}

TEST_F(DateTest, NamesOfDaysAndMonths)
{
    EXPECT_EQ(NomeGiornoBreve(11, 6, 2022), u"Sab"_s);
    EXPECT_EQ(NomeGiornoTesto(u"7/1/2024"_s), u"Domenica"_s);
    EXPECT_EQ(NomeGiornoTesto(u"3/1/2024"_s), u"Mercoledi"_s);
    EXPECT_EQ(NomeGiornoBreveTesto(u"1/1/2024"_s), u"Lun"_s);
    // A day that does not exist gives no name.
    EXPECT_EQ(NomeGiornoBreveTesto(u"31/2/2024"_s), QString());
    EXPECT_EQ(NomeMese(1), u"Gennaio"_s);
    EXPECT_EQ(NomeMese(12), u"Dicembre"_s);
    // Month numbers outside 1 to 12 give an empty name.
    EXPECT_EQ(NomeMese(13), QString());
    EXPECT_EQ(NomeMeseBreve(6), u"Giu"_s);
    EXPECT_EQ(NomeMeseBreve(0), QString());
    EXPECT_EQ(MesePrecedente(1), 12);
    // Month 0 is treated like January and gives December.
    EXPECT_EQ(MesePrecedente(0), 12);
    EXPECT_EQ(MesePrecedente(5), 4);
}

// Every name as the program shows it, unaccented as it was written.
TEST_F(DateTest, EveryMonthAndWeekdayName)
{
    const QStringList mesi = {u"Gennaio"_s,   u"Febbraio"_s, u"Marzo"_s,    u"Aprile"_s,
                              u"Maggio"_s,    u"Giugno"_s,   u"Luglio"_s,   u"Agosto"_s,
                              u"Settembre"_s, u"Ottobre"_s,  u"Novembre"_s, u"Dicembre"_s};
    const QStringList mesiBrevi = {u"Gen"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"Mag"_s, u"Giu"_s,
                                   u"Lug"_s, u"Ago"_s, u"Set"_s, u"Ott"_s, u"Nov"_s, u"Dic"_s};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(NomeMese(m), mesi[m - 1]);
        EXPECT_EQ(NomeMeseBreve(m), mesiBrevi[m - 1]);
    }
    // 1 to 7 January 2024: Monday to Sunday.
    const QStringList giorni = {u"Lunedi"_s,  u"Martedi"_s, u"Mercoledi"_s, u"Giovedi"_s,
                                u"Venerdi"_s, u"Sabato"_s,  u"Domenica"_s};
    const QStringList giorniBrevi = {u"Lun"_s, u"Mar"_s, u"Mer"_s, u"Gio"_s,
                                     u"Ven"_s, u"Sab"_s, u"Dom"_s};
    for (int g = 1; g <= 7; ++g) {
        EXPECT_EQ(NomeGiornoTesto(QString::number(g) + u"/1/2024"_s), giorni[g - 1]);
        EXPECT_EQ(NomeGiornoBreve(g, 1, 2024), giorniBrevi[g - 1]);
    }
}

TEST_F(DateTest, DataInTestoChecksTheDate)
{
    // Any date that does not exist gives an empty text rather than a formatted one.
    EXPECT_EQ(DataInTesto(29, 2, 2023), QString());
    EXPECT_EQ(DataInTesto(29, 2, 2024), u"29/02/2024"_s);
    EXPECT_EQ(DataInTesto(0, 3, 2024), QString());
    EXPECT_EQ(DataInTesto(1, 13, 2024), QString());
    EXPECT_EQ(DataInTesto(5, 3, 2024), u"05/03/2024"_s);
    // The two-digit year setting changes the format of every later DataInTesto call in this test.
    impostazioni().AnnoDueCifreOk = true;
    EXPECT_EQ(DataInTesto(5, 3, 2024), u"05/03/24"_s);
    EXPECT_EQ(AnnoInTesto(2005), u"05"_s);
}

TEST_F(DateTest, DateTimeTexts)
{
    // Day 1 is 31/12/1899; the test expects it to give no text.
    EXPECT_EQ(DataOraInTesto(1), QString());
    EXPECT_EQ(DataOraInTesto(toDataOra(QDate(2024, 3, 5))), u"05/03/2024"_s);
    EXPECT_EQ(OraInTesto(toDataOra(QDateTime(QDate(2024, 3, 5), QTime(9, 7)))), u"09:07"_s);
    // 0.75 of a day is 18 hours.
    EXPECT_EQ(OraInTesto(0.75), u"18:00"_s);
    EXPECT_EQ(DataInDataOra(5, 3, 2024), toDataOra(QDate(2024, 3, 5)));
    // An invalid date gives 36892, which is 1 January 2001 as the date-time test above shows.
    EXPECT_EQ(DataInDataOra(30, 2, 2024), 36892);
    EXPECT_EQ(AnnoDataOra(toDataOra(QDate(1999, 12, 31))), 1999);
    EXPECT_EQ(AnnoCorrente(), 2024);
}

TEST_F(DateTest, CodiceData)
{
    EXPECT_EQ(CodiceData(15, 3, 2024), u"12120 15-03-2024"_s);
    // CodiceDataOggi uses the working date 15/03/2024, so it matches CodiceData for that day.
    EXPECT_EQ(CodiceDataOggi(), u"12120 15-03-2024"_s);
}

TEST_F(DateTest, DayStepping)
{
    struct Caso {
        Data da;
        Data successivo;
        Data precedente;
    };
    // Cases cross month ends, the 2024 leap day and a year boundary; the last expects stepping
    // back from 1/1/0 to land on 31/12/99.
    const std::vector<Caso> casi = {
        {{28, 2, 2024}, {29, 2, 2024}, {27, 2, 2024}},
        {{29, 2, 2024}, {1, 3, 2024}, {28, 2, 2024}},
        {{1, 3, 2024}, {2, 3, 2024}, {29, 2, 2024}},
        {{31, 12, 2023}, {1, 1, 2024}, {30, 12, 2023}},
        {{1, 1, 2024}, {2, 1, 2024}, {31, 12, 2023}},
        {{1, 1, 0}, {2, 1, 0}, {31, 12, 99}},
    };
    for (const Caso& c : casi) {
        // PrintToString uses the operator<< above, so the trace names the starting date.
        SCOPED_TRACE(::testing::PrintToString(c.da));
        Data d = c.da;
        GiornoSuccessivo(d.g, d.m, d.a);
        EXPECT_EQ(d, c.successivo);
        d = c.da;
        GiornoPrecedente(d.g, d.m, d.a);
        EXPECT_EQ(d, c.precedente);
    }
    Data d{15, 3, 2024};
    // 400 days from 15/03/2024: 365 reach 15/03/2025 with no 29 February in between, then 35 more
    // give 19/04/2025.
    SpostaGiorni(d.g, d.m, d.a, 400);
    EXPECT_EQ(d, (Data{19, 4, 2025}));
    SpostaGiorni(d.g, d.m, d.a, -400);
    EXPECT_EQ(d, (Data{15, 3, 2024}));
    // Counts from the working date 15/03/2024: fifteen days back passes 14 March days and lands on
    // 29 February 2024.
    DataLavoroPiuGiorni(d.g, d.m, d.a, -15);
    EXPECT_EQ(d, (Data{29, 2, 2024}));
}

TEST_F(DateTest, SpostaMese)
{
    struct Caso {
        Data da;
        int n;
        Data atteso;
    };
    // A day past the end of the target month is cut to its last day: 31 January plus one month is
    // 29/02/2024, and 31 March minus one is 28/02/2023.
    const std::vector<Caso> casi = {
        {{31, 1, 2024}, 1, {29, 2, 2024}},   {{15, 12, 2024}, 1, {15, 1, 2025}},
        {{15, 1, 2024}, -1, {15, 12, 2023}}, {{31, 3, 2023}, -1, {28, 2, 2023}},
        {{31, 5, 2024}, 1, {30, 6, 2024}},   {{10, 12, 2024}, 2, {10, 2, 2025}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::PrintToString(c.da) + " " + std::to_string(c.n));
        Data d = c.da;
        SpostaMese(d.g, d.m, d.a, c.n);
        EXPECT_EQ(d, c.atteso);
    }
}

TEST_F(DateTest, DaysBetweenDates)
{
    // Counts days from the first date to the second: a second date that is not later, or has day
    // 0, gives 0.
    EXPECT_EQ(GiorniTraDate(28, 2, 2024, 1, 3, 2024), 2);
    EXPECT_EQ(GiorniTraDate(1, 3, 2024, 28, 2, 2024), 0);
    EXPECT_EQ(GiorniTraDate(1, 3, 2024, 1, 3, 2024), 0);
    EXPECT_EQ(GiorniTraDate(1, 3, 2024, 0, 3, 2024), 0);
    EXPECT_EQ(GiorniTraDate(1, 1, 2023, 1, 1, 2024), 365);
    // A date that does not exist is stepped through day by day.
    EXPECT_EQ(GiorniTraDate(31, 2, 2024, 2, 3, 2024), 2);
    // 1500 is a leap year here, so it has 366 days.
    EXPECT_EQ(GiorniTraDate(1, 1, 1500, 1, 1, 1501), 366);
    EXPECT_EQ(GiorniTraChiavi(ChiaveData(28, 2, 2023), ChiaveData(1, 3, 2023)), 1);
    // A zero key counts as no date and gives 0.
    EXPECT_EQ(GiorniTraChiavi(0, ChiaveData(1, 3, 2023)), 0);
    EXPECT_EQ(GiorniTraChiavi(ChiaveData(1, 3, 2023), ChiaveData(28, 2, 2023)), 0);
}

TEST_F(DateTest, WorkingDateAndInvoiceVersion)
{
    // The version is 0 up to 31/01/2015, 1 from 01/02/2015 through 2016, and 2 from 01/01/2017;
    // each boundary day is tested on both sides.
    const std::vector<std::pair<QDate, int>> casi = {{QDate(2015, 1, 31), 0},
                                                     {QDate(2015, 2, 1), 1},
                                                     {QDate(2016, 12, 31), 1},
                                                     {QDate(2017, 1, 1), 2}};
    for (const auto& [giorno, versione] : casi) {
        SCOPED_TRACE(giorno.toString(u"dd/MM/yyyy"_s).toStdString());
        lavoroIl(giorno);
        EXPECT_EQ(statoDate().VersioneFatturaPA, versione);
        EXPECT_EQ(CodicePeriodoTesto(), QString::number(versione));
        EXPECT_EQ(statoDate().ChiaveDataLavoro,
                  ChiaveData(giorno.day(), giorno.month(), giorno.year()));
    }
    // Restores the fixture's day so the separate fields can be checked against 15/03/2024.
    lavoroIl(QDate(2024, 3, 15));
    EXPECT_EQ(statoDate().AnnoLavoro, 2024);
    EXPECT_EQ(statoDate().MeseLavoro, 3);
    EXPECT_EQ(statoDate().GiornoLavoro, 15);
    EXPECT_EQ(DataLavoro(), toDataOra(QDate(2024, 3, 15)));
}

TEST_F(DateTest, FixedWorkingDateIsUsedOnlyWhenSwitchedOn)
{
    // While DataLavoroOggiOk holds, as it does after the reset, the fixed date is ignored and the
    // year stays 2024.
    statoDate().DataLavoroFissa = toDataOra(QDate(2010, 7, 1));
    ImpostaDataLavoro();
    EXPECT_EQ(statoDate().AnnoLavoro, 2024);
    statoDate().DataLavoroOggiOk = false;
    ImpostaDataLavoro();
    EXPECT_EQ(statoDate().ChiaveDataLavoro, ChiaveData(1, 7, 2010));
    EXPECT_EQ(DataLavoro(), toDataOra(QDate(2010, 7, 1)));
    // Day value 500, a date in 1901, is not taken as the working date and the year stays 2024.
    statoDate().DataLavoroFissa = 500;
    ImpostaDataLavoro();
    EXPECT_EQ(statoDate().AnnoLavoro, 2024);
}

TEST_F(DateTest, DateBefore1980OnlyWarns)
{
    ControllaData1980(toDataOra(QDate(1980, 1, 1)));
    EXPECT_TRUE(rec.texts().isEmpty());
    // One hour before 1980 is enough to warn, and the warning is a plain message, not a question.
    ControllaData1980(toDataOra(QDateTime(QDate(1979, 12, 31), QTime(23, 0))));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, RecordingPresenter::Kind::Message);
    EXPECT_TRUE(
        rec.entries[0].text.contains(u"Attenzione! Data non corretta, precedente al 1980"_s));
}

TEST_F(DateTest, RilevaOrdineDataFindsTheDayFirst)
{
    statoDate().DataGiornoPrimaOk = false;
    // Starting from false, detection under the reset state must set day-first back to true.
    RilevaOrdineData();
    EXPECT_TRUE(statoDate().DataGiornoPrimaOk);
}

TEST_F(DateTest, Issue18_KeysThatDoNotFitAnIntAreNoDate)
{
    constexpr int massimo = std::numeric_limits<int>::max();
    constexpr int minimo = std::numeric_limits<int>::min();
    struct Caso {
        Data d;
        int chiave;
    };
    // Keys are g + 35·m + 500·a and any result that does not fit an int gives 0. A very negative
    // day can still pull a large year back into range, so {minimo, 1, 2024} keeps its negative
    // key.
    const std::vector<Caso> casi = {
        {{1, 99999999, 2024}, 0},
        {{massimo, 1, 2024}, 0},
        {{1, 1, massimo}, 0},
        {{minimo, -1, 0}, 0},
        {{minimo, 1, 2024}, minimo + 35 + 500 * 2024},
        {{1, minimo, 1}, 0},
        // The largest key that still fits is kept.
        {{massimo - 35 - 500, 1, 1}, massimo},
        {{15, 3, 2024}, 1012120},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::PrintToString(c.d));
        EXPECT_EQ(ChiaveData(c.d.g, c.d.m, c.d.a), c.chiave);
    }
    EXPECT_EQ(ChiaveData31(1, massimo, 1), 0);
    EXPECT_EQ(ChiaveData31(massimo, 1, 1), 0);
    // The 31-based key is g + 31·m + 372·a, and it too is 0 when the sum does not fit an int.
    EXPECT_EQ(ChiaveData31(15, 3, 2024), 15 + 31 * 3 + 372 * 2024);

    // What a table cell can hold: the text never makes a key out of an overflow.
    for (const QString& testo : {u"1/99999999/2024"_s, u"2147483647/12/2024"_s,
                                 u"2147483000/1/24"_s, u"-2147483648/1/2024"_s}) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(TestoDataInChiave(testo), 0);
        // Either the text is blanked or it is returned unchanged; never a rewritten date.
        EXPECT_TRUE(NormalizzaData(testo).isEmpty() || NormalizzaData(testo) == testo);
    }
}

TEST_F(DateTest, Issue18_SteppingFromTheTopOfIntStaysInRange)
{
    constexpr int massimo = std::numeric_limits<int>::max();
    // A day beyond the month's length moves on to day 1 of the next month without adding 1 to
    // massimo.
    Data d{massimo, 5, 2024};
    GiornoSuccessivo(d.g, d.m, d.a);
    EXPECT_EQ(d, (Data{1, 6, 2024}));
    d = {31, massimo, 2024};
    GiornoSuccessivo(d.g, d.m, d.a);
    EXPECT_EQ(d, (Data{1, 1, 2025}));
    // At the top year the year stays massimo and only day and month wrap.
    d = {31, 12, massimo};
    GiornoSuccessivo(d.g, d.m, d.a);
    EXPECT_EQ(d, (Data{1, 1, massimo}));

    struct Caso {
        Data da;
        int n;
        Data atteso;
    };
    // Month offsets are reduced to years without overflowing: month index 0 + massimo =
    // 12·178956970 + 7 gives August. With int's minimum, -2147483648 = 12·(-178956971) + 4 gives
    // May. At either end of the year range the year stays put and only the month wraps.
    const std::vector<Caso> casi = {
        {{10, massimo, 2024}, 1, {10, 8, 2024 + 178956970}},
        {{10, 1, 2024}, std::numeric_limits<int>::min(), {10, 5, 2024 - 178956971}},
        {{10, 12, massimo}, 1, {10, 1, massimo}},
        {{10, 1, std::numeric_limits<int>::min()}, -1, {10, 12, std::numeric_limits<int>::min()}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(::testing::PrintToString(c.da) + " " + std::to_string(c.n));
        Data x = c.da;
        SpostaMese(x.g, x.m, x.a, c.n);
        EXPECT_EQ(x, c.atteso);
    }
}

}  // namespace
