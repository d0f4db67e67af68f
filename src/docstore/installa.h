#pragma once

// The wiring of the document store's core.

#include "base/hooks.h"

namespace docstore {

/// Fills the hooks the store provides to the start-up, the access check and the shell's
/// document windows: the current document's context, the archive file names, the type
/// names, the historic-archive folders and the account-statement keys at start-up. Called
/// once at start, after mail::installa().
void installa();

/// Every hook declared by the core, with its state now.
base::HookList hooks();

}  // namespace docstore
