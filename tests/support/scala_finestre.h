#pragma once

// A window shown at 100 % and at another window size ("Modifica la dimensione delle
// finestre"): its width and its font, to see that it scales.

#include "base/impostazioni.h"
#include "shell/ui/contratto_finestra.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

struct MisureFinestra {
    int larghezza = 0;
    int altezza = 0;
    double punti = 0;
};

/// A screen of 1920 x 1080 for as long as it lives, large enough for a window at either size:
/// a window made larger than its screen is kept within it, and would not grow whole.
class SchermoGrande {
public:
    SchermoGrande() : m_prima(shell::ui::statoUiFinestre().ambiente)
    {
        shell::ui::statoUiFinestre().ambiente = [] {
            return shell::AmbienteSchermo{QRect(0, 0, 1920, 1040), QRect(0, 0, 1920, 1080),
                                          QSize(1920, 1080), QRect(0, 0, 1920, 1040)};
        };
    }
    ~SchermoGrande() { shell::ui::statoUiFinestre().ambiente = m_prima; }
    SchermoGrande(const SchermoGrande&) = delete;
    SchermoGrande& operator=(const SchermoGrande&) = delete;

private:
    std::function<shell::AmbienteSchermo()> m_prima;
};

/// Shows a window made by crea at percentuale of its size on a screen large enough for it,
/// measures it and closes it.
inline MisureFinestra misuraFinestra(const std::function<std::unique_ptr<QWidget>()>& crea,
                                     int percentuale)
{
    const SchermoGrande schermo;
    base::Impostazioni& imp = base::impostazioni();
    const bool primaOk = imp.ScalaFinestreOk;
    const int prima = imp.ScalaFinestre;
    imp.ScalaFinestreOk = true;
    imp.ScalaFinestre = percentuale;
    std::unique_ptr<QWidget> w = crea();
    w->show();
    QApplication::processEvents();
    const MisureFinestra m{w->width(), w->height(), w->font().pointSizeF()};
    w->hide();
    w.reset();
    imp.ScalaFinestreOk = primaOk;
    imp.ScalaFinestre = prima;
    return m;
}

/// Expects the window made by crea a quarter larger at 125 % than at 100 %: its font, its
/// width and its height.
inline void attendeUnQuartoPiuGrande(const std::function<std::unique_ptr<QWidget>()>& crea)
{
    const MisureFinestra normale = misuraFinestra(crea, 100);
    const MisureFinestra grande = misuraFinestra(crea, 125);
    EXPECT_DOUBLE_EQ(grande.punti, normale.punti * 1.25);
    EXPECT_NEAR(grande.larghezza, normale.larghezza * 1.25, 1);
    EXPECT_NEAR(grande.altezza, normale.altezza * 1.25, 1);
}

}  // namespace testsupport
