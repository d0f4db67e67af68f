#pragma once

// The decimal counterpart of CasellaIntero: a spin box for a number with decimals (a measure in
// millimetres) that keeps what is typed as typed. A text that does not read as a number of its
// range is refused with the program's message once taken (Enter, leaving the box, the command
// that reads it), and the box shows its last value again; letters and other keys are never
// dropped on the way, so "1x/05/2026" is never read as 1052026. The value shows the decimals it
// has, without trailing zeros.

#include <QDoubleSpinBox>

namespace base::ui {

class CasellaDecimale : public QDoubleSpinBox {
public:
    explicit CasellaDecimale(QWidget* parent = nullptr);

    /// Takes the text typed: true when it reads (the value is then the number typed); false
    /// after the message, the last value shown again.
    bool prendiTesto();
    /// A step (arrow, Page keys, the wheel with the focus) over a text that is no number is
    /// refused as Enter is: the text is never dropped without a word.
    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QString textFromValue(double valore) const override;
    double valueFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool leggi(const QString& testo, double& x) const;
    bool testoLeggibile() const;
    void rifiuta();
    void mostraValore();
};

/// Takes the text of every number box of the window (whole and decimal) the way a command that
/// reads them does: false at the first one refused, after its message.
bool prendiCaselleNumeri(QWidget* finestra);

}  // namespace base::ui
