#include "analysis/ui/grafici.h"

#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "base/ui/entry_point.h"
#include "platform/state_reset.h"

#include <QApplication>

namespace analysis::ui {

namespace {

void apriSingolo(FormaGrafico forma)
{
    base::ui::entryPoint([forma] {
        TFormGrafico finestra(forma, QApplication::activeWindow());
        finestra.prepara();
        finestra.exec();
        finestra.salvaOpzioni();
    });
}

void apriMulti(bool linee, int n)
{
    base::ui::entryPoint([linee, n] {
        TFormGraficoMulti finestra(linee, QApplication::activeWindow());
        finestra.prepara(n);
        finestra.exec();
        finestra.salvaOpzioni();
    });
}

}  // namespace

StatoGrafici& statoGrafici()
{
    static const platform::StateReset reset{[] { statoGrafici() = {}; }};
    static StatoGrafici s;
    return s;
}

void ApriGraficoBarre()
{
    apriSingolo(FormaGrafico::Barre);
}

void ApriGraficoCircolare()
{
    apriSingolo(FormaGrafico::Torta);
}

void ApriGraficoLineare()
{
    apriSingolo(FormaGrafico::Linea);
}

void ApriGraficoOrizzontale()
{
    apriSingolo(FormaGrafico::BarreOrizzontali);
}

void ApriGraficoVolumetrico()
{
    apriSingolo(FormaGrafico::Area);
}

void ApriGraficoPunti()
{
    apriSingolo(FormaGrafico::Punti);
}

void ApriGraficoMultiBarre(int n)
{
    apriMulti(false, n);
}

void ApriGraficoMultiLinee(int n)
{
    apriMulti(true, n);
}

}  // namespace analysis::ui
