/*
 * Shows a UTF-8 byte buffer as read-only, scrolling text and copes with very large files.
 * IndiceRighe maps line numbers to byte offsets. A Riga is built only when a line is painted or
 * hit, kept in a map keyed by line number, and pruned to a window around the screen. Lines up to
 * lineaLunga bytes get one layout; longer ones are split into pieces of about pezzo bytes,
 * measured through cached character advances and laid out only while on screen. The selection is a
 * pair of byte offsets, ancora and cursore. The vertical scroll bar counts lines; the horizontal
 * one counts pixels up to the widest line seen.
 */
#include "mail/ui/vista_sorgente_xml.h"

#include "mail/indice_righe.h"

#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// A plain-text editor's document margin, tab stops and horizontal step: the page looks as
// it did when it was one.
constexpr qreal margine = 4;
// Tab stops fall every 80 pixels, both in larghezzaTesto and in the layouts.
constexpr qreal tabulazione = 80;
constexpr int passoOrizzontale = 20;
// A longer line is decoded and laid out only where it shows, in pieces of about this size.
constexpr qint64 lineaLunga = 16384;
constexpr qint64 pezzo = 4096;
// A larger selection is not offered to the desktop's primary selection on every release.
constexpr qint64 massimoSelezionePrimaria = qint64(16) << 20;

QString tastoMenu(QKeySequence::StandardKey tasto)
{
    // When the application hides shortcuts in context menus, the label gets neither the tab nor
    // the key text.
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    return u'\t' + QKeySequence(tasto).toString(QKeySequence::NativeText);
}

}  // namespace

/// Bytes [da, a) of a line, x from the line's start.
struct VistaSorgenteXml::Pezzo {
    qint64 da = 0;
    qint64 a = 0;
    // x and larghezza are in pixels. The single piece of a short line has x 0 and covers the whole
    // line.
    qreal x = 0;
    qreal larghezza = 0;
    // This can be null: off-screen pieces of long lines drop their layout, and componi rebuilds
    // it.
    std::unique_ptr<QTextLayout> layout;
};

/// A line on screen: a short one laid out whole, a long one in pieces measured as far as
/// the view has reached.
struct VistaSorgenteXml::Riga {
    // inizio and fine are byte offsets into the buffer; fine is as given by IndiceRighe::fine.
    qint64 inizio = 0;
    qint64 fine = 0;
    std::vector<Pezzo> pezzi;

    // A short line is complete as soon as it is built; a long one only once its last piece reaches
    // fine.
    bool completa() const { return !pezzi.empty() && pezzi.back().a >= fine; }
    qreal misurata() const { return pezzi.empty() ? 0 : pezzi.back().x + pezzi.back().larghezza; }
    qreal larghezza(qreal mediaCarattere) const
    {
        if (completa())
            return misurata();
        // Unmeasured bytes are estimated at the measured average per byte, or at mediaCarattere
        // while nothing is measured. Example: 8192 of 20000 bytes measured at 40960 px give 5 px a
        // byte, so 40960 + 5·11808 = 100000 px.
        const qint64 fatti = pezzi.empty() ? 0 : pezzi.back().a - inizio;
        const qreal media = fatti > 0 ? misurata() / qreal(fatti) : mediaCarattere;
        return misurata() + media * qreal(fine - inizio - fatti);
    }
};

struct VistaSorgenteXml::Dati {
    mail::IndiceRighe indice;
    std::map<qint64, Riga> righe;
    QFontMetricsF metriche{QFont()};
    // Line height in pixels, recomputed by changeEvent.
    qreal altezza = 14;
    // The widest line seen since the last reset. It sets the horizontal range and only grows in
    // paintEvent.
    qreal larghezzaMassima = 0;
    // The advance of each UTF-16 code unit, -1 until measured. It is cleared on a font change.
    std::vector<float> avanzamenti;
    // Both are byte offsets; -1 means no selection.
    qint64 ancora = -1;
    qint64 cursore = -1;
    bool trascinando = false;
    QBasicTimer scorrimento;
    QPoint ultimoPunto;
    // Started at a double click, so that a quick third press is seen as a triple click.
    QElapsedTimer doppioClic;
    QPoint puntoDoppioClic;

