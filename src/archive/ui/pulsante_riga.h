#pragma once

// A small button placed over a grid, beside its current row, as the row's own command.

class QPushButton;
class QTableWidget;

namespace archive::ui {

/// Shows pulsante (a child of g's viewport) at the right edge of g's current row, 2 pixels
/// below the row's top and kept inside the grid, when mostra; hides it otherwise or when the
/// row is not in view.
void PosizionaPulsanteRiga(QPushButton* pulsante, const QTableWidget* g, bool mostra);

}  // namespace archive::ui
