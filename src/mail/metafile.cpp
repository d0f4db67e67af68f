/*
 * Parses Windows metafiles, 16-bit WMF (with or without the placeable header) and EMF, into a
 * Metafile: a list of drawing steps in mapped coordinates plus a frame and, when known, a size in
 * millimetres. LeggiMetafile picks the format from the header. leggiWmf or leggiEmf then walks the
 * records and calls a Lettura, which keeps the drawing state (object table, pen, brush, font,
 * mapping, saved states, open path) and turns each drawing record into PassoMetafile entries
 * through the current mapping. Record gives bounds-checked little-endian reads, so short or
 * malformed records read as zeros instead of past the buffer. Reading stops at the first record
 * whose size does not fit, and caps bound the steps, saved states and objects.
 */
#include "mail/metafile.h"

#include <QStringDecoder>

#include <array>
#include <cmath>
#include <cstring>

namespace mail {

namespace {

// Bounds that keep a hostile file from growing the steps without end.
constexpr std::size_t kMassimoPassi = 200000;
// A SaveDC past this depth is dropped, so a later RestoreDC finds fewer levels than the file
// expects.
constexpr std::size_t kMassimoSalvataggi = 256;
// No slot above this index is ever allocated; a record naming a higher index is ignored.
constexpr std::size_t kMassimoOggetti = 65536;

/// Little-endian reads inside one record; a read past its end gives 0.
class Record {
public:
    // Holds only a view, so the caller's bytes must outlive the Record.
    explicit Record(QByteArrayView b) : m_b(b) {}
    qsizetype size() const { return m_b.size(); }
    bool ha(qsizetype pos, qsizetype n) const
    {
        // Written as n <= size - pos, so a huge n cannot overflow pos + n.
        return pos >= 0 && n >= 0 && pos <= m_b.size() && n <= m_b.size() - pos;
    }
    quint8 u8(qsizetype p) const { return ha(p, 1) ? quint8(m_b[p]) : 0; }
    // Each wider read checks its whole span first, so a value that straddles the end reads as 0,
    // never as a mix of bytes and zeros.
    quint16 u16(qsizetype p) const { return ha(p, 2) ? quint16(u8(p) | (u8(p + 1) << 8)) : 0; }
    qint16 i16(qsizetype p) const { return qint16(u16(p)); }
    quint32 u32(qsizetype p) const
    {
        return ha(p, 4) ? quint32(u16(p) | (quint32(u16(p + 2)) << 16)) : 0;
    }
    qint32 i32(qsizetype p) const { return qint32(u32(p)); }
    double f32(qsizetype p) const
    {
        const quint32 v = u32(p);
        float f = 0;
        std::memcpy(&f, &v, sizeof f);
        // NaN and infinities read as 0, so one bad transform field cannot turn every later
        // coordinate into NaN.
        return std::isfinite(f) ? double(f) : 0.0;
    }
    QByteArrayView parte(qsizetype p, qsizetype n) const
    {
        // An out-of-range span gives an empty view, which callers treat as nothing to draw.
        return ha(p, n) ? m_b.sliced(p, n) : QByteArrayView();
    }
    QByteArrayView da(qsizetype p) const
    {
        // Everything from p to the end. When p equals the size, the view is empty.
        return p >= 0 && p <= m_b.size() ? m_b.sliced(p) : QByteArrayView();
    }

private:
    QByteArrayView m_b;
};

/// Affine transform x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    // The defaults are the identity.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    QPointF applica(QPointF p) const
    {
        return {a * p.x() + c * p.y() + e, b * p.x() + d * p.y() + f};
    }
    /// this after o: first o, then this.
    Affine dopo(const Affine& o) const
    {
        // The matrix product this × o: applying dopo(o) to a point equals applying o first, then
        // this.
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    // The square root of the absolute determinant, an average scale. A map of 2 in x and 8 in y
    // gives 4.
    double scala() const { return std::sqrt(std::abs(a * d - b * c)); }
};

QString nomeAnsi(QByteArrayView b)
{
    // Cuts at the first NUL, which ends the fixed-size face name field; with no NUL the whole
    // field is used.
    const qsizetype fine = b.indexOf('\0');
    // Falls back to Latin-1 when Qt has no Windows-1252 decoder; the two differ only in the
    // 0x80–0x9F range.
    QStringDecoder dec("windows-1252");
    return dec.isValid() ? QString(dec(fine < 0 ? b : b.first(fine))).trimmed()
                         : QString::fromLatin1(fine < 0 ? b : b.first(fine)).trimmed();
}

QString testoAnsi(QByteArrayView b)
{
    // A text record is decoded whole, with no cut at NUL.
    QStringDecoder dec("windows-1252");
    return dec.isValid() ? QString(dec(b)) : QString::fromLatin1(b);
}

QString testoUtf16(const Record& r, qsizetype pos, qsizetype caratteri)
{
    // The whole 2 × caratteri span must be present; a shorter record gives an empty string, not a
    // partial one.
    if (caratteri <= 0 || !r.ha(pos, caratteri * 2))
        return {};
    QString s;
    s.reserve(caratteri);
    for (qsizetype i = 0; i < caratteri; ++i)
        s.append(QChar(r.u16(pos + 2 * i)));
    // A name padded with NULs keeps only the units before the first one.
    const qsizetype fine = s.indexOf(QChar(0));
    return fine < 0 ? s : s.left(fine);
}

// One slot of the object table. Only the member that matches tipo means anything. Altro fills a
// slot for palettes and regions but changes nothing when selected.
struct Oggetto {
    enum class Tipo { Penna, Pennello, Carattere, Altro };
    Tipo tipo = Tipo::Altro;
    PennaMetafile penna;
    PennelloMetafile pennello;
    CarattereMetafile carattere;
};

// The drawing state that SaveDC and RestoreDC save and restore as a whole. Colours are 24-bit,
// with the top byte cleared where they are read. modo 1 maps without scaling. alterna true selects
// the alternate fill rule, and opaco starts true.
struct Stato {
    PennaMetafile penna;
    PennelloMetafile pennello;
    CarattereMetafile carattere;
    quint32 coloreTesto = 0;
    quint32 coloreSfondo = 0xFFFFFF;
    bool opaco = true;
    int allineamento = 0;
    bool alterna = true;
    QPointF posizione;
    int modo = 1;
    QPointF finestraOrigine;
    QPointF finestraEstensione{1, 1};
    bool finestraImpostata = false;
    QPointF vistaOrigine;
    QPointF vistaEstensione{1, 1};
    Affine mondo;
};

// The low four bits give the style. 5 is the null pen, 0–4 are kept, and anything higher becomes 0
// (solid). The width is made positive but stays in logical units until passo() maps it.
PennaMetafile pennaDaStile(quint32 stile, double larghezza, quint32 colore)
{
    PennaMetafile p;
    p.nulla = (stile & 0xF) == 5;
    p.stile = int(stile & 0xF) <= 4 ? int(stile & 0xF) : 0;
    p.larghezza = std::abs(larghezza);
    p.colore = colore & 0xFFFFFF;
    return p;
}

// A hatch index outside 0–5 is stored as -1. For pattern styles, the colour passed in is
// discarded.
PennelloMetafile pennelloDaStile(quint32 stile, quint32 colore, quint32 tratteggio)
{
    PennelloMetafile p;
    p.colore = colore & 0xFFFFFF;
    switch (stile) {
        case 0:  // solid
            break;
        case 1:  // null
            p.nullo = true;
            break;
        case 2:  // hatched
            p.tratteggio = tratteggio <= 5 ? int(tratteggio) : -1;
            break;
        default:  // patterns: drawn as a mid grey
            p.colore = 0xC0C0C0;
            break;
    }
    return p;
}

/// Reads the records into steps, keeping the drawing state as a device context does.
class Lettura {
public:
    // emf selects which of the two mappings mappa() builds.
    explicit Lettura(bool emf) { m_mf.emf = emf; }

