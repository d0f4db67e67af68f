/*
 * Checks the Italian VAT number and fiscal code by their check characters, and builds a fiscal
 * code from surname, name, sex, birth date and town code. The validators and CalcolaCodiceFiscale
 * share carattereControllo, which both computes the sixteenth character of a built code and checks
 * that of a typed one.
 */
#include "archive/controlli_fiscali.h"

#include "base/testo.h"

using namespace Qt::StringLiterals;

namespace archive {

namespace {

bool letteraMaiuscola(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool partitaIvaItalianaValida(const QString& t)
{
    if (t.size() != 11 || !base::HaSoloCifre(t))
        return false;
    int somma = 0;
    // Digits at odd indices are doubled, with 9 taken off when the result is above 9; the check
    // digit brings the sum to a multiple of 10. "0000000001" sums to 2, so "00000000018" passes,
    // its office code "001" being 1.
    for (int i = 0; i < 10; ++i) {
        int cifra = t.at(i).unicode() - u'0';
        if (i % 2 == 1) {
            cifra *= 2;
            if (cifra > 9)
                cifra -= 9;
        }
        somma += cifra;
    }
    if ((10 - somma % 10) % 10 != t.at(10).unicode() - u'0')
        return false;
    const int ufficio = t.mid(7, 3).toInt();
    return (ufficio >= 1 && ufficio <= 100) || ufficio == 120 || ufficio == 121 || ufficio == 888 ||
           ufficio == 999;
}

/// The odd-position values of the characters 0-9 and A-Z.
constexpr int kDispari[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                              20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

/// The check character of the first fifteen characters; '*' when one of them is not A-Z or
/// 0-9.
QChar carattereControllo(const QString& t)
{
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = t.at(i);
        int valore = 0;
        if (c >= u'0' && c <= u'9')
            valore = c.unicode() - u'0';
        else if (letteraMaiuscola(c))
            valore = c.unicode() - u'A';
        else
            return u'*';
        // Positions count from 1: index 0 is the first, an odd position.
        somma += i % 2 == 0 ? kDispari[valore] : valore;
    }
    // The sum modulo 26 as a letter: a sum of 27 gives 'B'.
    return QChar(u'A' + somma % 26);
}

// The letters of a name in capitals, accents taken off, without anything else.
QString soloLettere(const QString& testo)
{
    QString lettere;
    // Decomposition splits an accented letter into its base letter and a mark; the mark, blanks
    // and apostrophes fail the A-Z test and are dropped.
    for (const QChar c : testo.normalized(QString::NormalizationForm_D).toUpper()) {
        if (letteraMaiuscola(c))
            lettere += c;
    }
    return lettere;
}

bool vocale(QChar c)
{
    return QStringView(u"AEIOU").contains(c);
}

QString consonanti(const QString& lettere)
{
    QString t;
    for (const QChar c : lettere) {
        if (!vocale(c))
            t += c;
    }
    return t;
}

QString vocali(const QString& lettere)
{
    QString t;
    for (const QChar c : lettere) {
        if (vocale(c))
            t += c;
    }
    return t;
}

QString treLettere(const QString& t)
{
    // Pads a short part with 'X': "FO" gives "FOX".
    return (t + u"XXX"_s).left(3);
}

}  // namespace

bool PartitaIvaValida(const QString& testo)
{
    QString t = testo;
    t.remove(u' ');
    t = t.toUpper();
    if (t.size() == 13 && letteraMaiuscola(t.at(0)) && letteraMaiuscola(t.at(1)) &&
        t.at(2) >= u'0' && t.at(2) <= u'9') {
        // A foreign number is not checked further.
        if (!t.startsWith(u"IT"_s))
            return true;
        t = t.mid(2);
    }
    return partitaIvaItalianaValida(t);
}

bool CodiceFiscaleValido(const QString& testo)
{
    if (testo.size() != 16)
        return false;
    return carattereControllo(testo) == testo.at(15);
}

QString CalcolaCodiceFiscale(const QString& cognome, const QString& nome, bool femmina,
                             const QDate& nascita, const QString& codiceComune)
{
    const QString c = soloLettere(cognome);
    const QString n = soloLettere(nome);
    QString comune = codiceComune.trimmed().toUpper();
    comune.remove(u' ');
    if (c.isEmpty() || n.isEmpty() || !nascita.isValid() || comune.size() != 4)
        return {};
    // A name with four consonants or more takes the first, third and fourth.
    const QString cn = consonanti(n);
    // "GIANFRANCO" has the consonants GNFRNC and gives "GFR"; "MARIO" has MR and the vowels AIO
    // and gives "MRA".
    const QString parteNome =
        cn.size() >= 4 ? QString(cn.at(0)) + cn.at(2) + cn.at(3) : treLettere(cn + vocali(n));
    const QString codice =
        treLettere(consonanti(c) + vocali(c)) + parteNome +
        QString::number(nascita.year() % 100).rightJustified(2, u'0') +
        u"ABCDEHLMPRST"_s.at(nascita.month() - 1) +
        QString::number(nascita.day() + (femmina ? 40 : 0)).rightJustified(2, u'0') + comune;
    const QChar controllo = carattereControllo(codice);
    // '*' comes from a town-code character outside A-Z and 0-9, and makes the result empty.
    return controllo == u'*' ? QString() : codice + controllo;
}

}  // namespace archive
