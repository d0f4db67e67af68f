/*
 * Converts between typed date texts, day/month/year triples, integer date keys and day-count
 * date-time doubles, and keeps the run's working date and date-reading switches in the one
 * StatoDate reached through statoDate(). Typed text passes through MeseInNumero, then
 * InserisciBarreData, then TestoInData, which fills parts left empty from the working date when
 * CompletaDataOk is set and swaps day and year when DataGiornoPrimaOk is false. Results go out
 * through DataInTesto or ChiaveData. Until ImpostaDataLavoro has run, the working-date fields keep
 * their zero defaults, so completion, CodiceDataOggi and DataLavoroPiuGiorni read zeros.
 * Day-stepping loops stop after passiMassimi steps, and keys are computed in 64 bits and then
 * clipped to int.
 */
#include "base/date.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/state_reset.h"

#include <QTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// Day 0 of every date-time value: 31/12/1899 is 1 and 1/1/1900 is 2.
const QDate epocaDataOra(1899, 12, 30);
// Milliseconds in a day, used to turn a date-time's fraction into a time of day and back.
constexpr double millisecondiGiorno = 86400000.0;

// Indexed by month - 1; MeseInNumero matches only these full names, upper-cased, and never the
// short ones.
const std::array<QString, 12> nomiMesi = {
    u"Gennaio"_s, u"Febbraio"_s, u"Marzo"_s,     u"Aprile"_s,  u"Maggio"_s,   u"Giugno"_s,
    u"Luglio"_s,  u"Agosto"_s,   u"Settembre"_s, u"Ottobre"_s, u"Novembre"_s, u"Dicembre"_s};
const std::array<QString, 12> nomiMesiBrevi = {u"Gen"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s,
                                               u"Mag"_s, u"Giu"_s, u"Lug"_s, u"Ago"_s,
                                               u"Set"_s, u"Ott"_s, u"Nov"_s, u"Dic"_s};
// Indexed by GiornoSettimana - 1, so Monday comes first.
const std::array<QString, 7> nomiGiorni = {u"Lunedi"_s,  u"Martedi"_s, u"Mercoledi"_s, u"Giovedi"_s,
                                           u"Venerdi"_s, u"Sabato"_s,  u"Domenica"_s};
const std::array<QString, 7> nomiGiorniBrevi = {u"Lun"_s, u"Mar"_s, u"Mer"_s, u"Gio"_s,
                                                u"Ven"_s, u"Sab"_s, u"Dom"_s};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An empty text is not all digits, so InserisciBarreData returns it unchanged.
bool tuttoCifre(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!isDigit(c))
            return false;
    return true;
}

// A real day by this file's own calendar, which uses the Julian leap rule before 1582: 29/2/1500
// exists and 29/2/1900 does not.
bool dataEsiste(int giorno, int mese, int anno)
{
    return mese >= 1 && mese <= 12 && giorno >= 1 && giorno <= GiorniMese(mese, anno);
}

// Keeps the stepping loops finite on odd input (a day count far beyond any calendar use).
constexpr int passiMassimi = 2'000'000;

// Keys are computed in 64 bits: one that does not fit an int (a huge day or month typed
// into a cell) is no date, key 0.
int chiaveLimitata(qint64 chiave)
{
    // A key above INT_MAX, for example from a year near two billion times 500, would wrap if it
    // were cast, so it becomes 0 instead.
    if (chiave < std::numeric_limits<int>::min() || chiave > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(chiave);
}

}  // namespace

// The StateReset is built once, on the first call and before stato; its lambda assigns a
// default-constructed StatoDate.
StatoDate& statoDate()
{
    static const platform::StateReset reset{[] { statoDate() = {}; }};
    static StatoDate stato;
    return stato;
}

// An invalid date also gives 0, the same value as the epoch day itself, so callers cannot tell the
// two apart.
double toDataOra(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return static_cast<double>(epocaDataOra.daysTo(date));
}

// Example: 31/12/1899 12:00 gives 1 + 0.5 = 1.5, and 29/12/1899 12:00 gives -1 - 0.5 = -1.5.
double toDataOra(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const double giorni = toDataOra(dateTime.date());
    const double frazione = dateTime.time().msecsSinceStartOfDay() / millisecondiGiorno;
    // Before the epoch the time of day still counts away from zero.
    return giorni >= 0 ? giorni + frazione : giorni - frazione;
}

