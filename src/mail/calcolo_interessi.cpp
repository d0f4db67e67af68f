/*
 * Computes the total and the interest between two dates, either simple or compounded yearly once
 * the span passes one year, with the total rounded by the amounts' picture code. The two dates the
 * calculator shows are kept in a function-local static that a platform reset hook clears.
 */
#include "mail/calcolo_interessi.h"

#include "base/date.h"
#include "base/numeri.h"
#include "platform/state_reset.h"

#include <cmath>

namespace mail {

StatoInteressi& statoInteressi()
{
    static const platform::StateReset reset{[] { statoInteressi() = {}; }};
    static StatoInteressi s;
    return s;
}

EsitoInteressi CalcolaInteressi(double capitale, double tasso, const QDate& dal, const QDate& al,
                                bool capitalizza, int codiceImporti)
{
    EsitoInteressi e;
    // Invalid dates, or an end that is not after the start, leave giorni and anni at 0, so the
    // total is the capital rounded and the interest is only the rounding difference.
    if (dal.isValid() && al.isValid() && al > dal) {
        e.giorni = base::GiorniTraDate(dal.day(), dal.month(), dal.year(), al.day(), al.month(),
                                       al.year());
        // When day and month match, the years are exact whole years: three years apart gives anni
        // 3, whereas 1096 days / 365 would give about 3.003.
        if (dal.day() == al.day() && dal.month() == al.month())
            e.anni = al.year() - dal.year();
        else
            e.anni = e.giorni / 365.0;
    }
    const double r = tasso / 100;
    double totale = capitale * (1 + e.anni * r);
    // Compounding computes capital × (1+r)^anni through exp and log. The 1+r>0 test keeps the log
    // defined; otherwise simple interest stays. For example, 1000 at 10% over 2 years gives 1200
    // simple and 1210 compounded.
    if (capitalizza && e.anni > 1 && 1 + r > 0)
        totale = capitale * std::exp(e.anni * std::log(1 + r));
    e.totale = base::ArrotondaTipo(codiceImporti, false, totale);
    // The interest comes from the rounded total, so interest plus capital equals the total as
    // shown.
    e.interessi = e.totale - capitale;
    return e;
}

}  // namespace mail
