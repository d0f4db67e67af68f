#pragma once

// The registrations' progressive numbers and their counter file, shared under a lock.

#include <QString>

namespace cashbook {

/// The second counter; the first, NumProgrPN, is base::statoRoutineVarie().NumProgrPN,
/// where the registration labels and notices of the base library read it.
struct StatoProgressivi {
    /// Next progressive of the account-statement movements of the document store.
    int NumProgrPN2 = 1000;
    /// How long the counter file's lock held elsewhere is waited for before the user is asked.
    int lockWaitMs = 10000;
    /// The user set both counters with "Aggiorna il numero di prima nota": the next save
    /// writes them as they are, also below the shared file's.
    bool impostati = false;
};

StatoProgressivi& statoProgressivi();

/// CartellaParametri + "NumPrgPN.dat": two lines, NumProgrPN and NumProgrPN2.
QString PercorsoNumProgr();

/// Forced or in multi-user mode: both counters 1000, then the file's values when it can be
/// read (a second counter of 0 or missing takes the first); a failure is only logged.
void LoadNumProgrPNota(bool forzato);
/// Forced or in multi-user mode: rewrites the file; a failure is only logged. In multi-user
/// mode a counter never goes back below the file's, unless the user set it (impostati).
void SaveNumProgrPNota(bool forzato);
/// The next number of the first or second counter. The counter file is locked around the
/// read (multi-user mode) and the save, and saved after every number in either mode. When
/// the lock is refused the number comes from memory and the file is neither read nor saved.
/// A counter at the largest integer stays there.
int ProssimoNumProgr(bool primo);
/// A blank text gets the next number in plain digits; any other text comes back unchanged.
QString AssegnaNumProgr(const QString& testo, bool primo);

}  // namespace cashbook
