#pragma once

// The wiring of the cash book's windows.

namespace cashbook::ui {

/// Installs the cash book's windows in the main window's services: the sheet, the sheet
/// and account choosers, the movement codes and the account list. Called once at start,
/// after cashbook::installa().
void installa();

}  // namespace cashbook::ui