    const char* dati() const { return indice.dati(); }

    /// The width of text starting at x0 from the line's start, by each character's advance.
    qreal larghezzaTesto(const QString& t, qreal x0)
    {
        // The cache is allocated lazily, one slot for each of the 65536 code units.
        if (avanzamenti.empty())
            avanzamenti.assign(0x10000, -1.f);
        qreal x = x0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c == u'\t') {
                // A tab jumps to the next multiple of tabulazione: x 100 goes to 160, and x 160 to
                // 240.
                x = (std::floor(x / tabulazione) + 1) * tabulazione;
            } else if (QChar::isHighSurrogate(c) && i + 1 < t.size()) {
                // A surrogate pair is measured as one string and is not cached.
                x += metriche.horizontalAdvance(t.mid(i, 2));
                ++i;
            } else {
                float& a = avanzamenti[c];
                if (a < 0)
                    a = float(metriche.horizontalAdvance(QChar(c)));
                x += qreal(a);
            }
        }
        return x - x0;
    }
};

VistaSorgenteXml::VistaSorgenteXml(QWidget* parent)
    : QAbstractScrollArea(parent), m_dati(std::make_unique<Dati>())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    horizontalScrollBar()->setSingleStep(passoOrizzontale);
    verticalScrollBar()->setSingleStep(1);
    // An empty index gives the view valid data before mostra is ever called.
    m_dati->indice.costruisci({});
    // Called with null, changeEvent runs its font branch once, so the metrics, line height and
    // scroll ranges exist from the start.
    changeEvent(nullptr);
}

VistaSorgenteXml::~VistaSorgenteXml() = default;

void VistaSorgenteXml::mostra(const QByteArray& byte)
{
    // The index is rebuilt and the selection cleared. Cached lines are dropped and both scroll
    // bars return to 0 before the ranges are recomputed.
    m_dati->indice.costruisci(byte);
    m_dati->ancora = m_dati->cursore = -1;
    azzeraRighe();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    aggiornaBarre();
    viewport()->update();
}

void VistaSorgenteXml::svuota()
{
    mostra({});
}

bool VistaSorgenteXml::vuota() const
{
    return m_dati->indice.dimensione() == 0;
}

qint64 VistaSorgenteXml::righe() const
{
    return m_dati->indice.righe;
}

QString VistaSorgenteXml::testoRiga(qint64 riga, qint64 massimo) const
{
    // A line out of range gives an empty string.
    if (riga < 0 || riga >= righe())
        return {};
    const mail::IndiceRighe& i = m_dati->indice;
    const qint64 s = i.inizio(riga);
    qint64 f = i.fine(s);
    // A non-negative massimo limits the text to that many UTF-16 units. The bytes are cut first,
    // so a huge line is never decoded whole, and the text is then truncated.
    if (massimo >= 0)
        f = byteDopoUnitaUtf8(i.dati(), s, f, massimo);
    QString t = decodificaUtf8(i.dati(), s, f);
    if (massimo >= 0 && t.size() > massimo)
        t.truncate(massimo);
    return t;
}

qint64 VistaSorgenteXml::primaRigaVisibile() const
{
    return verticalScrollBar()->value();
}

qint64 VistaSorgenteXml::ultimaRigaVisibile() const
{
    const qint64 prima = primaRigaVisibile();
    const qreal spazio = viewport()->height() - cima(prima);
    // At least one line counts as visible, and the result never passes the last line.
    const qint64 n = qMax<qint64>(1, qint64(std::ceil(spazio / m_dati->altezza)));
    return qMin(righe() - 1, prima + n - 1);
}

