#include "report/ui/stampa_tabella.h"

#include "platform/state_reset.h"

#include <QPainter>

// Placeholders until the table layout lands: nothing is drawn.
namespace report::ui {

bool EseguiStampaTabella(QPrinter* /*stampante*/)
{
    return false;
}

void CreaPdfTabella() {}

void InviaTabellaEmail(QWidget* /*padre*/) {}

bool EmailDisponibile()
{
    return false;
}

void EsportaTabella(QWidget* /*padre*/) {}

QImage& BitmapAnteprima()
{
    static const platform::StateReset reset{[] { BitmapAnteprima() = QImage(); }};
    static QImage bitmap;
    return bitmap;
}

void MostraAnteprimaImmagine(bool /*modificaVisibile*/, const QString& /*didascalia*/,
                             double /*d1*/, double /*d2*/, double /*d3*/, double /*d4*/,
                             double /*d5*/)
{
}

void StampaBitmap(QPainter& painter, const QRect& rettangolo, const QImage& bitmap)
{
    painter.drawImage(rettangolo, bitmap);
}

}  // namespace report::ui
