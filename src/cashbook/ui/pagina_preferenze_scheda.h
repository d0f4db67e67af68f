#pragma once

// The "Preferenze" page of the monthly sheet: its ticks, the receipt's numbers and the note,
// shown from and read into the sheet's options.

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

namespace cashbook {
struct OpzioniScheda;
}

namespace cashbook::ui {

class PaginaPreferenzeScheda : public QWidget {
    Q_OBJECT
public:
    explicit PaginaPreferenzeScheda(QWidget* parent);

    /// Shows the options, and the colours of the rows (ColoriCodiciOk); no signal is sent.
    void mostra(const OpzioniScheda& o);
    /// The options the page holds into o; the prefix, not on this page, stays as it is.
    void leggi(OpzioniScheda& o) const;
    /// Takes the numbers as typed (a box may still have the focus when a print starts); false,
    /// after the message, when one does not read.
    [[nodiscard]] bool prendiNumeri();
    /// "Evidenziare le righe entrate / uscite", a setting of the program.
    bool coloriRighe() const;

signals:
    /// A tick changed (spunta), or a number or the note.
    void cambiate(bool spunta);

private:
    /// The ticks and the option each one holds.
    std::vector<std::pair<QCheckBox*, bool OpzioniScheda::*>> m_caselle;
    QCheckBox* m_coloriRighe = nullptr;   // CheckBox_rcol
    std::array<QSpinBox*, 4> m_numeri{};  // SpinEdit1 .. SpinEdit4
    QPlainTextEdit* m_note = nullptr;     // Memo1
};

}  // namespace cashbook::ui
