#pragma once

// The wiring of the base windows.

namespace base::ui {

/// Installs the question dialog as the presenter, the working-folder dialog, the hourglass
/// cursor and the clipboard. Called once at start, after base::installa().
void installa();

}  // namespace base::ui
