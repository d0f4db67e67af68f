#pragma once

// The wiring of the shell's windows.

namespace shell::ui {

/// Installs the login dialog, the release of the wait window and of the message list, the
/// desktop's opener of addresses and the system settings dialog, then the viewers. Called
/// once at start, after shell::installa().
void installa();
/// Installs the help viewer, the text viewer, the log viewer, the rich-text viewer and the
/// record viewer in the hooks that open them.
void installaVisualizzatori();

}  // namespace shell::ui
