#pragma once

// The grids of the electronic invoice's data string shown as tables on the "Dati" page, and
// back.

class QGridLayout;
class QTableWidget;
class QWidget;

namespace docprint {
struct GrigliaFE;
}

namespace docprint::ui {

/// The grid's rows from the second one (the first holds the titles) into the table.
void griglieInTabella(const GrigliaFE& g, QTableWidget* t);
/// The table's cells back into the grid, below its title row.
void tabellaInGriglia(const QTableWidget* t, GrigliaFE& g);
/// The first row's first cell holds a text.
bool causaleInRiga1(const QTableWidget* t);
/// A grid layout on w without margins, its rows close together.
QGridLayout* grigliaCompatta(QWidget* w);

}  // namespace docprint::ui
