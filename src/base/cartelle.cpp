/*
 * Keeps the program's folder settings in one Cartelle instance per process and tells whether a
 * path lies inside any of the data-related folders it names.
 */
#include "base/cartelle.h"

#include "platform/state_reset.h"

#include <QDir>
#include <QFileInfo>

namespace base {

Cartelle& cartelle()
{
    // Built on the first call, before the instance; the lambda assigns a default Cartelle,
    // emptying every folder.
    static const platform::StateReset reset{[] { cartelle() = {}; }};
    static Cartelle c;
    return c;
}

bool InCartellaDati(const QString& percorso)
{
    const Cartelle& c = cartelle();
    // Both sides are made absolute and cleaned, so a relative path or one with ".." compares as
    // the folder it names.
    const QString file = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
    for (const QString* cartella : {&c.CartellaBase, &c.CartellaDati, &c.CartellaArchivi,
                                    &c.CartellaPrimaNota, &c.CartellaContiPN, &c.CartellaScadenze,
                                    &c.CartellaMagazzino, &c.CartellaEstrattiConto}) {
        if (cartella->isEmpty())
            continue;
        const QString radice = QDir::cleanPath(QFileInfo(*cartella).absoluteFilePath());
        // The '/' appended keeps a sibling such as "Dati2" from matching "Dati", and the folder
        // itself does not count as inside; the comparison is case-sensitive.
        if (file.startsWith(radice + u'/'))
            return true;
    }
    return false;
}

}  // namespace base
