#pragma once

// The wiring of the analysis windows.

namespace analysis::ui {

/// Installs the balance windows in the main window's services: "Bilancio", "Saldi Mensili"
/// and "Saldi Totali". Called once at start, after analysis::installa().
void installa();

}  // namespace analysis::ui
