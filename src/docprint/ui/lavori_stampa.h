#pragma once

// The printing dialog's jobs over the program's data: the range printed and posted, PDFs,
// mails, PEC, exports, electronic invoices and FILCONAD, each on the dialog's options.

#include "docprint/stampa_documenti.h"

namespace docprint {
struct OpzioniStampaDocumenti;
}

namespace docprint::ui {

/// The dialog's type, year and series become the store's current ones: the jobs read them.
void RendiCorrenteStampa(const OpzioniStampaDocumenti& o);

/// The range run as the dialog's jobs set it up on the dialog's options: its filters,
/// posting boxes, modules, the program's printing step and wait window.
[[nodiscard]] OpzioniLavoroStampa LavoroStampaProgramma(const OpzioniStampaDocumenti& o);

/// Fills lavoriStampa() with the program's jobs.
void InstallaLavoriStampa();

}  // namespace docprint::ui
