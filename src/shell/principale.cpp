#include "shell/principale.h"

#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/ultima.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

platform::Result SalvaPosizionePrincipale(const GeometriaForm& geometria, double rapportoLarghezza,
                                          double rapportoAltezza)
{
    GeometriaForm g = geometria;
    if (ScalaFormAttiva()) {
        g.larghezza = static_cast<int>(std::nearbyint(g.larghezza * rapportoLarghezza));
        g.altezza = static_cast<int>(std::nearbyint(g.altezza * rapportoAltezza));
    }
    return scriviFilePosizione(NomeFilePosForm(u"Form1"_s), g);
}

QStringList rewriteSettingsOnFirstRun(const QString& dataProgramma)
{
    base::LeggiUltima();
    base::LeggiMulti();
    base::LeggiSys();
    base::ultima().DataProgrammaUltima = dataProgramma;
    // Each file is written even when one before it failed: a full file with every default
    // is what the first run is for.
    QStringList nonScritti;
    if (!base::ScriviUltima())
        nonScritti.append(base::PercorsoUltima());
    if (!base::ScriviMulti())
        nonScritti.append(base::PercorsoMulti());
    if (!base::ScriviSys())
        nonScritti.append(base::PercorsoFileSys());
    return nonScritti;
}

}  // namespace shell
