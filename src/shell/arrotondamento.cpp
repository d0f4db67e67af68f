/*
 * Converts between a rounding picture code and the state of the chooser's control groups, and
 * gives each group's item texts and a code's description. Negative codes carry an integer
 * multiple, 0 means no rounding, 10 to 32 are decimal choices and the remaining codes are integer
 * choices. CodiceArrotondamentoOfferto runs a code through ControlliDaCodice and then
 * CodiceDaControlli, and accepts it only when the same code comes back.
 */
#include "shell/arrotondamento.h"

#include "base/numeri.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QString testoCifre(int i)
{
    // Worked: code 20 gives (20 - 10) / 3 + 1 = 4, which has no case and so reads "sei cifre/".
    switch (i) {
        case 0:
            return u"una cifra/"_s;
        case 1:
            return u"due cifre/"_s;
        case 2:
            return u"tre cifre/"_s;
        case 3:
            return u"quattro cifre/"_s;
        case 5:
            return u"otto cifre/"_s;
        default:
            return u"sei cifre/"_s;
    }
}

QString testoVisualizza(int i)
{
    // Worked: code 28 gives 28 - 25 = 3, which has no case and so reads "minimo due".
    switch (i) {
        case 0:
            return u"se diverse da zero"_s;
        case 1:
            return u"quante ne servono"_s;
        case 2:
            return u"sempre"_s;
        case 4:
            return u"se serve"_s;
        default:
            return u"minimo due"_s;
    }
}

QString testoIntero(int i)
{
    static const QStringList testi{u"Senza punti migliaia"_s,
                                   u"Unità"_s,
                                   u"Decine"_s,
                                   u"Centinaia"_s,
                                   u"Migliaia"_s,
                                   u"Unità,00"_s,
                                   u"Decine,00"_s,
                                   u"Centinaia,00"_s,
                                   u"Migliaia,00"_s};
    // QStringList::value gives an empty string for an index outside 0 to 8.
    return testi.value(i);
}

// The multiple of a negative code, kept inside int for the most negative one.
int valoreAssoluto(int codice)
{
    // Worked: the most negative int, -2147483648, has the absolute value 2147483648, which is
    // capped to 2147483647 so the cast back to int stays in range.
    const long long a = std::llabs(static_cast<long long>(codice));
    return static_cast<int>(std::min<long long>(a, std::numeric_limits<int>::max()));
}

}  // namespace

QStringList vociCifreIntere()
{
    return {u"Nessuno"_s, u"Unità"_s, u"Decine"_s, u"Centinaia"_s, u"Migliaia"_s, u"Altro"_s};
}

QStringList vociZeri(int cifreInt)
{
    QStringList voci{u"Senza cifre decimali"_s, u"Con due zeri (...,00)"_s};
    // Only "Unità" (item 1) gets the five minimum-digit items, making seven in all.
    if (cifreInt == 1)
        voci << u"min 1 cifra (se ' mette 0)"_s << u"min 2 cifre (01)"_s << u"min 3 cifre (001)"_s
             << u"min 4 cifre (0001)"_s << u"min 5 cifre (00001)"_s;
    return voci;
}

QStringList vociCifreDecimali()
{
    return {u"uno"_s, u"due "_s, u"tre  "_s, u"quattro"_s, u"sei"_s, u"otto"_s};
}

QStringList vociVisualizzaDecimali(int cifreDec)
{
    if (cifreDec == 0)
        return {u"se serve"_s, u"sempre"_s, u"minimo due"_s};
    if (cifreDec == 1)
        return {u"se diverse da zero"_s, u"quante ne servono"_s, u"sempre"_s};
    return {u"se diverse da zero"_s, u"quante ne servono"_s, u"sempre"_s, u"minimo due"_s};
}

int CodiceDaControlli(const ControlliArrotondamento& c)
{
    if (c.decimaliOk) {
        const int v = c.visDec;
        switch (c.cifreDec) {
            case 0:
                // With the first digits item (cifreDec 0), display items 0 and 1 give 21 and 22,
                // and any other gives 19.
                return v == 0 ? 21 : v == 1 ? 22 : 19;
            case 1:
            case 2:
            case 3:
                if (v == 3)
                    return c.cifreDec == 2 ? 23 : 24;
                // Worked: cifreDec 2 with visDec 1 gives 10 + 3 + 1 = 14; ControlliDaCodice reads
                // 14 back as (14 - 10) / 3 + 1 = 2 and 4 % 3 = 1.
                return 10 + 3 * (c.cifreDec - 1) + v;
            case 4:
                return 25 + v;
            default:
                return 29 + v;
        }
    }
    if (c.cifreInt == 0)
        return 0;
    if (c.cifreInt == interoAltro)
        return -base::TestoInInteroMsg(c.multiplo);
    if (c.cifreInt == 1 && c.zeri >= 2)
        return 40 + (c.zeri - 1);
    // Worked: "Centinaia" (3) with ",00" (1) gives 3 + 4 = 7; since 7 % 9 = 7, it reads back as 3
    // with zeros 1.
    return c.cifreInt + 4 * c.zeri;
}

