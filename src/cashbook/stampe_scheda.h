#pragma once

// What the monthly sheet's prints contain: the text report, the totals note of the table
// print and the receipt's lines.

#include "cashbook/scheda.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cashbook {

/// The totals block of the text report from the "Totali" figures, only "del mese" on a single
/// sheet; larghezzaRiga is the preview's line width in characters.
QStringList bloccoTotaliScheda(const TotaliScheda& t, bool schedaUnica, int larghezzaRiga);
/// bloccoTotaliScheda of the sheet's figures for the active account's kind.
QStringList BloccoTotaliScheda(int larghezzaRiga);
/// The text report in the preview, built again while the user asks for other column
/// parameters. Reads the preview's state (report).
void ReportTestoScheda(const QString& titolo);
/// The lines of the totals note the table print attaches.
QStringList notaTotaliScheda(const TotaliScheda& t, bool schedaUnica);
/// notaTotaliScheda of the sheet's figures for the active account's kind.
QStringList NotaTotaliScheda();

/// The separator of the receipt: "___" grown by "_" while larghezza (the printed width of
/// a text, in the page's units) stays below 95% of the page and it is at most 239 long.
QString SeparatoreRicevuta(const std::function<double(const QString&)>& larghezza,
                           double larghezzaPagina);
/// Every line of the receipt of "n. di registrazioni da stampare" rows from the row (at least
/// the row itself), all copies, under the window caption titolo.
QStringList RigheRicevuta(int riga, const QString& separatore, const QString& titolo);

}  // namespace cashbook
