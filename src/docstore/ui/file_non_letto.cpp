/*
 * Asks through base::Domanda whether a file not read in full is to be replaced with the window's
 * data, and returns the answer.
 */
#include "docstore/ui/file_non_letto.h"

#include "base/messaggi.h"

using namespace Qt::StringLiterals;

namespace docstore::ui {

bool SostituireFileNonLetto(const QString& percorso)
{
    return base::Domanda(u"Il file "_s + percorso +
                         u" non è stato letto per intero: sostituirlo con i dati della finestra"_s);
}

}  // namespace docstore::ui
