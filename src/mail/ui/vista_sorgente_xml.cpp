#include "mail/ui/vista_sorgente_xml.h"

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
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace mail::ui {

namespace {

// A plain-text editor's document margin, tab stops and horizontal step: the page looks as
// it did when it was one.
constexpr qreal margine = 4;
constexpr qreal tabulazione = 80;
constexpr int passoOrizzontale = 20;
// A longer line is decoded and laid out only where it shows, in pieces of about this size.
constexpr qint64 lineaLunga = 16384;
constexpr qint64 pezzo = 4096;
// The index keeps at most this many line starts; past them, one line in two, in four...
constexpr std::size_t massimoIndice = std::size_t(1) << 20;
// A larger selection is not offered to the desktop's primary selection on every release.
constexpr qint64 massimoSelezionePrimaria = qint64(16) << 20;

struct PassoUtf8 {
    int byte;
    int unita;
};

/// The sequence at p: each byte of an invalid one is a replacement character on its own, as
/// QString::fromUtf8 reads it.
PassoUtf8 passoUtf8(const uchar* p, const uchar* fine)
{
    const uchar c = *p;
    if (c < 0x80)
        return {1, 1};
    int n = 0;
    char32_t cp = 0;
    char32_t minimo = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        minimo = 0x10000;
    } else {
        return {1, 1};
    }
    if (fine - p < n)
        return {1, 1};
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return {1, 1};
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {1, 1};
    return {n, cp > 0xFFFF ? 2 : 1};
}

/// UTF-16 units of the bytes [da, a).
qint64 unitaTra(const char* dati, qint64 da, qint64 a)
{
    const auto* p = reinterpret_cast<const uchar*>(dati);
    qint64 u = 0;
    while (da < a) {
        const PassoUtf8 s = passoUtf8(p + da, p + a);
        da += s.byte;
        u += s.unita;
    }
    return u;
}

/// Where the first `unita` UTF-16 units from da end, at most a.
qint64 byteDopoUnita(const char* dati, qint64 da, qint64 a, qint64 unita)
{
    const auto* p = reinterpret_cast<const uchar*>(dati);
    while (da < a && unita > 0) {
        const PassoUtf8 s = passoUtf8(p + da, p + a);
        da += s.byte;
        unita -= s.unita;
    }
    return da;
}

QString decodifica(const char* dati, qint64 da, qint64 a)
{
    // A byte-order mark past the file's start is text, as in the whole file decoded at once.
    QStringDecoder d(QStringDecoder::Utf8,
                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return d(QByteArrayView(dati + da, a - da));
}

/// A cut at or just before a that splits no valid sequence.
qint64 taglio(const char* dati, qint64 da, qint64 a, qint64 fine)
{
    if (a >= fine)
        return fine;
    for (qint64 i = 0; i < 4 && a - i > da; ++i)
        if ((uchar(dati[a - i]) & 0xC0) != 0x80)
            return a - i;
    return a;
}

QString tastoMenu(QKeySequence::StandardKey tasto)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
        return {};
    return u'\t' + QKeySequence(tasto).toString(QKeySequence::NativeText);
}

/// Where each line starts, found by one pass over the bytes.
struct IndiceRighe {
    QByteArray byte;
    qint64 inizioTesto = 0;
    std::vector<qint64> inizi;  // the start of every passo-th line
    qint64 passo = 1;
    qint64 righe = 1;

    const char* dati() const { return byte.constData(); }
    qint64 dimensione() const { return byte.size(); }

    /// The end of the line starting at inizio, before its CR or LF. The bytes are searched in
    /// growing windows, so lines ended by CR alone do not search the whole file for an LF.
    qint64 fine(qint64 inizio) const
    {
        const char* p = dati();
        qint64 finestra = 256;
        for (qint64 da = inizio; da < dimensione();
             da += finestra, finestra = qMin(2 * finestra, qint64(1) << 20)) {
            const qint64 a = qMin(dimensione(), da + finestra);
            const auto* lf =
                static_cast<const char*>(std::memchr(p + da, '\n', std::size_t(a - da)));
            const qint64 e = lf ? lf - p : a;
            if (const auto* cr =
                    static_cast<const char*>(std::memchr(p + da, '\r', std::size_t(e - da))))
                return cr - p;
            if (lf)
                return e;
        }
        return dimensione();
    }

    qint64 seguente(qint64 fineRiga) const
    {
        return fineRiga + 1 < dimensione() && byte[fineRiga] == '\r' && byte[fineRiga + 1] == '\n'
                   ? fineRiga + 2
                   : fineRiga + 1;
    }

    void costruisci(const QByteArray& b)
    {
        byte = b;
        inizi.clear();
        passo = 1;
        righe = 0;
        // QString::fromUtf8 drops the mark at the start of the text.
        inizioTesto = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        for (qint64 s = inizioTesto;;) {
            if (righe % passo == 0 && inizi.size() == massimoIndice) {
                for (std::size_t i = 0; i < inizi.size() / 2; ++i)
                    inizi[i] = inizi[2 * i];
                inizi.resize(inizi.size() / 2);
                passo *= 2;
            }
            if (righe % passo == 0)
                inizi.push_back(s);
            ++righe;
            const qint64 f = fine(s);
            if (f >= dimensione())
                break;
            s = seguente(f);
        }
    }

    qint64 inizio(qint64 riga) const
    {
        qint64 s = inizi[std::size_t(riga / passo)];
        for (qint64 k = riga % passo; k > 0; --k)
            s = seguente(fine(s));
        return s;
    }
};

}  // namespace