    Metafile& metafile() { return m_mf; }
    Stato& stato() { return m_stato; }
    // Once the step cap is reached, both record loops stop.
    bool pieno() const { return m_mf.passi.size() >= kMassimoPassi; }

    // --- mapping -----------------------------------------------------------------------

    /// For a WMF: the window given at start (placeable header or first window records).
    void finestraIniziale(QPointF origine, QPointF estensione)
    {
        // Called before the records are read. A zero width or height means there is no initial
        // window, and WMF coordinates then pass through unscaled.
        m_inizialeOrigine = origine;
        m_inizialeEstensione = estensione;
        m_haIniziale = estensione.x() != 0 && estensione.y() != 0;
    }
    // Reference-device pixels per millimetre, used by the metric map modes. It starts at 96 dpi.
    void dispositivo(QPointF pixelPerMm) { m_pixelPerMm = pixelPerMm; }

    // Recomputed on every call from the current state, so a later window, viewport, mode or world
    // change affects only the records that follow it.
    Affine mappa() const
    {
        const Stato& s = m_stato;
        Affine m;
        if (!m_mf.emf) {
            // WMF: coordinates are mapped back onto the initial window, so every step stays in the
            // initial window's units whatever window later records set. Example: initial window at
            // 0,0 with extent 1000, current window extent 500: kx is 2, and logical 250 maps to
            // 500.
            if (m_haIniziale && s.finestraEstensione.x() != 0 && s.finestraEstensione.y() != 0) {
                const double kx = m_inizialeEstensione.x() / s.finestraEstensione.x();
                const double ky = m_inizialeEstensione.y() / s.finestraEstensione.y();
                m = {kx,
                     0,
                     0,
                     ky,
                     m_inizialeOrigine.x() - s.finestraOrigine.x() * kx,
                     m_inizialeOrigine.y() - s.finestraOrigine.y() * ky};
            }
            return m;
        }
        double kx = 1, ky = 1;
        // Modes 7 and 8 scale by viewport extent over window extent. A zero window extent leaves
        // the scale at 1.
        if (s.modo == 7 || s.modo == 8) {
            if (s.finestraEstensione.x() != 0 && s.finestraEstensione.y() != 0) {
                kx = s.vistaEstensione.x() / s.finestraEstensione.x();
                ky = s.vistaEstensione.y() / s.finestraEstensione.y();
            }
        } else if (s.modo >= 2 && s.modo <= 6) {
            // Millimetres per logical unit for modes 2–6, so kx comes out in pixels per unit. y is
            // negated because these modes count upward. At 96 dpi, mode 2 gives about 3.78 × 0.1 ≈
            // 0.378 pixels per unit.
            static constexpr std::array<double, 5> mm{0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
            kx = m_pixelPerMm.x() * mm[std::size_t(s.modo - 2)];
            ky = -m_pixelPerMm.y() * mm[std::size_t(s.modo - 2)];
        }
        // Moves the window origin onto the viewport origin. Mode 1 and any unknown mode keep a
        // scale of 1.
        const Affine vista{kx,
                           0,
                           0,
                           ky,
                           s.vistaOrigine.x() - s.finestraOrigine.x() * kx,
                           s.vistaOrigine.y() - s.finestraOrigine.y() * ky};
        // The world transform applies first, then window to viewport.
        return vista.dopo(s.mondo);
    }
    QPointF punto(double x, double y) const { return mappa().applica({x, y}); }
    // Lengths scale by the average factor, so a non-uniform map gives an averaged pen width.
    double lunghezza(double l) const { return l * mappa().scala(); }
    // Font height follows the image of a vertical unit vector, the length of the map's second
    // column, so it keeps its size under rotation.
    double altezza(double h) const
    {
        const Affine m = mappa();
        return h * std::sqrt(m.c * m.c + m.d * m.d);
    }

    // --- objects ----------------------------------------------------------------------

    void dimensionaOggetti(std::size_t n) { m_oggetti.resize(std::min(n, kMassimoOggetti)); }
    /// WMF: a new object takes the first free slot.
    void aggiungiOggetto(const Oggetto& o)
    {
        // A new object takes the first free slot, because WMF numbers objects by slot. With no
        // free slot the table grows up to the cap; beyond that the object is dropped.
        for (auto& slot : m_oggetti) {
            if (!slot) {
                slot = o;
                return;
            }
        }
        if (m_oggetti.size() < kMassimoOggetti)
            m_oggetti.emplace_back(o);
    }
    /// EMF: objects name their slot.
    void mettiOggetto(quint32 indice, const Oggetto& o)
    {
        // An index past the cap is ignored. Any other index grows the table as needed and replaces
        // whatever the slot held.
        if (indice >= kMassimoOggetti)
            return;
        if (indice >= m_oggetti.size())
            m_oggetti.resize(indice + 1);
        m_oggetti[indice] = o;
    }
    void cancellaOggetto(quint32 indice)
    {
        // Deleting an unknown index does nothing. The state keeps its own copy, so deleting a
        // selected object changes nothing already selected.
        if (indice < m_oggetti.size())
            m_oggetti[indice].reset();
    }
    void selezionaOggetto(quint32 indice)
    {
        // In EMF, a set high bit names a stock object by the remaining bits.
        if (m_mf.emf && (indice & 0x80000000u)) {
            selezionaStock(indice & 0x7FFFFFFFu);
            return;
        }
        // An empty or out-of-range slot leaves the state unchanged.
        if (indice >= m_oggetti.size() || !m_oggetti[indice])
            return;
        const Oggetto& o = *m_oggetti[indice];
        switch (o.tipo) {
            case Oggetto::Tipo::Penna:
                m_stato.penna = o.penna;
                break;
            case Oggetto::Tipo::Pennello:
                m_stato.pennello = o.pennello;
                break;
            case Oggetto::Tipo::Carattere:
                m_stato.carattere = o.carattere;
                break;
            case Oggetto::Tipo::Altro:
                break;
        }
    }
    // Stock numbers: 0–4 are solid brushes from white through greys to black, 5 the null brush, 6
    // and 7 white and black pens, 8 the null pen, and the listed font numbers reset the font. 9,
    // 15 and anything above 17 change nothing.
    void selezionaStock(quint32 n)
    {
        static constexpr std::array<quint32, 5> grigi{0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
        if (n <= 4)
            m_stato.pennello = pennelloDaStile(0, grigi[n], 0);
        else if (n == 5)
            m_stato.pennello = pennelloDaStile(1, 0, 0);
        else if (n == 6 || n == 7)
            m_stato.penna = pennaDaStile(0, 0, n == 6 ? 0xFFFFFF : 0);
        else if (n == 8)
            m_stato.penna = pennaDaStile(5, 0, 0);
        else if ((n >= 10 && n <= 14) || n == 16 || n == 17)
            m_stato.carattere = CarattereMetafile{};
    }

    // --- save and restore -------------------------------------------------------------

    void salva()
    {
        // Above the cap, a save is dropped without notice.
        if (m_salvati.size() < kMassimoSalvataggi)
            m_salvati.push_back(m_stato);
    }
    // The restored level is removed along with every level above it. With three saved, -1 restores
    // the third and leaves two, and 1 restores the first and leaves none. 0, or a level that does
    // not exist, changes nothing.
    void ripristina(int quale)
    {
        // Negative: that many back; positive: that level from the first.
        std::size_t livello = 0;
        if (quale < 0) {
            const std::size_t indietro = std::size_t(-qint64(quale));
            if (indietro > m_salvati.size())
                return;
            livello = m_salvati.size() - indietro;
        } else {
            if (quale == 0 || std::size_t(quale) > m_salvati.size())
                return;
            livello = std::size_t(quale) - 1;
        }
        m_stato = m_salvati[livello];
        m_salvati.resize(livello);
    }

    // --- paths ------------------------------------------------------------------------

    void iniziaPercorso()
    {
        // From here on figures are collected instead of emitted; an unfinished earlier path is
        // discarded.
        m_percorso.clear();
        m_inPercorso = true;
    }
    // Stops collecting but keeps the figures for a later fill or stroke record.
    void finePercorso() { m_inPercorso = false; }
    void chiudiFigura()
    {
        if (!m_percorso.empty())
            m_percorso.back().chiusa = true;
    }
    // Emits every collected figure as one step, with the current pen and brush, then empties the
    // path. An empty path emits nothing but still ends collection.
    void disegnaPercorso(bool riempi, bool traccia)
    {
        m_inPercorso = false;
        if (m_percorso.empty())
            return;
        PassoMetafile p = passo(PassoMetafile::Tipo::Percorso, riempi, traccia);
        p.figure = std::move(m_percorso);
        m_percorso.clear();
        aggiungi(std::move(p));
    }

    // --- drawing ----------------------------------------------------------------------

    /// Points in logical units, drawn as one figure; `daPosizione` starts at the current
    /// position (the ...To records).
    void figura(const std::vector<QPointF>& logici, bool chiusa, bool riempi, bool bezier,
                bool daPosizione)
    {
        // Points are mapped at once, so a figure holds mapped coordinates while the current
        // position stays logical.
        FiguraMetafile f;
        if (daPosizione)
            f.punti.push_back(punto(m_stato.posizione.x(), m_stato.posizione.y()));
        for (const QPointF& q : logici)
            f.punti.push_back(punto(q.x(), q.y()));
        f.curva.assign(f.punti.size(), false);
        // Bezier points are a start point followed by groups of three, and the first point of each
        // group is flagged. For 7 points, indexes 1 and 4 are flagged.
        if (bezier)
            for (std::size_t i = 1; i + 2 < f.punti.size(); i += 3)
                f.curva[i] = true;
        f.chiusa = chiusa;
        // The position moves to the last logical point even when the figure turns out too short to
        // draw.
        if (daPosizione && !logici.empty())
            m_stato.posizione = logici.back();
        // A single point draws nothing, whether from a ...To record with no points or a one-point
        // polyline.
        if (f.punti.size() < 2)
            return;
        if (m_inPercorso) {
            // A ...To record goes on with the figure under way.
            if (daPosizione && !m_percorso.empty() && !m_percorso.back().chiusa) {
                FiguraMetafile& g = m_percorso.back();
                const std::size_t base = g.punti.size();
                g.punti.insert(g.punti.end(), f.punti.begin() + 1, f.punti.end());
                g.curva.resize(g.punti.size(), false);
                for (std::size_t i = 1; i < f.curva.size(); ++i)
                    g.curva[base + i - 1] = f.curva[i];
            } else {
                m_percorso.push_back(std::move(f));
            }
            return;
        }
        // Outside a path, each figure is a step of its own: always stroked, and filled only when
        // the caller asks.
        PassoMetafile p = passo(PassoMetafile::Tipo::Percorso, riempi, true);
        p.figure.push_back(std::move(f));
        aggiungi(std::move(p));
    }
    void sposta(double x, double y)
    {
        // Inside a path, a one-point figure is opened, so the following ...To records extend it.
        m_stato.posizione = {x, y};
        if (m_inPercorso) {
            FiguraMetafile f;
            f.punti.push_back(punto(x, y));
            f.curva.push_back(false);
            m_percorso.push_back(std::move(f));
        }
    }
    void linea(double x, double y)
    {
        // figura starts from the current position, and so also joins the open figure inside a
        // path.
        figura({QPointF(x, y)}, false, false, false, true);
        m_stato.posizione = {x, y};
    }
    void rettangolo(double l, double t, double r, double b)
    {
        figura({{l, t}, {r, t}, {r, b}, {l, b}}, true, true, false, false);
    }
    void ellisse(double l, double t, double r, double b)
    {
        // The box is built from two mapped corners and normalised, so a flipped axis still gives a
        // positive size.
        PassoMetafile p = passo(PassoMetafile::Tipo::Ellisse, true, true);
        p.rettangolo = QRectF(punto(l, t), punto(r, b)).normalized();
        aggiungi(std::move(p));
    }
    void rettangoloArrotondato(double l, double t, double r, double b, double w, double h)
    {
        PassoMetafile p = passo(PassoMetafile::Tipo::RettangoloArrotondato, true, true);
        p.rettangolo = QRectF(punto(l, t), punto(r, b)).normalized();
        const Affine m = mappa();
        // The corner radii are half the given ellipse width and height, scaled by the map's x and
        // y factors; shear and rotation terms are not used.
        p.angoli = {std::abs(w * m.a) / 2, std::abs(h * m.d) / 2};
        aggiungi(std::move(p));
    }
    void riempimento(double l, double t, double r, double b, quint32 colore)
    {
        // Fills with the given colour rather than the current brush, and never strokes.
        PassoMetafile p = passo(PassoMetafile::Tipo::Riempimento, true, false);
        p.pennello = pennelloDaStile(0, colore, 0);
        p.rettangolo = QRectF(punto(l, t), punto(r, b)).normalized();
        aggiungi(std::move(p));
    }
    void testo(double x, double y, const QString& t)
    {
        if (t.isEmpty())
            return;
        // With TA_UPDATECP set, the text goes at the current position and the point in the record
        // is ignored.
        if (m_stato.allineamento & 1)  // TA_UPDATECP
            x = m_stato.posizione.x(), y = m_stato.posizione.y();
        PassoMetafile p = passo(PassoMetafile::Tipo::Testo, false, false);
        p.punto = punto(x, y);
        p.testo = t;
        p.carattere = m_stato.carattere;
        // The height goes through the map; alignment, colours and opacity are copied from the
        // state as it is now.
        p.carattere.altezza = altezza(m_stato.carattere.altezza);
        p.coloreTesto = m_stato.coloreTesto;
        p.allineamento = m_stato.allineamento;
        p.sfondoOpaco = m_stato.opaco;
        p.coloreSfondo = m_stato.coloreSfondo;
        aggiungi(std::move(p));
    }
    /// A bitmap drawn into the logical rectangle x, y, w, h; the source part in the DIB's own
    /// pixels (bottom-up as the DIB counts them).
    void immagine(QByteArrayView info, QByteArrayView pixel, double x, double y, double w, double h,
                  QRectF sorgente, quint32 rop)
    {
        // A DIB that BmpDaDib cannot wrap is skipped, with no step.
        QByteArray bmp = BmpDaDib(info, pixel);
        if (bmp.isEmpty())
            return;
        PassoMetafile p = passo(PassoMetafile::Tipo::Immagine, false, false);
        const Record r(info);
        // The height is read from a 12-byte core header or from a larger info header; a positive
        // height means the rows are stored bottom-up.
        const qint64 altezzaDib = r.u32(0) == 12 ? r.i16(6) : r.i32(8);
        if (altezzaDib > 0 && sorgente.isValid())
            sorgente.moveTop(double(altezzaDib) - sorgente.top() - sorgente.height());
        p.sorgente = sorgente;
        const QPointF a = punto(x, y);
        const QPointF b = punto(x + w, y + h);
        // Left unnormalised, so a negative width or height keeps its sign.
        p.rettangolo = QRectF(a, b);
        p.bmp = std::move(bmp);
        // Three raster operations get mescola codes 1 to 3; every other operation, plain copy
        // included, keeps the default.
        switch (rop) {
            case 0x008800C6:
                p.mescola = 1;
                break;
            case 0x00EE0086:
                p.mescola = 2;
                break;
            case 0x00660046:
                p.mescola = 3;
                break;
            default:
                break;
        }
        aggiungi(std::move(p));
    }

private:
    // The pen width is mapped here. A null pen or brush turns off stroking or filling, whatever
    // the caller asked.
    PassoMetafile passo(PassoMetafile::Tipo tipo, bool riempi, bool traccia) const
    {
        PassoMetafile p;
        p.tipo = tipo;
        p.penna = m_stato.penna;
        p.penna.larghezza = lunghezza(m_stato.penna.larghezza);
        p.pennello = m_stato.pennello;
        p.riempi = riempi && !m_stato.pennello.nullo;
        p.traccia = traccia && !m_stato.penna.nulla;
        p.alterna = m_stato.alterna;
        return p;
    }
    void aggiungi(PassoMetafile p)
    {
        // Steps past the cap are dropped, and pieno() then ends the record loop.
        if (m_mf.passi.size() < kMassimoPassi)
            m_mf.passi.push_back(std::move(p));
    }

    Metafile m_mf;
    Stato m_stato;
    std::vector<Stato> m_salvati;
    // An empty optional is a free slot.
    std::vector<std::optional<Oggetto>> m_oggetti;
    // Figures of the path being built, already in mapped coordinates.
    std::vector<FiguraMetafile> m_percorso;
    bool m_inPercorso = false;
    QPointF m_inizialeOrigine;
    QPointF m_inizialeEstensione;
    bool m_haIniziale = false;
    // 96 dpi until an EMF header gives the reference device.
    QPointF m_pixelPerMm{96 / 25.4, 96 / 25.4};
};

// --- WMF --------------------------------------------------------------------------------

constexpr quint32 kPlaceable = 0x9AC6CDD7;

// n pairs of 16-bit x, y values. A count the record cannot hold gives no points at all.
std::vector<QPointF> puntiWmf(const Record& r, qsizetype pos, qsizetype n)
{
    std::vector<QPointF> v;
    if (n <= 0 || !r.ha(pos, n * 4))
        return v;
    v.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        v.emplace_back(r.i16(pos + 4 * i), r.i16(pos + 4 * i + 2));
    return v;
}

// The 16-bit font record: height, escapement in tenths of a degree, weight, the three style bytes,
// and at 18 a face name of at most 32 bytes, cut at the NUL.
CarattereMetafile carattereWmf(const Record& r, qsizetype p)
{
    CarattereMetafile c;
    c.altezza = r.i16(p);
    c.inclinazione = r.i16(p + 4) / 10.0;
    c.peso = r.i16(p + 8);
    c.corsivo = r.u8(p + 10) != 0;
    c.sottolineato = r.u8(p + 11) != 0;
    c.barrato = r.u8(p + 12) != 0;
    c.nome = nomeAnsi(r.parte(p + 18, std::min<qsizetype>(32, r.size() - p - 18)));
    return c;
}

/// The first window the records set, for a WMF without the placeable header.
void primaFinestraWmf(QByteArrayView dati, qsizetype pos, QPointF& origine, QPointF& estensione)
{
    // Parameters are stored y first, hence the swapped reads. Only the first origin counts, and
    // the first extent ends the scan, so an origin after it is never seen.
    bool haOrigine = false;
    while (pos + 6 <= dati.size()) {
        const Record h(dati.sliced(pos));
        const qint64 parole = h.u32(0);
        const quint16 funzione = h.u16(4);
        // Stops as the main loop does: on a record under 3 words, function 0, or a size that runs
        // past the data.
        if (parole < 3 || funzione == 0 || parole * 2 > dati.size() - pos)
            return;
        const Record r(dati.sliced(pos, parole * 2));
        if (funzione == 0x020B && !haOrigine) {
            origine = {double(r.i16(8)), double(r.i16(6))};
            haOrigine = true;
        } else if (funzione == 0x020C) {
            estensione = {double(r.i16(8)), double(r.i16(6))};
            return;
        }
        pos += parole * 2;
    }
}

void leggiWmf(QByteArrayView dati, Lettura& l)
{
    qsizetype pos = 0;
    QRectF cornice;
    // The 22-byte placeable header gives the frame in logical units and the units per inch.
    if (Record(dati).u32(0) == kPlaceable) {
        const Record h(dati);
        cornice = QRectF(QPointF(h.i16(6), h.i16(8)), QPointF(h.i16(10), h.i16(12)));
        // Example: a frame 1440 units wide at 1440 units per inch gives 25.4 mm.
        if (const int pollice = h.u16(14); pollice > 0)
            l.metafile().millimetri = QSizeF(std::abs(cornice.width()) * 25.4 / pollice,
                                             std::abs(cornice.height()) * 25.4 / pollice);
        pos = 22;
    }
    // Next comes the standard header: type 1 or 2, header size 9 words (18 bytes). Anything else
    // yields no steps and so no metafile.
    const Record intestazione(dati.sliced(std::min(pos, dati.size())));
    const quint16 tipo = intestazione.u16(0);
    if ((tipo != 1 && tipo != 2) || intestazione.u16(2) != 9 || !intestazione.ha(0, 18))
        return;
    // The slot count from the header sizes the object table.
    l.dimensionaOggetti(intestazione.u16(10));
    pos += 18;
    // Without a placeable header, the first window records give the frame.
    if (cornice.isNull()) {
        QPointF o;
        QPointF e;
        primaFinestraWmf(dati, pos, o, e);
        if (e.x() != 0 && e.y() != 0)
            cornice = QRectF(o, QSizeF(e.x(), e.y()));
    }
    // The initial window is both the mapping target and the current window, so records before any
    // window change map 1:1.
    if (!cornice.isNull()) {
        l.finestraIniziale(cornice.topLeft(), {cornice.width(), cornice.height()});
        l.stato().finestraOrigine = cornice.topLeft();
        l.stato().finestraEstensione = {cornice.width(), cornice.height()};
    }
    l.metafile().cornice = cornice;

    Stato& s = l.stato();
    // Each record starts with its size in 16-bit words, then its function. Function 0, fewer than
    // 3 words, or a size past the data stops reading.
    while (pos + 6 <= dati.size() && !l.pieno()) {
        const Record h(dati.sliced(pos));
        const qint64 parole = h.u32(0);
        const quint16 funzione = h.u16(4);
        if (funzione == 0 || parole < 3 || parole * 2 > dati.size() - pos)
            break;
        const Record r(dati.sliced(pos, parole * 2));
        // pos advances before the switch, so any case can simply break.
        pos += parole * 2;
        constexpr qsizetype p = 6;  // first parameter
        switch (funzione) {
            case 0x020B:  // SETWINDOWORG
                // WMF stores parameters last first: y at p, x at p + 2.
                s.finestraOrigine = {double(r.i16(p + 2)), double(r.i16(p))};
                break;
            case 0x020C:  // SETWINDOWEXT
                s.finestraEstensione = {double(r.i16(p + 2)), double(r.i16(p))};
                break;
            case 0x020F:  // OFFSETWINDOWORG
                s.finestraOrigine += QPointF(r.i16(p + 2), r.i16(p));
                break;
            case 0x0410: {  // SCALEWINDOWEXT
                // Stored order: y denominator, y numerator, x denominator, x numerator. A zero
                // denominator leaves the extent unchanged.
                const int yDen = r.i16(p), yNum = r.i16(p + 2), xDen = r.i16(p + 4),
                          xNum = r.i16(p + 6);
                if (xDen != 0 && yDen != 0)
                    s.finestraEstensione = {s.finestraEstensione.x() * xNum / xDen,
                                            s.finestraEstensione.y() * yNum / yDen};
                break;
            }
            case 0x001E:  // SAVEDC
                l.salva();
                break;
            case 0x0127:  // RESTOREDC
                l.ripristina(r.i16(p));
                break;
            case 0x0209:  // SETTEXTCOLOR
                s.coloreTesto = r.u32(p) & 0xFFFFFF;
                break;
            case 0x0201:  // SETBKCOLOR
                s.coloreSfondo = r.u32(p) & 0xFFFFFF;
                break;
            case 0x0102:  // SETBKMODE
                // Only 2 means opaque; every other value is transparent.
                s.opaco = r.u16(p) == 2;
                break;
            case 0x0106:  // SETPOLYFILLMODE
                // 2 selects the winding rule; every other value selects alternate.
                s.alterna = r.u16(p) != 2;
                break;
            case 0x012E:  // SETTEXTALIGN
                s.allineamento = r.u16(p);
                break;
            case 0x02FA: {  // CREATEPENINDIRECT
                Oggetto o;
                o.tipo = Oggetto::Tipo::Penna;
                // Style at p, the width's x at p + 2, and the colour at p + 6, past the unused y.
                o.penna = pennaDaStile(r.u16(p), r.i16(p + 2), r.u32(p + 6));
                l.aggiungiOggetto(o);
                break;
            }
            case 0x02FC: {  // CREATEBRUSHINDIRECT
                Oggetto o;
                o.tipo = Oggetto::Tipo::Pennello;
                o.pennello = pennelloDaStile(r.u16(p), r.u32(p + 2), r.u16(p + 6));
                l.aggiungiOggetto(o);
                break;
            }
            case 0x02FB: {  // CREATEFONTINDIRECT
                Oggetto o;
                o.tipo = Oggetto::Tipo::Carattere;
                o.carattere = carattereWmf(r, p);
                l.aggiungiOggetto(o);
                break;
            }
            case 0x0142:    // DIBCREATEPATTERNBRUSH
            case 0x01F9: {  // CREATEPATTERNBRUSH
                Oggetto o;
                o.tipo = Oggetto::Tipo::Pennello;
                // Pattern brushes take a slot and select as the mid grey of pennelloDaStile's
                // pattern case.
                o.pennello = pennelloDaStile(3, 0, 0);
                l.aggiungiOggetto(o);
                break;
            }
            case 0x00F7:  // CREATEPALETTE
            case 0x06FF:  // CREATEREGION
                // Palettes and regions only occupy a slot, which keeps later object numbers
                // aligned.
                l.aggiungiOggetto(Oggetto{});
                break;
            case 0x012D:  // SELECTOBJECT
                l.selezionaOggetto(r.u16(p));
                break;
            case 0x01F0:  // DELETEOBJECT
                l.cancellaOggetto(r.u16(p));
                break;
            case 0x0214:  // MOVETO
                l.sposta(r.i16(p + 2), r.i16(p));
                break;
            case 0x0213:  // LINETO
                l.linea(r.i16(p + 2), r.i16(p));
                break;
            case 0x041B:  // RECTANGLE
                // Stored order: bottom, right, top, left.
                l.rettangolo(r.i16(p + 6), r.i16(p + 4), r.i16(p + 2), r.i16(p));
                break;
            case 0x0418:  // ELLIPSE
                l.ellisse(r.i16(p + 6), r.i16(p + 4), r.i16(p + 2), r.i16(p));
                break;
            case 0x061C:  // ROUNDRECT
                l.rettangoloArrotondato(r.i16(p + 10), r.i16(p + 8), r.i16(p + 6), r.i16(p + 4),
                                        r.i16(p + 2), r.i16(p));
                break;
            case 0x0324:    // POLYGON
            case 0x0325: {  // POLYLINE
                // The count is at p and the points start at p + 2.
                const auto punti = puntiWmf(r, p + 2, r.i16(p));
                l.figura(punti, funzione == 0x0324, funzione == 0x0324, false, false);
                break;
            }
            case 0x0538: {  // POLYPOLYGON
                const qsizetype n = r.u16(p);
                // n figure counts come first, then all the points. A count that runs out stops the
                // remaining figures.
                if (!r.ha(p + 2, n * 2))
                    break;
                qsizetype q = p + 2 + n * 2;
                // All polygons go into one path step, so they are filled together.
                l.iniziaPercorso();
                for (qsizetype i = 0; i < n; ++i) {
                    const qsizetype k = r.i16(p + 2 + i * 2);
                    const auto punti = puntiWmf(r, q, k);
                    if (punti.empty())
                        break;
                    q += k * 4;
                    l.figura(punti, true, true, false, false);
                }
                l.disegnaPercorso(true, true);
                break;
            }
            case 0x0521: {  // TEXTOUT
                const qsizetype n = r.i16(p);
                if (n <= 0 || !r.ha(p + 2, n))
                    break;
                // The string is padded to an even length, then y and x follow: a 5-byte string
                // puts y at p + 8.
                const qsizetype dopo = p + 2 + ((n + 1) & ~qsizetype(1));
                l.testo(r.i16(dopo + 2), r.i16(dopo), testoAnsi(r.parte(p + 2, n)));
                break;
            }
            case 0x0A32: {  // EXTTEXTOUT
                const qsizetype n = r.i16(p + 4);
                const quint16 opzioni = r.u16(p + 6);
                // Option bits 0x0006 put an 8-byte rectangle before the string; the spacing array
                // after the string is not read.
                const qsizetype inizio = p + 8 + ((opzioni & 0x0006) ? 8 : 0);
                if (n > 0 && r.ha(inizio, n))
                    l.testo(r.i16(p + 2), r.i16(p), testoAnsi(r.parte(inizio, n)));
                break;
            }
            case 0x0F43: {  // STRETCHDIB
                const quint32 rop = r.u32(p);
                if (r.u16(p + 4) != 0)  // palette indices: no palette to read them with
                    break;
                // Source x, y, width and height at p+12, p+10, p+8, p+6; destination at p+20,
                // p+18, p+16, p+14; the DIB starts at p + 22.
                const QRectF sorgente(r.i16(p + 12), r.i16(p + 10), r.i16(p + 8), r.i16(p + 6));
                l.immagine(r.da(p + 22), {}, r.i16(p + 20), r.i16(p + 18), r.i16(p + 16),
                           r.i16(p + 14), sorgente, rop);
                break;
            }
            case 0x0B41:    // DIBSTRETCHBLT
            case 0x0940: {  // DIBBITBLT
                const bool stretch = funzione == 0x0B41;
                const quint32 rop = r.u32(p);
                // A record exactly (funzione >> 8) + 3 words long carries no bitmap. For DIBBITBLT
                // that is 12 words.
                const bool conDib = parole != (funzione >> 8) + 3;
                const qsizetype k = p + 4;
                // Fields from the end back: XDest, YDest, (DestWidth, DestHeight).
                double sx = 0, sy = 0, sw = 0, sh = 0, dx = 0, dy = 0, dw = 0, dh = 0;
                qsizetype q = k;
                if (stretch) {
                    sh = r.i16(q), sw = r.i16(q + 2), sy = r.i16(q + 4), sx = r.i16(q + 6);
                    // A record without a bitmap has one word more before the destination fields,
                    // hence 10 rather than 8.
                    q += conDib ? 8 : 10;
                    dh = r.i16(q), dw = r.i16(q + 2), dy = r.i16(q + 4), dx = r.i16(q + 6);
                    q += 8;
                } else {
                    sy = r.i16(q), sx = r.i16(q + 2);
                    q += conDib ? 4 : 6;
                    dh = r.i16(q), dw = r.i16(q + 2), dy = r.i16(q + 4), dx = r.i16(q + 6);
                    sw = dw, sh = dh;
                    q += 8;
                }
                // Without a bitmap, only the white and black operations and a copy of a non-null
                // brush become fills; every other operation draws nothing.
                if (conDib)
                    l.immagine(r.da(q), {}, dx, dy, dw, dh, QRectF(sx, sy, sw, sh), rop);
                else if (rop == 0x00FF0062 || rop == 0x00000042)
                    l.riempimento(dx, dy, dx + dw, dy + dh, rop == 0x00FF0062 ? 0xFFFFFF : 0);
                else if (rop == 0x00F00021 && !s.pennello.nullo)
                    l.riempimento(dx, dy, dx + dw, dy + dh, s.pennello.colore);
                break;
            }
            case 0x0D33: {  // SETDIBTODEV
                // A colour usage other than 0 is skipped, as in STRETCHDIB.
                if (r.u16(p) != 0)
                    break;
                const double h = r.i16(p + 10), w = r.i16(p + 12);
                // Drawn at its own size with a plain copy.
                l.immagine(r.da(p + 18), {}, r.i16(p + 16), r.i16(p + 14), w, h,
                           QRectF(r.i16(p + 8), r.i16(p + 6), w, h), 0x00CC0020);
                break;
            }
            default:
                break;
        }
    }
}

// --- EMF --------------------------------------------------------------------------------

std::vector<QPointF> puntiEmf(const Record& r, qsizetype pos, qint64 n, bool corti)
{
    // corti reads 16-bit pairs, otherwise 32-bit ones. The count is checked against the record
    // size first, so n × passo cannot overflow.
    std::vector<QPointF> v;
    const qsizetype passo = corti ? 4 : 8;
    if (n <= 0 || n > r.size() / passo || !r.ha(pos, n * passo))
        return v;
    v.reserve(std::size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        v.emplace_back(corti ? r.i16(pos + 4 * i) : r.i32(pos + 8 * i),
                       corti ? r.i16(pos + 4 * i + 2) : r.i32(pos + 8 * i + 4));
    return v;
}

Affine affineEmf(const Record& r, qsizetype p)
{
    // The six floats are stored in the order a, b, c, d, e, f of Affine.
    return {r.f32(p), r.f32(p + 4), r.f32(p + 8), r.f32(p + 12), r.f32(p + 16), r.f32(p + 20)};
}

// Height, escapement, weight, the style bytes at 20–22, and a face name of 32 UTF-16 units at 28.
CarattereMetafile carattereEmf(const Record& r, qsizetype p)
{
    CarattereMetafile c;
    c.altezza = r.i32(p);
    c.inclinazione = r.i32(p + 8) / 10.0;
    c.peso = r.i32(p + 16);
    c.corsivo = r.u8(p + 20) != 0;
    c.sottolineato = r.u8(p + 21) != 0;
    c.barrato = r.u8(p + 22) != 0;
    c.nome = testoUtf16(r, p + 28, 32).trimmed();
    return c;
}

void immagineEmf(const Record& r, Lettura& l, qsizetype offInfo, qsizetype dimInfo,
                 qsizetype offPixel, qsizetype dimPixel, double x, double y, double w, double h,
                 QRectF sorgente, quint32 rop)
{
    // Offsets count from the record start. A missing header or pixel span draws nothing.
    const QByteArrayView info = r.parte(offInfo, dimInfo);
    const QByteArrayView pixel = r.parte(offPixel, dimPixel);
    if (info.isEmpty() || pixel.isEmpty())
        return;
    l.immagine(info, pixel, x, y, w, h, sorgente, rop);
}

void leggiEmf(QByteArrayView dati, Lettura& l)
{
    const Record intestazione(dati);
    // The header size at 4 must cover the 88 bytes read here and fit inside the data.
    const qint64 dimIntestazione = intestazione.u32(4);
    if (dimIntestazione < 88 || dimIntestazione > dati.size())
        return;
    // The bounds are inclusive device pixels, hence + 1. The frame is in hundredths of a
    // millimetre.
    const QRectF limiti(QPointF(intestazione.i32(8), intestazione.i32(12)),
                        QPointF(intestazione.i32(16) + 1, intestazione.i32(20) + 1));
    const QRectF telaio(QPointF(intestazione.i32(24), intestazione.i32(28)),
                        QPointF(intestazione.i32(32), intestazione.i32(36)));
    const double pixelX = intestazione.i32(72), pixelY = intestazione.i32(76);
    const double mmX = intestazione.i32(80), mmY = intestazione.i32(84);
    QPointF perMm(96 / 25.4, 96 / 25.4);
    // Reference-device pixels and millimetres at 72–84 give pixels per millimetre; any
    // non-positive value keeps 96 dpi.
    if (pixelX > 0 && pixelY > 0 && mmX > 0 && mmY > 0)
        perMm = {pixelX / mmX, pixelY / mmY};
    l.dispositivo(perMm);
    // The frame is in hundredths of a millimetre; the steps are in the reference device's pixels.
    const QRectF cornice(
        QPointF(telaio.left() * perMm.x() / 100, telaio.top() * perMm.y() / 100),
        QPointF(telaio.right() * perMm.x() / 100, telaio.bottom() * perMm.y() / 100));
    // Example: a frame right edge of 21000 at about 3.78 px/mm gives about 793.8. A frame of zero
    // width falls back to the bounds.
    l.metafile().cornice = cornice.isValid() && cornice.width() > 0 ? cornice : limiti;
    if (telaio.width() > 0 && telaio.height() > 0)
        l.metafile().millimetri = QSizeF(telaio.width() / 100, telaio.height() / 100);
    // The handle count from the header sizes the object table.
    l.dimensionaOggetti(intestazione.u16(56));

    Stato& s = l.stato();
    qsizetype pos = 0;
    // pos starts at 0, so the header record is read like any other and matches no case.
    while (pos + 8 <= dati.size() && !l.pieno()) {
        const Record h(dati.sliced(pos));
        const quint32 tipo = h.u32(0);
        const qint64 dim = h.u32(4);
        // A size under 8, not a multiple of 4, or past the data stops reading, and so does type
        // 14.
        if (dim < 8 || dim % 4 != 0 || dim > dati.size() - pos || tipo == 14)
            break;
        const Record r(dati.sliced(pos, dim));
        pos += dim;
        constexpr qsizetype p = 8;
        switch (tipo) {
            case 9:  // SETWINDOWEXTEX
                s.finestraEstensione = {double(r.i32(p)), double(r.i32(p + 4))};
                break;
            case 10:  // SETWINDOWORGEX
                s.finestraOrigine = {double(r.i32(p)), double(r.i32(p + 4))};
                break;
            case 11:  // SETVIEWPORTEXTEX
                s.vistaEstensione = {double(r.i32(p)), double(r.i32(p + 4))};
                break;
            case 12:  // SETVIEWPORTORGEX
                s.vistaOrigine = {double(r.i32(p)), double(r.i32(p + 4))};
                break;
            case 17:  // SETMAPMODE
                // Any value is stored; mappa() maps unknown modes without scaling.
                s.modo = r.i32(p);
                break;
            case 18:  // SETBKMODE
                s.opaco = r.u32(p) == 2;
                break;
            case 19:  // SETPOLYFILLMODE
                s.alterna = r.u32(p) != 2;
                break;
            case 22:  // SETTEXTALIGN
                s.allineamento = int(r.u32(p) & 0xFFFF);
                break;
            case 24:  // SETTEXTCOLOR
                s.coloreTesto = r.u32(p) & 0xFFFFFF;
                break;
            case 25:  // SETBKCOLOR
                s.coloreSfondo = r.u32(p) & 0xFFFFFF;
                break;
            case 27:  // MOVETOEX
                l.sposta(r.i32(p), r.i32(p + 4));
                break;
            case 54:  // LINETO
                l.linea(r.i32(p), r.i32(p + 4));
                break;
            case 33:  // SAVEDC
                l.salva();
                break;
            case 34:  // RESTOREDC
                l.ripristina(r.i32(p));
                break;
            case 35:  // SETWORLDTRANSFORM
                s.mondo = affineEmf(r, p);
                break;
            case 36: {  // MODIFYWORLDTRANSFORM
                const Affine x = affineEmf(r, p);
                // 1 resets the transform, 2 applies x before the current one, 3 applies it after,
                // and 4 replaces the current one. Other values leave it unchanged.
                switch (r.u32(p + 24)) {
                    case 1:
                        s.mondo = Affine{};
                        break;
                    case 2:
                        s.mondo = s.mondo.dopo(x);
                        break;
                    case 3:
                        s.mondo = x.dopo(s.mondo);
                        break;
                    case 4:
                        s.mondo = x;
                        break;
                    default:
                        break;
                }
                break;
            }
            case 37:  // SELECTOBJECT
                l.selezionaOggetto(r.u32(p));
                break;
            case 40:  // DELETEOBJECT
                l.cancellaOggetto(r.u32(p));
                break;
            case 38: {  // CREATEPEN
                Oggetto o;
                o.tipo = Oggetto::Tipo::Penna;
                // Style at p+4, the width's x at p+8, and the colour at p+16.
                o.penna = pennaDaStile(r.u32(p + 4), r.i32(p + 8), r.u32(p + 16));
                l.mettiOggetto(r.u32(p), o);
                break;
            }
            case 95: {  // EXTCREATEPEN
                Oggetto o;
                o.tipo = Oggetto::Tipo::Penna;
                // Style at p+20, width at p+24, and colour at p+32; the brush style and hatch are
                // not read.
                o.penna = pennaDaStile(r.u32(p + 20), r.u32(p + 24), r.u32(p + 32));
                l.mettiOggetto(r.u32(p), o);
                break;
            }
            case 39: {  // CREATEBRUSHINDIRECT
                Oggetto o;
                o.tipo = Oggetto::Tipo::Pennello;
                o.pennello = pennelloDaStile(r.u32(p + 4), r.u32(p + 8), r.u32(p + 12));
                l.mettiOggetto(r.u32(p), o);
                break;
            }
            case 93:    // CREATEMONOBRUSH
            case 94: {  // CREATEDIBPATTERNBRUSHPT
                Oggetto o;
                o.tipo = Oggetto::Tipo::Pennello;
                o.pennello = pennelloDaStile(3, 0, 0);
                l.mettiOggetto(r.u32(p), o);
                break;
            }
            case 82: {  // EXTCREATEFONTINDIRECTW
                Oggetto o;
                o.tipo = Oggetto::Tipo::Carattere;
                // The font data begins after the 4-byte index.
                o.carattere = carattereEmf(r, p + 4);
                l.mettiOggetto(r.u32(p), o);
                break;
            }
            case 49:  // CREATEPALETTE
                l.mettiOggetto(r.u32(p), Oggetto{});
                break;
            case 42:  // ELLIPSE
                l.ellisse(r.i32(p), r.i32(p + 4), r.i32(p + 8), r.i32(p + 12));
                break;
            case 43:  // RECTANGLE
                l.rettangolo(r.i32(p), r.i32(p + 4), r.i32(p + 8), r.i32(p + 12));
                break;
            case 44:  // ROUNDRECT
                l.rettangoloArrotondato(r.i32(p), r.i32(p + 4), r.i32(p + 8), r.i32(p + 12),
                                        r.i32(p + 16), r.i32(p + 20));
                break;
            case 2:  // POLYBEZIER
            case 3:  // POLYGON
            case 4:  // POLYLINE
            case 5:  // POLYBEZIERTO
            case 6:  // POLYLINETO
            case 85:
            case 86:
            case 87:
            case 88:
            case 89: {
                const bool corti = tipo >= 85;
                // The 16-bit variants 85–89 fold onto 2–6: 85 gives 2 and 89 gives 6.
                const quint32 k = corti ? tipo - 83 : tipo;
                // The bounds are at p, the count at p+16, and the points at p+20.
                const auto punti = puntiEmf(r, p + 20, r.u32(p + 16), corti);
                if (punti.empty())
                    break;
                // Only polygons close and fill; the ...To forms start at the current position.
                const bool bezier = k == 2 || k == 5;
                const bool daPosizione = k == 5 || k == 6;
                l.figura(punti, k == 3, k == 3, bezier, daPosizione);
                break;
            }
            case 7:     // POLYPOLYLINE
            case 8:     // POLYPOLYGON
            case 90:    // POLYPOLYLINE16
            case 91: {  // POLYPOLYGON16
                const bool corti = tipo >= 90;
                const bool poligono = tipo == 8 || tipo == 91;
                const qint64 n = r.u32(p + 16);
                // The figure count at p+16 is checked against the record size before any
                // per-figure count at p+24 is read.
                if (n <= 0 || n > r.size() / 4 || !r.ha(p + 24, n * 4))
                    break;
                qsizetype q = p + 24 + n * 4;
                l.iniziaPercorso();
                for (qint64 i = 0; i < n; ++i) {
                    const qint64 k = r.u32(p + 24 + i * 4);
                    const auto punti = puntiEmf(r, q, k, corti);
                    if (punti.empty())
                        break;
                    q += k * (corti ? 4 : 8);
                    l.figura(punti, poligono, poligono, false, false);
                }
                // Poly-lines are stroked only; poly-polygons are filled and stroked.
                l.disegnaPercorso(poligono, true);
                break;
            }
            case 59:  // BEGINPATH
                l.iniziaPercorso();
                break;
            case 60:  // ENDPATH
                l.finePercorso();
                break;
            case 61:  // CLOSEFIGURE
                l.chiudiFigura();
                break;
            case 62:  // FILLPATH
                l.disegnaPercorso(true, false);
                break;
            case 63:  // STROKEANDFILLPATH
                l.disegnaPercorso(true, true);
                break;
            case 64:  // STROKEPATH
                l.disegnaPercorso(false, true);
                break;
            case 83:                         // EXTTEXTOUTA
            case 84: {                       // EXTTEXTOUTW
                const qsizetype t = p + 28;  // EMRTEXT
                // The text record holds the reference point at t, the character count at t+8, and
                // at t+12 the string's offset from the record start.
                const qint64 n = r.u32(t + 8);
                const qint64 off = r.u32(t + 12);
                // A count larger than the record is refused; testoUtf16 and parte check the span
                // as well.
                if (n <= 0 || n > r.size())
                    break;
                const QString testo =
                    tipo == 84 ? testoUtf16(r, off, n) : testoAnsi(r.parte(off, n));
                l.testo(r.i32(t), r.i32(t + 4), testo);
                break;
            }
            case 81: {  // STRETCHDIBITS
                // Source x, y, width and height at p+24 to p+36; destination x and y at p+16 and
                // p+20, and its size at p+64.
                const QRectF sorgente(r.i32(p + 24), r.i32(p + 28), r.i32(p + 32), r.i32(p + 36));
                // A colour usage other than 0 is skipped.
                if (r.u32(p + 56) != 0)
                    break;
                immagineEmf(r, l, r.u32(p + 40), r.u32(p + 44), r.u32(p + 48), r.u32(p + 52),
                            r.i32(p + 16), r.i32(p + 20), r.i32(p + 64), r.i32(p + 68), sorgente,
                            r.u32(p + 60));
                break;
            }
            case 80: {  // SETDIBITSTODEVICE
                const double w = r.i32(p + 32), hh = r.i32(p + 36);
                if (r.u32(p + 56) != 0)
                    break;
                immagineEmf(r, l, r.u32(p + 40), r.u32(p + 44), r.u32(p + 48), r.u32(p + 52),
                            r.i32(p + 16), r.i32(p + 20), w, hh,
                            QRectF(r.i32(p + 24), r.i32(p + 28), w, hh), 0x00CC0020);
                break;
            }
            case 76:    // BITBLT
            case 77: {  // STRETCHBLT
                const double dx = r.i32(p + 16), dy = r.i32(p + 20), dw = r.i32(p + 24),
                             dh = r.i32(p + 28);
                const quint32 rop = r.u32(p + 32);
                const double sx = r.i32(p + 36), sy = r.i32(p + 40);
                // Usage at q, then the header offset and size and the pixel offset and size. A
                // header with usage 0 is drawn; otherwise the raster operation alone decides.
                const qsizetype q = p + 72;  // after the source transform and colour
                // STRETCHBLT stores its own source size after the bitmap fields; BITBLT reuses the
                // destination size.
                const double sw = tipo == 77 ? r.i32(q + 20) : dw;
                const double sh = tipo == 77 ? r.i32(q + 24) : dh;
                if (r.u32(q + 8) > 0 && r.u32(q) == 0)
                    immagineEmf(r, l, r.u32(q + 4), r.u32(q + 8), r.u32(q + 12), r.u32(q + 16), dx,
                                dy, dw, dh, QRectF(sx, sy, sw, sh), rop);
                else if (rop == 0x00FF0062 || rop == 0x00000042)
                    l.riempimento(dx, dy, dx + dw, dy + dh, rop == 0x00FF0062 ? 0xFFFFFF : 0);
                else if (rop == 0x00F00021 && !s.pennello.nullo)
                    l.riempimento(dx, dy, dx + dw, dy + dh, s.pennello.colore);
                break;
            }
            default:
                break;
        }
    }
}

// Bounds taken from the steps themselves, used when the header gives no usable frame.
QRectF limitiPassi(const std::vector<PassoMetafile>& passi)
{
    QRectF r;
    auto unisci = [&r](const QRectF& q) { r = r.isNull() ? q : r.united(q); };
    for (const PassoMetafile& p : passi) {
        for (const FiguraMetafile& f : p.figure)
            for (const QPointF& q : f.punti)
                unisci(QRectF(q, QSizeF(0, 0)));
        if (p.tipo == PassoMetafile::Tipo::Testo)
            unisci(QRectF(p.punto, QSizeF(0, 0)));
        else if (!p.rettangolo.isNull())
            unisci(p.rettangolo.normalized());
    }
    return r;
}

}  // namespace

// Puts the 14-byte file header in front of a DIB so it reads as a .bmp file: "BM", the total size,
// two zero reserved words, and the offset of the pixels.
QByteArray BmpDaDib(QByteArrayView info, QByteArrayView pixel)
{
    const Record r(info);
    const qint64 dimIntestazione = r.u32(0);
    qint64 tavola = 0;
    if (dimIntestazione == 12) {
        const quint16 bit = r.u16(10);
        // A core header has 3-byte colour entries for depths of 8 bits or fewer: 4 bits give 16 ×
        // 3 = 48 bytes.
        tavola = bit <= 8 ? (qint64(1) << bit) * 3 : 0;
    } else if (dimIntestazione >= 40 && dimIntestazione <= 1024) {
        const quint16 bit = r.u16(14);
        const quint32 compressione = r.u32(16);
        const qint64 usati = r.u32(32);
        // A used-colour count above 65536 or a depth above 32 bits is refused.
        if (usati > 65536 || bit > 32)
            return {};
        if (compressione == 4 || compressione == 5) {
            // The pixels are a JPEG or PNG file of their own.
            const QByteArrayView dentro = pixel.isEmpty() ? r.da(dimIntestazione) : pixel;
            return dentro.toByteArray();
        }
        // Each entry is 4 bytes: the used count when it is set, else 2^bit for depths of 8 bits or
        // fewer. 8 bits give 1024 bytes.
        tavola = (usati > 0 ? usati : (bit <= 8 ? qint64(1) << bit : 0)) * 4;
        // A 40-byte header with compression 3 is followed by three bit-field masks, and with 6 by
        // four.
        if (dimIntestazione == 40 && compressione == 3)
            tavola += 12;
        else if (dimIntestazione == 40 && compressione == 6)
            tavola += 16;
    } else {
        return {};
    }
    const qint64 intestazione = dimIntestazione + tavola;
    if (intestazione > info.size())
        return {};
    // Pixels come either apart, as from EMF records, or right after the table inside info, as in
    // WMF.
    const QByteArrayView bit = pixel.isEmpty() ? info.sliced(intestazione) : pixel;
    if (bit.isEmpty())
        return {};
    const qint64 totale = 14 + intestazione + bit.size();
    // The total must fit a signed 32-bit size.
    if (totale > 0x7FFFFFFF)
        return {};
    QByteArray bmp;
    bmp.reserve(totale);
    auto u32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    bmp.append("BM");
    u32(quint32(totale));
    u32(0);
    u32(quint32(14 + intestazione));
    bmp.append(info.first(intestazione).data(), intestazione);
    bmp.append(bit.data(), bit.size());
    return bmp;
}

std::optional<Metafile> LeggiMetafile(QByteArrayView dati)
{
    const Record r(dati);
    // EMF is recognised by record type 1 together with the signature at byte 40; anything else is
    // read as WMF.
    const bool emf = r.u32(0) == 1 && r.u32(40) == 0x464D4520;
    Lettura l(emf);
    if (emf)
        leggiEmf(dati, l);
    else
        leggiWmf(dati, l);
    Metafile& mf = l.metafile();
    // A file with no drawable step gives no metafile.
    if (mf.passi.empty())
        return std::nullopt;
    // Without a usable frame, the frame is taken from the bounds of the steps.
    if (mf.cornice.isNull() || mf.cornice.width() == 0 || mf.cornice.height() == 0)
        mf.cornice = limitiPassi(mf.passi);
    mf.cornice = mf.cornice.normalized();
    // A frame that is still empty after normalising rejects the file.
    if (mf.cornice.width() <= 0 || mf.cornice.height() <= 0)
        return std::nullopt;
    return std::move(mf);
}

}  // namespace mail
