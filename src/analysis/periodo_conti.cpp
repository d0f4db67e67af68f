/*
 * Works out which accounts and which month files a period covers. contiDelCalcolo takes the main
 * account and then the chosen list accounts, each after an access check. lettureDelPeriodo gives,
 * per account, each file to read and the range of it that counts, and controllaIntervallo vets the
 * dates first. PrestitoCodici sets the cash book's shared code list aside while codiciDelConto
 * loads an account's codes into it and takes them out, then puts the old list back.
 */
#include "analysis/periodo_conti.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "cashbook/conto_attivo.h"
#include "shell/accessi.h"

#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace analysis {

std::vector<LetturaMese> lettureDelPeriodo(const PeriodoConti& p, const cashbook::Conto& conto)
{
    std::vector<LetturaMese> letture;
    const int fine = base::ChiaveData(p.d2, p.m2, p.y2);
    // A single sheet yields one entry covering the whole period, with da and a as date keys rather
    // than days.
    if (conto.schedaUnica) {
        letture.push_back({cashbook::percorsoMese({conto, p.m1, p.y1}),
                           base::ChiaveData(p.d1, p.m1, p.y1), fine, p.m1, p.y1, true});
        return letture;
    }
    int d = p.d1;
    int m = p.m1;
    int y = p.y1;
    // A search over twenty years names hundreds of files before any thread reads one.
    const cashbook::PercorsiMese percorsi(conto.cartella, conto.numero);
    do {
        // Only the end month is cut at d2. Every other month uses 31 as its upper day bound,
        // whatever its length.
        const int ultimo = m == p.m2 && y == p.y2 ? p.d2 : 31;
        letture.push_back({percorsi.percorso(m, y), d, ultimo, m, y, false});
        // The first month starts at d1, and every later month at day 1.
        base::SpostaMese(d, m, y, 1);
        d = 1;
    } while (fine >= base::ChiaveData(1, m, y));
    return letture;
}

bool controllaIntervallo(const PeriodoConti& p)
{
    // y2 - y1 counts calendar years only, so 01/12/2010 to 01/01/2021 asks the question. A refusal
    // returns before the order check.
    if (p.y2 - p.y1 > 10 && !base::DomandaTr(u"Confermi elaborazione superiore a 10 anni"_s))
        return false;
    if (base::ChiaveData(p.d2, p.m2, p.y2) < base::ChiaveData(p.d1, p.m1, p.y1)) {
        base::ErroreTr(u"Intervallo errato"_s);
        return false;
    }
    return true;
}

bool accessoConto(const cashbook::Conto& conto)
{
    return shell::AccessoContoPnota(13, false, true, cashbook::dirittoConto(conto.numero));
}

std::vector<cashbook::Conto> contiDellaLista(const PeriodoConti& p)
{
    std::vector<cashbook::Conto> conti;
    // presi holds the account numbers already taken, so a description that repeats, or two
    // descriptions naming the same account, add it once.
    std::set<QString> presi;
    for (qsizetype i = 0; i < p.conti.size(); ++i) {
        // spuntati may be shorter than conti; a missing tick counts as unticked.
        const bool spuntato = std::size_t(i) < p.spuntati.size() && p.spuntati[std::size_t(i)];
        if (!spuntato && !p.tuttiConti)
            continue;
        cashbook::Conto c = cashbook::contoDaDescrizione(p.conti[i]);
        if (c.valido() && presi.insert(c.numero).second)
            conti.push_back(std::move(c));
    }
    return conti;
}

std::vector<cashbook::Conto> contiDelCalcolo(const PeriodoConti& p)
{
    cashbook::Conto principale = cashbook::contoDaDescrizione(p.contoPrincipale);
    if (!principale.valido() || !accessoConto(principale))
        return {};
    std::vector<cashbook::Conto> conti{std::move(principale)};
    if (!p.altriConti)
        return conti;
    for (cashbook::Conto& c : contiDellaLista(p))
        if (c.numero != conti.front().numero && accessoConto(c))
            conti.push_back(std::move(c));
    return conti;
}

std::vector<cashbook::TCodiceMovimento> codiciDelConto(const cashbook::Conto& conto, int* letti)
{
    // The loan empties the shared list before CaricaCodici fills it. prendi moves the loaded codes
    // out, and the destructor restores the earlier content when prestito leaves scope.
    PrestitoCodici prestito;
    const int n = cashbook::CaricaCodici(cashbook::percorsoCodici(conto), true);
    if (letti)
        *letti = n;
    return prestito.prendi();
}

PrestitoCodici::PrestitoCodici()
    : m_proprietario(std::exchange(cashbook::statoCodici().ListaCodici, {}))
{
}

PrestitoCodici::~PrestitoCodici()
{
    // Whatever the shared list holds at this point is overwritten, so codes the borrower left in
    // it are dropped.
    cashbook::statoCodici().ListaCodici = std::move(m_proprietario);
}

std::vector<cashbook::TCodiceMovimento>& PrestitoCodici::lista()
{
    return cashbook::statoCodici().ListaCodici;
}

std::vector<cashbook::TCodiceMovimento> PrestitoCodici::prendi()
{
    return std::exchange(cashbook::statoCodici().ListaCodici, {});
}

}  // namespace analysis
