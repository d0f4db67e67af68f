/*
 * Sorts the sheet's rows through the shared grid sort dialog. It works on a GrigliaDatiScheda over
 * the sheet state and compares a snapshot of the rows to tell whether anything moved.
 */
#include "cashbook/ui/ordina_scheda.h"

#include "cashbook/griglia_dati_scheda.h"
#include "cashbook/scheda.h"
#include "report/ui/form_tab_ord.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace cashbook::ui {

bool OrdinaSchedaDaDialogo(const QString& titolo, int colonna, int riga)
{
    StatoScheda& s = statoScheda();
    // An out-of-range column or an empty grid returns false before the dialog opens; row 0 is
    // indexed below for the caption.
    if (colonna < 0 || colonna >= ColonneScheda || s.griglia.empty())
        return false;
    // Comparing against this copy tells a real reorder from a cancelled or no-op dialog, so
    // modificata is set only when rows moved.
    const std::vector<RigaScheda> prima = s.griglia;
    GrigliaDatiScheda g(colonna, riga);
    report::ui::OrdinaDatiSg(g, u"Ordina "_s + titolo, s.griglia[0][std::size_t(colonna)], colonna,
                             0, 1, UltimaRigaScheda(), 2, colonna >= ColEntrate ? 1 : 0, 0, false);
    if (s.griglia == prima)
        return false;
    s.modificata = true;
    return true;
}

}  // namespace cashbook::ui
