#pragma once

// The ruler above a rich-text editor: the first-line, left and right indents of the current
// paragraph, which the mouse drags.

#include <QWidget>

class QTextEdit;

namespace mail::ui {

/// The editor counts indents and spacing in points, the text in pixels: 4/3 pixels to the point.
constexpr double kPixelPerPunto = 4.0 / 3.0;

class RighelloTesto : public QWidget {
    Q_OBJECT
public:
    enum class Segno { Nessuno, PrimaRiga, Sinistro, Destro };

    explicit RighelloTesto(QTextEdit* editor, QWidget* parent = nullptr);

    /// Where a mark stands, in the ruler's own coordinates (x; y at the mark's middle).
    QPoint posizione(Segno segno) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double origine() const;
    double fine() const;
    void sposta(double x);

    QTextEdit* m_editor;
    Segno m_trascinato = Segno::Nessuno;
};

}  // namespace mail::ui
