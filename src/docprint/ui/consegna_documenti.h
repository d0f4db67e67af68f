#pragma once

// The program's drawing, printing and mailing behind the printing and delivery jobs: the
// layout engine for the printer and for PDFs, the e-mail dialog for the mails.

#include "docprint/consegna_documenti.h"
#include "docprint/dialogo_stampa.h"
#include "docprint/print_layout.h"
#include "docprint/stampa_documenti.h"

#include <QString>

#include <memory>

class QPrinter;

namespace docprint::ui {

/// The current document as the layout engine takes it.
[[nodiscard]] DocumentoLayout DocumentoLayoutCorrente();

/// The files of a run printed into a PDF file: each document is a file of its own, or the
/// next would write over the one before.
struct FileStampaRun {
    QString scelto;  ///< the file the printer dialog gave
    int stampati = 0;
};

/// The name of the n-th document's file of a run printed into the file scelto: scelto
/// itself for the first, then "name (n).ext" beside it.
[[nodiscard]] QString NomeFileStampaRun(const QString& scelto, int n);

/// Prints the current document on stampante (nullptr: the default printer) through the
/// module file, with the dialog's copies, grouping and printing options; the store's
/// routines for the stock and the due dates. file, shared by the passes of one run, numbers
/// the files of a printer that prints into a PDF file.
[[nodiscard]] PassiDocumento PassiStampaProgramma(QPrinter* stampante,
                                                  const OpzioniStampaDocumenti& opzioni,
                                                  std::shared_ptr<FileStampaRun> file = {});

/// PDFs through the layout engine with the dialog's grouping and printing options (written
/// whole or not at all), names by NomeFilePdfDoc, the name of kind 0 asked by the PDF save
/// dialog and the file reported by the after-creation setting; mails through the e-mail
/// dialog with the type's saved-mail file and account (0..2).
[[nodiscard]] ServiziConsegna ServiziConsegnaProgramma(const OpzioniStampaDocumenti& opzioni,
                                                       const QString& fileDatiEmail, int account);

}  // namespace docprint::ui
