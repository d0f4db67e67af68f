#pragma once

// The controls of the table print dialog's pages, made from their declarative table.

#include "report/pagine_stampa_griglia.h"

class QWidget;

namespace report::ui {

/// A control of the kind the table gives, named, captioned and ranged as it says; a page
/// (which its tab widget takes) comes back as a plain widget.
QWidget* CreaControlloStampa(const ControlloStampa& controllo, QWidget* genitore);

}  // namespace report::ui
