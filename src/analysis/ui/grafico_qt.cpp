/*
 * Draws bar, pie, line, horizontal bar, area and point charts with QtCharts inside a QChartView.
 * Every setter stores its option and calls ridisegna, which empties the chart through svuota and
 * then rebuilds the axes, series, depth items and mark texts from m_serie. Value marks are plain
 * text items that the chart does not place. posizionaEtichette therefore maps each stored point to
 * pixels after every rebuild and whenever the plot area changes, and it also refreshes the painted
 * items in m_dipinti. Past m_sogliaDipinti points the series stay empty for the legend and one
 * painted item draws the data. The file also saves and prints the view and builds the options row
 * under a chart.
 */
#include "analysis/ui/grafico_qt.h"

#include "analysis/ui/serie_dipinte.h"
#include "base/numeri.h"
#include "base/ui/colori.h"
#include "base/ui/controlli_comuni.h"
#include "platform/save_file.h"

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

namespace {

// The most labels assePunti puts on the point axis; it skips the others with a fixed step.
constexpr int massimoEtichetteAsse = 40;

using base::ui::coloreQt;

// The signed sum of the values, which percentage marks divide by.
double totaleSerie(const SerieGrafico& s)
{
    double t = 0;
    for (const PuntoGrafico& p : s.punti)
        t += p.valore;
    return t;
}

/// Where an axis must end so that riserva of its length stays free past fine, the last
/// value drawn: the 3D depth goes up and to the right and must stay inside the plot area.
double fineConRiserva(double inizio, double fine, double riserva)
{
    // Solves (fine - inizio) / (E - inizio) = 1 - riserva for the end E. With inizio -0.5, fine
    // 9.5 and riserva 0.085, E ≈ 10.43, so about 0.93 of the 10.93 span lies past 9.5.
    return (fine - riserva * inizio) / (1 - riserva);
}

/// The point labels along the category axis; only some of them when they are many.
QCategoryAxis* assePunti(const std::vector<SerieDisegno>& serie, int n, double fine)
{
    auto* asse = new QCategoryAxis;
    asse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Starting at -0.5 leaves half a slot before the first point, which sits at 0.
    asse->setRange(-0.5, fine);
    asse->setGridLineVisible(false);
    // The labels come from the longest series; on a tie the strict > keeps the first one. Its size
    // equals ridisegna's n, so every index below n is in range.
    const SerieGrafico* prima = nullptr;
    for (const SerieDisegno& s : serie)
        if (!prima || s.dati.punti.size() > prima->punti.size())
            prima = &s.dati;
    if (!prima)
        return asse;
    // Ceiling of n / 40. For example, n = 100 gives a step of 3 and labels at 0, 3, …, 99, which
    // is 34 labels; any n up to 40 labels every point.
    const int passo = std::max(1, (n + massimoEtichetteAsse - 1) / massimoEtichetteAsse);
    QStringList usate;
    for (int i = 0; i < n; i += passo) {
        // The axis takes each text once: repeats get invisible tails.
        QString t = prima->punti[i].etichetta;
        while (usate.contains(t))
            t += QChar(0x200B);
        usate.append(t);
        asse->append(t, i);
    }
    return asse;
}

QValueAxis* asseValori(const std::vector<SerieDisegno>& serie, double riserva)
{
    // Both bounds start at 0, so the axis always includes zero. When every value is zero (or there
    // are none), the range becomes 0 to 1.
    double minimo = 0;
    double massimo = 0;
    for (const SerieDisegno& s : serie)
        for (const PuntoGrafico& p : s.dati.punti) {
            minimo = std::min(minimo, p.valore);
            massimo = std::max(massimo, p.valore);
        }
    if (minimo == massimo)
        massimo = minimo + 1;
    const double cima = massimo;
    // Room above the tallest bar and below the deepest for the points and their marks.
    const double margine = (massimo - minimo) * 0.08;
    massimo += massimo > 0 ? margine : 0;
    minimo -= minimo < 0 ? margine : 0;
    auto* asse = new QValueAxis;
    asse->setRange(minimo, massimo);
    asse->applyNiceNumbers();
    // Nice numbers may move the bottom as well: checked again until the depth has its room.
    for (int i = 0; i < 4 && asse->max() - cima < riserva * (asse->max() - asse->min()); ++i) {
        asse->setRange(asse->min(), fineConRiserva(asse->min(), cima, riserva));
        asse->applyNiceNumbers();
    }
    // The value labels show whole numbers only.
    asse->setLabelFormat(u"%.0f"_s);
    return asse;
}

}  // namespace

