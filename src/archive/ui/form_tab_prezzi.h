#pragma once

// "Tabella Prezzi x Quantità": the price table of the article in the record editor, as a
// grid of quantities and prices.

#include "archive/tabella_prezzi.h"

#include <QDialog>

#include <vector>

class QTableWidget;

namespace archive::ui {

class TFormTabPrezzi : public QDialog {
    Q_OBJECT
public:
    /// modifica: the grid can be changed and OK writes it into the field.
    TFormTabPrezzi(const std::vector<RigaPrezzo>& iniziali, bool modifica,
                   QWidget* parent = nullptr);

    /// The rows as the grid holds them, blank ones included.
    std::vector<RigaPrezzo> righe() const;

private:
    QTableWidget* m_griglia;
};

/// Shows the price table of the element in the record editor; in insert and modify mode
/// "OK" writes it into its field (a table that does not fit or a bad number is reported and
/// the window stays). True when the field was written.
bool ApriTabellaPrezziInser(QWidget* parent);

}  // namespace archive::ui
