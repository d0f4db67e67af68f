#pragma once

// Where a mail account's password lives: the desktop keyring when one answers, else a
// file only the user can read. Never in the settings or copy files.

#include "platform/result.h"

#include <QString>

#include <functional>

namespace mail {

struct StatoPassword {
    /// Tries the desktop keyring (only when a session bus is announced); tests turn it off.
    bool portachiavi = true;
    /// Folder of the fallback files; empty: the workstation's Sys folder.
    QString cartella;
};
StatoPassword& statoPassword();

/// The stored password of the account; empty when none.
QString LeggiPasswordEmail(int account);
/// Stores (or, for an empty text, removes) the password of the account.
[[nodiscard]] platform::Result SalvaPasswordEmail(int account, const QString& password);
/// Moves each scrambled password an older version kept in "BRVultima.dat" to the password
/// store, then blanks it in memory, in that file and in its ".Old" and ".Sv" copies. A
/// password the store refuses stays where it was. Reads and changes base::ultima().
void SpostaPasswordUltima();

/// The fallback file of the account: "MailPw_" + account + ".key", mode 0600.
QString PercorsoPasswordEmail(int account);

}  // namespace mail