// Whole days are truncated toward zero and the fraction's magnitude becomes milliseconds, which
// undoes toDataOra. For -1.5 that is -1 day and 43200000 ms, so 29/12/1899 12:00. Values beyond a
// billion days are refused.
QDateTime fromDataOra(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1.0e9)
        return {};
    const double intero = std::trunc(value);
    qint64 giorni = static_cast<qint64>(intero);
    qint64 ms = std::llround(std::fabs(value - intero) * millisecondiGiorno);
    // Rounding can reach a full day, as with 0.9999999999; the carry moves one day away from zero
    // and the time becomes midnight.
    if (ms >= static_cast<qint64>(millisecondiGiorno)) {
        ms = 0;
        giorni += value >= 0 ? 1 : -1;
    }
    return QDateTime(epocaDataOra.addDays(giorni), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate dataOrologio()
{
    const QDate& fissa = statoDate().oggiFisso;
    return fissa.isValid() ? fissa : QDate::currentDate();
}

// Keys

int ChiaveData(int giorno, int mese, int anno)
{
    // Keys sort like dates and decode uniquely: the day stays below 35, and 12*35 + 31 = 451 stays
    // below 500. Example: 5/3/2026 gives 5 + 105 + 1013000 = 1013110.
    return chiaveLimitata(qint64(giorno) + 35 * qint64(mese) + 500 * qint64(anno));
}

int ChiaveDataOZero(int giorno, int mese, int anno)
{
    // A zero day or month is the blank date, key 0.
    if (giorno == 0 || mese == 0)
        return 0;
    return ChiaveData(giorno, mese, anno);
}

int ChiaveData31(int giorno, int mese, int anno)
{
    if (giorno == 0 || mese == 0)
        return 0;
    // 372 is 12*31, so 31 December of year y shares its key with a day 0 of January of year y+1.
    // Chiave31InData reads both as 31/12/y.
    return chiaveLimitata(qint64(giorno) + 31 * qint64(mese) + 372 * qint64(anno));
}

void ChiaveInData(int chiave, int& giorno, int& mese, int& anno)
{
    // Inverse of ChiaveData: 1013110 gives year 2026, and remainder 110 gives month 3 and day 5.
    anno = chiave / 500;
    mese = (chiave % 500) / 35;
    giorno = (chiave % 500) % 35;
}

void Chiave31InData(int chiave, int& giorno, int& mese, int& anno)
{
    // Example: 30/12/2025 is 402 + 372*2025, which is 372*2026 + 30. The remainder 30 gives month
    // 0, so the year is stepped back to 2025, the month becomes 12 and the day is 30.
    const int resto = chiave % 372;
    anno = chiave / 372;
    mese = resto / 31;
    if (mese == 0 || resto == 31) {
        --anno;
        mese = 12;
    }
    // Remainder 31 is 31 December; any other multiple of 31 leaves day 0, which means the last day
    // of the month before. For 31/1 the remainder is 62, so month 2, day 0, which becomes month 1,
    // day 31.
    giorno = (mese == 12 && resto == 31) ? 31 : resto % 31;
    if (giorno == 0) {
        --mese;
        giorno = GiorniMese(mese, anno);
    }
}

int AnnoDaChiave(int chiave)
{
    return chiave / 500;
}

QString ChiaveDataInTesto(int giorno, int mese, int anno)
{
    return QString::number(ChiaveData(giorno, mese, anno));
}

int DataOraInChiave(double dataOra)
{
    // A value that ValoreNullo treats as null gives the blank key 0, not the epoch day's key.
    if (ValoreNullo(dataOra))
        return 0;
    const QDate d = fromDataOra(dataOra).date();
    if (!d.isValid())
        return 0;
    return ChiaveData(d.day(), d.month(), d.year());
}

int TestoDataInChiave(const QString& testo)
{
    if (TogliSpazi(testo).isEmpty())
        return 0;
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a))
        return 0;
    return ChiaveData(g, m, a);
}

QString ChiaveInTestoData(int chiave)
{
    // Keys of 0 or below give empty text; a key that decodes to no real day also gives empty text,
    // through DataInTesto.
    if (chiave <= 0)
        return {};
    int g = 0, m = 0, a = 0;
    ChiaveInData(chiave, g, m, a);
    return DataInTesto(g, m, a);
}

