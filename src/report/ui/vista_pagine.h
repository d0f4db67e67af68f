#pragma once

// The page view of a text laid out on printed pages: one page at its height or its width, a
// zoom, or a grid of page columns and rows, with or without the margins drawn.

#include <QAbstractScrollArea>
#include <QRect>
#include <QRectF>

#include <memory>

namespace report::ui {

class PagineTesto;

class VistaPagine : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Modo { Altezza, Larghezza, Zoom, ColonneRighe };

    explicit VistaPagine(QWidget* parent = nullptr);
    ~VistaPagine() override;

    /// The text to show, laid out on the printer's pages as it prints. Null: no page.
    void impostaDocumento(std::unique_ptr<PagineTesto> pagine);
    int pagine() const { return m_pagine; }

    void setModo(Modo modo);
    Modo modo() const { return m_modo; }
    /// Percent of the sheet's real size, 1 to 500; it rules the Zoom mode. Read back, the
    /// scale the current mode gives.
    void setZoom(int percento);
    int zoom() const;
    /// The grid of the ColonneRighe mode. Columns go from 1 to the pages, rows from 1 to the
    /// rows those columns need; colonne() and righe() give what was accepted. The Zoom mode
    /// sets them to the pages that fit the view side by side and one under the other.
    void setColonneRighe(int colonne, int righe);
    int colonne() const { return m_colonne; }
    int righe() const { return m_righe; }
    /// Page columns shown now.
    int colonneMostrate() const;
    void setMargini(bool margini);
    bool margini() const { return m_margini; }

    /// Where page n (from 0) is drawn, in the viewport's coordinates.
    QRect rettangoloPagina(int n) const;
    /// Screen pixels per pixel of the layout's device.
    double scala() const { return m_scala; }

signals:
    /// The pages, the mode or what it shows changed.
    void cambiata();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ricalcola();
    int righeMostrate() const;
    QSize dimensionePagina() const;

    std::unique_ptr<PagineTesto> m_testo;
    QRectF m_foglio;
    QRectF m_corpo;
    int m_risoluzione = 72;
    int m_pagine = 0;
    Modo m_modo = Modo::Larghezza;
    int m_zoom = 100;
    int m_colonne = 1;
    int m_righe = 1;
    bool m_margini = false;
    double m_scala = 1;
};

}  // namespace report::ui
