/*
 * Implements DispositivoTabella over one of four Qt targets chosen by the constructor: the preview
 * bitmap, a measuring-only page counter, a printer or a PDF writer. inizia begins the painter;
 * before that, and always for the page counter, whose inizia returns early, the drawing calls do
 * nothing while text measurement still works. Font changes are gathered in m_font and applied
 * lazily: metrics are rebuilt on demand, and the painter's font is set only before text is drawn.
 * m_pennaTesto records which colour the pen holds, so the pen is rebuilt only when switching
 * between text and lines.
 */
#include "report/ui/superficie_stampa.h"

#include "base/ui/colori.h"
#include "base/ui/immagini.h"
#include "report/ui/stampa_tabella.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace report::ui {

int LarghezzaAnteprima(int zoom)
{
    // Width is 92% of LarghezzaSchermo1024 times zoom/10 + 1: zoom 0 gives that base, zoom 10
    // doubles it, and zoom -5 halves it.
    return ArrotondaUnita(base::LarghezzaSchermo1024() * 0.92 * (zoom / 10.0 + 1));
}

SuperficieStampa::SuperficieStampa(QImage& bitmap, int larghezzaAnteprima)
    : m_tipo(Tipo::Anteprima), m_bitmap(&bitmap), m_larghezzaAnteprima(larghezzaAnteprima)
{
}

// The 8×8 canvas serves only as the device for font metrics, at the preview's density.
SuperficieStampa::SuperficieStampa(int larghezzaAnteprima)
    : m_tipo(Tipo::ContaPagine),
      m_misura(8, 8, QImage::Format_RGB32),
      m_larghezzaAnteprima(larghezzaAnteprima)
{
    m_misura.setDotsPerMeterX(PuntiPerMetroAnteprima);
    m_misura.setDotsPerMeterY(PuntiPerMetroAnteprima);
}

SuperficieStampa::SuperficieStampa(QPrinter& stampante, const QString& titolo)
    : m_tipo(Tipo::Stampante), m_stampante(&stampante), m_titolo(titolo)
{
}

SuperficieStampa::SuperficieStampa(QPdfWriter& pdf, double fattoreScala)
    : m_tipo(Tipo::Pdf), m_pdf(&pdf), m_fattoreScala(fattoreScala)
{
}

SuperficieStampa::~SuperficieStampa()
{
    if (m_painter.isActive())
        m_painter.end();
}

QSize SuperficieStampa::dimensioni(int larghezzaMm, int altezzaMm)
{
    switch (m_tipo) {
        case Tipo::Anteprima:
        case Tipo::ContaPagine: {
            const int w = m_larghezzaAnteprima;
            // Page shape in millimetres: width 800 on a 297×210 mm page gives a height of about
            // 566; a zero height becomes a square page.
            int h = ArrotondaUnita(w * double(altezzaMm) / larghezzaMm);
            return {w, h == 0 ? w : h};
        }
        case Tipo::Stampante:
            // The printer's printable size in its own device pixels.
            return {m_stampante->width(), m_stampante->height()};
        case Tipo::Pdf: {
            // Page size in points times the scale factor: with a factor of 2, an A4 page of about
            // 595×842 points becomes about 1190×1684 units, matching the 144 dpi that pdf() sets
            // on the writer from the same factor.
            const QRectF pagina = m_pdf->pageLayout().fullRect(QPageLayout::Point);
            return {ArrotondaUnita(pagina.width() * m_fattoreScala),
                    ArrotondaUnita(pagina.height() * m_fattoreScala)};
        }
    }
    // Reached only for a value outside the enum.
    return {};
}

void SuperficieStampa::inizia()
{
    bool avviato = true;
    switch (m_tipo) {
        case Tipo::Anteprima:
            avviato = m_painter.begin(m_bitmap);
            break;
        case Tipo::ContaPagine:
            // The page counter never opens a painter, so every drawing call below returns early
            // for it.
            return;
        case Tipo::Stampante:
            // Set before begin, so the print job carries the title.
            m_stampante->setDocName(m_titolo);
            avviato = m_painter.begin(m_stampante);
            break;
        case Tipo::Pdf:
            avviato = m_painter.begin(m_pdf);
            break;
    }
    if (!avviato)
        throw ErroreDispositivo("il dispositivo di stampa non si apre");
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setBackgroundMode(Qt::TransparentMode);
    // The new painter starts from default state, so the pen and the font are marked stale and set
    // again on first use.
    m_pennaTesto = -1;
    m_fontCambiato = true;
}

void SuperficieStampa::nuovaPagina()
{
    // Only the printer and the PDF writer have real pages; the preview and the page counter accept
    // the call without doing anything, since preview pages are stacked on one image.
    const bool ok = m_stampante ? m_stampante->newPage() : m_pdf ? m_pdf->newPage() : true;
    if (!ok)
        throw ErroreDispositivo("nuova pagina rifiutata");
}

void SuperficieStampa::termina()
{
    // A failed end throws; an inactive painter, as with the page counter, is simply skipped.
    if (m_painter.isActive() && !m_painter.end())
        throw ErroreDispositivo("stampa non conclusa");
}

void SuperficieStampa::annulla()
{
    // Aborting the printer drops the job instead of sending the pages drawn so far.
    if (m_stampante)
        m_stampante->abort();
    if (m_painter.isActive())
        m_painter.end();
}

