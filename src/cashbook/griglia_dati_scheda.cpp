/*
 * Adapts the sheet's shared grid (statoScheda().griglia) to report::Griglia, so generic grid
 * routines can read and write it through a current cell held in the object. Writes to row 0 and to
 * rows SchedaSolaLettura protects are dropped. ModificaColonnaScheda saves one column, runs the
 * bulk edit, then passes the rows whose text changed to ControllaCelleScheda and marks the sheet
 * modified.
 */
#include "cashbook/griglia_dati_scheda.h"

#include "base/impostazioni.h"

#include <algorithm>
#include <vector>

namespace cashbook {

int GrigliaDatiScheda::rowCount() const
{
    return int(statoScheda().griglia.size());
}

void GrigliaDatiScheda::setRowCount(int righe)
{
    // Never fewer than one row, so the heading row survives even a resize to zero or below.
    statoScheda().griglia.resize(size_t(std::max(righe, 1)));
}

QString GrigliaDatiScheda::cell(int col, int row) const
{
    const auto& g = statoScheda().griglia;
    if (col < 0 || col >= ColonneScheda || row < 0 || row >= int(g.size()))
        return {};
    return g[size_t(row)][size_t(col)];
}

void GrigliaDatiScheda::setCell(int col, int row, const QString& testo)
{
    auto& g = statoScheda().griglia;
    // Row 0 is the heading, so writes start at row 1; a rejected write is silently ignored.
    if (col < 0 || col >= ColonneScheda || row < 1 || row >= int(g.size()) ||
        SchedaSolaLettura(row))
        return;
    g[size_t(row)][size_t(col)] = testo;
}

void GrigliaDatiScheda::setCurrent(int col, int row)
{
    if (col < 0 || col >= ColonneScheda || row < 0 || row >= rowCount())
        return;
    m_colonna = col;
    m_riga = row;
}

bool ModificaColonnaScheda(int colonna, int riga,
                           const std::function<bool(report::Griglia&)>& modifica)
{
    GrigliaDatiScheda g(colonna, riga);
    std::vector<QString> prima;
    for (int r = 0; r < g.rowCount(); ++r)
        prima.push_back(g.cell(colonna, r));
    if (!modifica(g))
        return false;
    // What the edit wrote passes the checks of a typed cell.
    std::vector<int> cambiate;
    // Only rows present before the edit are compared, so rows the edit appended are not passed to
    // the checks.
    for (int r = 1; r < g.rowCount() && r < static_cast<int>(prima.size()); ++r)
        if (g.cell(colonna, r) != prima[static_cast<size_t>(r)])
            cambiate.push_back(r);
    (void)ControllaCelleScheda(colonna, cambiate);
    statoScheda().modificata = true;
    return true;
}

int CodiceColonnaScheda(int colonna)
{
    return colonna == ColEntrate || colonna == ColUscite ? base::impostazioni().TipoArrImportiPN
                                                         : 1;
}

const std::set<int>& ColonneTestoScheda()
{
    // The day keeps its two digits and the code is a text, so neither is computed on.
    static const std::set<int> colonne{ColGiorno, ColCodice, ColAnnotazione};
    return colonne;
}

}  // namespace cashbook
