/*
 * Checks interest on a capital at a yearly rate between two dates, either simple or compounded,
 * comparing the days, the years and the formatted total and interest. The cases show 731 days
 * counting as 2 years, 366 days as 1 year and 182 days as 182/365. An end date on or before the
 * start gives zero days, the capital as the total and empty interest text.
 */
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "mail/calcolo_interessi.h"
#include "platform/state_reset.h"
#include "support/print_qstring.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

TEST(CalcoloInteressi, SimpleAndCompoundTotals)
{
    platform::resetAllState();
    base::impostazioni().SeparatoreMigliaia = 0;
    struct Caso {
        double capitale;
        double tasso;
        QDate dal;
        QDate al;
        bool capitalizza;
        int giorni;
        double anni;
        QString totale;
        QString interessi;
    };
    // Compounding 1000 at 5% over two years gives 1000·1.05² = 1102.50, while simple interest
    // gives 1100.
    const std::vector<Caso> casi = {
        {1000, 5, {2023, 1, 1}, {2025, 1, 1}, true, 731, 2, u"1.102,50"_s, u"102,50"_s},
        {1000, 5, {2023, 1, 1}, {2025, 1, 1}, false, 731, 2, u"1.100,00"_s, u"100,00"_s},
        {1000, 10, {2023, 1, 1}, {2023, 7, 2}, true, 182, 182 / 365.0, u"1.049,86"_s, u"49,86"_s},
        {1000, 10, {2023, 3, 1}, {2024, 3, 1}, true, 366, 1, u"1.100,00"_s, u"100,00"_s},
        {1000, 10, {2024, 3, 1}, {2023, 3, 1}, true, 0, 0, u"1.000,00"_s, QString()},
        {1000, 10, {2023, 3, 1}, {2023, 3, 1}, true, 0, 0, u"1.000,00"_s, QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.al.toString(u"dd/MM/yyyy"_s).toStdString());
        const mail::EsitoInteressi e =
            mail::CalcolaInteressi(c.capitale, c.tasso, c.dal, c.al, c.capitalizza, 12);
        EXPECT_EQ(e.giorni, c.giorni);
        EXPECT_DOUBLE_EQ(e.anni, c.anni);
        double totale = e.totale;
        double interessi = e.interessi;
        // Both are formatted with code 12 and the thousands point. Zero interest formats as empty
        // text.
        EXPECT_EQ(base::ArrotondaEFormatta(totale, 12, true), c.totale);
        EXPECT_EQ(base::ArrotondaEFormatta(interessi, 12, true), c.interessi);
    }
}

}  // namespace
