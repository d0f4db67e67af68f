#pragma once

// The wiring of the document store's core.

#include "base/hooks.h"
#include "mail/archivio_fe.h"

#include <optional>

namespace docstore {

/// Fills the hooks the store provides to the start-up, the access check and the shell's
/// document windows: the current document's context, the archive file names, the type
/// names, the historic-archive folders, reading the current document and the cash book's
/// view of it, the account-statement keys at start-up; and the archives' log of hand-typed
/// stocks. Called once at start, after mail::installa().
void installa();

/// What the yearly e-invoice archive takes of the current document; nullopt without one.
[[nodiscard]] std::optional<mail::DocumentoFE> DocumentoFECorrente();

/// Every hook declared by the core, with its state now.
base::HookList hooks();

}  // namespace docstore
