#pragma once

// The program's drawing, printing and mailing behind the printing and delivery jobs: the
// layout engine for the printer and for PDFs, the e-mail dialog for the mails.

#include "docprint/consegna_documenti.h"
#include "docprint/print_layout.h"
#include "docprint/stampa_documenti.h"

#include <QString>

class QPrinter;

namespace docprint::ui {

/// The current document as the layout engine takes it.
[[nodiscard]] DocumentoLayout DocumentoLayoutCorrente();

/// Prints the current document on stampante (nullptr: the default printer) through the
/// module file; the store's routines for the stock and the due dates. raggruppa merges
/// equal articles.
[[nodiscard]] PassiDocumento PassiStampaProgramma(QPrinter* stampante, bool raggruppa);

/// PDFs through the layout engine (written whole or not at all), names by NomeFilePdfDoc,
/// mails through the e-mail dialog with the type's saved-mail file and account (0..2).
[[nodiscard]] ServiziConsegna ServiziConsegnaProgramma(bool raggruppa, const QString& fileDatiEmail,
                                                       int account);

}  // namespace docprint::ui
