#pragma once

// The monthly sheet's grid on screen: a thin Qt model over the core sheet, and its view.

#include "base/ui/griglia_modificabile.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <utility>

namespace cashbook::ui {

/// The sheet's grid as the view sees it: data rows 1.. of the sheet state.
class ModelloScheda : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    /// The annotation's tooltip is its whole text, for an annotation wider than its column.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void ricarica();
    void aggiornaTutto();

    /// The found cell of the phrase search belongs to this sheet.
    bool trovataQui = false;

    /// Whether the last edit was refused (the cell shows the refused text); asking clears it.
    bool prendiRifiutata() { return std::exchange(m_rifiutata, false); }

signals:
    void cellaModificata(int colonna, int riga);
    /// "*" typed in the code column of the row: the user wants to choose the code.
    void sceltaCodiceRichiesta(int riga);

private:
    bool m_rifiutata = false;
};

/// The grid: Enter moves as the sheet says, also from inside an editor, and also from a cell
/// that refused its text.
class GrigliaScheda : public base::ui::VistaModificabile {
    Q_OBJECT
public:
    explicit GrigliaScheda(QWidget* parent = nullptr);
    /// Moves the current cell to (colonna, riga) of the sheet (row 1 = first data row).
    void vaiA(int colonna, int riga);
    int rigaScheda() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 1; }
    int colonnaScheda() const { return currentIndex().isValid() ? currentIndex().column() : 0; }
};

}  // namespace cashbook::ui
