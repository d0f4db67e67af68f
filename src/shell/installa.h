#pragma once

// The wiring of the application shell: the hooks it fills and the hooks it declares.

#include "base/hooks.h"

namespace shell {

/// Fills the hooks the shell's core provides: the access log, the access check and the
/// workstation label. Called once at start, after base::installa().
void installa();

/// Every hook declared by the shell's core, with its state now.
base::HookList hooks();

}  // namespace shell