QPoint VistaSorgenteXml::punto(qint64 numero, qint64 colonna)
{
    // Out-of-range numbers are clamped to the first or last line.
    numero = std::clamp<qint64>(numero, 0, righe() - 1);
    Riga& r = riga(numero, m_dati->indice.inizio(numero));
    const qint64 b = byteDopoUnitaUtf8(m_dati->dati(), r.inizio, r.fine, colonna);
    // With the measured width as its limit, estendi adds one piece per round. This goes on until a
    // piece ends after byte b or the line is complete.
    while (!r.completa() && (r.pezzi.empty() || r.pezzi.back().a <= b))
        estendi(r, r.misurata());
    auto p = std::find_if(r.pezzi.begin(), r.pezzi.end(), [b](const Pezzo& p) { return b < p.a; });
    // A byte at or past the last piece's end falls back to the last piece.
    if (p == r.pezzi.end())
        p = std::prev(r.pezzi.end());
    if (!p->layout)
        componi(*p);
    const qreal x =
        p->x + p->layout->lineAt(0).cursorToX(int(unitaUtf8Tra(m_dati->dati(), p->da, b)));
    // The point is in viewport coordinates, at the vertical middle of the line.
    return QPointF(margine + x - horizontalScrollBar()->value(), cima(numero) + m_dati->altezza / 2)
        .toPoint();
}

bool VistaSorgenteXml::haSelezione() const
{
    return m_dati->ancora >= 0 && m_dati->ancora != m_dati->cursore;
}

QString VistaSorgenteXml::testoSelezionato() const
{
    if (!haSelezione())
        return {};
    return decodificaUtf8(m_dati->dati(), qMin(m_dati->ancora, m_dati->cursore),
                          qMax(m_dati->ancora, m_dati->cursore));
}

void VistaSorgenteXml::selezionaTutto()
{
    // The selection runs from indice.inizioTesto to the end of the buffer.
    m_dati->ancora = m_dati->indice.inizioTesto;
    m_dati->cursore = m_dati->indice.dimensione();
    viewport()->update();
}

void VistaSorgenteXml::copia() const
{
    if (haSelezione())
        QApplication::clipboard()->setText(testoSelezionato());
}

void VistaSorgenteXml::aggiornaBarre()
{
    const qreal alta = viewport()->height();
    // A page is the number of whole lines that fit inside the margins, at least 1. Example: a
    // 300-px viewport with 15-px lines gives (300-8)/15, so 19 lines; 1000 lines then scroll from
    // 0 to 981.
    const qint64 pagina = qMax<qint64>(1, qint64((alta - 2 * margine) / m_dati->altezza));
    QScrollBar* v = verticalScrollBar();
    // Clamped to INT_MAX because a scroll bar holds an int while line counts are qint64.
    v->setRange(0, int(qMin<qint64>(INT_MAX, qMax<qint64>(0, righe() - pagina))));
    v->setPageStep(int(qMin<qint64>(INT_MAX, pagina)));
    const int larga = viewport()->width();
    // The range is the widest line plus both margins, minus the viewport width, and never
    // negative.
    const qreal oltre = std::trunc(m_dati->larghezzaMassima + 2 * margine) - larga;
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, int(std::clamp<qreal>(oltre, 0, INT_MAX)));
    h->setPageStep(qMax(1, larga));
}

void VistaSorgenteXml::azzeraRighe()
{
    m_dati->righe.clear();
    m_dati->larghezzaMassima = 0;
}

VistaSorgenteXml::Riga& VistaSorgenteXml::riga(qint64 numero, qint64 inizio)
{
    auto it = m_dati->righe.find(numero);
    if (it != m_dati->righe.end())
        return it->second;
    Riga& r = m_dati->righe[numero];
    r.inizio = inizio;
    r.fine = m_dati->indice.fine(inizio);
    // A line up to lineaLunga bytes gets its single piece and its exact width at once. A longer
    // line starts empty and grows through estendi.
    if (r.fine - r.inizio <= lineaLunga) {
        Pezzo p;
        p.da = r.inizio;
        p.a = r.fine;
        componi(p);
        p.larghezza = p.layout->lineAt(0).naturalTextWidth();
        r.pezzi.push_back(std::move(p));
    }
    return r;
}