QString Chiave31InTestoData(int chiave)
{
    if (chiave <= 0)
        return {};
    int g = 0, m = 0, a = 0;
    Chiave31InData(chiave, g, m, a);
    return DataInTesto(g, m, a);
}

// Calendar and names

bool AnnoBisestile(int anno)
{
    // Julian rule before 1582, so 1500 is a leap year; Gregorian rule after, so 1700 is not and
    // 2000 is.
    if (anno < 1582)
        return anno % 4 == 0;
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int GiorniMese(int mese, int anno)
{
    switch (mese) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        // February, and any month outside 1..12, gets February's length; dataEsiste checks the
        // month range before it asks.
        default:
            return AnnoBisestile(anno) ? 29 : 28;
    }
}

// Returns 0..6 from a century value, the year within the century and a month value, and 10 for
// October 1582. Example: 5/3/2026 gives c = (26+6)%7 + 1 = 5 then 6, d = (5+3)%7 = 1, and
// (1+6+4)%7 = 4, Thursday.
int CalcolaGiornoSettimana(int giorno, int mese, int anno)
{
    static constexpr std::array<int, 16> secoliPrima = {6, 5, 4, 3, 2, 1, 0, 6,
                                                        5, 4, 3, 2, 1, 0, 6, 5};
    static constexpr std::array<int, 13> secoliDopo = {1, 6, 4, 2, 1, 6, 4, 2, 1, 6, 4, 2, 1};
    static constexpr std::array<int, 12> valoriMesi = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};

    if (anno == 1582 && mese == 10)
        return 10;
    const int yy = anno % 100;
    const int cc = anno / 100;
    int c = (yy + yy / 4) % 7;
    // The Julian values run to century 15; its Gregorian years (from November 1582)
    // take the Gregorian value 2.
    if (cc == 15 && (anno > 1582 || (anno == 1582 && mese > 10)))
        c += 2;
    else if (cc >= 0 && cc <= 15)
        c += secoliPrima[cc];
    else if (cc >= 16 && cc <= 28)
        c += secoliDopo[cc - 16];
    // January and February of a leap year count one day less; cc*100 + yy rebuilds the year.
    if ((mese == 1 || mese == 2) && AnnoBisestile(cc * 100 + yy))
        --c;
    c = (c % 7) + 1;
    int d = (giorno % 7) + ((mese >= 1 && mese <= 12) ? valoriMesi[mese - 1] : 0);
    d %= 7;
    if (d == 0)
        d = 7;
    return (d + c + 4) % 7;
}

int GiornoSettimana(int giorno, int mese, int anno)
{
    const int g = CalcolaGiornoSettimana(giorno, mese, anno);
    // The formula's 0, and the 10 for October 1582, both become 7, Sunday.
    return (g >= 1 && g <= 6) ? g : 7;
}

QString NomeGiornoBreve(int giorno, int mese, int anno)
{
    return nomiGiorniBrevi[GiornoSettimana(giorno, mese, anno) - 1];
}

QString NomeGiornoBreveTesto(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a) || !dataEsiste(g, m, a))
        return {};
    return NomeGiornoBreve(g, m, a);
}

QString NomeGiornoTesto(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a) || !dataEsiste(g, m, a))
        return {};
    return nomiGiorni[GiornoSettimana(g, m, a) - 1];
}

QString NomeMese(int mese)
{
    if (mese < 1 || mese > 12)
        return {};
    return nomiMesi[mese - 1];
}

QString NomeMeseBreve(int mese)
{
    if (mese < 1 || mese > 12)
        return {};
    return nomiMesiBrevi[mese - 1];
}

int MesePrecedente(int mese)
{
    // Any value below 2, including 0 and negatives, gives 12.
    return mese < 2 ? 12 : mese - 1;
}

int AnnoQuattroCifre(int anno)
{
    // Two-digit years pivot at 80: 26 becomes 2026 and 85 becomes 1985. Years 100..2899 stay as
    // they are, and anything else, negatives included, becomes 2899.
    if (anno >= 0 && anno <= 80)
        return anno + 2000;
    if (anno >= 81 && anno <= 99)
        return anno + 1900;
    if (anno >= 100 && anno <= 2899)
        return anno;
    return 2899;
}

// Reading typed dates