void SuperficieStampa::carattere(const CarattereStampa& c, int punti)
{
    m_font = QFont(c.nome);
    // Sizes below 1 are raised to 1, since QFont does not accept a non-positive point size.
    m_font.setPointSize(std::max(punti, 1));
    stile(c.stile);
    colore(c.colore);
    cambiaCarattere();
}

void SuperficieStampa::stile(int stile)
{
    // Bits 1, 2, 4 and 8 select bold, italic, underline and strike-out; 5 gives bold underline.
    // Any value outside 1..15, including 0, clears all four.
    const bool valido = stile >= 1 && stile <= 15;
    m_font.setBold(valido && (stile & 1));
    m_font.setItalic(valido && (stile & 2));
    m_font.setUnderline(valido && (stile & 4));
    m_font.setStrikeOut(valido && (stile & 8));
    cambiaCarattere();
}

void SuperficieStampa::dimensione(int punti)
{
    m_font.setPointSize(std::max(punti, 1));
    cambiaCarattere();
}

void SuperficieStampa::colore(quint32 colore)
{
    m_coloreTesto = base::ui::coloreQt(colore);
    // Invalidates the pen only if it currently holds the text colour; a pen set up for lines is
    // left as it is.
    if (m_pennaTesto == 1)
        m_pennaTesto = -1;
}

void SuperficieStampa::nome(const QString& nome)
{
    m_font.setFamily(nome);
    cambiaCarattere();
}

void SuperficieStampa::cambiaCarattere()
{
    m_metriche.reset();
    m_fontCambiato = true;
}

const QFontMetrics& SuperficieStampa::metriche()
{
    if (!m_metriche) {
        // Metrics are taken against the real target, so widths match its resolution; the page
        // counter measures on m_misura at the preview's density.
        QPaintDevice* d = m_bitmap      ? static_cast<QPaintDevice*>(m_bitmap)
                          : m_stampante ? static_cast<QPaintDevice*>(m_stampante)
                          : m_pdf       ? static_cast<QPaintDevice*>(m_pdf)
                                        : static_cast<QPaintDevice*>(&m_misura);
        m_metriche.emplace(m_font, d);
    }
    return *m_metriche;
}

int SuperficieStampa::larghezzaTesto(const QString& testo)
{
    return metriche().horizontalAdvance(testo);
}

int SuperficieStampa::altezzaTesto(const QString& /*testo*/)
{
    // Every string gets the font's line height, whatever its content.
    return metriche().height();
}

void SuperficieStampa::usaPenna(bool testo)
{
    // -1 never equals 0 or 1, so the first call after inizia or after a colour change always sets
    // the pen. Width 0 makes Qt's cosmetic pen, one device pixel wide at any scale.
    if (m_pennaTesto == int(testo))
        return;
    QPen penna(testo ? m_coloreTesto : m_colorePenna);
    penna.setStyle(Qt::SolidLine);
    penna.setWidth(0);
    m_painter.setPen(penna);
    m_pennaTesto = int(testo);
}

void SuperficieStampa::testo(int x, int top, const QRect& ritaglio, const QString& testo)
{
    if (!m_painter.isActive())
        return;
    if (m_fontCambiato) {
        m_painter.setFont(m_font);
        m_fontCambiato = false;
    }
    usaPenna(true);
    // top is the top of the text, while Qt draws from the baseline, so the ascent is added.
    const int base = top + metriche().ascent();
    if (ritaglio.isEmpty()) {
        m_painter.drawText(x, base, testo);
        return;
    }
    // The clip applies to this string only; clipping is switched off afterwards so later text and
    // lines are not cut.
    m_painter.setClipRect(ritaglio);
    m_painter.drawText(x, base, testo);
    m_painter.setClipping(false);
}

void SuperficieStampa::colorePenna(quint32 colore)
{
    m_colorePenna = base::ui::coloreQt(colore);
    if (m_pennaTesto == 0)
        m_pennaTesto = -1;
}

void SuperficieStampa::linea(QPoint da, QPoint a)
{
    if (!m_painter.isActive())
        return;
    usaPenna(false);
    m_painter.drawLine(da, a);
}

void SuperficieStampa::rettangolo(int x1, int y1, int x2, int y2)
{
    if (!m_painter.isActive())
        return;
    usaPenna(false);
    // The right and bottom edges lie inside the corners given, as on the original device.
    m_painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
}

QSize SuperficieStampa::caricaLogo(const QString& percorso)
{
    // A file that cannot be read throws; the pixel size is returned so the caller can size the
    // logo's rectangle.
    m_logo = QImage(percorso);
    if (m_logo.isNull())
        throw ErroreDispositivo("immagine non leggibile");
    return m_logo.size();
}

void SuperficieStampa::disegnaLogo(const QRect& rettangolo)
{
    if (!m_painter.isActive() || m_logo.isNull())
        return;
    // For the printer the logo goes through StampaBitmap, which converts it to 24-bit RGB first;
    // the other targets draw the image as loaded.
    if (m_tipo == Tipo::Stampante)
        StampaBitmap(m_painter, rettangolo, m_logo);
    else
        m_painter.drawImage(rettangolo, m_logo);
}

void SuperficieStampa::liberaLogo()
{
    m_logo = QImage();
}

}  // namespace report::ui