void VistaSorgenteXml::estendi(Riga& r, qreal finoA)
{
    // Only incomplete long lines grow.
    if (r.completa() || r.fine - r.inizio <= lineaLunga)
        return;
    const char* dati = m_dati->dati();
    qint64 da = r.pezzi.empty() ? r.inizio : r.pezzi.back().a;
    qreal x = r.misurata();
    // Adds pieces until the measured width passes finoA or the line ends. The new pieces get
    // widths from larghezzaTesto but no layout.
    while (da < r.fine && x <= finoA) {
        Pezzo p;
        p.da = da;
        p.a = taglioUtf8(dati, da, da + pezzo, r.fine);
        p.x = x;
        // Passing x aligns tabs to the line's start rather than the piece's.
        p.larghezza = m_dati->larghezzaTesto(decodificaUtf8(dati, p.da, p.a), x);
        x += p.larghezza;
        da = p.a;
        r.pezzi.push_back(std::move(p));
    }
}

qreal VistaSorgenteXml::cima(qint64 numero) const
{
    const qint64 prima = primaRigaVisibile();
    // The top margin counts only when the view is at the first line.
    return qreal(numero - prima) * m_dati->altezza + (prima == 0 ? margine : 0);
}

qint64 VistaSorgenteXml::rigaDa(qreal y) const
{
    const qint64 prima = primaRigaVisibile();
    const qreal dentro = y - cima(prima);
    // A y above the first line or below the last is clamped into the valid line range.
    const qint64 n = prima + qint64(std::floor(dentro / m_dati->altezza));
    return std::clamp<qint64>(n, 0, righe() - 1);
}

void VistaSorgenteXml::componi(Pezzo& p) const
{
    p.layout = std::make_unique<QTextLayout>(decodificaUtf8(m_dati->dati(), p.da, p.a), font(),
                                             viewport());
    QTextOption opzioni;
    // With NoWrap, each piece stays a single line, and lineAt(0) is that line.
    opzioni.setWrapMode(QTextOption::NoWrap);
    opzioni.setTabStopDistance(tabulazione);
    p.layout->setTextOption(opzioni);
    p.layout->setCacheEnabled(true);
    p.layout->beginLayout();
    QTextLine linea = p.layout->createLine();
    if (linea.isValid()) {
        linea.setLeadingIncluded(true);
        linea.setLineWidth(qMax<qreal>(1, viewport()->width() - 2 * margine));
        linea.setPosition({0, 0});
    }
    p.layout->endLayout();
}

