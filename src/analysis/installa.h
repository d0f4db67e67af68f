#pragma once

// The wiring of the analysis core.

#include "base/hooks.h"

namespace analysis {

/// Fills the hooks the core provides; the balances are windows, so none yet. Called once
/// at start, after cashbook::installa().
void installa();

/// Every hook declared by the core, with its state now.
base::HookList hooks();

}  // namespace analysis