bool TestoInData(const QString& testo, int& giorno, int& mese, int& anno)
{
    const StatoDate& stato = statoDate();
    // Month names become numbers before the slashes are added, so a named month reads like a typed
    // one.
    QString s = MeseInNumero(TogliSpazi(testo));
    const bool vuoto = s.isEmpty();
    s = InserisciBarreData(s);
    // Each non-digit becomes '/', so "5-3-26", "5.3.26" and "5/3/26" split the same way.
    for (QChar& c : s)
        if (!isDigit(c))
            c = u'/';
    // Letters alone are no date: only an empty text stands for the working date.
    bool errore = !vuoto && std::none_of(s.begin(), s.end(), isDigit);
    // Working-date parts in day, month, year order; they fill parts left empty, such as the year
    // of "5/3".
    const std::array<int, 3> lavoro = {stato.GiornoLavoro, stato.MeseLavoro, stato.AnnoLavoro};
    std::array<int, 3> valori{};
    std::array<bool, 3> digitati{};
    // Takes at most three '/'-separated parts. A part that is empty, from a leading or doubled
    // slash or a short text, counts as not typed.
    for (std::size_t i = 0; i < valori.size(); ++i) {
        QString parte;
        const qsizetype barra = s.indexOf(u'/');
        if (barra < 0) {
            parte = s;
            s.clear();
        } else {
            parte = s.left(barra);
            s = s.mid(barra + 1, 99);
        }
        digitati[i] = !parte.isEmpty();
        if (digitati[i])
            valori[i] = TestoInInteroErr(parte, errore);
        else
            valori[i] = stato.CompletaDataOk ? lavoro[i] : 0;
    }
    // A fourth number ("1x/05/2026" cuts into 1, "", 05 and 2026) means the text was misread.
    if (std::any_of(s.begin(), s.end(), isDigit))
        errore = true;
    // Year-first order swaps the first and third parts. An empty text is not swapped, so the
    // working date keeps its own order.
    if (!stato.DataGiornoPrimaOk && !vuoto) {
        std::swap(valori[0], valori[2]);
        std::swap(digitati[0], digitati[2]);
    }
    giorno = valori[0];
    mese = valori[1];
    // The range check below uses the year as typed, before it is expanded to four digits.
    anno = AnnoQuattroCifre(valori[2]);
    // A typed part out of range, or a day its month lacks, makes no date of the text; a part
    // left at 0 by the switched-off completion stays as it is.
    if ((digitati[0] && (giorno < 1 || giorno > 31)) || (digitati[1] && (mese < 1 || mese > 12)) ||
        (digitati[2] && (valori[2] < 0 || valori[2] > 2899)))
        errore = true;
    // Also catches a completed part: "31" typed on a working date in April gives 31/4 and fails.
    if (giorno >= 1 && mese >= 1 && mese <= 12 && giorno > GiorniMese(mese, anno))
        errore = true;
    return !errore;
}

// When a full month name is found, returns the upper-cased text with the first matching name,
// searched January to December, replaced by its two-digit number: "5MARZO26" becomes "503 26"
// without the space, that is "5" + "03" + "26".
QString MeseInNumero(const QString& testo)
{
    // Every month name has letters: a date of digits and separators is the usual case,
    // and is read back for each row of a search result.
    if (std::none_of(testo.begin(), testo.end(), [](QChar c) {
            return c.unicode() >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        }))
        return testo;
    const QString maiuscolo = Maiuscolo(testo);
    for (int m = 1; m <= 12; ++m) {
        const QString nome = Maiuscolo(nomiMesi[m - 1]);
        const qsizetype pos = maiuscolo.indexOf(nome);
        if (pos >= 0) {
            QString risultato = maiuscolo;
            risultato.replace(pos, nome.size(), DueCifre(m));
            return risultato;
        }
    }
    return testo;
}

// Slashes are added by length, only to texts of digits alone. Three or four digits mean a
// one-digit day and month ("1526" becomes "1/5/26"). Five digits mean a two-digit day and a
// one-digit month ("15326" becomes "15/3/26"). Six or eight digits mean two-digit day and month
// ("05032026" becomes "05/03/2026"). Other lengths stay as they are.
QString InserisciBarreData(const QString& testo)
{
    QString s = TogliSpazi(testo);
    if (!tuttoCifre(s))
        return s;
    switch (s.size()) {
        case 3:
        case 4:
            // Inserting at the later position first keeps the earlier position unchanged.
            s.insert(2, u'/');
            s.insert(1, u'/');
            break;
        case 5:
            s.insert(3, u'/');
            s.insert(2, u'/');
            break;
        case 6:
        case 8:
            s.insert(4, u'/');
            s.insert(2, u'/');
            break;
        default:
            break;
    }
    return s;
}

