#pragma once

// The monthly sheet's rows seen as a report grid, for the grid routines that work on any grid.

#include "cashbook/scheda.h"
#include "report/griglia.h"

#include <functional>
#include <set>

namespace cashbook {

/// The sheet's grid (statoScheda().griglia) with a current cell. The heading row and the
/// rows SchedaSolaLettura protects ignore writes; the column count is fixed.
class GrigliaDatiScheda final : public report::Griglia {
public:
    GrigliaDatiScheda(int colonna, int riga) : m_colonna(colonna), m_riga(riga) {}

    int rowCount() const override;
    int colCount() const override { return ColonneScheda; }
    void setRowCount(int righe) override;
    void setColCount(int) override {}
    QString cell(int col, int row) const override;
    void setCell(int col, int row, const QString& testo) override;
    int fixedRows() const override { return 1; }
    int fixedCols() const override { return 0; }
    int row() const override { return m_riga; }
    int col() const override { return m_colonna; }
    void setCurrent(int col, int row) override;

private:
    int m_colonna;
    int m_riga;
};

/// Runs modifica (a bulk edit) on the sheet's rows seen as a grid with the current cell at
/// column colonna, row riga; then every cell of that column it changed passes the checks of
/// a typed cell (ControllaCelleScheda) and the sheet is marked changed. modifica's result.
bool ModificaColonnaScheda(int colonna, int riga,
                           const std::function<bool(report::Griglia&)>& modifica);
/// The picture code the bulk column edit reads and writes a sheet column with: the
/// amounts' own for income and expense, 1 for the others.
[[nodiscard]] int CodiceColonnaScheda(int colonna);
/// The sheet columns the bulk column edit treats as texts (no arithmetic offered).
[[nodiscard]] const std::set<int>& ColonneTestoScheda();

}  // namespace cashbook
