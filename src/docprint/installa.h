#pragma once

// The wiring of the document printing core.

#include "base/hooks.h"

namespace docprint {

/// Fills the hooks document printing provides and the store's routines it uses. Called once
/// at start, after docstore::installa().
void installa();

/// Every hook declared by the core, with its state now.
base::HookList hooks();

}  // namespace docprint