// Drops everything before the first space, '-', '.', '/' or digit: "Lun 05/03/2026" gives "
// 05/03/2026". A text with none of these gives empty text.
QString TogliPrefissoData(const QString& testo)
{
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u' ' || c == u'-' || c == u'.' || c == u'/' || isDigit(c))
            return testo.mid(i);
    }
    return {};
}

QString NormalizzaData(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    const QString data = TogliPrefissoData(testo);
    // A weekday with no date after it ("Lun", "abc") is no date, not the working date.
    const bool soloPrefisso = TogliSpazi(data).isEmpty() && !TogliSpazi(testo).isEmpty();
    // An empty text reads as the working date and so comes back as its text.
    if (!soloPrefisso && TestoInData(data, g, m, a))
        return DataInTesto(g, m, a);
    ErroreTrPiuTr(u"Data \""_s, testo, u"\" errata"_s);
    return testo;
}

QString NormalizzaDataOVuota(const QString& testo)
{
    const QString s = TogliSpazi(testo);
    // A blank text stays blank instead of becoming the working date.
    if (s.isEmpty())
        return {};
    return NormalizzaData(s);
}

bool leggiDataCella(const QString& testo, int& giorno, int& mese, int& anno)
{
    if (!StringaVuota(testo) && std::none_of(testo.begin(), testo.end(), isDigit))
        return false;
    // DataInTesto is empty when a part was left at 0 with completion switched off, so such a cell
    // is refused.
    return TestoInData(TogliPrefissoData(testo), giorno, mese, anno) &&
           !DataInTesto(giorno, mese, anno).isEmpty();
}

std::optional<QString> normalizzaDataCella(const QString& testo)
{
    const QString t = TogliSpazi(testo);
    // A present but empty value means blank; nullopt means the text was refused.
    if (t.isEmpty())
        return QString();
    int g = 0, m = 0, a = 0;
    if (leggiDataCella(t, g, m, a))
        return DataInTesto(g, m, a);
    ErroreTrPiuTr(u"Data \""_s, t, u"\" errata"_s);
    return std::nullopt;
}

QString AnnoDaTestoData(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a))
        return {};
    return QString::number(a);
}

QString AnnoCortoDaTestoData(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a))
        return {};
    return DueCifre(a % 100);
}

QString DataInAAMMGG(const QString& testo)
{
    int g = 0, m = 0, a = 0;
    (void)TestoInData(testo, g, m, a);
    return DueCifre(a % 100) + DueCifre(m) + DueCifre(g);
}

QString TestoDataInAAAAMMGG(const QString& testo)
{
    if (TogliSpazi(testo).isEmpty())
        return {};
    int g = 0, m = 0, a = 0;
    if (!TestoInData(testo, g, m, a))
        return {};
    return DataInAAAAMMGG(g, m, a);
}

void ControllaData1980(double dataOra)
{
    if (dataOra < toDataOra(QDate(1980, 1, 1)))
        MessaggioTr(u"Attenzione! Data non corretta, precedente al 1980"_s);
}

// Writing

QString DataInTesto(int giorno, int mese, int anno)
{
    // A day the calendar lacks gives empty text, which the callers here use as their "no date"
    // test.
    if (!dataEsiste(giorno, mese, anno))
        return {};
    // The short date of this program is dd/MM/yyyy whatever the locale, so both orders
    // of the original write the same text.
    return DueCifre(giorno) + u'/' + DueCifre(mese) + u'/' + AnnoInTesto(anno);
}

QString AnnoInTesto(int anno)
{
    // The two-digit form keeps only anno % 100.
    return impostazioni().AnnoDueCifreOk ? DueCifre(anno % 100) : DueCifre(anno);
}

QString DataOraInTesto(double dataOra)
{
    // 1 or below, which is 31/12/1899 and everything before it, gives empty text.
    if (dataOra <= 1)
        return {};
    const QDateTime dt = fromDataOra(dataOra);
    if (!dt.isValid())
        return {};
    return dt.date().toString(u"dd/MM/yyyy"_s);
}

