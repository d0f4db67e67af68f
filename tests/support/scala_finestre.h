#pragma once

// A window shown at 100 % and at another window size ("Modifica la dimensione delle
// finestre"): its width and its font, to see that it scales.

#include "base/impostazioni.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

struct MisureFinestra {
    int larghezza = 0;
    int altezza = 0;
    double punti = 0;
};

/// Shows a window made by crea at percentuale of its size, measures it and closes it.
inline MisureFinestra misuraFinestra(const std::function<std::unique_ptr<QWidget>()>& crea,
                                     int percentuale)
{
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

}  // namespace testsupport