void VistaSorgenteXml::paintEvent(QPaintEvent* /*event*/)
{
    Dati& d = *m_dati;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const qreal alta = viewport()->height();
    const qreal larga = viewport()->width();
    QScrollBar* orizzontale = horizontalScrollBar();
    const qreal h = orizzontale->value();
    // At the right end, the long lines on screen are measured to their own end.
    const bool inFondo = h > 0 && orizzontale->value() == orizzontale->maximum();
    const qint64 sa = haSelezione() ? qMin(d.ancora, d.cursore) : -1;
    const qint64 sb = haSelezione() ? qMax(d.ancora, d.cursore) : -1;
    QTextCharFormat evidenziato;
    evidenziato.setBackground(palette().brush(QPalette::Highlight));
    evidenziato.setForeground(palette().brush(QPalette::HighlightedText));
    const qint64 prima = primaRigaVisibile();
    qreal y = cima(prima);
    qint64 n = prima;
    bool allargata = false;
    for (qint64 s = d.indice.inizio(prima); n < d.indice.righe && y < alta; ++n) {
        Riga& r = riga(n, s);
        // Long lines are measured up to the viewport's right edge, or wholly when the view sits at
        // the far right, so the real width replaces the estimate there.
        estendi(r, inFondo ? std::numeric_limits<qreal>::max() : h + larga);
        for (Pezzo& p : r.pezzi) {
            const qreal x = margine - h + p.x;
            if (x + p.larghezza < 0 || x > larga) {
                // Only the pieces of a long line on screen keep their layout.
                if (r.pezzi.size() > 1 || !r.completa())
                    p.layout.reset();
                continue;
            }
            if (!p.layout)
                componi(p);
            QList<QTextLayout::FormatRange> selezione;
            // The byte range of the selection is clipped to the piece and converted into the
            // piece's UTF-16 offsets for QTextLayout.
            if (sa < p.a && sb > p.da) {
                const qint64 da = qMax(sa, p.da);
                const qint64 a = qMin(sb, p.a);
                selezione.append({int(unitaUtf8Tra(d.dati(), p.da, da)),
                                  int(unitaUtf8Tra(d.dati(), da, a)), evidenziato});
            }
            p.layout->draw(&painter, {x, y}, selezione);
        }
        // A selection that goes on past the line shows its line end.
        if (sa <= r.fine && sb > r.fine && r.completa())
            painter.fillRect(QRectF(margine - h + r.misurata(), y,
                                    d.metriche.horizontalAdvance(u' '), d.altezza),
                             palette().brush(QPalette::Highlight));
        // Widths only grow here. An estimated long line can therefore widen the range before it is
        // measured.
        const qreal w = r.larghezza(d.metriche.averageCharWidth());
        if (w > d.larghezzaMassima) {
            d.larghezzaMassima = w;
            allargata = true;
        }
        // The next line starts where indice.seguente places it after r.fine.
        s = d.indice.seguente(r.fine);
        y += d.altezza;
    }
    // Lines far from the screen are laid out again when they come back.
    const qint64 tieni = n - prima + 1;
    d.righe.erase(d.righe.begin(), d.righe.lower_bound(prima - tieni));
    d.righe.erase(d.righe.upper_bound(n + tieni), d.righe.end());
    if (allargata) {
        aggiornaBarre();
        // A view that was at the right end stays there after the range widens.
        if (inFondo)
            orizzontale->setValue(orizzontale->maximum());
    }
}

void VistaSorgenteXml::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Layouts take their line width from the viewport, so the lines are rebuilt. The widest width
    // is kept so the horizontal range does not collapse.
    const qreal larghezza = m_dati->larghezzaMassima;
    azzeraRighe();
    m_dati->larghezzaMassima = larghezza;
    aggiornaBarre();
}

void VistaSorgenteXml::changeEvent(QEvent* event)
{
    if (event)
        QAbstractScrollArea::changeEvent(event);
    // Any other event only goes to the base class, with a repaint on palette changes. A font
    // change, or the null call from the constructor, rebuilds the metrics.
    if (event && event->type() != QEvent::FontChange) {
        if (event->type() == QEvent::PaletteChange)
            viewport()->update();
        return;
    }
    m_dati->metriche = QFontMetricsF(font(), viewport());
    // The line height is the font height plus any positive leading, rounded up, and at least 1 px.
    m_dati->altezza = qMax<qreal>(
        1, std::ceil(m_dati->metriche.height() + qMax<qreal>(0, m_dati->metriche.leading())));
    // Advances depend on the font, so the cache starts again.
    m_dati->avanzamenti.clear();
    azzeraRighe();
    aggiornaBarre();
    viewport()->update();
}

void VistaSorgenteXml::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    // Painting reads the scroll bars directly, so scrolling only needs a repaint.
    viewport()->update();
}

