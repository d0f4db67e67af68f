/*
 * Builds the wait window's texts for a printing or posting run, and how many positions pass
 * between moves of its bar.
 */
#include "docprint/attesa_stampa.h"

#include "base/numeri.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace docprint {

namespace {

QString numero(int n)
{
    return base::InteroInTesto(n);
}

}  // namespace

QString VerboAttesaStampa(bool contabilizza)
{
    return contabilizza ? u"Aggiorno"_s : u"Stampo"_s;
}

QString TestoAttesaDocumento(const QString& verbo, int n)
{
    return verbo + u" documento "_s + numero(n);
}

QString TestoAttesaStampa(const QString& verbo, bool unSolo, int primo, int ultimo)
{
    if (unSolo)
        return TestoAttesaDocumento(verbo, primo);
    return verbo + u" documenti da "_s + numero(primo) + u" a "_s + numero(ultimo);
}

int PassoAttesaStampa(int primo, int ultimo)
{
    // The count is done in long long so that a wide range cannot overflow. A range of 1..100 gives
    // 3, 1..10 gives 0 and is raised to 1, and 1..1000 gives 33 and is capped at 5.
    const long long totale = static_cast<long long>(ultimo) - primo + 1;
    return int(std::clamp<long long>(totale / 30, 1, 5));
}

}  // namespace docprint
