/*
 * Lays a clone of a text document out on a printer's pages without wrapping, shrinking it when its
 * widest line is wider than the printable part, then draws one page at a time. StampaTesto runs
 * the whole sequence: it sets the margins first, because the constructor reads the page layout. It
 * then builds the pages, clamps the requested range and draws each page onto a single painter.
 */
#include "report/ui/pagine_testo.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace report::ui {

namespace {

// The right end of the widest line, trailing blanks left out: what must fit on the page.
double rigaPiuLarga(const QTextDocument& documento)
{
    (void)documento.documentLayout()->documentSize();  // lays the text out
    // The documentSize call above forces the layout, so each block's layout already holds its
    // lines when they are read here.
    double larghezza = 0;
    for (QTextBlock b = documento.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine riga = layout->lineAt(i);
            // The block's offset plus the line's offset plus its width without trailing blanks; a
            // block at x 10 with a 500-wide line gives 510.
            larghezza =
                std::max(larghezza, layout->position().x() + riga.x() + riga.naturalTextWidth());
        }
    }
    return larghezza;
}

}  // namespace

PagineTesto::PagineTesto(const QTextDocument& testo, QPrinter& stampante)
    : m_documento(testo.clone()), m_risoluzione(stampante.resolution())
{
    const QPageLayout pagina = stampante.pageLayout();
    m_foglio = pagina.fullRectPixels(m_risoluzione);
    m_corpo = pagina.paintRectPixels(m_risoluzione);

    // Fonts are measured at the printer's resolution, so the widths compare with m_corpo in the
    // same pixels.
    m_documento->documentLayout()->setPaintDevice(&stampante);
    // The page margins are the only margins; a report line is never broken.
    m_documento->setDocumentMargin(0);
    QTextOption opzione = m_documento->defaultTextOption();
    opzione.setWrapMode(QTextOption::NoWrap);
    m_documento->setDefaultTextOption(opzione);
    m_documento->setPageSize(m_corpo.size());

    const double larghezza = rigaPiuLarga(*m_documento);
    if (larghezza > m_corpo.width() && m_corpo.width() > 0) {
        // With a printable width of 4000 and a widest line of 5000, the scale is 0.8; the page
        // size becomes the printable size over 0.8, so each scaled page fills the printable part
        // exactly.
        m_scala = m_corpo.width() / larghezza;
        // Pages as high as the printable part once drawn smaller.
        m_documento->setPageSize(m_corpo.size() / m_scala);
    }
    // A zero page count makes disegna draw nothing and makes StampaTesto return at once.
    m_pagine = m_documento->isEmpty() || m_corpo.height() <= 0 ? 0 : m_documento->pageCount();
}

PagineTesto::~PagineTesto() = default;

void PagineTesto::disegna(QPainter& pittore, int n) const
{
    if (n < 0 || n >= m_pagine)
        return;
    const double alto = m_documento->pageSize().height();
    // Pages are stacked down the document in unscaled units; page n starts at n times the page
    // height.
    const double inizio = n * alto;
    pittore.save();
    pittore.scale(m_scala, m_scala);
    pittore.setPen(Qt::black);
    // Line by line: a line the layout moved to the next page must not be drawn, clipped, at
    // the foot of this one too, where a PDF would still hold its text.
    for (QTextBlock b = m_documento->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || !b.isVisible())
            continue;
        const QPointF posizione = layout->position();
        // Blocks come top down, so once a block starts below this page, every later block does
        // too.
        if (posizione.y() >= inizio + alto)
            break;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine riga = layout->lineAt(i);
            // A line belongs to the page that holds its vertical midpoint; with a page height of
            // 1000, a line from 990 to 1010 has its centre at 1000, so it goes on page 1.
            const double centro = posizione.y() + riga.y() + riga.height() / 2;
            if (centro >= inizio && centro < inizio + alto)
                riga.draw(&pittore, posizione - QPointF(0, inizio));
        }
    }
    pittore.restore();
}

void MarginiStampaTesto(QPrinter& stampante)
{
    QPageLayout pagina = stampante.pageLayout();
    pagina.setUnits(QPageLayout::Point);
    const QMarginsF proprio = pagina.margins();
    const QMarginsF minimo = pagina.minimumMargins();
    constexpr double mezzoPollice = 36.0;  // points
    // Each side takes the largest of half an inch, its current margin and the printer's minimum;
    // 20 and 10 give 36.
    auto lato = [&](double a, double b) { return std::max({mezzoPollice, a, b}); };
    stampante.setPageMargins(
        QMarginsF(lato(proprio.left(), minimo.left()), lato(proprio.top(), minimo.top()),
                  lato(proprio.right(), minimo.right()), lato(proprio.bottom(), minimo.bottom())),
        QPageLayout::Point);
}

bool StampaTesto(const QTextDocument& testo, QPrinter& stampante, int da, int a)
{
    MarginiStampaTesto(stampante);
    const PagineTesto pagine(testo, stampante);
    if (pagine.pagine() == 0)
        return true;
    // With 5 pages, da 0 and a 0 print 1 to 5; da 3 and a 2 print page 3 only.
    da = std::clamp(da, 1, pagine.pagine());
    a = a < 1 ? pagine.pagine() : std::clamp(a, da, pagine.pagine());

    QPainter pittore;
    if (!pittore.begin(&stampante))
        return false;
    for (int p = da; p <= a; ++p) {
        // A new page comes before every page but the first, and a failed newPage stops the loop.
        if (p > da && !stampante.newPage())
            break;
        pagine.disegna(pittore, p - 1);
    }
    pittore.end();
    return stampante.printerState() != QPrinter::Error &&
           stampante.printerState() != QPrinter::Aborted;
}

}  // namespace report::ui
