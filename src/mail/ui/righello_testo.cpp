/*
 * Draws a ruler over a QTextEdit and lets the mouse drag three markers of the current paragraph:
 * the first-line indent, the left margin and the right margin. origine and fine map the document's
 * text area into ruler x coordinates, allowing for the editor's position, the document margin and
 * the horizontal scroll. posizione places each marker on that scale. A press picks the marker
 * within kPresa pixels. Mouse moves and the release then call sposta, which snaps to whole points
 * and merges the new block format at the editor's cursor. The ruler repaints whenever the cursor,
 * the contents or the horizontal scroll change.
 */
#include "mail/ui/righello_testo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// There are 72 points to the inch and 2.54 cm to the inch, so about 28.35 points to the
// centimetre.
constexpr double kPuntiPerCm = 72.0 / 2.54;
constexpr int kAltezza = 24;
// kPresa is both the size of a marker triangle and the pick tolerance, in pixels.
constexpr int kPresa = 6;

}  // namespace

RighelloTesto::RighelloTesto(QTextEdit* editor, QWidget* parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(u"Righello"_s);
    setFixedHeight(kAltezza);
    connect(editor, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(editor->document(), &QTextDocument::contentsChanged, this,
            qOverload<>(&QWidget::update));
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            qOverload<>(&QWidget::update));
}

QSize RighelloTesto::sizeHint() const
{
    return {200, kAltezza};
}

double RighelloTesto::origine() const
{
    const QPoint v = m_editor->viewport()->mapTo(m_editor, QPoint(0, 0));
    // This is the viewport's left edge in ruler coordinates, plus the document margin, minus the
    // scroll offset. mapTo(parentWidget()) needs the ruler's parent to be an ancestor of the
    // editor.
    return m_editor->mapTo(parentWidget(), v).x() - x() + m_editor->document()->documentMargin() -
           m_editor->horizontalScrollBar()->value();
}

double RighelloTesto::fine() const
{
    // textWidth includes both document margins, so both are removed to reach the right edge of the
    // text.
    return origine() + m_editor->document()->textWidth() -
           2 * m_editor->document()->documentMargin();
}

QPoint RighelloTesto::posizione(Segno segno) const
{
    const QTextBlockFormat f = m_editor->textCursor().blockFormat();
    double px = origine();
    // The left and right markers sit near the bottom edge; the first-line marker sits near the
    // top.
    int y = kAltezza - kPresa / 2 - 1;
    switch (segno) {
        case Segno::PrimaRiga:
            // The first-line position is the left margin plus the text indent. The indent can be
            // negative, which puts the marker left of the margin.
            px += f.leftMargin() + f.textIndent();
            y = kPresa / 2 + 1;
            break;
        case Segno::Sinistro:
            px += f.leftMargin();
            break;
        case Segno::Destro:
            px = fine() - f.rightMargin();
            break;
        case Segno::Nessuno:
            break;
    }
    return {int(std::lround(px)), y};
}

void RighelloTesto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.fillRect(QRectF(origine(), 4, fine() - origine(), kAltezza - 8),
               palette().color(QPalette::Base));
    p.setPen(palette().color(QPalette::ButtonText));
    QFont f = font();
    f.setPointSizeF(7);
    p.setFont(f);
    // mezzi counts half centimetres: even values print the centimetre number, odd values draw a
    // short tick. At 4/3 px per point, one step is about 18.9 px.
    for (int mezzi = 1; origine() + mezzi * kPuntiPerCm * kPixelPerPunto / 2 < fine(); ++mezzi) {
        const double x = origine() + mezzi * kPuntiPerCm * kPixelPerPunto / 2;
        if (mezzi % 2 == 0)
            p.drawText(QRectF(x - 10, 4, 20, kAltezza - 8), Qt::AlignCenter,
                       QString::number(mezzi / 2));
        else
            p.drawLine(QPointF(x, kAltezza / 2 - 2), QPointF(x, kAltezza / 2 + 2));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().color(QPalette::Mid));
    auto segno = [&p](QPoint c, bool giu) {
        QPainterPath t;
        // With giu, the triangle's base lies below the centre and its tip above it; without giu,
        // the reverse.
        const double d = giu ? -kPresa / 2.0 : kPresa / 2.0;
        t.moveTo(c.x() - kPresa / 2.0, c.y() - d);
        t.lineTo(c.x() + kPresa / 2.0, c.y() - d);
        t.lineTo(c.x(), c.y() + d);
        t.closeSubpath();
        p.drawPath(t);
    };
    segno(posizione(Segno::PrimaRiga), false);
    segno(posizione(Segno::Sinistro), true);
    segno(posizione(Segno::Destro), true);
}

void RighelloTesto::mousePressEvent(QMouseEvent* event)
{
    m_trascinato = Segno::Nessuno;
    const QPoint p = event->position().toPoint();
    // The markers are tried in this order, so where they overlap the first-line marker wins.
    for (Segno s : {Segno::PrimaRiga, Segno::Sinistro, Segno::Destro}) {
        const QPoint c = posizione(s);
        if (std::abs(p.x() - c.x()) <= kPresa && std::abs(p.y() - c.y()) <= kPresa) {
            m_trascinato = s;
            return;
        }
    }
}

void RighelloTesto::mouseMoveEvent(QMouseEvent* event)
{
    if (m_trascinato != Segno::Nessuno)
        sposta(event->position().x());
}

void RighelloTesto::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_trascinato != Segno::Nessuno)
        sposta(event->position().x());
    m_trascinato = Segno::Nessuno;
}

void RighelloTesto::sposta(double x)
{
    // Whole points on the ruler, as the text's units: points times 4/3.
    const double punti = std::round((x - origine()) / kPixelPerPunto);
    const double px = punti * kPixelPerPunto;
    QTextCursor c = m_editor->textCursor();
    const QTextBlockFormat attuale = c.blockFormat();
    // A fresh format holds only the changed property. mergeBlockFormat therefore keeps the
    // paragraph's other settings and applies to every block the cursor's selection touches.
    QTextBlockFormat f;
    switch (m_trascinato) {
        case Segno::PrimaRiga:
            // The indent is stored relative to the left margin, so the first-line marker lands at
            // px whatever that margin is.
            f.setTextIndent(px - attuale.leftMargin());
            break;
        case Segno::Sinistro:
            // The margins are floored at 0; the text indent is not.
            f.setLeftMargin(std::max(0.0, px));
            break;
        case Segno::Destro:
            // The right margin is measured leftwards from fine and snapped to whole points
            // separately.
            f.setRightMargin(std::max(0.0, std::round((fine() - x) / kPixelPerPunto)) *
                             kPixelPerPunto);
            break;
        case Segno::Nessuno:
            return;
    }
    c.mergeBlockFormat(f);
    update();
}

}  // namespace mail::ui
