/*
 * Renders a parsed metafile into a raster picture and encodes it as PNG. PngDaMetafile parses the
 * bytes, settles the size in twips, turns it into pixels and calls DisegnaMetafile, which paints a
 * white image and hands each step, in order, to a Pittore. Pittore maps metafile coordinates from
 * the frame to pixels with one scale per axis, and each step sets the pen, brush or composition
 * mode it draws with.
 */
#include "mail/ui/immagine_metafile.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mail::ui {

namespace {

// Pictures are drawn at twice the screen's 96 dots per inch, and never larger than this.
constexpr int kMassimoLato = 4000;

// The low byte becomes red, the next green and the third blue; the top byte is ignored, so
// 0x0000FF gives pure red.
QColor colore(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

class Pittore {
public:
    // One scale per axis, pixels over frame units: a frame 500 units wide drawn 1000 pixels wide
    // gives m_sx 2. A frame of negative width or height gives a negative scale, which flips that
    // axis.
    Pittore(const Metafile& mf, QSize pixel, QPainter& p) : m_p(p)
    {
        m_sx = pixel.width() / mf.cornice.width();
        m_sy = pixel.height() / mf.cornice.height();
        m_origine = mf.cornice.topLeft();
    }

    // Shifts the point so the frame's top-left corner lands on pixel 0,0, then scales: with origin
    // (100,50) and both scales 2, the point (150,60) becomes (100,20).
    QPointF punto(QPointF q) const
    {
        return {(q.x() - m_origine.x()) * m_sx, (q.y() - m_origine.y()) * m_sy};
    }
    // Both corners are mapped, so a flipped axis gives a rectangle of negative size; callers
    // normalize it, and immagine also reads the sign to mirror.
    QRectF rettangolo(const QRectF& r) const
    {
        return QRectF(punto(r.topLeft()), punto(r.bottomRight()));
    }

    void disegna(const PassoMetafile& s)
    {
        // Reset on every step because immagine may leave a raster operation set, which would
        // otherwise apply to later shapes.
        m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        switch (s.tipo) {
            case PassoMetafile::Tipo::Percorso:
                percorso(s);
                break;
            case PassoMetafile::Tipo::Ellisse:
                strumenti(s);
                m_p.drawEllipse(rettangolo(s.rettangolo).normalized());
                break;
            case PassoMetafile::Tipo::RettangoloArrotondato:
                strumenti(s);
                m_p.drawRoundedRect(rettangolo(s.rettangolo).normalized(), s.angoli.x() * m_sx,
                                    s.angoli.y() * m_sy);
                break;
            case PassoMetafile::Tipo::Riempimento:
                m_p.fillRect(rettangolo(s.rettangolo).normalized(), colore(s.pennello.colore));
                break;
            case PassoMetafile::Tipo::Testo:
                testo(s);
                break;
            case PassoMetafile::Tipo::Immagine:
                immagine(s);
                break;
        }
    }

private:
    // The pen width is scaled by the mean of the two absolute scales, so 3 units at scales 2 and 4
    // become 9 pixels. Pen styles past the five listed are clamped into range; a hatch index
    // outside 0 to 5 gives a solid brush.
    void strumenti(const PassoMetafile& s)
    {
        if (s.traccia) {
            QPen penna(colore(s.penna.colore));
            penna.setWidthF(s.penna.larghezza * (std::abs(m_sx) + std::abs(m_sy)) / 2);
            static constexpr Qt::PenStyle stili[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                     Qt::DashDotLine, Qt::DashDotDotLine};
            penna.setStyle(stili[std::clamp(s.penna.stile, 0, 4)]);
            m_p.setPen(penna);
        } else {
            m_p.setPen(Qt::NoPen);
        }
        if (s.riempi) {
            static constexpr Qt::BrushStyle tratti[] = {Qt::HorPattern,   Qt::VerPattern,
                                                        Qt::FDiagPattern, Qt::BDiagPattern,
                                                        Qt::CrossPattern, Qt::DiagCrossPattern};
            const int t = s.pennello.tratteggio;
            m_p.setBrush(
                QBrush(colore(s.pennello.colore), t >= 0 && t <= 5 ? tratti[t] : Qt::SolidPattern));
        } else {
            m_p.setBrush(Qt::NoBrush);
        }
    }

    void percorso(const PassoMetafile& s)
    {
        QPainterPath path;
        path.setFillRule(s.alterna ? Qt::OddEvenFill : Qt::WindingFill);
        for (const FiguraMetafile& f : s.figure) {
            const std::size_t n = f.punti.size();
            // A figure with fewer than two points draws nothing and is skipped.
            if (n < 2)
                continue;
            path.moveTo(punto(f.punti[0]));
            // Points are taken one at a time for lines and three at a time for a curve: with
            // points 0 to 3 and curva[1] set, one cubic uses points 1, 2 and 3 and the loop ends;
            // a curve flag with fewer than three points left falls back to a line.
            for (std::size_t i = 1; i < n;) {
                if (i < f.curva.size() && f.curva[i] && i + 2 < n) {
                    path.cubicTo(punto(f.punti[i]), punto(f.punti[i + 1]), punto(f.punti[i + 2]));
                    i += 3;
                } else {
                    path.lineTo(punto(f.punti[i]));
                    ++i;
                }
            }
            if (f.chiusa)
                path.closeSubpath();
        }
        // Pen and brush are set after the path is built; fill comes before stroke so the outline
        // stays on top.
        strumenti(s);
        if (s.riempi)
            m_p.fillPath(path, m_p.brush());
        if (s.traccia)
            m_p.strokePath(path, m_p.pen());
    }

    void testo(const PassoMetafile& s)
    {
        // Text needs the fonts of a GUI application; without one the rest is still drawn.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        QFont f(s.carattere.nome.isEmpty() ? QStringLiteral("Arial") : s.carattere.nome);
        // The sign of the height only chooses how it is read: 20 units at scale 2 give 40 pixels,
        // or 32 when the value was positive. Under one pixel, 12 units at the same scale are used
        // instead.
        double altezza = std::abs(s.carattere.altezza * m_sy);
        if (s.carattere.altezza > 0)
            altezza *= 0.8;  // cell height: the character is about four fifths of it
        if (altezza < 1)
            altezza = 12 * std::abs(m_sy);
        f.setPixelSize(std::clamp(int(std::lround(altezza)), 1, kMassimoLato));
        f.setWeight(
            QFont::Weight(std::clamp(s.carattere.peso > 0 ? s.carattere.peso : 400, 1, 1000)));
        f.setItalic(s.carattere.corsivo);
        f.setUnderline(s.carattere.sottolineato);
        f.setStrikeOut(s.carattere.barrato);
        const QFontMetricsF m(f);
        const double larghezza = m.horizontalAdvance(s.testo);
        double x = 0;
        // With both bits of 6 set the text is centred on its point, with bit 2 alone it ends
        // there, otherwise it starts there. y is the baseline's offset: by default the ascent, so
        // the point marks the top; both bits of 24 put the baseline on the point, bit 8 alone the
        // bottom.
        if ((s.allineamento & 6) == 6)
            x = -larghezza / 2;
        else if (s.allineamento & 2)
            x = -larghezza;
        double y = m.ascent();
        if ((s.allineamento & 24) == 24)
            y = 0;
        else if (s.allineamento & 8)
            y = -m.descent();
        // save and restore keep the translation, rotation, font and pen from reaching later steps.
        m_p.save();
        m_p.translate(punto(s.punto));
        // Qt turns clockwise on screen for positive angles, so the angle is negated to turn the
        // other way.
        if (s.carattere.inclinazione != 0)
            m_p.rotate(-s.carattere.inclinazione);
        // The background covers the text's whole cell, from the ascent above the baseline down to
        // the descent below, at the same offsets as the text.
        if (s.sfondoOpaco)
            m_p.fillRect(QRectF(x, y - m.ascent(), larghezza, m.height()), colore(s.coloreSfondo));
        m_p.setFont(f);
        m_p.setPen(colore(s.coloreTesto));
        m_p.drawText(QPointF(x, y), s.testo);
        m_p.restore();
    }

    // Bytes that do not decode draw nothing. The source rectangle is clipped to the image, and the
    // whole image is used if nothing is left. A negative destination width or height mirrors the
    // image on that axis; the blend index is clamped to the four modes listed.
    void immagine(const PassoMetafile& s)
    {
        QImage img = QImage::fromData(s.bmp);
        if (img.isNull())
            return;
        QRectF sorgente = s.sorgente.normalized().intersected(QRectF(img.rect()));
        if (sorgente.isEmpty())
            sorgente = img.rect();
        const QRectF r = rettangolo(s.rettangolo);
        if (r.width() < 0 || r.height() < 0)
            img = img.mirrored(r.width() < 0, r.height() < 0);
        static constexpr QPainter::CompositionMode modi[] = {
            QPainter::CompositionMode_SourceOver, QPainter::RasterOp_SourceAndDestination,
            QPainter::RasterOp_SourceOrDestination, QPainter::RasterOp_SourceXorDestination};
        m_p.setCompositionMode(modi[std::clamp(s.mescola, 0, 3)]);
        m_p.drawImage(r.normalized(), img, sorgente);
    }

    QPainter& m_p;
    double m_sx = 1;
    double m_sy = 1;
    QPointF m_origine;
};

}  // namespace

QImage DisegnaMetafile(const Metafile& mf, QSize pixel)
{
    // RGB32 has no alpha, so the white fill is the ground every step draws over; a size Qt cannot
    // allocate gives a null image, returned as is.
    QImage img(pixel, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(img.rect());
    Pittore pittore(mf, pixel, p);
    for (const PassoMetafile& s : mf.passi)
        pittore.disegna(s);
    return img;
}

QByteArray PngDaMetafile(QByteArrayView dati, int& larghezzaTwip, int& altezzaTwip)
{
    const std::optional<Metafile> mf = LeggiMetafile(dati);
    if (!mf)
        return {};
    // Sizes from the caller win; only when either is zero or less are both derived and written
    // back.
    if (larghezzaTwip <= 0 || altezzaTwip <= 0) {
        QSizeF mm = mf->millimetri;
        if (mm.width() <= 0 || mm.height() <= 0) {
            // No size of its own: its units taken as screen pixels, within a page's width.
            const double k =
                std::min(1.0, 600 / std::max(mf->cornice.width(), mf->cornice.height()));
            mm = QSizeF(mf->cornice.width() * k * 25.4 / 96, mf->cornice.height() * k * 25.4 / 96);
        }
        larghezzaTwip = int(std::lround(mm.width() * 1440 / 25.4));
        altezzaTwip = int(std::lround(mm.height() * 1440 / 25.4));
    }
    // A size that rounds to zero twips gives no picture.
    if (larghezzaTwip <= 0 || altezzaTwip <= 0)
        return {};
    // Twips at 96 dots per inch are fifteenths of a pixel; twice that for print.
    const QSize pixel(std::clamp(larghezzaTwip * 2 / 15, 1, kMassimoLato),
                      std::clamp(altezzaTwip * 2 / 15, 1, kMassimoLato));
    const QImage img = DisegnaMetafile(*mf, pixel);
    if (img.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An encoding failure returns empty bytes like every other failure here, so callers test only
    // for emptiness.
    if (!img.save(&buffer, "PNG"))
        return {};
    return png;
}

}  // namespace mail::ui
