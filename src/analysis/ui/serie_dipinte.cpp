#include "analysis/ui/serie_dipinte.h"

#include "base/numeri.h"
#include "base/ui/colori.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QRadioButton>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace analysis::ui {

using base::ui::coloreQt;

QBrush pennelloBarre(QColor colore, const SerieDisegno& s, bool orizzontale)
{
    if (!s.gradiente)
        return colore;
    QLinearGradient g(0, 0, orizzontale ? 1 : 0, orizzontale ? 0 : 1);
    g.setCoordinateMode(QGradient::ObjectMode);
    g.setColorAt(0, orizzontale ? coloreQt(s.fineGradiente) : colore);
    g.setColorAt(1, orizzontale ? colore : coloreQt(s.fineGradiente));
    return g;
}

namespace {

/// The area of many points as QtCharts draws it, down to the bottom of the plot area and
/// outlined, its inside filled a segment at a time: one polygon of thousands of edges takes
/// the rasterizer far longer than the same pixels in small pieces.
class AreaDipinta final : public SerieDipinta {
public:
    AreaDipinta(QChart* grafico, QAbstractSeries* riferimento, const SerieGrafico& s,
                QBrush pennello, QPen penna)
        : SerieDipinta(grafico, riferimento),
          m_pennello(std::move(pennello)),
          m_penna(std::move(penna))
    {
        m_valori.reserve(s.punti.size());
        for (const PuntoGrafico& p : s.punti)
            m_valori.push_back(p.valore);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (m_valori.empty())
            return;
        const QRectF area = m_grafico->plotArea();
        std::vector<QPointF> punti(m_valori.size());
        for (std::size_t i = 0; i < m_valori.size(); ++i)
            punti[i] = posizione(QPointF(double(i), m_valori[i]));
        const double fondo = area.bottom();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_pennello);
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            const QPointF tratto[4] = {
                punti[i], punti[i + 1], {punti[i + 1].x(), fondo}, {punti[i].x(), fondo}};
            painter->drawPolygon(tratto, 4);
        }
        QPainterPath bordo;
        bordo.moveTo(punti.front());
        for (std::size_t i = 1; i < punti.size(); ++i)
            bordo.lineTo(punti[i]);
        bordo.lineTo(punti.back().x(), fondo);
        bordo.lineTo(punti.front().x(), fondo);
        bordo.closeSubpath();
        painter->setPen(m_penna);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(bordo);
        painter->restore();
    }

private:
    QBrush m_pennello;
    QPen m_penna;
    std::vector<double> m_valori;
};

/// The pen QtCharts' default theme gives pie slices.
QPen pennaFette()
{
    static const QPen penna = [] {
        QChart grafico;
        auto* torta = new QPieSeries;
        torta->append(QString(), 1);
        grafico.addSeries(torta);
        return torta->slices().front()->pen();
    }();
    return penna;
}

/// A pie of many slices as QtCharts draws it without marks: each slice a wedge of the circle
/// 0.7 as wide as the plot area's shorter side, clockwise from the top. QtCharts keeps a
/// legend entry, a label and a graphics item for every slice, and removing the entries one
/// by one takes quadratic time.
class TortaDipinta final : public SerieDipinta {
public:
    TortaDipinta(QChart* grafico, QAbstractSeries* riferimento, const SerieGrafico& s)
        : SerieDipinta(grafico, riferimento), m_penna(pennaFette())
    {
        double somma = 0;
        for (const PuntoGrafico& p : s.punti)
            somma += std::abs(p.valore);
        if (somma == 0)
            return;
        double angolo = 0;
        for (const PuntoGrafico& p : s.punti) {
            const double ampiezza = 360.0 * (std::abs(p.valore) / somma);
            m_fette.push_back({angolo, ampiezza, QBrush(coloreQt(p.colore))});
            angolo += ampiezza;
        }
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF area = m_grafico->plotArea();
        const QPointF centro(area.left() + area.width() * 0.5, area.top() + area.height() * 0.5);
        const double raggio = std::min(area.width(), area.height()) / 2 * 0.7;
        const QRectF cerchio(centro.x() - raggio, centro.y() - raggio, raggio * 2, raggio * 2);
        painter->save();
        painter->setClipRect(area);
        painter->setPen(m_penna);
        for (const Fetta& f : m_fette) {
            QPainterPath spicchio;
            spicchio.moveTo(cerchio.center());
            spicchio.arcTo(cerchio, -f.inizio + 90, -f.ampiezza);
            spicchio.closeSubpath();
            painter->setBrush(f.pennello);
            painter->drawPath(spicchio);
        }
        painter->restore();
    }

private:
    struct Fetta {
        double inizio;
        double ampiezza;
        QBrush pennello;
    };
    QPen m_penna;
    std::vector<Fetta> m_fette;
};

