#pragma once

// Enter on a push button that has the focus presses it, as Space does: a dialog whose buttons
// are not its default one still answers the key a user presses on the button in view.

namespace base::ui {

/// Installs the rule on the application, once however often it is called; QApplication must
/// exist.
void installaInvioPulsanti();

}  // namespace base::ui
