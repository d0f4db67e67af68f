#pragma once

// The printer and the wait window of a document printing run.

#include "docprint/attesa_stampa.h"

#include <functional>

class QPrinter;

namespace docprint::ui {

/// Asks the user for the printer of a run (print to file allowed); false when cancelled.
/// The program's is the printer dialog; tests answer it.
std::function<bool(QPrinter& stampante)>& sceltaStampanteDocumenti();

/// The run's wait window on the program's wait window.
[[nodiscard]] AttesaStampa AttesaStampaProgramma();

}  // namespace docprint::ui
