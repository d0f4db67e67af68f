#pragma once

// The wiring of the mail and desk tools' core.

#include "base/hooks.h"

namespace mail {

/// Fills the hooks the core provides: the send-history year at start and the IMAP
/// completion after the last-session settings are read. Called once at start, after
/// cashbook::installa().
void installa();

/// Every hook declared by the core, and those of other tables it fills, with their state now.
base::HookList hooks();

}  // namespace mail
