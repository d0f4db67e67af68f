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

platform::Result rewriteSettingsOnFirstRun(const QString& dataProgramma)
{
    base::LeggiUltima();
    base::LeggiMulti();
    base::LeggiSys();
    base::ultima().DataProgrammaUltima = dataProgramma;
    if (!base::ScriviUltima() || !base::ScriviMulti() || !base::ScriviSys())
        return platform::Result::failure(u"Nel salvataggio dati"_s);
    return platform::Result::success();
}

}  // namespace shell
