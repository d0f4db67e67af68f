#pragma once

// The wiring of the cash book: the hooks it fills and the hooks it declares.

#include "base/hooks.h"

namespace cashbook {

/// Fills the hooks the cash book's core provides: the account list, the counters and the
/// active account for the start-up, the shut-down, the settings readers and the main
/// window. Called once at start, after report::installa().
void installa();

/// Every hook declared by the cash book's core, with its state now.
base::HookList hooks();

}  // namespace cashbook
