#pragma once

// Column widths of the tables: fitting columns to their texts and the saved column layouts.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace shell {

/// A measured text width as the tables show it: scaled by (CarattereTabelle + 8) / 8 when
/// that setting is positive.
int ScalaLarghezzaTesto(int larghezza);

/// What the column fitting works on. Widths are in pixels without the 1-pixel grid line
/// that follows every column; row 0 holds the headings.
struct GrigliaColonne {
    int righe = 0;
    int larghezzaClient = 0;
    std::vector<int> larghezze;  // one per column
    std::function<QString(int colonna, int riga)> cella;
    std::function<int(const QString& testo)> misura;  // the width of a text in the grid's font
};

/// Fits columns primaColonna..ultimaColonna to the texts of rows primaRiga..ultimaRiga and
/// to the client width; colonnaAssorbe takes what is left. A negative or out-of-range last
/// column, absorbing column or last row means the grid's last one; a negative or
/// out-of-range first column or first row means 0. limiteCaratteri > 0 measures only the
/// first characters of each cell.
void AdattaColonne(GrigliaColonne& griglia, int primaColonna, int ultimaColonna, int primaRiga,
                   int ultimaRiga, int colonnaAssorbe, int limiteCaratteri, bool allarga);

/// "LC_" (or "LCP_" with LayoutLcpOk) + name + the company suffix + ".dat" in the Sys folder.
QString NomeFileLayoutColonne(const QString& nome);

struct LayoutColonne {
    bool ok = false;
    /// The widths to set, from column 0 on; after a bad value it ends with that column's 30.
    std::vector<int> larghezze;
};

/// Reads one width per column: 0 gives the default width; a line that is not a number, a
/// missing line, a negative value or one above the client width gives that column 30
/// pixels and ends the reading as a failure.
LayoutColonne LeggiLayoutColonne(const QStringList& righe, int colonne, int larghezzaClient,
                                 int larghezzaDefault);
/// The saved layout of a grid; a file that cannot be opened is a failure with no widths.
LayoutColonne CaricaLayoutColonne(const QString& nome, int colonne, int larghezzaClient,
                                  int larghezzaDefault);
/// The file of the widths: one line per column, as its digits.
QByteArray formatLayoutColonne(const std::vector<int>& larghezze);
/// Writes one line per column; false (logged) when the file cannot be written.
bool SalvaLayoutColonne(const QString& nome, const std::vector<int>& larghezze);
void CancellaLayoutColonne(const QString& nome);

}  // namespace shell
