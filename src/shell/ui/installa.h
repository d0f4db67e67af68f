#pragma once

// The wiring of the shell's windows.

namespace shell::ui {

/// Installs the login dialog, the wait window's release and the desktop's opener of
/// addresses. Called once at start, after shell::installa().
void installa();

}  // namespace shell::ui
