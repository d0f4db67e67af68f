#pragma once

// A short list of towns for the record editor to choose from when a typed town matches none
// or several of the municipality table.

#include "archive/comuni.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace archive::ui {

class TFormScegliComune : public QDialog {
    Q_OBJECT
public:
    TFormScegliComune(const std::vector<RisultatoComune>& comuni, QWidget* parent = nullptr);

    /// The town of the current row; trovato false when there is none.
    RisultatoComune scelto() const;

private:
    std::vector<RisultatoComune> m_comuni;
    QListWidget* m_ListaComuni = nullptr;
};

/// The editor's town lookup: a single match of the table at once, otherwise the list of the
/// towns whose name starts as typed (none: no window). True with the town chosen.
bool ScegliComuneInser(const QString& comune, RisultatoComune& risultato);

}  // namespace archive::ui
