#pragma once

// The movement-code editor's data: income and expense grids, code checks, sort, print, save.

#include "platform/result.h"
#include "report/griglia.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace cashbook {

/// A row of the code editor's grids: code, description.
using RigaCodice = std::array<QString, 2>;

/// The two grids of the code editor; row 0 of each holds the headings.
struct GriglieCodici {
    std::vector<RigaCodice> entrate;  ///< codes starting with E
    std::vector<RigaCodice> uscite;   ///< every other code
};

/// Unit state of the code editor, kept until the program ends.
struct StatoEditorCodici {
    bool ordineCrescente = false;  ///< the direction the next sort uses
    QString colonneStampa;         ///< the printout's column choice, kept until the program ends
};

StatoEditorCodici& statoEditorCodici();

/// Two grids with their headings and the given number of rows each.
GriglieCodici GriglieCodiciVuote(int righe);
/// The last row whose code or description is not blank; 0 when none.
int UltimaRigaCodici(const std::vector<RigaCodice>& griglia);
/// Loads a codes file into the grids, replacing them or after their last used rows, each
/// grid keeping 60 free rows; returns the number of codes read.
int CaricaGriglieCodici(GriglieCodici& g, const QString& percorso, bool sostituisci);
/// The typed code checked and completed ("e" gives the first free E code); a wrong code
/// is reported and returned as it stands.
QString ControllaCodice(const GriglieCodici& g, const QString& testo, bool entrate);
/// Reports a code held by two or more rows of either grid; returns code + "|" then,
/// else an empty text.
QString CodiceDuplicato(const GriglieCodici& g, const QString& codice);
/// Checks every code back into its cell and writes the active account's codes file:
/// income grid first, then the other grid, in grid order; each duplicate reported once.
/// Shows "Nel salvataggio codici movimento" when the file cannot be written.
[[nodiscard]] platform::Result SalvaGriglieCodici(GriglieCodici& g);
/// Sorts both grids over their used rows by code (colonna 0) or description (1) in the
/// current direction, then flips it; rows with equal keys keep their order.
void OrdinaGriglieCodici(GriglieCodici& g, int colonna);
/// Hints of the two sort buttons for the direction the next sort will use.
QString SuggerimentoOrdinamento(int colonna);
/// A grid of the editor as a report grid: its headings, then rows 1 to its last used row.
[[nodiscard]] report::GrigliaTesti GrigliaStampaCodici(const std::vector<RigaCodice>& griglia);
/// The code printout, written into the text preview: the title line, then for each side
/// ticked an empty line, its name and its grid as a table in the columns chosen.
void ScriviStampaCodici(const GriglieCodici& g, bool entrate, bool uscite, QString& colonne);

}  // namespace cashbook
