#pragma once

// The wiring of the base windows.

namespace base::ui {

/// Installs the question dialog as the presenter, the working-folder dialog, the hourglass
/// cursor, the clipboard and the mouse-wheel guard of combo and spin boxes. Called once at start,
/// after base::installa().
void installa();

}  // namespace base::ui
