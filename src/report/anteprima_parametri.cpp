/*
 * Builds the entries of the print parameters dialog's column list from a grid and a column string,
 * then turns the dialog's ticks back into such a string, one "S" or "N" per entry in order.
 */
#include "report/anteprima_parametri.h"

#include "base/testo.h"

using namespace Qt::StringLiterals;

namespace report {

std::vector<VoceColonna> vociColonne(const Griglia& griglia, int primaColonna, int ultimaColonna,
                                     const QString& colonne)
{
    std::vector<VoceColonna> voci;
    voci.reserve(std::size_t(std::max(griglia.colCount(), 0)));
    for (int c = 0; c < griglia.colCount(); ++c) {
        VoceColonna voce;
        voce.testo = base::TogliSpazi(griglia.cell(c, 0));
        if (voce.testo.isEmpty())
            voce.testo = u"Colonna "_s + QString::number(c);
        // A string shorter than the grid ticks the remaining columns by the range: colonne "SN"
        // with the range 1..3 ticks column 0, leaves 1 unticked, and ticks 2 and 3.
        voce.spuntata =
            c < colonne.size() ? colonne[c] == u'S' : c >= primaColonna && c <= ultimaColonna;
        voci.push_back(voce);
    }
    return voci;
}

QString colonneDaSpunte(const std::vector<bool>& spunte)
{
    QString colonne;
    colonne.reserve(qsizetype(spunte.size()));
    for (bool s : spunte)
        colonne += s ? u'S' : u'N';
    return colonne;
}

}  // namespace report
