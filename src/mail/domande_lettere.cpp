/*
 * Holds the extra questions and answers of letter models in one state for the whole run, which a
 * platform reset empties, and derives from the questions the text the window shows, the last
 * question used and the window's height.
 */
#include "mail/domande_lettere.h"

#include "base/testo.h"
#include "platform/state_reset.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace mail {

StatoDomande& statoDomande()
{
    // The reset is built on the first call, before s, and its lambda empties the state by
    // assigning a default one through this same function.
    static const platform::StateReset reset{[] { statoDomande() = {}; }};
    static StatoDomande s;
    return s;
}

void SvuotaDomande()
{
    statoDomande().DomandeAggiuntive.fill(QString());
}

void SvuotaRisposte()
{
    statoDomande().RisposteAggiuntive.fill(QString());
}

QString DomandaVisibile(int n)
{
    if (n < 1 || n > NumeroDomande)
        return {};
    QString d = statoDomande().DomandeAggiuntive[std::size_t(n - 1)];
    d.replace(u'_', u' ');
    return d;
}

int UltimaDomanda()
{
    const StatoDomande& s = statoDomande();
    for (int n = NumeroDomande; n >= 1; --n)
        if (!s.DomandeAggiuntive[std::size_t(n - 1)].isEmpty())
            return n;
    return 0;
}

int AltezzaFinestraDomande(int altezzaForm, int altezzaGriglia, int schermo, int altezzaRiga)
{
    // For example, form 300, last question 5, grid 100 and rows of 22 give 300 + 110 - 100 + 26 =
    // 336, which is kept unless the screen is shorter than 396.
    const int h = altezzaForm + UltimaDomanda() * altezzaRiga - altezzaGriglia + 26;
    return std::max(132, std::min(h, schermo - 60));
}

QString TabellaDomanda(const QString& domandaVisibile)
{
    return base::SoloCaratteriNome(domandaVisibile);
}

}  // namespace mail
