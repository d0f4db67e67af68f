#pragma once

// The grids of the electronic invoice's data string shown as tables on the "Dati" page, and
// back.

class QComboBox;
class QGridLayout;
class QString;
class QTableWidget;
class QWidget;

namespace docprint {
struct GrigliaFE;
}

namespace docprint::ui {

/// The grid's rows from the second one (the first holds the titles) into the table.
void griglieInTabella(const GrigliaFE& g, QTableWidget* t);
/// The table's cells back into the grid, below its title row.
void tabellaInGriglia(const QTableWidget* t, GrigliaFE& g);
/// The first row's first cell holds a text.
bool causaleInRiga1(const QTableWidget* t);
/// A grid layout on w without margins, its rows close together.
QGridLayout* grigliaCompatta(QWidget* w);
/// The document-kind box takes the colour of its kind, or the window's.
void ColoraTipoDocumentoFE(QComboBox* tipo, bool semplificata);
/// The bank columns of payment row riga (from 0) emptied when its mode is no transfer; a row
/// without a mode of its own has the list's, voceLista (an item of the list or its code).
void PulisciBancaRiga(QTableWidget* t, int riga, const QString& voceLista);
/// The payment grid t, whose row loses its bank cells as soon as its mode changes to one that
/// is no transfer, as the data the window hands on would. The rows without a mode of their
/// own follow the list's mode, lista, as the user changes it; nothing is emptied while
/// *caricando is true (the window showing stored data).
QTableWidget* SeguiModalitaPagamenti(QTableWidget* t, QComboBox* lista, const bool* caricando);
/// Every payment row with an amount takes the code of the mode's item; a row that is then
/// no transfer loses its bank columns.
void RiportaModalitaSuRighe(QTableWidget* t, const QString& voce);

}  // namespace docprint::ui
