#pragma once

// The layout editor's row commands on a grid: rows to and from the clipboard, duplicating
// and clearing a row. Rows are the grids' texts; the editor takes them back on saving.

class QTableWidget;

namespace docprint::ui {

/// The row's cells (from column 1) to the clipboard, or added to the rows it holds when
/// they are of the same kind; a cut row is cleared, keeping its number and its field name.
void CopiaRigaAppunti(QTableWidget* g, int tipo, int riga, bool aggiungi, bool taglia);
/// The clipboard holds rows that paste into a grid of this kind.
[[nodiscard]] bool AppuntiIncollabili(int tipo);
/// The clipboard's rows over the rows from riga on; a field name is never overwritten.
/// The number of rows pasted.
int IncollaRigheAppunti(QTableWidget* g, int tipo, int riga);
/// The row copied into the first free row after it; that row (1-based), 0 when none is free.
int DuplicaRiga(QTableWidget* g, int tipo, int riga);
/// Empties the row but for its number and its field name.
void CancellaRiga(QTableWidget* g, int tipo, int riga);

}  // namespace docprint::ui