/// The bars of one series painted by one item as QtCharts draws its stacked sets of one
/// colour each: set after set, each point of a set that is not zero a rectangle from 0 to its
/// value, larghezzaBarre wide around the point moved by its shift, outlined in the darker
/// colour. A graphics item per bar costs far more than the picture needs once they are many.
class BarreDipinte final : public SerieDipinta {
public:
    BarreDipinte(QChart* grafico, QAbstractSeries* riferimento, const SerieDisegno& s,
                 bool orizzontale)
        : SerieDipinta(grafico, riferimento), m_orizzontale(orizzontale)
    {
        std::map<quint32, std::vector<Barra>> insiemi;
        for (std::size_t i = 0; i < s.dati.punti.size(); ++i) {
            const PuntoGrafico& p = s.dati.punti[i];
            if (p.valore != 0)
                insiemi[p.colore].push_back({double(i) + s.spostamento * larghezzaBarre, p.valore});
        }
        for (auto& [colore, barre] : insiemi)
            m_insiemi.push_back({QPen(coloreQt(colore).darker(130)),
                                 pennelloBarre(coloreQt(colore), s, orizzontale),
                                 std::move(barre)});
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->save();
        painter->setClipRect(m_grafico->plotArea());
        for (const Insieme& insieme : m_insiemi) {
            painter->setPen(insieme.penna);
            painter->setBrush(insieme.pennello);
            for (const Barra& b : insieme.barre) {
                const QPointF a = posizione(b.x - larghezzaBarre / 2, b.valore);
                const QPointF z = posizione(b.x + larghezzaBarre / 2, 0);
                painter->drawRect(QRectF(a, z).normalized());
            }
        }
        painter->restore();
    }

private:
    QPointF posizione(double x, double valore) const
    {
        return SerieDipinta::posizione(m_orizzontale ? QPointF(valore, x) : QPointF(x, valore));
    }

    struct Barra {
        double x;
        double valore;
    };
    struct Insieme {
        QPen penna;
        QBrush pennello;
        std::vector<Barra> barre;
    };
    bool m_orizzontale;
    std::vector<Insieme> m_insiemi;
};

/// The 3D view: the depth of every bar, of the area and the line as a ribbon, of the points
/// as small blocks and of the pie as its rim, seen from above on the right. It lies under
/// the series, so their fronts cover it, and it is the same whoever draws the fronts.
class Profondita3D final : public SerieDipinta {
public:
    Profondita3D(QChart* grafico, QAbstractSeries* riferimento, FormaGrafico forma,
                 const std::vector<SerieDisegno>& serie, int percento)
        : SerieDipinta(grafico, riferimento), m_forma(forma), m_serie(serie), m_percento(percento)
    {
        setZValue(zSerie - 0.5);
    }

    QRectF boundingRect() const override
    {
        const double d = profondita();
        return m_grafico->plotArea().adjusted(0, -d - 1, d + 1, d + 1);
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const double d = profondita();
        if (d <= 0)
            return;
        painter->save();
        painter->setClipRect(boundingRect());
        switch (m_forma) {
            case FormaGrafico::Torta:
                dipingiBordoTorta(painter);
                break;
            case FormaGrafico::Barre:
            case FormaGrafico::BarreOrizzontali:
                for (const SerieDisegno& s : m_serie)
                    dipingiBarre(painter, s, d);
                break;
            case FormaGrafico::Area:
            case FormaGrafico::Linea:
                for (const SerieDisegno& s : m_serie)
                    dipingiNastro(painter, s, d);
                break;
            case FormaGrafico::Punti:
                for (const SerieDisegno& s : m_serie)
                    dipingiBlocchi(painter, s);
                break;
        }
        painter->restore();
    }

    /// The depth in pixels: the given part of the plot area's shorter side, halved.
    double profondita() const
    {
        const QRectF a = m_grafico->plotArea();
        return std::round(std::min(a.width(), a.height()) * m_percento / 200.0);
    }

private:
    static QColor sopra(const QColor& c) { return c.lighter(125); }
    static QColor lato(const QColor& c) { return c.darker(150); }

    /// The top face over the upper edge and the side face beside the right edge of a front.
    static void facce(QPainter* painter, const QRectF& r, double d, const QColor& colore)
    {
        const QPointF o(d, -d);
        const QPointF alto[4] = {r.topLeft(), r.topRight(), r.topRight() + o, r.topLeft() + o};
        const QPointF destra[4] = {r.topRight(), r.bottomRight(), r.bottomRight() + o,
                                   r.topRight() + o};
        painter->setPen(QPen(colore.darker(130), 0));
        painter->setBrush(sopra(colore));
        painter->drawPolygon(alto, 4);
        painter->setBrush(lato(colore));
        painter->drawPolygon(destra, 4);
    }

    QPointF mappa(double x, double valore) const
    {
        return posizione(m_forma == FormaGrafico::BarreOrizzontali ? QPointF(valore, x)
                                                                   : QPointF(x, valore));
    }

    void dipingiBarre(QPainter* painter, const SerieDisegno& s, double d) const
    {
        for (std::size_t i = 0; i < s.dati.punti.size(); ++i) {
            const PuntoGrafico& p = s.dati.punti[i];
            if (p.valore == 0)
                continue;
            const double x = double(i) + s.spostamento * larghezzaBarre;
            const QRectF r =
                QRectF(mappa(x - larghezzaBarre / 2, p.valore), mappa(x + larghezzaBarre / 2, 0))
                    .normalized();
            facce(painter, r, d, coloreQt(p.colore));
        }
    }

