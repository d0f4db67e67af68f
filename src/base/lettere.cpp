/*
 * Turns numbers and amounts into Italian words and adjusts the capitals of printed names and
 * titles. NumeroInLettere splits the integer part into billions, millions and thousands. It feeds
 * each group of up to three digits to the Parole builder, which drops a trailing vowel before a
 * word that starts with one, except right after a group word. ImportoInLettere takes the decimals
 * from a picture code and spells both parts through NumeroInLettere. The capital functions recase
 * the whole text, adjust each word, and then pass the result to MinuscoleArticoli, which lowers
 * short articles and prepositions between blanks.
 */
#include "base/lettere.h"

#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace base {

namespace {

// Hundreds and units are indexed by digit minus one, and tens by tens digit minus two, so 300
// reads centinaia[2] and 40 reads decine[2].
const std::array<QString, 9> centinaia = {u"cento"_s,        u"duecento"_s,    u"trecento"_s,
                                          u"quattrocento"_s, u"cinquecento"_s, u"seicento"_s,
                                          u"settecento"_s,   u"ottocento"_s,   u"novecento"_s};
const std::array<QString, 10> daDieciADiciannove = {
    u"dieci"_s,    u"undici"_s, u"dodici"_s,      u"tredici"_s,  u"quattordici"_s,
    u"quindici"_s, u"sedici"_s, u"diciassette"_s, u"diciotto"_s, u"diciannove"_s};
const std::array<QString, 8> decine = {u"venti"_s,    u"trenta"_s,   u"quaranta"_s, u"cinquanta"_s,
                                       u"sessanta"_s, u"settanta"_s, u"ottanta"_s,  u"novanta"_s};
const std::array<QString, 9> unita = {u"uno"_s, u"due"_s,   u"tre"_s,  u"quattro"_s, u"cinque"_s,
                                      u"sei"_s, u"sette"_s, u"otto"_s, u"nove"_s};

// Only lowercase a, e, i, o and u count, so capitals and accented letters never trigger elision.
bool vocale(QChar c)
{
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// Builds the words of a number; after a group word ("mila", "milioni", "miliardi", or the
// forms for a group of one) nothing is elided.
class Parole {
public:
    // Dropping the final vowel gives venti + uno = ventuno and cento + otto = centotto. Right
    // after a group word the words join whole, which keeps duemilauno.
    void aggiungi(const QString& parola)
    {
        if (!m_dopoGruppo && !m_testo.isEmpty() && vocale(m_testo.back()) && !parola.isEmpty() &&
            vocale(parola.front()))
            m_testo.chop(1);
        m_testo += parola;
        m_dopoGruppo = false;
    }

    void aggiungiGruppo(const QString& parola)
    {
        m_testo += parola;
        m_dopoGruppo = true;
    }

    // Expects n in 0..999, and 0 adds nothing. A remainder of 10..19 takes its own word and stops
    // there, so 115 gives centoquindici. Otherwise tens from 20 come first and then units, so 21
    // gives ventuno through the elision.
    void aggiungiCentinaia(int n)
    {
        if (n / 100 > 0)
            aggiungi(centinaia[n / 100 - 1]);
        const int resto = n % 100;
        if (resto >= 10 && resto <= 19) {
            aggiungi(daDieciADiciannove[resto - 10]);
            return;
        }
        if (resto / 10 >= 2)
            aggiungi(decine[resto / 10 - 2]);
        if (resto % 10 >= 1)
            aggiungi(unita[resto % 10 - 1]);
    }

    const QString& testo() const { return m_testo; }

private:
    QString m_testo;
    bool m_dopoGruppo = false;
};

// cifre is how many decimals a picture code shows. mezzaUnita is half of the last shown unit, the
// smallest fraction that still rounds to something visible.
struct FamigliaDecimali {
    int cifre = 0;
    double mezzaUnita = 0;
};

// Decimals and half unit of the decimal picture codes; cifre 0 for the others.
FamigliaDecimali famiglia(int codice)
{
    switch (codice) {
        case 19:
        case 21:
        case 22:
            return {1, 0.05};
        case 10:
        case 11:
        case 12:
        case 20:
            return {2, 0.005};
        case 13:
        case 14:
        case 15:
        case 23:
            return {3, 0.0005};
        case 16:
        case 17:
        case 18:
        case 24:
            return {4, 0.00005};
        case 25:
        case 26:
        case 27:
        case 28:
            return {6, 0.0000005};
        case 29:
        case 30:
        case 31:
        case 32:
            return {8, 0.000000005};
        default:
            return {};
    }
}

// Fixed zeros written where the decimals would go when an amount has none to show. Only some codes
// of each decimal family have them; every other code gives empty text.
QString testoZeri(int codice)
{
    switch (codice) {
        case 12:
        case 20:
            return u"00"_s;
        case 15:
            return u"000"_s;
        case 18:
            return u"0000"_s;
        case 22:
            return u"0"_s;
        case 27:
            return u"000000"_s;
        case 31:
            return u"00000000"_s;
        default:
            return {};
    }
}

bool isLetteraAscii(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// An empty view also counts as all Roman.
bool soloRomani(QStringView parola)
{
    for (QChar c : parola)
        if (c != u'I' && c != u'V' && c != u'X')
            return false;
    return true;
}

// Words are runs of A-Z and "."; every letter after a word's first becomes small.
QString parolePiccole(QString testo, bool mantieniRomani)
{
    // A one-character run, such as a lone initial, stays as it is. With mantieniRomani, a run of
    // only I, V and X stays upper case, so "LUIGI XIV" becomes "Luigi XIV" and "S.P.A." becomes
    // "S.p.a.".
    qsizetype i = 0;
    while (i < testo.size()) {
        if (!isLetteraAscii(testo[i]) && testo[i] != u'.') {
            ++i;
            continue;
        }
        qsizetype fine = i;
        while (fine < testo.size() && (isLetteraAscii(testo[fine]) || testo[fine] == u'.'))
            ++fine;
        const qsizetype lunghezza = fine - i;
        if (lunghezza > 1 &&
            !(mantieniRomani && soloRomani(QStringView(testo).mid(i, lunghezza)))) {
            for (qsizetype k = i + 1; k < fine; ++k)
                if (isLetteraAscii(testo[k]))
                    testo[k] = QChar(testo[k].unicode() + (u'a' - u'A'));
        }
        i = fine;
    }
    return testo;
}

}  // namespace

QString NumeroInLettere(double x)
{
    // NaN and infinities give empty text. Otherwise the function works on the absolute value and
    // adds the sign only at the end.
    if (!std::isfinite(x))
        return {};
    const bool negativo = x < 0;
    if (negativo)
        x = -x;
    // Stops at a thousand billions, 1e12, where the billions count would need four digits that
    // aggiungiCentinaia cannot spell.
    if (x / 1.0e9 >= 1000)
        return {};

    struct Gruppo {
        double valore;
        const char16_t* plurale;
        const char16_t* uno;
    };
    static constexpr std::array<Gruppo, 3> gruppi = {Gruppo{1.0e9, u"miliardi", u"unmiliardo"},
                                                     Gruppo{1.0e6, u"milioni", u"unmilione"},
                                                     Gruppo{1.0e3, u"mila", u"mille"}};
    Parole parole;
    for (const Gruppo& g : gruppi) {
        // Each group takes its whole count and removes it from x. For 2001 the thousands count is
        // 2, spelled "due" + "mila"; the remaining 1 becomes "uno" with no elision, giving
        // "duemilauno".
        const double n = std::trunc(x / g.valore);
        if (n >= 1) {
            // A count of exactly one uses the singular word alone, so 1000 is "mille" and not
            // "unomila".
            if (n == 1) {
                parole.aggiungiGruppo(QString::fromUtf16(g.uno));
            } else {
                parole.aggiungiCentinaia(int(n));
                parole.aggiungiGruppo(QString::fromUtf16(g.plurale));
            }
            x -= n * g.valore;
        }
    }
    const double resto = std::trunc(x);
    if (resto >= 1)
        parole.aggiungiCentinaia(int(resto));

    // No words means the integer part is 0. That holds for -0.7 too, which gives "zero" with no
    // sign.
    const QString testo = parole.testo().trimmed();
    if (testo.isEmpty())
        return u"zero"_s;
    return negativo ? u'-' + testo : testo;
}

QString ImportoInLettere(int codice, int modo, double x)
{
    double intero = std::trunc(x);
    const double frazione = std::fabs(ParteDecimale(x));
    const FamigliaDecimali fam = famiglia(codice);

    bool conDecimali = false;
    qint64 decimali = 0;
    int zeri = 0;
    // Decimals count only for a decimal code and a fraction of at least half its last unit.
    // Otherwise the amount is read as a whole number, and the fixed zeros below may follow.
    if (fam.cifre > 0 && frazione >= fam.mezzaUnita) {
        const double scala = PotenzaDieci(fam.cifre);
        // Rounds the fraction half up: with two decimals and a fraction of 0.05, trunc(0.055 *
        // 100) = 5.
        decimali = static_cast<qint64>(std::trunc((frazione + fam.mezzaUnita) * scala));
        // With two decimals, a fraction of 0.996 gives trunc(1.001 * 100) = 100, so 12.996 reads
        // as 13 with no decimals.
        if (decimali >= static_cast<qint64>(scala)) {
            // The fraction rounds up to a whole unit: it goes into the integer part.
            intero += x < 0 ? -1 : 1;
        } else {
            conDecimali = true;
            // Counts the leading zeros the integer lost. For 5 with two decimals, it is below 10
            // once, so it shows as 05. For 7 with four decimals, it is below 10, 100 and 1000, so
            // it shows as 0007.
            for (int k = 1; k < fam.cifre; ++k)
                if (decimali < static_cast<qint64>(PotenzaDieci(k)))
                    ++zeri;
        }
    }

    const QString parole = NumeroInLettere(intero);
    if (conDecimali) {
        // The zeros are spelled as words in modes 1 and 3 and as digits otherwise, so 05 in mode 1
        // reads ",zerocinque".
        const QString zeriParole = RipetiTesto(u"zero"_s, zeri);
        const QString zeriCifre = RipetiTesto(u"0"_s, zeri);
        switch (modo) {
            case 1:
                return parole + u',' + zeriParole + NumeroInLettere(double(decimali));
            case 2:
                return parole + u',' + zeriCifre + QString::number(decimali);
            case 3:
                return parole + u'/' + zeriParole + NumeroInLettere(double(decimali));
            default:
                return parole + u'/' + zeriCifre + QString::number(decimali);
        }
    }

    // Also reached when the fraction rounded into the integer part, so code 12 with 12.996 in mode
    // 2 gives "tredici,00".
    const QString zeri0 = testoZeri(codice);
    if (zeri0.isEmpty())
        return parole;
    switch (modo) {
        case 1:
            return parole + u",zero"_s;
        case 2:
            return parole + u',' + zeri0;
        case 3:
            return parole + u"/zero"_s;
        default:
            return parole + u'/' + zeri0;
    }
}

// Each entry needs a blank on both sides, so an article at the very start or end of the text keeps
// its capital.
QString MinuscoleArticoli(const QString& testo, bool mantieniI)
{
    static const std::array<QString, 27> articoli = {
        u" Il "_s,  u" Lo "_s,  u" La "_s,  u" I "_s,   u" Gli "_s,   u" Le "_s,   u" Di "_s,
        u" A "_s,   u" Da "_s,  u" In "_s,  u" Con "_s, u" Su "_s,    u" Per "_s,  u" Tra "_s,
        u" Fra "_s, u" Un "_s,  u" Una "_s, u" Uno "_s, u" In "_s,    u" E "_s,    u" O "_s,
        u" U "_s,   u" Dal "_s, u" Dai "_s, u" Del "_s, u" Dagli "_s, u" Degli "_s};
    QString s = testo;
    for (const QString& articolo : articoli) {
        // Skipping " I " lets a Roman numeral one stay upper case.
        if (mantieniI && articolo == u" I "_s)
            continue;
        s = SostituisciTutto(s, articolo, articolo.toLower());
    }
    return s;
}

bool NumeroRomano(const QString& testo)
{
    return soloRomani(testo);
}

// Lowercases everything, then raises a word's first letter only at the start of the text, or after
// a blank when the next character is not a blank. After ",", "-", "." or "_" the word stays small,
// so "mario rossi-bianchi" becomes "Mario Rossi-bianchi".
QString MaiuscoleIniziali(const QString& testo)
{
    QString s = Minuscolo(testo);
    const qsizetype ultimo = s.size() - 1;
    bool inizioParola = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u' ' || c == u',' || c == u'-' || c == u'.' || c == u'_') {
            inizioParola = true;
            continue;
        }
        if (!inizioParola)
            continue;
        const bool ascii = c >= u'a' && c <= u'z';
        const bool accentata =
            c == u'à' || c == u'è' || c == u'é' || c == u'ì' || c == u'ò' || c == u'ù';
        // Digits and other non-letters leave the word start pending.
        if (!ascii && !accentata)
            continue;
        inizioParola = false;
        // An accented first letter ends the word start but stays small, and a letter in last place
        // is never raised, so "via roma 3 a" becomes "Via Roma 3 a".
        if (!ascii || i == ultimo)
            continue;
        if (i == 0 || (s[i - 1] == u' ' && s[i + 1] != u' '))
            s[i] = QChar(c.unicode() - (u'a' - u'A'));
    }
    return MinuscoleArticoli(s, false);
}

