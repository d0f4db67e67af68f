#pragma once

// The wiring of the document store's windows.

namespace docstore::ui {

/// Installs the payment-term code builder for the table dialog's "Scadenze" button. Called
/// once at start, after docstore::installa().
void installa();

}  // namespace docstore::ui
