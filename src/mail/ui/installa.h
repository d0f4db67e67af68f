#pragma once

// The wiring of the mail and desk tools' windows.

namespace mail::ui {

/// Installs the desk tools in the main window's services: the calculator, for the main
/// menu and the windows with a calculator key. Called once at start, after mail::installa().
void installa();

}  // namespace mail::ui
