#pragma once

// The wiring of the shell's windows.

namespace shell::ui {

/// Installs the login dialog, the wait window's release and the desktop's opener of
/// addresses. Called once at start, after shell::installa().
void installa();
/// Installs the help viewer, the text viewer and the log viewer in the hooks that open them.
void installaVisualizzatori();

}  // namespace shell::ui
