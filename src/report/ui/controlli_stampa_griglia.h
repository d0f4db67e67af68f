#pragma once

// The controls of the table print dialog's pages, made from their declarative table.

#include "report/pagine_stampa_griglia.h"

#include <QString>

#include <string_view>

class QWidget;

namespace report::ui {

/// A text of the controls' table as a QString.
QString TestoControlloStampa(std::u16string_view testo);
/// A control of the kind the table gives, named, captioned and ranged as it says; a page
/// (which its tab widget takes) comes back as a plain widget.
QWidget* CreaControlloStampa(const ControlloStampa& controllo, QWidget* genitore);

}  // namespace report::ui
