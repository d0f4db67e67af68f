#pragma once

// A text report laid out on a printer's pages, its widest line fitted to the page width: the
// one layout of the text preview's print, the page view and the page view's print.

#include <QRectF>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace report::ui {

class PagineTesto {
public:
    /// Lays a copy of testo out on the printable part of the printer's page. Lines never
    /// wrap: a text wider than the page is drawn smaller, by the page width over its widest
    /// line, so every line prints whole; a narrower text keeps its size.
    PagineTesto(const QTextDocument& testo, QPrinter& stampante);
    ~PagineTesto();
    PagineTesto(const PagineTesto&) = delete;
    PagineTesto& operator=(const PagineTesto&) = delete;

    /// 0 for an empty text.
    int pagine() const { return m_pagine; }
    /// The whole sheet and its printable part, in the printer's pixels.
    QRectF foglio() const { return m_foglio; }
    QRectF corpo() const { return m_corpo; }
    /// The printer's dots per inch.
    int risoluzione() const { return m_risoluzione; }
    /// The text's size on the page over its own size (1 when it fits).
    double scala() const { return m_scala; }

    /// Draws page n (from 0) with the painter's origin at the printable part's top-left
    /// corner, in the printer's pixels.
    void disegna(QPainter& pittore, int n) const;

private:
    std::unique_ptr<QTextDocument> m_documento;
    QRectF m_foglio;
    QRectF m_corpo;
    int m_risoluzione = 72;
    double m_scala = 1;
    int m_pagine = 0;
};

/// Gives each margin of the printer's page at least half an inch, and at least the printer's
/// own minimum.
void MarginiStampaTesto(QPrinter& stampante);

/// Prints pages da to a (from 1; 0 for the first or the last) of testo with the margins of
/// MarginiStampaTesto, laid out by PagineTesto. False when the printer could not start or
/// failed; an empty text prints nothing and succeeds.
[[nodiscard]] bool StampaTesto(const QTextDocument& testo, QPrinter& stampante, int da, int a);

}  // namespace report::ui
