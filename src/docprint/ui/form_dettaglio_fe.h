#pragma once

// The document's rows as the electronic invoice carries them, read-only.

#include "docprint/fattura_pa.h"

#include <QDialog>

class QTableWidget;

namespace docprint::ui {

class TFormDettaglioFE : public QDialog {
    Q_OBJECT
public:
    TFormDettaglioFE(const FatturaFE& fattura, const QString& descrizione,
                     QWidget* parent = nullptr);

private:
    QTableWidget* m_righe = nullptr;
    QTableWidget* m_riepilogo = nullptr;
};

/// Shows the detail lines and the VAT summary of fattura, modal.
void ApriDettaglioFE(const FatturaFE& fattura, const QString& descrizione, QWidget* parent);

}  // namespace docprint::ui
