#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLockFile>
#include <QString>

#include <array>

namespace cashbook {

/// Twelve monthly totals, indexed by month 1..12 (index 0 unused).
using SaldiMesi = std::array<double, 13>;

/// Unit state of the totals; tests reset it with statoSaldi() = {}.
struct StatoSaldi {
    /// Income and expense totals of one account and year, as last loaded.
    SaldiMesi SaldiEntrate{};
    SaldiMesi SaldiUscite{};
    /// The last totals file read had a bad line: ScriviSaldi refuses to write.
    bool saldiParziali = false;
};

StatoSaldi& statoSaldi();

/// Totals file: 24 lines, income of January..December then expense, each amount in the
/// 23-character form.
QByteArray formatTotalsFile(const SaldiMesi& entrate, const SaldiMesi& uscite);
/// Reads up to 24 amounts (blank lines skipped, a missing one is 0); a bad line stops the
/// read, the values read before it are kept and the others are 0.
platform::Result parseTotalsBytes(QByteArrayView bytes, SaldiMesi& entrate, SaldiMesi& uscite);

/// Sets the 24 totals to 0, then reads the account's totals file of the year; a missing
/// file leaves them at 0 without a message, a bad line is shown and marks them partial; a
/// file that is there but cannot be read leaves them at 0, logged and marked partial.
platform::Result LeggiSaldi(const QString& numConto, int anno);
/// Rewrites the totals file; on failure, or when the totals were read only in part, shows
/// "Nel salvataggio saldi" and writes nothing.
platform::Result ScriviSaldi(const QString& numConto, int anno);
double SommaEntrateMesi(int n);
double SommaUsciteMesi(int n);
/// Rebuilds the totals of the year from the twelve month files (an "E" code is income,
/// anything else expense). NumContoAttivo becomes numConto and stays so. Nothing is
/// written when a month file could be read only in part.
platform::Result RicalcolaSaldi(const QString& numConto, int anno);

/// Holds the lock beside a totals file for a read-modify-write of it.
class SaldiLock {
public:
    explicit SaldiLock(const QString& percorsoSaldi);
    bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

}  // namespace cashbook
