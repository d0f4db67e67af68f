/*
 * TelaQt is the layout engine's drawing surface over three Qt devices, chosen by the constructor:
 * the preview image, a printer or a PDF writer. A run calls inizia, draws, changes page with
 * nuovaPagina and ends with termina or annulla. The destructor ends a painter still open and gives
 * the printer back any orientation inizia changed. One QPainter carries both a line pen and a text
 * colour, switched lazily through m_pennaTesto so that consecutive lines or texts don't set the
 * pen again. Images are cached by path, and barcodes are drawn as sharp one-bit bitmaps.
 */
#include "docprint/ui/tela_qt.h"

#include "base/ui/colori.h"
#include "docprint/barcode.h"

#include <QImageReader>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// The preview's dots per metre: 96 dpi, so fonts keep their point size.
constexpr int PuntiPerMetroAnteprima = 3780;

}  // namespace

TelaQt::TelaQt(QImage& bitmap) : m_tipo(TargetLayout::Anteprima), m_bitmap(&bitmap)
{
    m_bitmap->setDotsPerMeterX(PuntiPerMetroAnteprima);
    m_bitmap->setDotsPerMeterY(PuntiPerMetroAnteprima);
}

TelaQt::TelaQt(QPrinter& stampante, int orientamento)
    : m_tipo(TargetLayout::Stampante), m_stampante(&stampante), m_orientamento(orientamento)
{
}

TelaQt::TelaQt(QPdfWriter& pdf, bool orizzontale) : m_tipo(TargetLayout::Pdf), m_pdf(&pdf)
{
    // At 96 dpi the PDF's device units match the preview's pixels.
    m_pdf->setResolution(96);
    m_pdf->setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
}

TelaQt::~TelaQt()
{
    if (m_painter.isActive())
        m_painter.end();
    if (m_stampante && m_orientamentoOriginale >= 0)
        m_stampante->setPageOrientation(QPageLayout::Orientation(m_orientamentoOriginale));
}

QSize TelaQt::pagina() const
{
    switch (m_tipo) {
        case TargetLayout::Anteprima:
            return m_bitmap->size();
        case TargetLayout::Stampante:
            return {m_stampante->width(), m_stampante->height()};
        case TargetLayout::Pdf: {
            // A PDF page is measured in points: an A4 portrait page gives 595 by 841.
            const QSizeF punti = m_pdf->pageLayout().fullRect(QPageLayout::Point).size();
            return {int(punti.width()), int(punti.height())};
        }
    }
    return {};
}

void TelaQt::inizia(const QString& titolo)
{
    bool avviato = true;
    switch (m_tipo) {
        case TargetLayout::Anteprima:
            m_bitmap->fill(Qt::white);
            avviato = m_painter.begin(m_bitmap);
            break;
        case TargetLayout::Stampante: {
            const auto attuale = m_stampante->pageLayout().orientation();
            // 1 asks for landscape, 2 for portrait, and any other value keeps the printer's. The
            // old orientation is saved only when it changes, for the destructor to restore.
            const auto voluto = m_orientamento == 1   ? QPageLayout::Landscape
                                : m_orientamento == 2 ? QPageLayout::Portrait
                                                      : attuale;
            if (voluto != attuale) {
                m_orientamentoOriginale = int(attuale);
                m_stampante->setPageOrientation(voluto);
            }
            m_stampante->setDocName(titolo);
            avviato = m_painter.begin(m_stampante);
            break;
        }
        case TargetLayout::Pdf:
            m_pdf->setTitle(titolo);
            avviato = m_painter.begin(m_pdf);
            break;
    }
    // A device that won't open throws ErroreTela.
    if (!avviato)
        throw ErroreTela("il dispositivo di stampa non si apre");
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.setBrush(Qt::NoBrush);
    // Each run starts with a black 1-pixel mitred pen and no brush.
    m_penna = QPen(Qt::black, 1);
    m_penna.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(m_penna);
    m_pennaTesto = false;
}

void TelaQt::nuovaPagina(bool orizzontale)
{
    bool ok = true;
    if (m_stampante) {
        ok = m_stampante->newPage();
    } else if (m_pdf) {
        m_pdf->setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
        ok = m_pdf->newPage();
    } else {
        // The preview image holds a single page.
        throw ErroreTela("l'anteprima ha una pagina sola");
    }
    if (!ok)
        throw ErroreTela("nuova pagina rifiutata");
}

void TelaQt::termina()
{
    if (m_painter.isActive() && !m_painter.end())
        throw ErroreTela("stampa non conclusa");
}

void TelaQt::annulla()
{
    if (m_stampante)
        m_stampante->abort();
    if (m_painter.isActive())
        m_painter.end();
}

void TelaQt::carattere(const QString& nome, int punti, int stile, quint32 colore)
{
    m_font = QFont(nome);
    // Sizes under 1 point become 1. stile is a bit set: 5 gives bold and underline.
    m_font.setPointSize(std::max(punti, 1));
    m_font.setBold(stile & 1);
    m_font.setItalic(stile & 2);
    m_font.setUnderline(stile & 4);
    m_font.setStrikeOut(stile & 8);
    m_painter.setFont(m_font);
    // The metrics are remade at the next measure, for the new font.
    m_metriche.reset();
    m_coloreTesto = base::ui::coloreQt(colore);
    m_pennaTesto = false;
}