QString OraInTesto(double dataOra)
{
    const QDateTime dt = fromDataOra(dataOra);
    if (!dt.isValid())
        return {};
    // Only the fraction sets the time: 0.75 gives 18:00, and -1.25 gives 06:00.
    return DueCifre(dt.time().hour()) + u':' + DueCifre(dt.time().minute());
}

QString DataInAAAAMMGG(int giorno, int mese, int anno)
{
    return DueCifre(anno) + DueCifre(mese) + DueCifre(giorno);
}

QString DataInGGMMAAAA(int giorno, int mese, int anno)
{
    return DueCifre(giorno) + DueCifre(mese) + DueCifre(anno);
}

QString DataAnnoCorto(const QString& testo, bool accorcia)
{
    // Only a 10-character text such as "05/03/2026" is shortened, to "05/03/26".
    if (accorcia && testo.size() == 10)
        return testo.left(6) + testo.mid(8, 2);
    return testo;
}

double DataInDataOra(int giorno, int mese, int anno)
{
    // QDate also has to accept the date: it uses the proleptic Gregorian calendar and has no year
    // 0, so 29/2/1500, which dataEsiste allows, falls back here too.
    const QDate d(anno, mese, giorno);
    if (!dataEsiste(giorno, mese, anno) || !d.isValid())
        return toDataOra(QDate(2001, 1, 1));
    return toDataOra(d);
}

int AnnoDataOra(double dataOra)
{
    const QDateTime dt = fromDataOra(dataOra);
    return dt.isValid() ? dt.date().year() : 0;
}

int AnnoCorrente()
{
    return dataOrologio().year();
}

QString CodiceData(int giorno, int mese, int anno)
{
    // The key without its first two digits, then the date: 5/3/2026 gives "13110" followed by
    // day-month-year.
    return QString::number(ChiaveData(giorno, mese, anno)).mid(2) + u' ' + DueCifre(giorno) + u'-' +
           DueCifre(mese) + u'-' + AnnoInTesto(anno);
}

QString CodiceDataOggi()
{
    const StatoDate& s = statoDate();
    // Uses the fields set by ImpostaDataLavoro, not the clock.
    return CodiceData(s.GiornoLavoro, s.MeseLavoro, s.AnnoLavoro);
}

// Arithmetic

void GiornoSuccessivo(int& giorno, int& mese, int& anno)
{
    // Compared before counting on, so a day or month at the top of int never overflows.
    if (giorno < GiorniMese(mese, anno)) {
        ++giorno;
        return;
    }
    giorno = 1;
    // 31/12/2026 steps to 1/1/2027; at INT_MAX the year stays the same.
    if (mese < 12) {
        ++mese;
        return;
    }
    mese = 1;
    if (anno < std::numeric_limits<int>::max())
        ++anno;
}

void GiornoPrecedente(int& giorno, int& mese, int& anno)
{
    if (giorno >= 2) {
        --giorno;
        return;
    }
    // 1/1/2026 steps back to 31/12/2025; a year of 0 or below wraps to 99.
    if (mese < 2) {
        mese = 12;
        anno = anno <= 0 ? 99 : anno - 1;
    } else {
        --mese;
    }
    giorno = GiorniMese(mese, anno);
}

void SpostaGiorni(int& giorno, int& mese, int& anno, int n)
{
    // A positive n steps forward and a negative n steps back, each by at most passiMassimi days.
    for (int i = 0; i < n && i < passiMassimi; ++i)
        GiornoSuccessivo(giorno, mese, anno);
    for (int i = 0; i < -n && i < passiMassimi; ++i)
        GiornoPrecedente(giorno, mese, anno);
}

