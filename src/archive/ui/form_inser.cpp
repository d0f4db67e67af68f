#include "archive/ui/form_inser.h"

namespace archive::ui {

// The editor window is not built yet: nothing is inserted or changed.
bool InserisciElemento(RecArchivio*, bool, bool, ELEM*, bool, bool)
{
    return false;
}

bool ModificaElemento(RecArchivio*, ELEM*, int, bool, bool)
{
    return false;
}

}  // namespace archive::ui