void ControlliDaCodice(int codice, ControlliArrotondamento& c)
{
    // decimaliOk is set before the negative branch, so a negative code also turns the decimals
    // page off.
    c.decimaliOk = codice >= 10 && codice <= 40;
    if (codice < 0) {
        c.multiplo = base::InteroInTestoOVuoto(valoreAssoluto(codice));
        c.cifreInt = interoAltro;
        c.zeri = 0;
        return;
    }
    // Every non-negative code resets the multiple to "1".
    c.multiplo = u"1"_s;
    if (c.decimaliOk) {
        if ((codice >= 10 && codice <= 18) || codice == 20) {
            c.cifreDec = (codice - 10) / 3 + 1;
            c.visDec = (codice - 10) % 3;
        } else if (codice == 19) {
            c.cifreDec = 0;
            c.visDec = 2;
        } else if (codice == 21 || codice == 22) {
            c.cifreDec = 0;
            c.visDec = codice - 21;
        } else if (codice == 23 || codice == 24) {
            c.cifreDec = codice - 21;
            c.visDec = 3;
        } else if (codice >= 25 && codice <= 28) {
            c.cifreDec = 4;
            c.visDec = codice - 25;
        } else if (codice >= 29 && codice <= 32) {
            c.cifreDec = 5;
            c.visDec = codice - 29;
        }
        return;
    }
    if (codice >= 41 && codice <= 45) {
        c.cifreInt = 1;
        c.zeri = 1 + (codice - 40);
        return;
    }
    // Codes 5 to 8 are the four integer items with ",00".
    const int m = codice % 9;
    c.cifreInt = m >= 5 ? m - 4 : m;
    c.zeri = m >= 5 ? 1 : 0;
}

bool CodiceArrotondamentoOfferto(int codice)
{
    if (codice < 0)
        return true;
    // A code the items stand for comes back from its own items.
    ControlliArrotondamento c;
    ControlliDaCodice(codice, c);
    // Worked: 9 reads back as cifreInt 0, which codes to 0, so 9 is not offered; 20 reads back as
    // cifreDec 4 and visDec 1, which codes to 26.
    return CodiceDaControlli(c) == codice;
}

void DescrizioneArrotondamento(int codice, QString& testo)
{
    if (codice == 0) {
        testo = u"Nessuno"_s;
    } else if ((codice >= 10 && codice <= 18) || codice == 20) {
        testo =
            u"Decimale/"_s + testoCifre((codice - 10) / 3 + 1) + testoVisualizza((codice - 10) % 3);
    } else if (codice == 19) {
        testo = u"Decimale/una cifra/minimo due"_s;
    } else if (codice == 21) {
        testo = u"Decimale/una cifra/se serve"_s;
    } else if (codice == 22) {
        testo = u"Decimale/una cifra/sempre"_s;
    } else if (codice == 23) {
        testo = u"Decimale/tre cifre/minimo due"_s;
    } else if (codice == 24) {
        testo = u"Decimale/quattro cifre/minimo due"_s;
    } else if (codice >= 25 && codice <= 28) {
        testo = u"Decimale/sei cifre/"_s + testoVisualizza(codice - 25);
    } else if (codice >= 29 && codice <= 32) {
        testo = u"Decimale/otto cifre/"_s + testoVisualizza(codice - 29);
    } else if (codice >= 33 && codice <= 40) {
        return;
    } else if (codice < 0) {
        testo = u"Intero/di "_s + base::InteroInTestoOVuoto(valoreAssoluto(codice));
    } else if (codice >= 41 && codice <= 45) {
        testo = u"Intero/mim "_s + QString::number(codice - 40) + u" cifre"_s;
    } else {
        // Worked: code 7 gives testoIntero(7), "Centinaia,00"; code 50 gives 50 % 9 = 5,
        // "Unità,00".
        testo = u"Intero/"_s + testoIntero(codice % 9);
    }
}

}  // namespace shell
