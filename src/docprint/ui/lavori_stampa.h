#pragma once

// The printing dialog's jobs over the program's data: the range printed and posted, PDFs,
// mails, PEC, exports, electronic invoices and FILCONAD, each on the dialog's options.

#include "docprint/esporta_documenti.h"
#include "docprint/stampa_documenti.h"

#include <functional>

namespace docprint {
struct IntervalloStampa;
struct OpzioniStampaDocumenti;
}  // namespace docprint

namespace docprint::ui {

/// The dialog's type, year and series become the store's current ones: the jobs read them.
void RendiCorrenteStampa(const OpzioniStampaDocumenti& o);

/// The range run as the dialog's jobs set it up on the dialog's options: its filters,
/// posting boxes, modules, the program's printing step and wait window.
[[nodiscard]] OpzioniLavoroStampa LavoroStampaProgramma(const OpzioniStampaDocumenti& o);

/// "Esporta" over the dialog's options and range; parametri gives the TeamSystem and Datev
/// parameters (empty: read from their file).
void EsportaDocumentiStampa(const OpzioniStampaDocumenti& o, const IntervalloStampa& r,
                            const std::function<ParametriExport()>& parametri);

/// Fills lavoriStampa() with the program's jobs.
void InstallaLavoriStampa();

}  // namespace docprint::ui
