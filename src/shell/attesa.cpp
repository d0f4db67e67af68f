/*
 * Computes the wait window's bar position as a rounded ratio and builds its clock line from the
 * current time and the time elapsed.
 */
#include "shell/attesa.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

int PosizioneAttesa(int passo, int totale, int massimo)
{
    if (totale == 0)
        return 0;
    // The product is taken in double, so passo × massimo cannot overflow int before dividing.
    const double p = std::nearbyint(double(passo) * massimo / totale);
    if (p > 2147483647.0)
        return 2147483647;
    if (p < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(p);
}

QString TestoOrologioAttesa(const QTime& ora, const QTime& inizio)
{
    int secondi = inizio.secsTo(ora);
    // secsTo gives a negative count across midnight: 23:59:00 to 00:01:00 is -86280 + 86400 = 120
    // seconds.
    if (secondi < 0)
        secondi += 24 * 3600;
    const QString formato = u"HH:mm:ss"_s;
    return u"Attendere ... "_s + ora.toString(formato) + u" - "_s +
           QTime(0, 0).addSecs(secondi).toString(formato);
}

}  // namespace shell
