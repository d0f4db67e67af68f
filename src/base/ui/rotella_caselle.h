#pragma once

// The mouse wheel over a combo box or a spin box changes its value only once the box has the
// focus: on a scrolling page the wheel scrolls the page, never the box the pointer crosses.

class QObject;

namespace base::ui {

/// Installs the guard on the application, once however often it is called; QApplication must
/// exist.
void installaGuardiaRotella();

}  // namespace base::ui
