#pragma once

// A spin box for a whole number (a year, a count) that keeps what is typed as typed: a text
// that does not read as a number of its range is refused with the program's message once taken
// (Enter, leaving the box, the command that reads it), and the box shows its last value again;
// it never becomes another number by dropping the keys it cannot read. The value changes once
// the text is taken or stepped, not at each key.

#include <QSpinBox>

namespace base::ui {

class CasellaIntero : public QSpinBox {
public:
    explicit CasellaIntero(QWidget* parent = nullptr);

    /// Takes the text typed: true when it reads (the value is then the number typed); false
    /// after the message, the last value shown again.
    bool prendiTesto();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool testoLeggibile() const;
    void rifiuta();
};

}  // namespace base::ui
