#pragma once

// A spin box for a whole number (a year, a count) that keeps what is typed as typed: a text
// that does not read as a number of its range is refused with the program's message once taken
// (Enter, leaving the box, the command that reads it), and the box shows its last value again;
// it never becomes another number by dropping the keys it cannot read. The value changes once
// the text is taken or stepped, not at each key. A text reads as the program reads every number
// typed: a point before the last one or two digits is the decimal comma ("12.5" is 12,5, never
// 125), so a whole-number box refuses it.

#include <QSpinBox>

namespace base::ui {

/// Reads the text of a number box the way the program reads a number typed (thousands and
/// decimal separators, a point as the decimal comma); false for anything but a sign, digits and
/// separators, so "03/2026" is never an expression worked out.
[[nodiscard]] bool LeggiNumeroCasella(const QString& testo, double& x);
/// testo without the box's prefix and suffix.
[[nodiscard]] QString TestoSenzaContorno(QString testo, const QString& prefisso,
                                         const QString& suffisso);

class CasellaIntero : public QSpinBox {
public:
    explicit CasellaIntero(QWidget* parent = nullptr);

    /// Takes the text typed: true when it reads (the value is then the number typed); false
    /// after the message, the last value shown again.
    bool prendiTesto();
    /// A step (arrow, Page keys, the wheel with the focus) over a text that is no number is
    /// refused as Enter is: the text is never dropped without a word.
    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool leggi(const QString& testo, int& n) const;
    bool testoLeggibile() const;
    void rifiuta();
};

}  // namespace base::ui
