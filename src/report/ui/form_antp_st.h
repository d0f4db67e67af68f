#pragma once

// "Anteprima di Stampa": the preview bitmap in a scrolling window, with copy, save as a
// bitmap file, print and the coordinates of a point.

#include <QDialog>
#include <QImage>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace report::ui {

/// Kept between openings of the window.
struct StatoAntpSt {
    bool ModificaModuloOk = false;
    int PuntoAnteprimaX = 0;
    int PuntoAnteprimaY = 0;
    double D1 = 1;  // x scale
    double D2 = 1;  // y scale
    double D3 = 0;  // x offset
    double D4 = 0;  // y offset
    double e = 0;   // extra offset
    QString NomeImmagineProposto;
    QString UltimaImmagineSalvata;
};

StatoAntpSt& statoAntpSt();

/// The layout point of a pixel of the picture, by the scale and offsets of the last call.
[[nodiscard]] QPoint PuntoDaPixel(const StatoAntpSt& stato, QPoint pixel);

/// Writes a bitmap file of 1, 8, 16 (5-5-5) or 32 bits per pixel.
[[nodiscard]] bool SalvaBitmap(const QImage& immagine, int bit, const QString& file);

class TFormAntpSt : public QDialog {
    Q_OBJECT
public:
    TFormAntpSt(const QImage& immagine, bool modificaVisibile, QWidget* parent = nullptr);

    QLabel* immagine() const { return m_image1; }
    QMenu* menu() const { return m_popupMenu1; }
    /// Saves the picture: kind 1 monochrome, 2 8 bits, 3 16 bits, 4 as it is.
    void Salva(int tipo);
    void CoordinatePunto();
    void CopiaInAppunti();
    void Stampa();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    /// The layout point of a pixel of the picture becomes the last point, and the hint.
    void registraPunto(const QPoint& pixel);

    QScrollArea* m_scrollBox1;
    QLabel* m_image1;
    QMenu* m_popupMenu1;
    QAction* m_modificaModulo;
    QImage m_bitmap;
};

/// Shows BitmapAnteprima modally; the caller then reads statoAntpSt().ModificaModuloOk and
/// the point. Nothing when there is no preview bitmap.
void ApriAntpSt(bool modificaVisibile, const QString& didascalia, double d1, double d2, double d3,
                double d4, double d5);

}  // namespace report::ui
