#pragma once

#include "platform/file_lock.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>

namespace cashbook {

/// Twelve monthly totals, indexed by month 1..12 (index 0 unused).
using SaldiMesi = std::array<double, 13>;

/// Unit state of the totals.
struct StatoSaldi {
    /// Income and expense totals of one account and year, as last loaded.
    SaldiMesi SaldiEntrate{};
    SaldiMesi SaldiUscite{};
    /// The last totals file read had a bad line: ScriviSaldi refuses to write.
    bool saldiParziali = false;
    /// How long a lock held by another workstation is waited for before the user is asked.
    int lockWaitMs = 10000;
    /// Runs between a month file's change and the save of its totals; tests stop there.
    std::function<void()> betweenMonthAndTotals;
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
/// When a change of a month file of the account and year was cut short (its recovery
/// mark is there), the file is first rebuilt from the twelve month files, under its lock.
platform::Result LeggiSaldi(const QString& numConto, int anno);
/// Rewrites the totals file; on failure, or when the totals were read only in part, shows
/// "Nel salvataggio saldi" and writes nothing.
platform::Result ScriviSaldi(const QString& numConto, int anno);
double SommaEntrateMesi(int n);
double SommaUsciteMesi(int n);
/// recomputeTotals for numConto with the active account's kind; NumContoAttivo becomes
/// numConto (cut to 5 characters) and stays so.
platform::Result RicalcolaSaldi(const QString& numConto, int anno);
/// Rebuilds the totals of the year from the twelve month files (an "E" code is income,
/// anything else expense) and rewrites the totals file; nothing for a single-sheet account.
/// Nothing is written when a month file could be read only in part or the totals lock is
/// refused. Leaves the active account alone; reads CartellaPrimaNota and fills
/// ListaMovimenti (emptied at the end).
[[nodiscard]] platform::Result recomputeTotals(const QString& numConto, bool schedaUnica, int anno);

/// Changes a month file of the account and year together with its totals, so that a crash
/// at any point leaves totals that the next LeggiSaldi rebuilds: takes the totals lock
/// (refused: nothing is changed), reads the totals, writes the recovery mark durably, runs
/// change (which writes the month file and updates statoSaldi()), saves the totals and
/// removes the mark. A failed change must leave the month file as it was; its result is
/// returned and the totals are not written. changed tells whether change succeeded.
platform::Result updateMonthWithTotals(const QString& numConto, int anno,
                                       const std::function<platform::Result()>& change,
                                       bool& changed);

/// Takes the lock, asking "L'Archivio Prima Nota Contabile risulta occupato dalla
/// postazione N° n. Riprovare" each time it stays busy past waitMs. A lock file that
/// cannot be created is shown as an error followed by seRifiutato, a refusal as the notice
/// seRifiutato; either way the caller must not change the locked file.
bool takeLockAsking(platform::FileLock& lock, int waitMs, const QString& seRifiutato);

/// Holds the lock beside a totals file for a read-modify-write of it (see takeLockAsking,
/// with StatoSaldi::lockWaitMs and "Operazione annullata: nessun file modificato");
/// without locked() the file must not be changed.
class SaldiLock {
public:
    explicit SaldiLock(const QString& percorsoSaldi);
    ~SaldiLock();
    SaldiLock(const SaldiLock&) = delete;
    SaldiLock& operator=(const SaldiLock&) = delete;
    bool locked() const { return m_shared || m_lock.isLocked(); }

private:
    platform::FileLock m_lock;
    bool m_shared = false;  ///< this process already holds it
};

}  // namespace cashbook