/// Bytes [da, a) of a line, x from the line's start.
struct VistaSorgenteXml::Pezzo {
    qint64 da = 0;
    qint64 a = 0;
    qreal x = 0;
    qreal larghezza = 0;
    std::unique_ptr<QTextLayout> layout;
};

/// A line on screen: a short one laid out whole, a long one in pieces measured as far as
/// the view has reached.
struct VistaSorgenteXml::Riga {
    qint64 inizio = 0;
    qint64 fine = 0;
    std::vector<Pezzo> pezzi;

    bool completa() const { return !pezzi.empty() && pezzi.back().a >= fine; }
    qreal misurata() const { return pezzi.empty() ? 0 : pezzi.back().x + pezzi.back().larghezza; }
    qreal larghezza(qreal mediaCarattere) const
    {
        if (completa())
            return misurata();
        const qint64 fatti = pezzi.empty() ? 0 : pezzi.back().a - inizio;
        const qreal media = fatti > 0 ? misurata() / qreal(fatti) : mediaCarattere;
        return misurata() + media * qreal(fine - inizio - fatti);
    }
};

struct VistaSorgenteXml::Dati {
    IndiceRighe indice;
    std::map<qint64, Riga> righe;
    QFontMetricsF metriche{QFont()};
    qreal altezza = 14;
    qreal larghezzaMassima = 0;
    std::vector<float> avanzamenti;
    qint64 ancora = -1;
    qint64 cursore = -1;
    bool trascinando = false;
    QBasicTimer scorrimento;
    QPoint ultimoPunto;
    QElapsedTimer doppioClic;
    QPoint puntoDoppioClic;

    const char* dati() const { return indice.dati(); }