GraficoQt::GraficoQt(FormaGrafico forma, QWidget* parent) : QChartView(parent), m_forma(forma)
{
    setObjectName(u"Chart1"_s);
    setRenderHint(QPainter::Antialiasing);
    QChart* c = chart();
    QLinearGradient sfondo(0, 0, 0, 1);
    // ObjectMode stretches the 0–1 gradient over the chart's own box, from white at the top to
    // light blue at the bottom.
    sfondo.setCoordinateMode(QGradient::ObjectMode);
    sfondo.setColorAt(0, Qt::white);
    sfondo.setColorAt(1, QColor(0xD8, 0xE0, 0xF0));
    c->setBackgroundBrush(sfondo);
    c->setPlotAreaBackgroundVisible(false);
    c->legend()->setVisible(false);
    // Re-places the marks and painted items whenever resizing or new axes move the plot area.
    connect(c, &QChart::plotAreaChanged, this, [this] { posizionaEtichette(); });
}

void GraficoQt::impostaTitolo(const QString& titolo)
{
    // Escaped so that characters such as < in the title show as typed instead of being read as
    // markup.
    chart()->setTitle(titolo.toHtmlEscaped());
}

void GraficoQt::impostaSerie(std::vector<SerieDisegno> serie)
{
    m_serie = std::move(serie);
    ridisegna();
}

void GraficoQt::impostaEtichette(bool visibili, StileEtichette stile)
{
    m_etichette = visibili;
    m_stile = stile;
    ridisegna();
}

void GraficoQt::imposta(std::vector<SerieDisegno> serie, bool etichette, StileEtichette stile)
{
    // Stores all three before a single rebuild, where impostaSerie followed by impostaEtichette
    // would rebuild twice.
    m_serie = std::move(serie);
    m_etichette = etichette;
    m_stile = stile;
    ridisegna();
}

void GraficoQt::impostaLegenda(bool visibile)
{
    chart()->legend()->setVisible(visibile);
    // A painted pie has no legend entries: drawn again, it gets its slices.
    if (m_forma == FormaGrafico::Torta)
        ridisegna();
}

void GraficoQt::impostaTreD(bool attivo, int percento)
{
    m_treD = attivo;
    m_percento3D = percento;
    ridisegna();
}

void GraficoQt::aggiungiProfondita(QAbstractSeries* riferimento)
{
    // The depth item belongs to the chart; its pointer goes into m_dipinti so svuota can delete it
    // and posizionaEtichette can refresh it.
    if (m_treD)
        m_dipinti.push_back(
            nuovaProfondita3D(chart(), riferimento, m_forma, m_serie, m_percento3D));
}

void GraficoQt::impostaSpessoreLinea(int spessore)
{
    m_spessore = spessore;
    ridisegna();
}

QStringList GraficoQt::testiEtichette() const
{
    QStringList out;
    // Pie marks are slice labels, so they are read back from the visible slices. A painted pie has
    // no slices and yields no texts.
    if (m_forma == FormaGrafico::Torta) {
        for (QAbstractSeries* s : chart()->series())
            if (auto* torta = qobject_cast<QPieSeries*>(s))
                for (QPieSlice* f : torta->slices())
                    if (f->isLabelVisible())
                        out.append(f->label());
        return out;
    }
    for (const Etichetta& e : m_testi)
        out.append(e.testo->text());
    return out;
}

QString GraficoQt::testoEtichetta(const SerieGrafico& s, const PuntoGrafico& p) const
{
    switch (m_stile) {
        case StileEtichette::Percento: {
            const double t = totaleSerie(s);
            // For values 20 and 30 the first mark reads "40 %", with no decimals. Plain values get
            // one decimal place.
            return base::FormattaNumero(0, false, base::DividiReali(p.valore * 100.0, t)) + u" %"_s;
        }
        case StileEtichette::Titolo:
            return p.etichetta;
        case StileEtichette::Valore:
            break;
    }
    return base::FormattaNumero(1, false, p.valore);
}

