#pragma once

// The wiring of the archives' core: the hooks it fills and the hooks it declares.

#include "base/hooks.h"

namespace archive {

/// Fills the hooks the archives' core provides: the start-up's archive hooks, the login's
/// cost restriction, the module names of the access rights, the macros of table notes and
/// the archive side of the category lists. Called once at start, after cashbook::installa().
void installa();

/// Every hook declared by the archives' core, with its state now.
base::HookList hooks();

}  // namespace archive
