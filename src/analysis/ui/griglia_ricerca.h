#pragma once

// The search window's result grid: the grid routines' view of its table, which also takes a
// whole result at once.

#include "analysis/ricerca.h"
#include "report/griglia.h"
#include "report/ui/griglia_widget.h"

#include <array>
#include <memory>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace analysis::ui {

class CellaTesto;

/// A GrigliaWidget that takes result rows in blocks, with one change notice for the view
/// at the end instead of one per cell.
class GrigliaRicerca final : public report::Griglia, public ScritturaRisultati {
public:
    explicit GrigliaRicerca(QTableWidget* tabella);

    int rowCount() const override { return m_griglia.rowCount(); }
    int colCount() const override { return m_griglia.colCount(); }
    void setRowCount(int righe) override { m_griglia.setRowCount(righe); }
    void setColCount(int colonne) override { m_griglia.setColCount(colonne); }
    QString cell(int col, int row) const override { return m_griglia.cell(col, row); }
    void setCell(int col, int row, const QString& testo) override
    {
        m_griglia.setCell(col, row, testo);
    }
    int fixedRows() const override { return m_griglia.fixedRows(); }
    int fixedCols() const override { return m_griglia.fixedCols(); }
    int row() const override { return m_griglia.row(); }
    int col() const override { return m_griglia.col(); }
    void setCurrent(int col, int row) override { m_griglia.setCurrent(col, row); }
    void swapRows(int riga1, int riga2, int primaColonna = 0) override
    {
        m_griglia.swapRows(riga1, riga2, primaColonna);
    }

    void iniziaRisultati() override;
    /// The cells of the rows, made on the reading thread, while the table held no earlier
    /// result whose cells the rows would rewrite.
    std::unique_ptr<BloccoPreparato> preparaRisultati(
        const std::vector<RigaRicerca>& righe) const override;
    void aggiungiRisultati(int righe, int primaRiga, const std::vector<RigaRicerca>& risultato,
                           BloccoPreparato* preparato) override;
    void fineRisultati() override;

private:
    /// Writes grid row riga whole: an empty text empties the cell. celle, when given, holds
    /// cells made for the row; the ones the row takes are set to null.
    void scriviRiga(int riga, const RigaRicerca& testi,
                    std::array<CellaTesto*, ColonneRicerca>* celle = nullptr);

    report::ui::GrigliaWidget m_griglia;
    int m_righePrecedenti = 0;  ///< rows an earlier result may have written
    int m_ultimaScritta = 0;
    bool m_prepara = false;  ///< cells are made ahead on the reading threads
};

}  // namespace analysis::ui
