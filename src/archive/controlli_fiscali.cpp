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
    return QChar(u'A' + somma % 26);
}

}  // namespace

bool PartitaIvaValida(const QString& testo)
{
    QString t = testo;
    t.remove(u' ');
    t = t.toUpper();
    if (t.size() == 13 && letteraMaiuscola(t.at(0)) && letteraMaiuscola(t.at(1)) &&
        t.at(2) >= u'0' && t.at(2) <= u'9') {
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

}  // namespace archive
