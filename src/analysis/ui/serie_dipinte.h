#pragma once

// Chart series painted by one item each instead of QtCharts' item per point, and the 3D depth
// drawn behind a chart's series.

#include "analysis/ui/grafico_qt.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsItem>
#include <QPen>

#include <vector>

class QAbstractSeries;
class QPieSeries;

namespace analysis::ui {

/// Width of a bar as a fraction of its category.
inline constexpr double larghezzaBarre = 0.6;
/// Where QtCharts stacks its series items.
inline constexpr qreal zSerie = 4;

/// A bar's colour, or its gradient to the series' end colour.
QBrush pennelloBarre(QColor colore, const SerieDisegno& s, bool orizzontale);

/// A series QtCharts would draw with an item per point, or slowly, painted by one item over
/// the plot area, in chart coordinates through a series attached to the chart's axes.
class SerieDipinta : public QGraphicsItem {
public:
    SerieDipinta(QChart* grafico, QAbstractSeries* riferimento)
        : QGraphicsItem(grafico), m_grafico(grafico), m_riferimento(riferimento)
    {
        setZValue(zSerie);
    }

    QRectF boundingRect() const override { return m_grafico->plotArea(); }

    /// The plot area moved or changed size.
    void aggiorna()
    {
        prepareGeometryChange();
        update();
    }

protected:
    QPointF posizione(QPointF p) const { return m_grafico->mapToPosition(p, m_riferimento); }

    QChart* m_grafico;

private:
    QAbstractSeries* m_riferimento;
};

/// The painted forms of an area, a pie and bars, and the 3D depth; children of the chart.
SerieDipinta* nuovaAreaDipinta(QChart* grafico, QAbstractSeries* riferimento, const SerieGrafico& s,
                               QBrush pennello, QPen penna);
SerieDipinta* nuovaTortaDipinta(QChart* grafico, QAbstractSeries* riferimento,
                                const SerieGrafico& s);
SerieDipinta* nuoveBarreDipinte(QChart* grafico, QAbstractSeries* riferimento,
                                const SerieDisegno& s, bool orizzontale);
SerieDipinta* nuovaProfondita3D(QChart* grafico, QAbstractSeries* riferimento, FormaGrafico forma,
                                const std::vector<SerieDisegno>& serie, int percento);

}  // namespace analysis::ui
