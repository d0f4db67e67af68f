#pragma once

namespace cashbook::ui {

/// Installs the cash book's windows in the main window's services: the sheet, the sheet
/// and account choosers, the movement codes and the account list. Called once at start.
void installaFinestreCassa();

}  // namespace cashbook::ui
