#pragma once

// The paragraph dialog of the rich-text editors: indents, spacing and alignment.

#include <QDialog>
#include <QTextBlockFormat>

class QComboBox;
class QDoubleSpinBox;

namespace mail::ui {

/// Shows a paragraph's format in centimetres and points; the caller applies `formato()`.
class TFormParagrafo : public QDialog {
    Q_OBJECT
public:
    explicit TFormParagrafo(const QTextBlockFormat& attuale, QWidget* parent = nullptr);

    /// Indents, spacing, line spacing and alignment as chosen.
    QTextBlockFormat formato() const;

private:
    QDoubleSpinBox* m_sinistro;
    QDoubleSpinBox* m_destro;
    QDoubleSpinBox* m_primaRiga;
    QDoubleSpinBox* m_prima;
    QDoubleSpinBox* m_dopo;
    QComboBox* m_interlinea;
    QComboBox* m_allineamento;
};

}  // namespace mail::ui