    /// The width of text starting at x0 from the line's start, by each character's advance.
    qreal larghezzaTesto(const QString& t, qreal x0)
    {
        if (avanzamenti.empty())
            avanzamenti.assign(0x10000, -1.f);
        qreal x = x0;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c == u'\t') {
                x = (std::floor(x / tabulazione) + 1) * tabulazione;
            } else if (QChar::isHighSurrogate(c) && i + 1 < t.size()) {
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
    m_dati->indice.costruisci({});
    changeEvent(nullptr);
}

VistaSorgenteXml::~VistaSorgenteXml() = default;

void VistaSorgenteXml::mostra(const QByteArray& byte)
{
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
    if (riga < 0 || riga >= righe())
        return {};
    const IndiceRighe& i = m_dati->indice;
    const qint64 s = i.inizio(riga);
    qint64 f = i.fine(s);
    if (massimo >= 0)
        f = byteDopoUnita(i.dati(), s, f, massimo);
    QString t = decodifica(i.dati(), s, f);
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
    const qint64 n = qMax<qint64>(1, qint64(std::ceil(spazio / m_dati->altezza)));
    return qMin(righe() - 1, prima + n - 1);
}

QPoint VistaSorgenteXml::punto(qint64 numero, qint64 colonna)
{
    numero = std::clamp<qint64>(numero, 0, righe() - 1);
    Riga& r = riga(numero, m_dati->indice.inizio(numero));
    const qint64 b = byteDopoUnita(m_dati->dati(), r.inizio, r.fine, colonna);
    while (!r.completa() && (r.pezzi.empty() || r.pezzi.back().a <= b))
        estendi(r, r.misurata());
    auto p = std::find_if(r.pezzi.begin(), r.pezzi.end(), [b](const Pezzo& p) { return b < p.a; });
    if (p == r.pezzi.end())
        p = std::prev(r.pezzi.end());
    if (!p->layout)
        componi(*p);
    const qreal x = p->x + p->layout->lineAt(0).cursorToX(int(unitaTra(m_dati->dati(), p->da, b)));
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
    return decodifica(m_dati->dati(), qMin(m_dati->ancora, m_dati->cursore),
                      qMax(m_dati->ancora, m_dati->cursore));
}

void VistaSorgenteXml::selezionaTutto()
{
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
    const qint64 pagina = qMax<qint64>(1, qint64((alta - 2 * margine) / m_dati->altezza));
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, int(qMin<qint64>(INT_MAX, qMax<qint64>(0, righe() - pagina))));
    v->setPageStep(int(qMin<qint64>(INT_MAX, pagina)));
    const int larga = viewport()->width();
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
    if (r.completa() || r.fine - r.inizio <= lineaLunga)
        return;
    const char* dati = m_dati->dati();
    qint64 da = r.pezzi.empty() ? r.inizio : r.pezzi.back().a;
    qreal x = r.misurata();
    while (da < r.fine && x <= finoA) {
        Pezzo p;
        p.da = da;
        p.a = taglio(dati, da, da + pezzo, r.fine);
        p.x = x;
        p.larghezza = m_dati->larghezzaTesto(decodifica(dati, p.da, p.a), x);
        x += p.larghezza;
        da = p.a;
        r.pezzi.push_back(std::move(p));
    }
}

qreal VistaSorgenteXml::cima(qint64 numero) const
{
    const qint64 prima = primaRigaVisibile();
    return qreal(numero - prima) * m_dati->altezza + (prima == 0 ? margine : 0);
}

qint64 VistaSorgenteXml::rigaDa(qreal y) const
{
    const qint64 prima = primaRigaVisibile();
    const qreal dentro = y - cima(prima);
    const qint64 n = prima + qint64(std::floor(dentro / m_dati->altezza));
    return std::clamp<qint64>(n, 0, righe() - 1);
}

void VistaSorgenteXml::componi(Pezzo& p) const
{
    p.layout =
        std::make_unique<QTextLayout>(decodifica(m_dati->dati(), p.da, p.a), font(), viewport());
    QTextOption opzioni;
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
            if (sa < p.a && sb > p.da) {
                const qint64 da = qMax(sa, p.da);
                const qint64 a = qMin(sb, p.a);
                selezione.append({int(unitaTra(d.dati(), p.da, da)), int(unitaTra(d.dati(), da, a)),
                                  evidenziato});
            }
            p.layout->draw(&painter, {x, y}, selezione);
        }
        // A selection that goes on past the line shows its line end.
        if (sa <= r.fine && sb > r.fine && r.completa())
            painter.fillRect(QRectF(margine - h + r.misurata(), y,
                                    d.metriche.horizontalAdvance(u' '), d.altezza),
                             palette().brush(QPalette::Highlight));
        const qreal w = r.larghezza(d.metriche.averageCharWidth());
        if (w > d.larghezzaMassima) {
            d.larghezzaMassima = w;
            allargata = true;
        }
        s = d.indice.seguente(r.fine);
        y += d.altezza;
    }
    // Lines far from the screen are laid out again when they come back.
    const qint64 tieni = n - prima + 1;
    d.righe.erase(d.righe.begin(), d.righe.lower_bound(prima - tieni));
    d.righe.erase(d.righe.upper_bound(n + tieni), d.righe.end());
    if (allargata) {
        aggiornaBarre();
        if (inFondo)
            orizzontale->setValue(orizzontale->maximum());
    }
}

