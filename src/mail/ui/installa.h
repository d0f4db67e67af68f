#pragma once

// The wiring of the mail and desk tools' windows.

namespace mail::ui {

/// Installs the desk tools and the e-mail dialog: the calculator for the main menu and
/// the windows with a calculator key; the e-mail dialog for the table print and the text
/// preview. Called once at start, after mail::installa().
void installa();

}  // namespace mail::ui
