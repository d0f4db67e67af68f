#pragma once

// The layout print entry: a document drawn through a layout into the preview bitmap, on a
// printer or into a PDF file.

#include "docprint/dialogo_stampa.h"
#include "docprint/print_layout.h"

#include <QImage>
#include <QString>

class QPrinter;

namespace docprint::ui {

/// The preview page of the last preview run (null before the first).
QImage& AnteprimaBitmap();

/// The options of the program's run: the parameters folder, the base font, the PDF scale
/// (a value below 0.01 becomes 1.332 in the settings), the footer line, the screen width, the
/// store's routines and the photos of the articles archive.
[[nodiscard]] OpzioniLayout OpzioniProgramma();
/// The picture codes of the settings the printed numbers take.
[[nodiscard]] ArrotondamentiValori ArrotondamentiProgramma();
/// The picture codes of the settings the containers table of a document of type tipoDoc
/// takes: quantities, purchase or sales prices, row amounts.
[[nodiscard]] ArrotondamentiVuoti ArrotondamentiVuotiProgramma(int tipoDoc);
/// OpzioniProgramma with the printing dialog's options: no prices, no totals, no weight and
/// the maximum data size shown.
[[nodiscard]] OpzioniLayout OpzioniProgramma(const OpzioniStampaDocumenti& dialogo);

/// Draws the document through the layout nomeLayout of opzioni.CartellaParametri: with
/// anteprima into AnteprimaBitmap(), with pdf into the file statoStampaLayout().PercorsoPdfStampa
/// (made in memory, written whole only after a drawing that did not fail), otherwise on
/// stampante (NumCopieStampa copies; nullptr: the default printer). raggruppa merges equal
/// articles. The document is not changed. False when nothing, or not all, was drawn or
/// written; the messages have been shown (layout errors only with mostraErrori).
bool PrintLayoutDocument(const QString& nomeLayout, bool anteprima, bool pdf, bool mostraErrori,
                         bool raggruppa, const DocumentoLayout& documento,
                         const OpzioniLayout& opzioni, QPrinter* stampante = nullptr);

}  // namespace docprint::ui