void VistaSorgenteXml::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const qreal larghezza = m_dati->larghezzaMassima;
    azzeraRighe();
    m_dati->larghezzaMassima = larghezza;
    aggiornaBarre();
}

void VistaSorgenteXml::changeEvent(QEvent* event)
{
    if (event)
        QAbstractScrollArea::changeEvent(event);
    if (event && event->type() != QEvent::FontChange) {
        if (event->type() == QEvent::PaletteChange)
            viewport()->update();
        return;
    }
    m_dati->metriche = QFontMetricsF(font(), viewport());
    m_dati->altezza = qMax<qreal>(
        1, std::ceil(m_dati->metriche.height() + qMax<qreal>(0, m_dati->metriche.leading())));
    m_dati->avanzamenti.clear();
    azzeraRighe();
    aggiornaBarre();
    viewport()->update();
}

void VistaSorgenteXml::scrollContentsBy(int /*dx*/, int /*dy*/)
{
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
    const qreal x = punto.x() - margine + horizontalScrollBar()->value();
    if (x <= 0)
        return r.inizio;
    estendi(r, x);
    if (r.pezzi.empty())
        return r.inizio;
    auto p = std::find_if(r.pezzi.begin(), r.pezzi.end(),
                          [x](const Pezzo& p) { return x < p.x + p.larghezza; });
    if (p == r.pezzi.end())
        p = std::prev(r.pezzi.end());
    if (!p->layout)
        componi(*p);
    const int unita = p->layout->lineAt(0).xToCursor(x - p->x);
    return byteDopoUnita(m_dati->dati(), p->da, p->a, unita);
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
    if (!(event->modifiers() & Qt::ShiftModifier) || d.ancora < 0)
        d.ancora = pos;
    d.cursore = pos;
    d.trascinando = true;
    viewport()->update();
}

void VistaSorgenteXml::trascina(const QPoint& punto)
{
    const QRect area = viewport()->rect();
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
    const qint64 da = taglio(d.dati(), r.inizio, qMax(r.inizio, pos - 256), r.fine);
    const qint64 a = taglio(d.dati(), pos, qMin(r.fine, pos + 256), r.fine);
    const QString testo = decodifica(d.dati(), da, a);
    QTextBoundaryFinder parole(QTextBoundaryFinder::Word, testo);
    const qint64 qui = unitaTra(d.dati(), da, pos);
    parole.setPosition(qsizetype(qui));
    qsizetype inizio =
        parole.isAtBoundary() && qui < testo.size() ? qui : parole.toPreviousBoundary();
    parole.setPosition(qsizetype(qui));
    qsizetype fine = parole.toNextBoundary();
    if (inizio < 0)
        inizio = 0;
    if (fine < 0)
        fine = testo.size();
    d.ancora = byteDopoUnita(d.dati(), da, a, inizio);
    d.cursore = byteDopoUnita(d.dati(), da, a, fine);
    viewport()->update();
}

void VistaSorgenteXml::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    selezionaParola(event->position().toPoint());
    m_dati->doppioClic.start();
    m_dati->puntoDoppioClic = event->position().toPoint();
    pubblicaSelezione();
}

void VistaSorgenteXml::wheelEvent(QWheelEvent* event)
{
    // Ctrl and the wheel make the text larger or smaller, as in the plain-text editor.
    if (event->modifiers() & Qt::ControlModifier) {
        QFont f = font();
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
