#pragma once

// The restriction that hides the purchase costs of articles from users without the right.

#include "archive/archivio.h"

#include <QByteArray>
#include <QByteArrayView>

namespace archive {

struct StatoRestrizione {
    /// 1 after a login until checked, 0 once the user may see costs, 2 while they are hidden.
    int StatoRestrizioneCosti = 0;
};

StatoRestrizione& statoRestrizione();

/// Standard numbers of the fields the restriction hides.
inline constexpr int CampiCostiAcquisto[] = {15, 28, 29, 30, 31, 33, 41, 43, 44, 52, 60, 84, 61};

/// For an articles-type archive while the state is above 0: a user with the right sets the
/// state to 0 and gets back the fields an earlier restriction hid; otherwise the state
/// becomes 2 and the cost fields are hidden in both views. Only the flags of this run
/// change (the _Def flags that the structure file keeps stay as they are); the active-field
/// maps are recomputed. Reads the login's rights.
void ApplicaRestrizioneCosti(RecArchivio& arc);

/// False for a purchase-cost field of an articles-type archive while the restriction is not
/// lifted for this login (state above 0), whatever the field's active flags: every path that
/// shows or searches field values asks this.
[[nodiscard]] bool CampoVisibileUtente(const RecArchivio* arc, int pos);

/// The login's step: the restriction to be checked again (before the login dialog), then
/// applied to each loaded archive (after a successful login).
void RiattivaRestrizioneCosti();
void ApplicaRestrizioneArchivi();

/// The record text with every field the user may not see blanked, for searches and
/// displays of the whole record.
[[nodiscard]] QByteArray TestoRecordVisibile(const RecArchivio* arc, QByteArrayView testo);

}  // namespace archive
