#pragma once

// The totals files: twelve monthly income and expense totals of an account and year, and
// the change of a month file together with them.

#include "cashbook/conto.h"
#include "platform/file_lock.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace cashbook {

/// Twelve monthly totals, indexed by month 1..12 (index 0 unused).
using SaldiMesi = std::array<double, 13>;

/// Unit state of the totals.
struct StatoSaldi {
    /// Income and expense totals of one account and year, as LeggiSaldi last loaded them.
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

/// The income and expense totals of one account and year.
struct SaldiAnno {
    SaldiMesi entrate{};
    SaldiMesi uscite{};
    /// Read only in part, or the file is there but unreadable: never written back.
    bool parziali = false;
    /// The sums of the first n months; n is clamped to 0..12.
    double entratePrimiMesi(int n) const;
    double uscitePrimiMesi(int n) const;
};

/// Totals read or rebuilt, and how it went.
struct LetturaSaldi {
    SaldiAnno saldi;
    platform::Result esito;
};

/// The account's totals of the year from its totals file in c.cartella: a missing file
/// gives zeros without a message, a bad line is shown and gives totals marked partial, a
/// file that is there but cannot be read gives zeros, logged and marked partial. When a
/// change of a month file of the account and year was cut short (its recovery mark is
/// there), the file is first rebuilt from the twelve month files, under its lock.
[[nodiscard]] LetturaSaldi leggiSaldi(const Conto& c, int anno);
/// Rewrites the account's totals file of the year; on failure, or for partial totals,
/// shows "Nel salvataggio saldi" and writes nothing.
[[nodiscard]] platform::Result scriviSaldi(const Conto& c, int anno, const SaldiAnno& saldi);
/// Rebuilds the totals of the year from the twelve month files (an "E" code is income,
/// anything else expense) and rewrites the totals file; nothing for a single-sheet account.
/// Nothing is written when a month file could be read only in part (shown) or the totals
/// lock is refused.
[[nodiscard]] LetturaSaldi ricalcolaSaldi(const Conto& c, int anno);

/// How a change of a month file moves its month's totals.
struct TotaliMese {
    int mese = 0;  ///< 1..12; the totals of any other month are left alone
    double entrate = 0;
    double uscite = 0;
    bool aggiunti = false;  ///< added to the month's totals instead of replacing them
};

struct EsitoMeseConSaldi {
    platform::Result esito;     ///< the change's failure, or the totals'
    bool meseCambiato = false;  ///< the change succeeded
    SaldiAnno saldi;            ///< the year's totals as saved
};

/// Changes a month file of the account and year together with its totals, so that a crash
/// at any point leaves totals that the next read rebuilds: takes the totals lock (refused:
/// nothing is changed), reads the totals again (other workstations may have written them),
/// writes the recovery mark durably, runs change (which writes the month file), puts totali
/// into the month, saves the totals and removes the mark. A failed change must leave the
/// month file as it was; its result is returned and the totals are not written. For a
/// single-sheet account, or a month outside 1..12, change runs alone.
[[nodiscard]] EsitoMeseConSaldi updateMonthWithTotals(
    const Conto& c, int anno, const std::function<platform::Result()>& change,
    const TotaliMese& totali);

/// While alive, updateMonthWithTotals on this thread writes each account and year's
/// recovery mark at its first change and leaves it there, without saving the totals; fine()
/// then rebuilds each such totals file once from the month files (the rows other stations
/// appended meanwhile included) and removes its mark. A process killed in between leaves
/// the marks, and the next read rebuilds the totals. For a run of many changes to a few
/// accounts.
class SaldiDifferiti {
public:
    SaldiDifferiti();
    /// Calls fine(); a failure there leaves the marks for the next read.
    ~SaldiDifferiti();
    SaldiDifferiti(const SaldiDifferiti&) = delete;
    SaldiDifferiti& operator=(const SaldiDifferiti&) = delete;
    /// The first failure; every totals file is tried.
    platform::Result fine();

    struct Voce {
        Conto conto;
        int anno = 0;
        SaldiAnno saldi;
    };

private:
    std::vector<Voce> m_voci;
    SaldiDifferiti* m_precedente = nullptr;
    friend EsitoMeseConSaldi updateMonthWithTotals(const Conto&, int,
                                                   const std::function<platform::Result()>&,
                                                   const TotaliMese&);
};

// The same through the global totals (statoSaldi()), for the callers of the global names.
/// leggiSaldi of the account numConto in CartellaPrimaNota, into statoSaldi().
platform::Result LeggiSaldi(const QString& numConto, int anno);
/// scriviSaldi of statoSaldi() (refused when saldiParziali).
platform::Result ScriviSaldi(const QString& numConto, int anno);
double SommaEntrateMesi(int n);
double SommaUsciteMesi(int n);
/// recomputeTotals for numConto with the active account's kind; NumContoAttivo becomes
/// numConto (cut to 5 characters) and stays so, and ListaMovimenti is emptied.
platform::Result RicalcolaSaldi(const QString& numConto, int anno);
/// ricalcolaSaldi of the account numConto in CartellaPrimaNota; leaves the active account
/// alone.
[[nodiscard]] platform::Result recomputeTotals(const QString& numConto, bool schedaUnica, int anno);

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
