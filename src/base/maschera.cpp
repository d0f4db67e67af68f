/*
 * XORs each character with the key's characters in turn, repeating the key as needed, and returns
 * the text unchanged when the key is empty.
 */
#include "base/maschera.h"

#include "base/impostazioni.h"

namespace base {

QString MascheraTesto(const QString& testo)
{
    const QString& chiave = impostazioni().ChiaveMascheraTesto;
    if (chiave.isEmpty())
        return testo;
    QString risultato = testo;
    qsizetype k = 0;
    for (QChar& c : risultato) {
        if (k >= chiave.size())
            k = 0;
        const char16_t v = c.unicode() ^ chiave[k].unicode();
        // A result below 32 keeps the original character, so a second pass meets the same result,
        // leaves it too, and the two passes cancel.
        if (v >= 32)
            c = QChar(v);
        ++k;
    }
    return risultato;
}

}  // namespace base
