#pragma once

// The drawing calls the layout engine makes on its target: the preview bitmap, the printer
// or a PDF page. Coordinates are device pixels; colours 0x00BBGGRR.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <stdexcept>

namespace docprint {

struct MatriceCodice;

enum class TargetLayout { Anteprima, Stampante, Pdf };

/// Thrown by a target that can no longer draw (a page refused, a job that did not start).
class ErroreTela : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TelaLayout {
public:
    virtual ~TelaLayout() = default;
    [[nodiscard]] virtual TargetLayout tipo() const = 0;
    /// The preview: the bitmap's size in pixels; the printer: the page in device pixels;
    /// PDF: the page in points.
    [[nodiscard]] virtual QSize pagina() const = 0;
    /// Throws ErroreTela when the target does not start.
    virtual void inizia(const QString& titolo) = 0;
    /// A new sheet; throws ErroreTela when it is refused.
    virtual void nuovaPagina(bool orizzontale) = 0;
    virtual void termina() = 0;
    virtual void annulla() = 0;
    /// The user declined the copy just started, before anything was drawn: a job of its own is
    /// dropped; one shared with other copies goes on without it.
    virtual void rinuncia() { annulla(); }

    /// The whole font; stile bits 1 bold, 2 italic, 4 underline, 8 strike-out.
    virtual void carattere(const QString& nome, int punti, int stile, quint32 colore) = 0;
    [[nodiscard]] virtual QSize misuraTesto(const QString& testo) = 0;
    /// Draws with the text's top-left corner at (x, top), clipped to ritaglio.
    virtual void testo(int x, int top, const QRect& ritaglio, const QString& testo) = 0;

    virtual void penna(quint32 colore, int spessore) = 0;
    /// pieno false: shapes are outlines.
    virtual void pennello(quint32 colore, bool pieno) = 0;
    virtual void linea(QPoint da, QPoint a) = 0;
    /// From (left, top) to (right, bottom), both included, with the current pen and brush.
    virtual void rettangolo(const QRect& r) = 0;
    virtual void rettangoloArrotondato(const QRect& r, int angolo) = 0;
    virtual void ellisse(const QRect& r) = 0;
    /// A solid area of one colour with no outline (bars, bands, code modules).
    virtual void riempi(const QRect& r, quint32 colore) = 0;

    /// Loads a picture file; its size in pixels, empty when it cannot be read.
    [[nodiscard]] virtual QSize caricaImmagine(const QString& percorso) = 0;
    /// Draws the last loaded picture stretched into r.
    virtual void disegnaImmagine(const QRect& r) = 0;
    /// Draws a code's symbol as one picture stretched into r (both corners included); false
    /// when the target leaves it to the engine, which fills the modules one run at a time.
    virtual bool disegnaModuli(const QRect& r, const MatriceCodice& simbolo)
    {
        (void)r;
        (void)simbolo;
        return false;
    }
};

}  // namespace docprint