QSize TelaQt::misuraTesto(const QString& testo)
{
    // Taken from the active painter so they follow the device's resolution; before inizia they
    // come from the font alone.
    if (!m_metriche)
        m_metriche.emplace(m_painter.isActive() ? m_painter.fontMetrics() : QFontMetrics(m_font));
    return {m_metriche->horizontalAdvance(testo), m_metriche->height()};
}

void TelaQt::testo(int x, int top, const QRect& ritaglio, const QString& testo)
{
    if (!m_pennaTesto) {
        m_painter.setPen(m_coloreTesto);
        m_pennaTesto = true;
    }
    const QSize dim = misuraTesto(testo);
    // Clipping is set only when the text's box runs outside ritaglio, and it is removed
    // afterwards.
    const bool taglia = !ritaglio.contains(QRect(QPoint(x, top), dim));
    if (taglia)
        m_painter.setClipRect(ritaglio);
    // drawText takes a baseline, the top plus the font's ascent; m_metriche was set by the measure
    // just above.
    m_painter.drawText(x, top + m_metriche->ascent(), testo);
    if (taglia)
        m_painter.setClipping(false);
}

void TelaQt::usaPenna()
{
    if (m_pennaTesto) {
        m_painter.setPen(m_penna);
        m_pennaTesto = false;
    }
}

void TelaQt::penna(quint32 colore, int spessore)
{
    m_penna.setColor(base::ui::coloreQt(colore));
    m_penna.setWidth(std::max(spessore, 1));
    m_painter.setPen(m_penna);
    m_pennaTesto = false;
}

void TelaQt::pennello(quint32 colore, bool pieno)
{
    m_painter.setBrush(pieno ? QBrush(base::ui::coloreQt(colore)) : QBrush(Qt::NoBrush));
}

void TelaQt::linea(QPoint da, QPoint a)
{
    usaPenna();
    m_painter.drawLine(da, a);
}

void TelaQt::rettangolo(const QRect& r)
{
    usaPenna();
    // One pixel less each way keeps a 1-pixel outline inside r: a 10 by 10 r is outlined on pixels
    // 0 to 9.
    m_painter.drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1)));
}

void TelaQt::rettangoloArrotondato(const QRect& r, int angolo)
{
    usaPenna();
    m_painter.drawRoundedRect(QRect(r.topLeft(), r.size() - QSize(1, 1)), angolo, angolo);
}

void TelaQt::ellisse(const QRect& r)
{
    usaPenna();
    m_painter.drawEllipse(QRect(r.topLeft(), r.size() - QSize(1, 1)));
}

void TelaQt::riempi(const QRect& r, quint32 colore)
{
    // Fills without the pen, so the line and text state are untouched.
    m_painter.fillRect(r, base::ui::coloreQt(colore));
}

QSize TelaQt::caricaImmagine(const QString& percorso)
{
    auto trovata = m_immagini.constFind(percorso);
    if (trovata == m_immagini.constEnd()) {
        QImageReader lettore(percorso);
        const bool jpeg = lettore.format() == "jpeg";
        // Every image but a JPEG is drawn lossless. A file that fails to read is cached too, as a
        // null image, and drawing it is skipped.
        trovata = m_immagini.insert(percorso, {lettore.read(), !jpeg});
    }
    m_immagine = *trovata;
    return m_immagine.immagine.size();
}

void TelaQt::disegnaImmagine(const QRect& r)
{
    if (m_immagine.immagine.isNull())
        return;
    // A PNG logo stays lossless in a PDF, as the codes do; a JPEG photo stays a JPEG.
    m_painter.setRenderHint(QPainter::LosslessImageRendering, m_immagine.senzaPerdite);
    m_painter.drawImage(r, m_immagine.immagine);
}

bool TelaQt::disegnaModuli(const QRect& r, const MatriceCodice& simbolo)
{
    // False leaves the symbol to the caller: an invalid symbol, an empty rectangle or rows of
    // different heights.
    if (!simbolo.valida() || r.width() < 1 || r.height() < 1)
        return false;
    // Stacked symbols with rows of their own heights stay with the engine.
    for (const double h : simbolo.altezze)
        if (h != simbolo.altezze.front())
            return false;
    // Each module a square of pixels, so a viewer's smoothing blurs no edge.
    constexpr int Lato = 8;
    // A 21 by 21 symbol becomes a 168 by 168 image, white with its dark modules set to 0.
    QImage simboloImg(simbolo.colonne * Lato, simbolo.righe * Lato, QImage::Format_Grayscale8);
    simboloImg.fill(255);
    for (int riga = 0; riga < simbolo.righe; ++riga)
        for (int colonna = 0; colonna < simbolo.colonne; ++colonna)
            if (simbolo.scuro(riga, colonna))
                for (int y = riga * Lato; y < (riga + 1) * Lato; ++y)
                    std::fill_n(simboloImg.scanLine(y) + colonna * Lato, Lato, uchar(0));
    // save and restore keep the hints changed here from reaching later drawings.
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // One bit a pixel: the PDF keeps it lossless, never a JPEG.
    m_painter.drawImage(r, simboloImg.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    m_painter.restore();
    return true;
}

}  // namespace docprint::ui
