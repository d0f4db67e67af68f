/*
 * A scrollable widget that shows the pages of a PagineTesto in a grid on a dark background, each
 * page a white sheet with a black shadow. impostaDocumento takes ownership of the document and
 * caches its sheet and body rectangles, resolution and page count. Changes of document, mode, zoom
 * and size go through ricalcola, and a change of grid does so in columns-and-rows mode. ricalcola
 * derives m_scala (view pixels per document unit), the grid in zoom mode and the scroll ranges,
 * then repaints and emits cambiata. paintEvent places each page with rettangoloPagina and lets the
 * document draw it under a scaled painter.
 */
#include "report/ui/vista_pagine.h"

#include "report/ui/pagine_testo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace report::ui {

namespace {

constexpr int kSpazio = 30;  // between pages and around them
constexpr int kOmbra = 9;    // offset of a page's shadow
constexpr int kZoomMassimo = 500;

int arrotonda(double x)
{
    return int(std::lround(x));
}

}  // namespace

VistaPagine::VistaPagine(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

VistaPagine::~VistaPagine() = default;

void VistaPagine::impostaDocumento(std::unique_ptr<PagineTesto> pagine)
{
    m_testo = std::move(pagine);
    m_foglio = m_testo ? m_testo->foglio() : QRectF();
    m_corpo = m_testo ? m_testo->corpo() : QRectF();
    // At least 1, so the zoom conversions never divide by zero; with no document it is 72.
    m_risoluzione = std::max(m_testo ? m_testo->risoluzione() : 72, 1);
    m_pagine = m_testo ? m_testo->pagine() : 0;
    // Clamps the grid again to the new page count before the scale is recomputed.
    setColonneRighe(m_colonne, m_righe);
    ricalcola();
}

void VistaPagine::setModo(Modo modo)
{
    m_modo = modo;
    ricalcola();
}

void VistaPagine::setZoom(int percento)
{
    // Clamped to 1..500; the value is kept in every mode but applied only in Zoom mode.
    m_zoom = std::clamp(percento, 1, kZoomMassimo);
    if (m_modo == Modo::Zoom)
        ricalcola();
}

int VistaPagine::zoom() const
{
    if (m_modo == Modo::Zoom)
        return m_zoom;
    // Outside Zoom mode the percentage is worked back from the scale: scale 1.0 with 72 dpi pages
    // on a 96 dpi screen reads as 75.
    return arrotonda(m_scala * m_risoluzione / logicalDpiX() * 100);
}

void VistaPagine::setColonneRighe(int colonne, int righe)
{
    // Columns run from 1 to the page count, and rows from 1 to the rows those columns need: 7
    // pages, 3 columns and 5 rows asked for give 3 rows.
    m_colonne = std::clamp(colonne, 1, std::max(m_pagine, 1));
    const int necessarie = (std::max(m_pagine, 1) + m_colonne - 1) / m_colonne;
    m_righe = std::clamp(righe, 1, necessarie);
    if (m_modo == Modo::ColonneRighe)
        ricalcola();
}

int VistaPagine::colonneMostrate() const
{
    // Only the grid and zoom modes set pages side by side; fitting by height or by width shows a
    // single column.
    return m_modo == Modo::ColonneRighe || m_modo == Modo::Zoom ? m_colonne : 1;
}

int VistaPagine::righeMostrate() const
{
    const int colonne = colonneMostrate();
    // Ceiling division: 7 pages in 3 columns make 3 rows, and no pages make 0.
    return (m_pagine + colonne - 1) / colonne;
}

void VistaPagine::setMargini(bool margini)
{
    m_margini = margini;
    viewport()->update();
    emit cambiata();
}

QSize VistaPagine::dimensionePagina() const
{
    // At least 1 pixel each way, so the layout never gets an empty page.
    return {std::max(arrotonda(m_foglio.width() * m_scala), 1),
            std::max(arrotonda(m_foglio.height() * m_scala), 1)};
}

void VistaPagine::ricalcola()
{
    const QSize vista = viewport()->size();
    const double larghezza = std::max(m_foglio.width(), 1.0);
    const double altezza = std::max(m_foglio.height(), 1.0);
    // adatta gives the largest scale at which the grid, with a gap around and between pages, fits
    // both ways: a 1000×800 view and one 600×800 sheet give min(940/600, 740/800) = 0.925.
    const auto adatta = [&](int colonne, int righe) {
        return std::min((vista.width() - (colonne + 1) * kSpazio) / (colonne * larghezza),
                        (vista.height() - (righe + 1) * kSpazio) / (righe * altezza));
    };
    switch (m_modo) {
        case Modo::Altezza:
            m_scala = adatta(1, 1);
            break;
        case Modo::Larghezza:
            // Fits the width only; a taller page is reached by scrolling vertically.
            m_scala = (vista.width() - 2 * kSpazio) / larghezza;
            break;
        case Modo::Zoom:
            // At 100% the page appears at the screen's logical size: scale = zoom × screen dpi /
            // document dpi.
            m_scala = m_zoom / 100.0 * logicalDpiX() / m_risoluzione;
            break;
        case Modo::ColonneRighe:
            m_scala = adatta(m_colonne, m_righe);
            break;
    }
    // A window too small for its pages still shows them, a few pixels wide.
    m_scala = std::max(m_scala, 4.0 / larghezza);

    const QSize pagina = dimensionePagina();
    if (m_modo == Modo::Zoom) {
        // Pages small enough stand side by side, as many as the view holds; that grid is what
        // the columns-and-rows mode then starts from.
        const int pagine = std::max(m_pagine, 1);
        // Columns that fit = (view width − gap) / (page width + gap), clamped to 1..page count: a
        // 1000 px view with 200 px pages gives 970/230 = 4.
        m_colonne = std::clamp((vista.width() - kSpazio) / (pagina.width() + kSpazio), 1, pagine);
        m_righe = std::clamp((vista.height() - kSpazio) / (pagina.height() + kSpazio), 1,
                             (pagine + m_colonne - 1) / m_colonne);
    }
    const int colonne = colonneMostrate();
    // The content's full extent; when it is smaller than the view, the scroll range is 0.
    const int totaleLarghezza = colonne * (pagina.width() + kSpazio) + kSpazio;
    const int totaleAltezza = righeMostrate() * (pagina.height() + kSpazio) + kSpazio;
    horizontalScrollBar()->setRange(0, std::max(totaleLarghezza - vista.width(), 0));
    horizontalScrollBar()->setPageStep(vista.width());
    verticalScrollBar()->setRange(0, std::max(totaleAltezza - vista.height(), 0));
    verticalScrollBar()->setPageStep(vista.height());
    // One arrow step scrolls a tenth of a page plus its gap.
    verticalScrollBar()->setSingleStep(std::max((pagina.height() + kSpazio) / 10, 1));
    viewport()->update();
    emit cambiata();
}

QRect VistaPagine::rettangoloPagina(int n) const
{
    const QSize pagina = dimensionePagina();
    const int colonne = colonneMostrate();
    const int totaleLarghezza = colonne * (pagina.width() + kSpazio) + kSpazio;
    // Narrower than the view: the pages stand in its middle.
    const int sinistra = totaleLarghezza < viewport()->width()
                             ? (viewport()->width() - totaleLarghezza) / 2
                             : -horizontalScrollBar()->value();
    // Page n sits in column n % colonne and row n / colonne, in reading order.
    const int x = sinistra + kSpazio + (n % colonne) * (pagina.width() + kSpazio);
    const int y =
        -verticalScrollBar()->value() + kSpazio + (n / colonne) * (pagina.height() + kSpazio);
    return {QPoint(x, y), pagina};
}

void VistaPagine::paintEvent(QPaintEvent* evento)
{
    QPainter p(viewport());
    const QRect area = evento->rect();
    // m_pagine is 0 without a document, so m_testo is dereferenced only when one is set.
    for (int n = 0; n < m_pagine; ++n) {
        const QRect pagina = rettangoloPagina(n);
        // Pages whose sheet and shadow miss the exposed area are skipped.
        if (!pagina.adjusted(0, 0, kOmbra, kOmbra).intersects(area))
            continue;
        // The shadow is filled first, offset down and right, and the sheet then covers all of it
        // but the offset edge.
        p.fillRect(pagina.translated(kOmbra, kOmbra), Qt::black);
        p.fillRect(pagina, Qt::white);
        p.save();
        p.setClipRect(pagina);
        p.translate(pagina.topLeft());
        // After scaling, the origin moves to the body's top-left in document units, so the
        // document draws in body coordinates inside the sheet's margins.
        p.scale(m_scala, m_scala);
        p.translate(m_corpo.topLeft());
        if (m_margini) {
            p.save();
            p.setPen(QPen(Qt::gray, 0, Qt::DotLine));
            p.drawRect(QRectF(QPointF(0, 0), m_corpo.size()));
            p.restore();
        }
        m_testo->disegna(p, n);
        p.restore();
    }
}

void VistaPagine::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    ricalcola();
}

// The deltas are not needed: rettangoloPagina reads the scroll bars directly, so a full repaint is
// enough.
void VistaPagine::scrollContentsBy(int, int)
{
    viewport()->update();
}

}  // namespace report::ui