void VistaSorgenteXml::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copia();
        return event->accept();
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selezionaTutto();
        return event->accept();
    }
    const Qt::KeyboardModifiers m = event->modifiers() & ~Qt::KeypadModifier;
    // Home and End, with or without Ctrl, jump to the first or last line; the keypad modifier is
    // ignored.
    const bool semplice = m == Qt::NoModifier || m == Qt::ControlModifier;
    QScrollBar* v = verticalScrollBar();
    if (semplice && event->key() == Qt::Key_Home) {
        v->triggerAction(QAbstractSlider::SliderToMinimum);
        return event->accept();
    }
    if (semplice && event->key() == Qt::Key_End) {
        v->triggerAction(QAbstractSlider::SliderToMaximum);
        return event->accept();
    }
    // Space pages down, and Shift+Space pages up.
    if (event->key() == Qt::Key_Space) {
        v->triggerAction(m & Qt::ShiftModifier ? QAbstractSlider::SliderPageStepSub
                                               : QAbstractSlider::SliderPageStepAdd);
        return event->accept();
    }
    QAbstractScrollArea::keyPressEvent(event);
}

qint64 VistaSorgenteXml::posizioneDa(const QPoint& punto)
{
    const qint64 n = rigaDa(punto.y());
    Riga& r = riga(n, m_dati->indice.inizio(n));
    // x is measured from the text's left edge in line coordinates.
    const qreal x = punto.x() - margine + horizontalScrollBar()->value();
    if (x <= 0)
        return r.inizio;
    // The line is measured only as far as x.
    estendi(r, x);
    if (r.pezzi.empty())
        return r.inizio;
    auto p = std::find_if(r.pezzi.begin(), r.pezzi.end(),
                          [x](const Pezzo& p) { return x < p.x + p.larghezza; });
    if (p == r.pezzi.end())
        p = std::prev(r.pezzi.end());
    if (!p->layout)
        componi(*p);
    // xToCursor gives UTF-16 units within the piece, which are turned back into a byte offset.
    const int unita = p->layout->lineAt(0).xToCursor(x - p->x);
    return byteDopoUnitaUtf8(m_dati->dati(), p->da, p->a, unita);
}

void VistaSorgenteXml::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    Dati& d = *m_dati;
    const QPoint punto = event->position().toPoint();
    // A third click on the same spot takes the whole line.
    if (d.doppioClic.isValid() && d.doppioClic.elapsed() < QApplication::doubleClickInterval() &&
        (punto - d.puntoDoppioClic).manhattanLength() < QApplication::startDragDistance()) {
        d.doppioClic.invalidate();
        const qint64 n = rigaDa(punto.y());
        const Riga& r = riga(n, d.indice.inizio(n));
        d.ancora = r.inizio;
        d.cursore = r.fine;
        viewport()->update();
        return;
    }
    const qint64 pos = posizioneDa(punto);
    // With Shift and an existing anchor, the selection extends from that anchor; otherwise the
    // anchor moves to the click.
    if (!(event->modifiers() & Qt::ShiftModifier) || d.ancora < 0)
        d.ancora = pos;
    d.cursore = pos;
    d.trascinando = true;
    viewport()->update();
}

void VistaSorgenteXml::trascina(const QPoint& punto)
{
    const QRect area = viewport()->rect();
    // The point is clamped into the viewport, so a drag beyond it selects up to the visible edge.
    const QPoint dentro(std::clamp(punto.x(), area.left(), area.right()),
                        std::clamp(punto.y(), area.top(), area.bottom()));
    const qint64 pos = posizioneDa(dentro);
    if (pos != m_dati->cursore) {
        m_dati->cursore = pos;
        viewport()->update();
    }
}

void VistaSorgenteXml::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dati->trascinando || !(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    m_dati->ultimoPunto = event->position().toPoint();
    // Outside the viewport, a 50 ms timer keeps scrolling and extending the selection even while
    // the mouse is still.
    if (viewport()->rect().contains(m_dati->ultimoPunto))
        m_dati->scorrimento.stop();
    else if (!m_dati->scorrimento.isActive())
        m_dati->scorrimento.start(50, this);
    trascina(m_dati->ultimoPunto);
}

void VistaSorgenteXml::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_dati->scorrimento.timerId())
        return QAbstractScrollArea::timerEvent(event);
    const QPoint p = m_dati->ultimoPunto;
    const QRect area = viewport()->rect();
    // Each tick scrolls one line, and one horizontal step, toward the side the pointer has left.
    if (p.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (p.x() < area.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    trascina(p);
}

void VistaSorgenteXml::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dati->trascinando)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_dati->trascinando = false;
    m_dati->scorrimento.stop();
    pubblicaSelezione();
}

