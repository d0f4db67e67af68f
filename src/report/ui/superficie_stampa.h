#pragma once

// The table print's drawing surface over Qt's paint devices: the preview bitmap (96 dpi),
// a page counter that only measures, the application's printer and a PDF writer.

#include "report/layout_stampa.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <optional>

class QPdfWriter;
class QPrinter;

namespace report::ui {

/// The preview's dots per metre: 96 dpi, so fonts keep their point size whatever the zoom.
inline constexpr int PuntiPerMetroAnteprima = 3780;

/// devW of the preview for the zoom (-7 to 10).
[[nodiscard]] int LarghezzaAnteprima(int zoom);

class SuperficieStampa final : public DispositivoTabella {
public:
    /// The preview bitmap, which must outlive the surface.
    SuperficieStampa(QImage& bitmap, int larghezzaAnteprima);
    /// The page counter: draws nothing, measures as the preview does.
    explicit SuperficieStampa(int larghezzaAnteprima);
    /// A print job on the printer, named titolo.
    SuperficieStampa(QPrinter& stampante, const QString& titolo);
    /// The pages of a PDF writer; fattoreScala is device units per PDF point.
    SuperficieStampa(QPdfWriter& pdf, double fattoreScala);
    ~SuperficieStampa() override;

    [[nodiscard]] Tipo tipo() const override { return m_tipo; }
    QSize dimensioni(int larghezzaMm, int altezzaMm) override;
    void inizia() override;
    void nuovaPagina() override;
    void termina() override;
    void annulla() override;
    void carattere(const CarattereStampa& c, int punti) override;
    void stile(int stile) override;
    void dimensione(int punti) override;
    void colore(quint32 colore) override;
    void nome(const QString& nome) override;
    [[nodiscard]] int larghezzaTesto(const QString& testo) override;
    [[nodiscard]] int altezzaTesto(const QString& testo) override;
    void testo(int x, int top, const QRect& ritaglio, const QString& testo) override;
    void colorePenna(quint32 colore) override;
    void linea(QPoint da, QPoint a) override;
    void rettangolo(int x1, int y1, int x2, int y2) override;
    QSize caricaLogo(const QString& percorso) override;
    void disegnaLogo(const QRect& rettangolo) override;
    void liberaLogo() override;

private:
    const QFontMetrics& metriche();
    void cambiaCarattere();
    void usaPenna(bool testo);

    Tipo m_tipo;
    QImage* m_bitmap = nullptr;
    QImage m_misura;  // the page counter's measuring canvas
    QPrinter* m_stampante = nullptr;
    QPdfWriter* m_pdf = nullptr;
    QString m_titolo;
    int m_larghezzaAnteprima = 0;
    double m_fattoreScala = 1;
    QPainter m_painter;
    QFont m_font;
    std::optional<QFontMetrics> m_metriche;
    bool m_fontCambiato = true;
    QColor m_coloreTesto = Qt::black;
    QColor m_colorePenna = Qt::black;
    int m_pennaTesto = -1;  // which colour the painter's pen holds: 1 text, 0 lines
    QImage m_logo;
};

}  // namespace report::ui
