/*
 * Opens the chart windows. Each public Apri routine picks a chart shape or a multi-series mode and
 * hands it to one of two helpers. Each helper runs a modal window inside base::ui::entryPoint,
 * parented to the active window. The window is prepared, shown with exec and then saves its
 * options, in that order for both kinds. vociGrafici lists the fixed menu and toolbar entries, and
 * ApriGrafico sends a command to its routine, passing n only to the two multi commands.
 * statoGrafici keeps the shared options in one function-local static that a platform state reset
 * sets back to defaults.
 */
#include "analysis/ui/grafici.h"

#include "analysis/ui/form_grafico.h"
#include "analysis/ui/form_grafico_multi.h"
#include "base/ui/entry_point.h"
#include "platform/state_reset.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace analysis::ui {

namespace {

void apriSingolo(FormaGrafico forma)
{
    base::ui::entryPoint([forma] {
        TFormGrafico finestra(forma, QApplication::activeWindow());
        finestra.prepara();
        finestra.exec();
        // Runs once exec has returned, however the window was closed, so the options the user left
        // become the starting ones.
        finestra.salvaOpzioni();
    });
}

void apriMulti(bool linee, int n)
{
    // linee picks lines over bars; n reaches prepara untouched, where 0 means the file is one
    // series.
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
    // Built on the first call, before s. Its lambda assigns a default StatoGrafici to the same
    // static through a recursive call, so a reset clears the values while references already
    // handed out stay valid.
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

const std::vector<VoceGrafico>& vociGrafici()
{
    // Built once on the first call and returned by reference. The entry order is the menu order.
    // Each entry holds the menu object name, the menu text with its & accelerator, the button
    // object name, the button text, the hint and the command.
    static const std::vector<VoceGrafico> voci{
        {u"Barre1"_s, u"a &Barre"_s, u"ToolButton2"_s, u"Barre"_s, u"Grafico a barre"_s,
         ComandoGrafico::Barre},
        {u"Circolare1"_s, u"&Circolare"_s, u"ToolButton4"_s, u"Torta"_s, u"Grafico circolare"_s,
         ComandoGrafico::Circolare},
        {u"Lineare1"_s, u"&Lineare"_s, u"ToolButton6"_s, u"Linee"_s, u"Grafico lineare"_s,
         ComandoGrafico::Lineare},
        {u"Orizzontale1"_s, u"&Orizzontale"_s, u"ToolButton8"_s, u"Orizz."_s,
         u"Grafico Orizzontale"_s, ComandoGrafico::Orizzontale},
        {u"Volumetrico1"_s, u"&Volumetrico"_s, u"ToolButton10"_s, u"Aree"_s,
         u"Grafico volumetrico"_s, ComandoGrafico::Volumetrico},
        {u"Punti1"_s, u"a &Punti"_s, u"ToolButton12"_s, u"Punti"_s, u"Grafico a punti"_s,
         ComandoGrafico::Punti},
        {u"Multiplo1"_s, u"&Multiplo a barre"_s, u"ToolButton_MultiB"_s, u"Multi barre"_s,
         u"Grafico multiplo a barre"_s, ComandoGrafico::MultiBarre},
        {u"Multiplolineare1"_s, u"M&ultiplo lineare"_s, u"ToolButton_MultiL"_s, u"Multi linee"_s,
         u"Grafico multiplo lineare"_s, ComandoGrafico::MultiLinee},
    };
    return voci;
}

bool graficoMulti(ComandoGrafico comando)
{
    // True only for the two commands whose routines take a point count n.
    return comando == ComandoGrafico::MultiBarre || comando == ComandoGrafico::MultiLinee;
}

void ApriGrafico(ComandoGrafico comando, int n)
{
    // There is no default branch: a value outside the enum opens nothing.
    switch (comando) {
        case ComandoGrafico::Barre:
            ApriGraficoBarre();
            break;
        case ComandoGrafico::Circolare:
            ApriGraficoCircolare();
            break;
        case ComandoGrafico::Lineare:
            ApriGraficoLineare();
            break;
        case ComandoGrafico::Orizzontale:
            ApriGraficoOrizzontale();
            break;
        case ComandoGrafico::Volumetrico:
            ApriGraficoVolumetrico();
            break;
        case ComandoGrafico::Punti:
            ApriGraficoPunti();
            break;
        case ComandoGrafico::MultiBarre:
            ApriGraficoMultiBarre(n);
            break;
        case ComandoGrafico::MultiLinee:
            ApriGraficoMultiLinee(n);
            break;
    }
}

}  // namespace analysis::ui
