#pragma once

// The interest calculator: simple or yearly compounded interest between two dates.

#include <QDate>
#include <QString>

namespace mail {

/// The two dates of the interest calculator, kept while the program runs; invalid until
/// the first opening sets them to the working date.
struct StatoInteressi {
    QDate dataIniziale;
    QDate dataFinale;
};

StatoInteressi& statoInteressi();

struct EsitoInteressi {
    int giorni = 0;
    double anni = 0;
    /// Rounded by the amounts' picture code.
    double totale = 0;
    double interessi = 0;
};

/// Rate in percent a year. Years are whole when day and month match, else days / 365;
/// compounding applies only beyond one year. An end before the start gives no interest.
/// codiceImporti rounds the total.
EsitoInteressi CalcolaInteressi(double capitale, double tasso, const QDate& dal, const QDate& al,
                                bool capitalizza, int codiceImporti);

}  // namespace mail