void GraficoQt::svuota()
{
    QChart* c = chart();
    // Text and painted items go before the series they refer to. removeAxis only detaches an axis,
    // so each one is deleted here as well.
    for (const Etichetta& e : m_testi)
        delete e.testo;
    m_testi.clear();
    for (SerieDipinta* d : m_dipinti)
        delete d;
    m_dipinti.clear();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
}

void GraficoQt::ridisegna()
{
    svuota();
    int n = 0;
    for (const SerieDisegno& s : m_serie)
        n = std::max(n, static_cast<int>(s.dati.punti.size()));
    // Smoothing thousands of thin shapes costs more than it shows.
    setRenderHint(QPainter::Antialiasing, n <= puntiDipinti);
    if (m_forma == FormaGrafico::Torta) {
        // A pie draws only the first series and has no axes, so it returns before any axis is
        // built.
        if (!m_serie.empty())
            disegnaTorta(m_serie.front().dati);
        return;
    }
    // With no points in any series the chart stays empty, without axes.
    if (n == 0)
        return;

    QChart* c = chart();
    const bool barre = m_forma == FormaGrafico::Barre || m_forma == FormaGrafico::BarreOrizzontali;
    const bool orizzontale = m_forma == FormaGrafico::BarreOrizzontali;
    // The depth of the last point and of the tallest needs room inside the plot area, or it
    // covers the title and runs past the window's edge. Kept flat too: QtCharts leaves the
    // category labels where they were when "3D" changes the axes' ranges.
    const double riserva = (m_percento3D + 2) / 200.0;
    double ultimo = n - 1;
    if (barre) {
        double spostamento = 0;
        for (const SerieDisegno& sd : m_serie)
            spostamento = std::max(spostamento, sd.spostamento);
        // For bars, the last point's far edge counts: half a bar plus the largest sideways shift,
        // both in bar widths.
        ultimo += larghezzaBarre / 2 + spostamento * larghezzaBarre;
    }
    // Never less than n - 0.5, which is half a slot past the last point.
    m_finePunti = std::max(n - 0.5, fineConRiserva(-0.5, ultimo, riserva));
    QCategoryAxis* punti = assePunti(m_serie, n, m_finePunti);
    QValueAxis* valori = asseValori(m_serie, riserva);
    // Horizontal bars swap the sides of the two axes.
    c->addAxis(punti, orizzontale ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(valori, orizzontale ? Qt::AlignBottom : Qt::AlignLeft);
    // The point axis is drawn for an empty series; every data series has its own.
    auto* ancora = new QLineSeries;
    c->addSeries(ancora);
    ancora->attachAxis(punti);
    ancora->attachAxis(valori);
    aggiungiProfondita(ancora);

    int barreTotali = 0;
    // Counts the non-empty series, and only for bar charts, so the bar positions below run from 0
    // to barreTotali - 1.
    for (const SerieDisegno& sd : m_serie)
        barreTotali += barre && !sd.dati.punti.empty() ? 1 : 0;
    int barreAggiunte = 0;
    for (const SerieDisegno& sd : m_serie) {
        const SerieGrafico& s = sd.dati;
        if (s.punti.empty())
            continue;
        QAbstractAxis* asse = punti;
        QAbstractSeries* serie = barre ? serieBarre(sd, n, barreTotali, barreAggiunte++, asse)
                                       : serieLinea(s, n, ancora);
        c->addSeries(serie);
        serie->attachAxis(asse);
        serie->attachAxis(valori);
        if (m_forma == FormaGrafico::Linea) {
            // A line series draws round points only: its square ones are a point series.
            QScatterSeries* quadrati = puntiQuadrati(s, 10);
            c->addSeries(quadrati);
            quadrati->attachAxis(asse);
            quadrati->attachAxis(valori);
            // Only the line's marker stays, so each series shows up once in the legend.
            for (QLegendMarker* m : c->legend()->markers(quadrati))
                m->setVisible(false);
        }
        // Above the threshold the bar sets are empty, and one painted item per series draws the
        // bars over the anchor's axes.
        if (barre && n > m_sogliaDipinti)
            m_dipinti.push_back(nuoveBarreDipinte(c, ancora, sd, orizzontale));
        const QList<QLegendMarker*> segni = c->legend()->markers(serie);
        // A bar series gets one marker per colour set; keeping only the first gives one legend
        // entry per series.
        for (qsizetype i = 1; i < segni.size(); ++i)
            segni[i]->setVisible(false);
        if (m_etichette)
            aggiungiEtichette(s, serie, orizzontale);
    }
    for (QLegendMarker* m : c->legend()->markers(ancora))
        m->setVisible(false);
    // Called directly because plotAreaChanged does not fire when a rebuild leaves the plot area
    // where it was.
    posizionaEtichette();
}

void GraficoQt::disegnaTorta(const SerieGrafico& s)
{
    QChart* c = chart();
    auto* torta = new QPieSeries;
    torta->setName(s.titolo);
    // Many slices without marks or legend: the series stays empty and one item paints.
    if (int(s.punti.size()) > m_sogliaDipinti && !m_etichette && !c->legend()->isVisible()) {
        c->addSeries(torta);
        aggiungiProfondita(torta);
        m_dipinti.push_back(nuovaTortaDipinta(c, torta, s));
        return;
    }
    // Slices made apart and added at once: each append recomputes every percentage.
    QList<QPieSlice*> fette;
    fette.reserve(qsizetype(s.punti.size()));
    for (const PuntoGrafico& p : s.punti) {
        auto* fetta =
            new QPieSlice(m_etichette ? testoEtichetta(s, p) : p.etichetta, std::abs(p.valore));
        fetta->setBrush(coloreQt(p.colore));
        fetta->setLabelVisible(m_etichette);
        fette.append(fetta);
    }
    torta->append(fette);
    c->addSeries(torta);
    aggiungiProfondita(torta);
}

QAbstractSeries* GraficoQt::serieBarre(const SerieDisegno& sd, int n, int barreTotali,
                                       int posizione, QAbstractAxis*& asse)
{
    const SerieGrafico& s = sd.dati;
    const bool orizzontale = m_forma == FormaGrafico::BarreOrizzontali;
    // One set per colour, zero elsewhere, stacked: each bar keeps its own colour.
    QAbstractBarSeries* b = orizzontale
                                ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                                : new QStackedBarSeries;
    // QtCharts puts several bar series side by side, each 1/count of the width; the bars
    // get their whole width back and stand where the shift alone puts them.
    b->setBarWidth(larghezzaBarre * barreTotali);
    const double parte = 1.0 / barreTotali;
    // This undoes the offset QtCharts gives each series. With three series it is -1/3, 0 and 1/3
    // for positions 0, 1 and 2; with one series it is 0.
    const double correzione = barreTotali > 1 ? parte * posizione + parte / 2 - 0.5 : 0.0;
    std::map<quint32, QList<qreal>> insiemi;
    for (int i = 0; i < static_cast<int>(s.punti.size()); ++i) {
        // A colour's list is sized to n with zeros on first use, so that colour's set holds values
        // only at its own points. The map orders the sets by colour value.
        QList<qreal>& valori = insiemi[s.punti[i].colore];
        if (valori.isEmpty())
            valori.resize(n);
        valori[i] = s.punti[i].valore;
    }
    for (auto& [colore, valori] : insiemi) {
        auto* set = new QBarSet(s.titolo);
        // Many points: the set stays empty for the legend and one item paints.
        if (n <= m_sogliaDipinti)
            set->append(valori);
        set->setBrush(pennelloBarre(coloreQt(colore), sd, orizzontale));
        // Each set's outline is the fill colour darkened to 130 %.
        set->setPen(QPen(coloreQt(colore).darker(130)));
        b->append(set);
        // Above the threshold one empty set is enough for the legend entry, so the loop stops
        // after it.
        if (n > m_sogliaDipinti)
            break;
    }
    auto* spostato = new QValueAxis;
    const double d = sd.spostamento * larghezzaBarre - correzione;
    // Moving the hidden axis's range down by d draws this series d point units to the right of the
    // visible axis.
    spostato->setRange(-0.5 - d, m_finePunti - d);
    spostato->setVisible(false);
    chart()->addAxis(spostato, orizzontale ? Qt::AlignLeft : Qt::AlignBottom);
    // Handed back so ridisegna attaches the series to this shifted axis instead of the shared one.
    asse = spostato;
    return b;
}

QAbstractSeries* GraficoQt::serieLinea(const SerieGrafico& s, int n, QLineSeries* ancora)
{
    QXYSeries* linea = m_forma == FormaGrafico::Punti ? static_cast<QXYSeries*>(new QScatterSeries)
                                                      : new QLineSeries;
    // Many points: the area's line stays empty for the legend and one item paints.
    const bool areaDipinta = m_forma == FormaGrafico::Area && n > m_sogliaDipinti;
    if (!areaDipinta)
        for (int i = 0; i < static_cast<int>(s.punti.size()); ++i)
            linea->append(i, s.punti[i].valore);
    linea->setName(s.titolo);
    if (auto* punti = qobject_cast<QScatterSeries*>(linea)) {
        punti->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        punti->setMarkerSize(10);
        punti->setPen(Qt::NoPen);
    }
    if (m_forma == FormaGrafico::Area) {
        // Area is never Punti, so linea here is a QLineSeries.
        auto* area = new QAreaSeries(static_cast<QLineSeries*>(linea));
        area->setName(s.titolo);
        area->setBrush(QColor(0xC0, 0xC0, 0xC0));
        area->setPen(QPen(Qt::darkGray, 1));
        if (areaDipinta)
            m_dipinti.push_back(nuovaAreaDipinta(chart(), ancora, s, area->brush(), area->pen()));
        return area;
    }
    // The series is never empty here, because ridisegna skips empty ones.
    const QColor base = coloreQt(s.punti.front().colore);
    linea->setColor(base);
    if (m_forma == FormaGrafico::Linea) {
        // Lines take one colour at the chosen width; the per-point colours come from the separate
        // square series.
        QPen penna(base, m_spessore);
        linea->setPen(penna);
        return linea;
    }
    // Point charts colour every marker from its own point.
    colora(linea, s);
    return linea;
}

void GraficoQt::colora(QXYSeries* serie, const SerieGrafico& s)
{
    for (int i = 0; i < static_cast<int>(s.punti.size()); ++i)
        serie->setPointConfiguration(
            i, {{QXYSeries::PointConfiguration::Color, coloreQt(s.punti[i].colore)}});
}

QScatterSeries* GraficoQt::puntiQuadrati(const SerieGrafico& s, int lato)
{
    auto* punti = new QScatterSeries;
    for (int i = 0; i < static_cast<int>(s.punti.size()); ++i)
        punti->append(i, s.punti[i].valore);
    punti->setName(s.titolo);
    punti->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    punti->setMarkerSize(lato);
    punti->setColor(coloreQt(s.punti.front().colore));
    punti->setPen(Qt::NoPen);
    colora(punti, s);
    return punti;
}

void GraficoQt::aggiungiEtichette(const SerieGrafico& s, QAbstractSeries* serie, bool orizzontale)
{
    for (int i = 0; i < static_cast<int>(s.punti.size()); ++i) {
        // A child of the chart item, drawn above the series (z 10). Its position is set later by
        // posizionaEtichette.
        auto* t = new QGraphicsSimpleTextItem(testoEtichetta(s, s.punti[i]), chart());
        t->setZValue(10);
        const double v = s.punti[i].valore;
        // Stored in data coordinates; horizontal bars carry the value on x.
        m_testi.push_back({t, serie, orizzontale ? QPointF(v, i) : QPointF(i, v)});
    }
}

void GraficoQt::posizionaEtichette()
{
    for (SerieDipinta* d : m_dipinti)
        d->aggiorna();
    const bool orizzontale = m_forma == FormaGrafico::BarreOrizzontali;
    for (const Etichetta& e : m_testi) {
        // Mapping through the mark's own series applies a bar series' shifted hidden axis, so the
        // mark follows its bar.
        const QPointF p = chart()->mapToPosition(e.punto, e.serie);
        const QRectF r = e.testo->boundingRect();
        // Horizontal marks go 3 px past the bar's end, centred vertically; the others are centred
        // 2 px above the point.
        if (orizzontale)
            e.testo->setPos(p.x() + 3, p.y() - r.height() / 2);
        else
            e.testo->setPos(p.x() - r.width() / 2, p.y() - r.height() - 2);
    }
}

QImage GraficoQt::immagine()
{
    // Grabs the widget at its current size on screen.
    return grab().toImage();
}

bool GraficoQt::salvaBmp(const QString& percorso)
{
    // Encoded in memory first, so a full disk never leaves half a picture in place of one.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return immagine().save(&buffer, "BMP") && platform::writeWholeFile(percorso, bytes).ok;
}

void GraficoQt::stampa(QPrinter& stampante)
{
    stampante.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&stampante);
    // If the painter cannot start on the printer, nothing is printed.
    if (!p.isActive())
        return;
    // The paint rectangle is moved to 0,0 because the printer painter's origin is already the
    // printable area's corner.
    render(&p, stampante.pageLayout()
                   .paintRectPixels(stampante.resolution())
                   .translated(
                       -stampante.pageLayout().paintRectPixels(stampante.resolution()).topLeft()));
}

