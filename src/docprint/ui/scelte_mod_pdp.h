#pragma once

// The layout editor's choosers on a grid cell: font, style, colour, alignment and drawing
// kind. Each asks from the cell's text and writes back the number (or the name) the layout
// file holds.

#include "docprint/comandi_editor_layout.h"

#include <QString>

class QTableWidget;
class QWidget;

namespace docprint::ui {

/// Opens the chooser of the grid's current cell; false when the cell has none or the user
/// cancelled. The font chooser also writes the style and the size of its position.
bool ScegliCella(QTableWidget* griglia, int tipo, QWidget* parent);

}  // namespace docprint::ui
