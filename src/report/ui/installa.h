#pragma once

// The wiring of the report windows.

namespace report::ui {

/// Installs the file and folder dialogs, the configurations chooser, the table grid's font
/// size, and the grid print and phrase table of the shell's viewers. Called once at start,
/// after report::installa().
void installa();

}  // namespace report::ui