void SpostaMese(int& giorno, int& mese, int& anno, int n)
{
    // Callers move by one month; a longer move still lands on the right month. In 64 bits,
    // so an odd month or year cannot overflow.
    const qint64 mesi = qint64(mese) - 1 + n;
    // C++ division truncates toward zero, so a negative remainder is moved into 0..11. March moved
    // by -3 gives -1, which becomes month 12 of the year before.
    qint64 anni = mesi / 12;
    qint64 resto = mesi % 12;
    if (resto < 0) {
        resto += 12;
        --anni;
    }
    mese = int(resto) + 1;
    anno = int(std::clamp<qint64>(qint64(anno) + anni, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
    const int ultimo = GiorniMese(mese, anno);
    // The day is clipped to the new month: 31/1/2026 moved by +1 gives 28/2/2026.
    if (giorno > ultimo)
        giorno = ultimo;
}

int GiorniTraDate(int giorno1, int mese1, int anno1, int giorno2, int mese2, int anno2)
{
    // A blank second date, or one not after the first by key, gives 0.
    if (giorno2 == 0 || mese2 == 0)
        return 0;
    const int chiave2 = ChiaveData(giorno2, mese2, anno2);
    if (ChiaveData(giorno1, mese1, anno1) >= chiave2)
        return 0;
    // Real dates of the Gregorian calendar: the count the stepping would give.
    if (anno1 > 1582 && anno2 > 1582 && dataEsiste(giorno1, mese1, anno1) &&
        dataEsiste(giorno2, mese2, anno2))
        return int(QDate(anno1, mese1, giorno1).daysTo(QDate(anno2, mese2, giorno2)));
    // Stepping covers years up to 1582 and impossible days; key comparison still ends it. Example:
    // 28/2/2024 to 1/3/2024 is 2.
    int g = giorno1, m = mese1, a = anno1;
    int giorni = 0;
    while (ChiaveData(g, m, a) < chiave2 && giorni < passiMassimi) {
        GiornoSuccessivo(g, m, a);
        ++giorni;
    }
    return giorni;
}

int GiorniTraChiavi(int chiave1, int chiave2)
{
    if (chiave1 == 0 || chiave2 == 0 || chiave2 <= chiave1)
        return 0;
    int g1 = 0, m1 = 0, a1 = 0, g2 = 0, m2 = 0, a2 = 0;
    ChiaveInData(chiave1, g1, m1, a1);
    ChiaveInData(chiave2, g2, m2, a2);
    // Both keys go back to triples with ChiaveInData, then GiorniTraDate counts.
    return GiorniTraDate(g1, m1, a1, g2, m2, a2);
}

void DataLavoroPiuGiorni(int& giorno, int& mese, int& anno, int n)
{
    const StatoDate& s = statoDate();
    giorno = s.GiornoLavoro;
    mese = s.MeseLavoro;
    anno = s.AnnoLavoro;
    SpostaGiorni(giorno, mese, anno, n);
}

// Working date

void ImpostaDataLavoro()
{
    StatoDate& s = statoDate();
    QDate d;
    // The fixed date applies only when DataLavoroOggiOk is false and the value is at least 999; a
    // fixed value that is no valid date falls back to the clock.
    if (!s.DataLavoroOggiOk && s.DataLavoroFissa >= 999)
        d = fromDataOra(s.DataLavoroFissa).date();
    if (!d.isValid())
        d = dataOrologio();
    s.AnnoLavoro = d.year();
    s.MeseLavoro = d.month();
    s.GiornoLavoro = d.day();
    // Cached so later key comparisons need not rebuild it.
    s.ChiaveDataLavoro = ChiaveData(s.GiornoLavoro, s.MeseLavoro, s.AnnoLavoro);
    // 2 from 1/1/2017, 1 from 1/2/2015, 0 before; CodicePeriodoTesto returns this number as text.
    if (s.ChiaveDataLavoro >= ChiaveData(1, 1, 2017))
        s.VersioneFatturaPA = 2;
    else if (s.ChiaveDataLavoro >= ChiaveData(1, 2, 2015))
        s.VersioneFatturaPA = 1;
    else
        s.VersioneFatturaPA = 0;
}

double DataLavoro()
{
    const StatoDate& s = statoDate();
    // Returns the fixed value with any time fraction, or the clock's date at midnight. It reads
    // the switches directly, not the fields set by ImpostaDataLavoro.
    if (!s.DataLavoroOggiOk && s.DataLavoroFissa >= 999)
        return s.DataLavoroFissa;
    return toDataOra(dataOrologio());
}

QString CodicePeriodoTesto()
{
    return QString::number(statoDate().VersioneFatturaPA);
}

void RilevaOrdineData()
{
    const QString breve = QDate(2022, 6, 11).toString(u"dd/MM/yyyy"_s);
    // DataGiornoPrimaOk is set from whether the formatted sample date 11/06/2022 starts with the
    // year's leading digit '2'.
    statoDate().DataGiornoPrimaOk = !breve.startsWith(u'2');
}

}  // namespace base
