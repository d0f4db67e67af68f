#pragma once

// The table print's output: the layout drawn on the preview bitmap, the printer and the PDF,
// the picture preview, and the PDF, e-mail and export hand-offs of the parameters dialog.
// Everything works on statoStampaGriglia(); the dialog copies its controls there first and
// takes the working grid back afterwards (the totals row, the logo's computed height).

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace report::ui {

/// One run for statoStampaGriglia().richiesta: a preview (two passes, the preview bitmap),
/// a printout on stampante (one job per copy), or with neither the PDF of FileCreato.
/// False after a failure ("Durante la stampa" has been shown) and, with "Nessuna colonna da
/// stampare", when no column of "Dati da stampare" is ticked. stampante may be null for a
/// preview or a PDF.
bool EseguiStampaTabella(QPrinter* stampante = nullptr);
/// Chooses FileCreato (asked unless direct), makes the PDF and, unless direct, acts on it
/// by the after-creation setting; nothing is asked or made without a ticked column. The old file is
/// deleted first; nothing is reported as made when the run failed.
void CreaPdfTabella();
/// Makes the PDF under the title's name in the exchange folder and, only when it was made,
/// opens the e-mail dialog with it attached (after the export-right check).
void InviaTabellaEmail(QWidget* padre);
/// True while an e-mail dialog is installed: the "Email" buttons follow it.
[[nodiscard]] bool EmailDisponibile();
/// "Esporta": the export-right check, then the working grid to the grid export.
void EsportaTabella(QWidget* padre);

/// The preview bitmap of this run (null before the first preview).
QImage& BitmapAnteprima();
/// Shows BitmapAnteprima in "Anteprima di Stampa"; nothing when there is none.
void MostraAnteprimaImmagine(bool modificaVisibile, const QString& didascalia, double d1, double d2,
                             double d3, double d4, double d5);
/// Draws the whole bitmap stretched into the rectangle.
void StampaBitmap(QPainter& painter, const QRect& rettangolo, const QImage& bitmap);

}  // namespace report::ui
