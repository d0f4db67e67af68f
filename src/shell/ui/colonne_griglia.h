#pragma once

// Column widths of the string grids: fitted to their content, or saved under the grid's name.

#include <QString>
#include <QStringList>

class QTableWidget;

namespace shell::ui {

// A string grid is a QTableWidget: grid row 0 is the horizontal header (the column
// headings) and grid row r is table row r - 1. A column's width is its section width
// less the 1-pixel grid line. Fixed columns and rows are the dynamic properties
// "colonneFisse" (default 0) and "righeFisse" (default 1, the headings).

QString testoCella(const QTableWidget* griglia, int colonna, int riga);
int righeGriglia(const QTableWidget* griglia);
int colonneFisse(const QTableWidget* griglia);
int righeFisse(const QTableWidget* griglia);
int larghezzaColonna(const QTableWidget* griglia, int colonna);
void impostaLarghezzaColonna(QTableWidget* griglia, int colonna, int larghezza);
int larghezzaClientGriglia(const QTableWidget* griglia);

/// The layout mark: 1 the widths come from a saved layout, 2 automatic widths (0 unset).
int marcaLayout(const QTableWidget* griglia);
void impostaMarcaLayout(QTableWidget* griglia, int marca);

void AdattaColonneSgMax(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                        int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga);
void AdattaColonneSg(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                     int ultimaRiga, int colonnaAssorbe, bool allarga);
void AdattaColonneJvSgMax(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                          int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga);
void AdattaColonneJvSg(QTableWidget* griglia, int primaColonna, int ultimaColonna, int primaRiga,
                       int ultimaRiga, int colonnaAssorbe, bool allarga);
/// Every column to every row, without stretching.
void AdattaColonneJvSgTutte(QTableWidget* griglia);
/// AdattaColonneJvSgTutte unless a saved layout is in force.
void AdattaColonneJvSgSe(QTableWidget* griglia);
/// Widens the column, when it is narrower, to the widest of testi as its cells draw them:
/// what a column sized to its heading alone must still show whole.
void AllargaColonnaPerTesti(QTableWidget* griglia, int colonna, const QStringList& testi);

/// Loads the saved widths; marks the grid 1 on success, 2 otherwise.
bool LoadColJvSg(QTableWidget* griglia, const QString& nome);
/// Saves the widths and marks the grid 1.
void SaveColJvSg(QTableWidget* griglia, const QString& nome);
/// Deletes the saved widths and marks the grid 2.
void CancellaColJvSg(QTableWidget* griglia, const QString& nome);

}  // namespace shell::ui
