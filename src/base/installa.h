#pragma once

// The wiring of the base library: the hooks it fills and the hooks it declares.

#include "base/hooks.h"

namespace base {

/// Fills the hooks the base library provides to itself and to later subsystems.
/// Called once at start, before the installa() of every later subsystem.
void installa();

/// Every hook declared by the base library's core, with its state now.
HookList hooks();

}  // namespace base