void OpzioniGrafico::ripristinaEtichette(bool visibili, int opzione) const
{
    etichette->setChecked(visibili);
    // Codes 0, 1 and 2 match opzioneEtichette and StileEtichette.
    valore->setChecked(opzione == 0);
    percento->setChecked(opzione == 1);
    titolo->setChecked(opzione == 2);
}

int OpzioniGrafico::opzioneEtichette() const
{
    // Checked in the order valore then percento; when neither is ticked the result is 2.
    return valore->isChecked() ? 0 : percento->isChecked() ? 1 : 2;
}

bool OpzioniGrafico::mostraTipiEtichette() const
{
    const bool visibili = etichette->isChecked();
    for (QRadioButton* r : {percento, valore, titolo})
        r->setVisible(visibili);
    return visibili;
}

OpzioniGrafico rigaOpzioniGrafico(QWidget* finestra, QVBoxLayout* principale, bool conColori)
{
    auto* opzioni = new QHBoxLayout;
    opzioni->setContentsMargins(4, 0, 4, 0);
    // Widgets join the row in call order, which fixes their left-to-right layout.
    auto casella = [&](const QString& n, const QString& testo, bool spuntata) {
        auto* c = new QCheckBox(testo, finestra);
        c->setObjectName(n);
        c->setChecked(spuntata);
        opzioni->addWidget(c);
        return c;
    };
    auto radio = [&](const QString& n, const QString& testo) {
        auto* r = new QRadioButton(testo, finestra);
        r->setObjectName(n);
        opzioni->addWidget(r);
        return r;
    };
    OpzioniGrafico o;
    o.etichette = casella(u"CheckBox1"_s, u"Etichette"_s, false);
    o.percento = radio(u"RadioButton1"_s, u"%"_s);
    o.valore = radio(u"RadioButton2"_s, u"valore"_s);
    o.titolo = radio(u"RadioButton3"_s, u"titolo"_s);
    o.valore->setChecked(true);
    // Ticking "Etichette" shows its kinds without pushing the boxes after them.
    base::ui::tieniPosto({o.percento, o.valore, o.titolo});
    o.treD = casella(u"CheckBox2"_s, u"3D"_s, true);
    if (conColori)
        o.colori = casella(u"CheckBox3"_s, u"Colori"_s, true);
    // CheckBox3 goes to "Colori" when that box exists and to the legend otherwise, so the object
    // names stay consecutive.
    o.legenda = casella(conColori ? u"CheckBox4"_s : u"CheckBox3"_s, u"Leggenda"_s, false);
    opzioni->addStretch(1);
    principale->addLayout(opzioni);
    return o;
}

}  // namespace analysis::ui