QString MaiuscoleInizialiParole(const QString& testo)
{
    // The text is first upper-cased whole, and then parolePiccole keeps only the first letter of
    // each A-Z word capital.
    return MinuscoleArticoli(parolePiccole(Maiuscolo(testo), false), false);
}

QString MaiuscoleInizialiRomani(const QString& testo)
{
    // Uses ASCII upper-casing, and keeps both I/V/X runs and " I " upper case, for names that
    // contain Roman numerals.
    return MinuscoleArticoli(parolePiccole(MaiuscoloAscii(testo), true), true);
}

// An empty path gives empty text. Otherwise the result is the name NomeBaseFile takes from the
// path, with capitals set by MaiuscoleIniziali.
QString TitoloDaNomeFile(const QString& percorso)
{
    if (percorso.isEmpty())
        return {};
    return MaiuscoleIniziali(NomeBaseFile(percorso));
}

void DividiCognomeNome(const QString& testo, QString& cognome, QString& nome)
{
    QString s = testo;
    // Text up to the first ":", and then up to the first ".", is dropped, so "Dott. Rossi Mario"
    // keeps " Rossi Mario" for TogliSpazi.
    qsizetype p = s.indexOf(u':');
    if (p >= 0)
        s = s.mid(p + 1);
    p = s.indexOf(u'.');
    if (p >= 0)
        s = s.mid(p + 1);
    s = TogliSpazi(s);
    // A "-" wins over a blank as the split point. With neither, the whole text is the surname and
    // nome is cleared.
    p = s.indexOf(u'-');
    if (p < 0)
        p = s.indexOf(u' ');
    if (p < 0) {
        cognome = s;
        nome.clear();
        return;
    }
    cognome = TogliSpazi(s.left(p));
    nome = TogliSpazi(s.mid(p + 1));
}

// Without a "*", the first blank normally ends the surname. A first word of at most two characters
// followed by one of three or more joins that word, so "De Rossi Mario" gives 9, the blank after
// "Rossi", while "Rossi Mario" gives 6. With no blank at all the result is 0.
int PosSeparaCognome(QString& testo)
{
    const qsizetype asterisco = testo.indexOf(u'*');
    if (asterisco >= 0) {
        testo[asterisco] = u' ';
        return int(asterisco + 1);
    }
    const int p = int(testo.indexOf(u' ') + 1);
    if (p > 0 && p < 4) {
        const qsizetype secondo = testo.indexOf(u' ', p);
        const qsizetype fineParola = secondo < 0 ? testo.size() : secondo;
        if (fineParola - p >= 3)
            return int(secondo + 1);
    }
    return p;
}

// Like PosSeparaCognome, this also turns a "*" in testo into a blank.
QString PosSeparaCognomeTesto(QString& testo)
{
    return QString::number(PosSeparaCognome(testo));
}

}  // namespace base
