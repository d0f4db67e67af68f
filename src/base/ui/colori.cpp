/*
 * Converts colours stored as 0x00BBGGRR numbers into Qt colours and back, and paints the theme
 * gradient behind a widget. The gradient reads its two colours from the settings at each paint, so
 * a changed theme shows on the next repaint with no call needed.
 */
#include "base/ui/colori.h"

#include "base/impostazioni.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

namespace base::ui {

namespace {

// The Windows system colour indices the program uses, on the palette's roles.
QPalette::ColorRole ruoloDiSistema(quint32 indice)
{
    // Only the listed indices map to a palette role; any other index falls back to the window
    // colour.
    switch (indice) {
        case 2:   // active caption
        case 13:  // highlight
            return QPalette::Highlight;
        case 5:
            return QPalette::Base;
        case 6:
        case 21:
            return QPalette::Shadow;
        case 7:
            return QPalette::WindowText;
        case 8:
            return QPalette::Text;
        case 9:
        case 14:
            return QPalette::HighlightedText;
        case 15:
            return QPalette::Button;
        case 16:
            return QPalette::Mid;
        case 17:
            return QPalette::PlaceholderText;
        case 18:
            return QPalette::ButtonText;
        case 20:
            return QPalette::Light;
        case 22:
            return QPalette::Midlight;
        case 23:
            return QPalette::ToolTipText;
        case 24:
            return QPalette::ToolTipBase;
        case 26:
            return QPalette::Link;
        default:
            return QPalette::Window;
    }
}

}  // namespace

QColor coloreQt(quint32 colore)
{
    // Only a top byte of exactly 0xFF marks a system colour; any other top byte is ignored and the
    // low three bytes read as red, green, blue, so 0x00336699 gives red 0x99, green 0x66, blue
    // 0x33.
    if ((colore >> 24) == 0xFF)
        return QGuiApplication::palette().color(ruoloDiSistema(colore & 0xFFFFFF));
    return QColor(int(colore & 0xFF), int((colore >> 8) & 0xFF), int((colore >> 16) & 0xFF));
}

quint32 coloreWindows(const QColor& colore)
{
    const QColor c = colore.toRgb();
    // Alpha is dropped and the top byte stays 0, so a converted colour never reads back as a
    // system colour.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

SfondoGradiente::SfondoGradiente(QWidget* parent, Qt::Orientation verso)
    : QWidget(parent), m_verso(verso)
{
}

void SfondoGradiente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, m_verso == Qt::Horizontal ? width() : 0,
                      m_verso == Qt::Vertical ? height() : 0);
    g.setColorAt(0, coloreQt(impostazioni().ColoreChiaro));
    g.setColorAt(1, coloreQt(impostazioni().ColoreScuro));
    p.fillRect(rect(), g);
}

}  // namespace base::ui