    void dipingiNastro(QPainter* painter, const SerieDisegno& s, double d) const
    {
        const auto& punti = s.dati.punti;
        if (punti.empty())
            return;
        const bool area = m_forma == FormaGrafico::Area;
        const QColor colore = area ? QColor(0xC0, 0xC0, 0xC0) : coloreQt(punti.front().colore);
        const QPointF o(d, -d);
        painter->setPen(QPen(colore.darker(130), 0));
        painter->setBrush(sopra(colore));
        for (std::size_t i = 0; i + 1 < punti.size(); ++i) {
            const QPointF a = posizione(QPointF(double(i), punti[i].valore));
            const QPointF b = posizione(QPointF(double(i + 1), punti[i + 1].valore));
            const QPointF nastro[4] = {a, b, b + o, a + o};
            painter->drawPolygon(nastro, 4);
        }
        if (!area)
            return;
        const QPointF ultimo = posizione(QPointF(double(punti.size() - 1), punti.back().valore));
        const QPointF fondo(ultimo.x(), m_grafico->plotArea().bottom());
        const QPointF fianco[4] = {ultimo, fondo, fondo + o, ultimo + o};
        painter->setBrush(lato(colore));
        painter->drawPolygon(fianco, 4);
    }

    void dipingiBlocchi(QPainter* painter, const SerieDisegno& s) const
    {
        const double lato = 10;
        for (std::size_t i = 0; i < s.dati.punti.size(); ++i) {
            const PuntoGrafico& p = s.dati.punti[i];
            const QPointF c = posizione(QPointF(double(i), p.valore));
            facce(painter, QRectF(c.x() - lato / 2, c.y() - lato / 2, lato, lato), lato / 2,
                  coloreQt(p.colore));
        }
    }

    /// The rim under the lower half of the pie, slice by slice, clockwise from the top.
    void dipingiBordoTorta(QPainter* painter) const
    {
        if (m_serie.empty())
            return;
        const auto& punti = m_serie.front().dati.punti;
        double somma = 0;
        for (const PuntoGrafico& p : punti)
            somma += std::abs(p.valore);
        if (somma == 0)
            return;
        const QRectF area = m_grafico->plotArea();
        const QPointF centro(area.left() + area.width() * 0.5, area.top() + area.height() * 0.5);
        const double raggio = std::min(area.width(), area.height()) / 2 * 0.7;
        const QRectF cerchio(centro.x() - raggio, centro.y() - raggio, raggio * 2, raggio * 2);
        const double bordo = std::round(raggio * m_percento / 100.0);
        const QRectF sotto = cerchio.translated(0, bordo);
        double inizio = 0;
        for (const PuntoGrafico& p : punti) {
            const double ampiezza = 360.0 * (std::abs(p.valore) / somma);
            // The rim shows from three to nine o'clock, clockwise.
            const double a = std::max(inizio, 90.0);
            const double b = std::min(inizio + ampiezza, 270.0);
            inizio += ampiezza;
            if (b <= a)
                continue;
            QPainterPath fascia;
            fascia.arcMoveTo(cerchio, 90 - a);
            fascia.arcTo(cerchio, 90 - a, -(b - a));
            QPainterPath fine;
            fine.arcMoveTo(sotto, 90 - b);
            fascia.lineTo(fine.currentPosition());
            fascia.arcTo(sotto, 90 - b, b - a);
            fascia.closeSubpath();
            const QColor colore = coloreQt(p.colore);
            painter->setPen(QPen(colore.darker(170), 0));
            painter->setBrush(lato(colore));
            painter->drawPath(fascia);
        }
    }

    FormaGrafico m_forma;
    std::vector<SerieDisegno> m_serie;
    int m_percento;
};

}  // namespace

SerieDipinta* nuovaAreaDipinta(QChart* grafico, QAbstractSeries* riferimento, const SerieGrafico& s,
                               QBrush pennello, QPen penna)
{
    return new AreaDipinta(grafico, riferimento, s, pennello, penna);
}

SerieDipinta* nuovaTortaDipinta(QChart* grafico, QAbstractSeries* riferimento,
                                const SerieGrafico& s)
{
    return new TortaDipinta(grafico, riferimento, s);
}

SerieDipinta* nuoveBarreDipinte(QChart* grafico, QAbstractSeries* riferimento,
                                const SerieDisegno& s, bool orizzontale)
{
    return new BarreDipinte(grafico, riferimento, s, orizzontale);
}

SerieDipinta* nuovaProfondita3D(QChart* grafico, QAbstractSeries* riferimento, FormaGrafico forma,
                                const std::vector<SerieDisegno>& serie, int percento)
{
    return new Profondita3D(grafico, riferimento, forma, serie, percento);
}

}  // namespace analysis::ui
