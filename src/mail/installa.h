#pragma once

// The wiring of the mail and desk tools' core.

#include "base/hooks.h"

namespace mail {

/// Fills the hooks the core provides; the desk tools are windows, so none yet. Called once
/// at start, after cashbook::installa().
void installa();

/// Every hook declared by the core, with its state now.
base::HookList hooks();

}  // namespace mail
