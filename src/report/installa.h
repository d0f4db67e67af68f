#pragma once

// The wiring of the reports: the hooks they fill and the hooks they declare.

#include "base/hooks.h"

namespace report {

/// Fills the hooks the report core provides to other subsystems; none yet. Called once at
/// start, after shell::installa().
void installa();

/// Every hook declared by the report core, with its state now.
base::HookList hooks();

}  // namespace report
