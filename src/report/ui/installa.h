#pragma once

// The wiring of the report windows.

namespace report::ui {

/// Installs the file and folder dialogs, the configurations chooser and the table grid's
/// font size. Called once at start, after report::installa().
void installa();

}  // namespace report::ui