void VistaSorgenteXml::pubblicaSelezione() const
{
    QClipboard* appunti = QApplication::clipboard();
    // The selection is offered only where the platform has a primary selection and the selection
    // spans at most 16 MiB of bytes.
    if (haSelezione() && appunti->supportsSelection() &&
        qAbs(m_dati->cursore - m_dati->ancora) <= massimoSelezionePrimaria)
        appunti->setText(testoSelezionato(), QClipboard::Selection);
}

void VistaSorgenteXml::selezionaParola(const QPoint& punto)
{
    Dati& d = *m_dati;
    const qint64 pos = posizioneDa(punto);
    const qint64 n = rigaDa(punto.y());
    const Riga& r = riga(n, d.indice.inizio(n));
    // The word is looked for among the bytes around the click, however long the line.
    const qint64 da = taglioUtf8(d.dati(), r.inizio, qMax(r.inizio, pos - 256), r.fine);
    const qint64 a = taglioUtf8(d.dati(), pos, qMin(r.fine, pos + 256), r.fine);
    const QString testo = decodificaUtf8(d.dati(), da, a);
    QTextBoundaryFinder parole(QTextBoundaryFinder::Word, testo);
    const qint64 qui = unitaUtf8Tra(d.dati(), da, pos);
    parole.setPosition(qsizetype(qui));
    // A click on a boundary inside the text starts the word there; otherwise the word starts at
    // the previous boundary.
    qsizetype inizio =
        parole.isAtBoundary() && qui < testo.size() ? qui : parole.toPreviousBoundary();
    parole.setPosition(qsizetype(qui));
    qsizetype fine = parole.toNextBoundary();
    // A failed boundary search returns -1, and the window's ends are used instead.
    if (inizio < 0)
        inizio = 0;
    if (fine < 0)
        fine = testo.size();
    d.ancora = byteDopoUnitaUtf8(d.dati(), da, a, inizio);
    d.cursore = byteDopoUnitaUtf8(d.dati(), da, a, fine);
    viewport()->update();
}

void VistaSorgenteXml::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    selezionaParola(event->position().toPoint());
    // Timing the double click lets the next press become a triple click.
    m_dati->doppioClic.start();
    m_dati->puntoDoppioClic = event->position().toPoint();
    pubblicaSelezione();
}

void VistaSorgenteXml::wheelEvent(QWheelEvent* event)
{
    // Ctrl and the wheel make the text larger or smaller, as in the plain-text editor.
    if (event->modifiers() & Qt::ControlModifier) {
        QFont f = font();
        // A wheel notch of 120 units changes the size by one point. A size at or below 0 is
        // ignored.
        const qreal dimensione = f.pointSizeF() + event->angleDelta().y() / 120.0;
        if (dimensione > 0) {
            f.setPointSizeF(dimensione);
            setFont(f);
        }
        return event->accept();
    }
    QAbstractScrollArea::wheelEvent(event);
}

void VistaSorgenteXml::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The labels reuse Qt's own QWidgetTextControl translations, so the menu reads like the
    // standard text editors' menus.
    QAction* copiaAzione = menu.addAction(
        QCoreApplication::translate("QWidgetTextControl", "&Copy") + tastoMenu(QKeySequence::Copy),
        this, [this] { copia(); });
    copiaAzione->setObjectName(u"edit-copy"_s);
    copiaAzione->setEnabled(haSelezione());
    menu.addSeparator();
    QAction* tutto =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All") +
                           tastoMenu(QKeySequence::SelectAll),
                       this, [this] { selezionaTutto(); });
    tutto->setObjectName(u"select-all"_s);
    tutto->setEnabled(!vuota());
    menu.exec(event->globalPos());
}

}  // namespace mail::ui
