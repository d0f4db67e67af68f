#pragma once

// The monthly sheet's prints: the report (text or table) and the receipt of a row.

#include <QString>

class QPrinter;
class QWidget;

namespace cashbook::ui {

/// "Stampa": the text report or the table print ("DsScheda"), again in the other mode when
/// the user switched modes in its dialogs; the note files are deleted afterwards.
void StampaScheda(const QString& titolo);
/// The receipt of the row and the rows after it on printer (any QPrinter, a PDF one too).
void StampaRicevuta(QPrinter& printer, int riga, const QString& titolo);
/// The receipt through the print dialog; false when it was cancelled.
bool RicevutaScheda(int riga, const QString& titolo, QWidget* parent);

}  // namespace cashbook::ui
