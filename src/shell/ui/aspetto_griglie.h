#pragma once

// The shell's string grids: the program's common grid look and a first column that stays.

#include <functional>

class QTableWidget;

namespace shell::ui {

struct ServiziGriglie {
    /// Gives a grid the common look of the program's grids: row height, table font, heading
    /// colour and bold, cell drawing. Installed by the report windows.
    std::function<void(QTableWidget* griglia)> ImpostaGrigliaSg;
};
ServiziGriglie& serviziGriglie();

/// The common grid look, when the report windows have installed it.
void ImpostaGrigliaSg(QTableWidget* griglia);

/// Keeps the grid's column 0 in view while the other columns scroll sideways, as a fixed
/// column does: the column's texts show in the vertical header (following its cells) and its
/// heading in the corner above; the column itself stays in the grid, hidden.
void FissaPrimaColonna(QTableWidget* griglia);

}  // namespace shell::ui
