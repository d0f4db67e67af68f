#pragma once

// The question a window asks before it writes over a file it could not read whole.

#include <QString>

namespace docstore::ui {

/// Asks whether to replace the file, which the window could not read or read only in part,
/// with what the window shows; true on yes.
[[nodiscard]] bool SostituireFileNonLetto(const QString& percorso);

}  // namespace docstore::ui
