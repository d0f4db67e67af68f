#pragma once

// The layout editor's group that moves, shrinks or clears what lies in a range of
// positions, and changes its font sizes.

#include "docprint/comandi_editor_layout.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace docprint::ui {

struct ControlliTrasforma {
    QComboBox* tabella = nullptr;  ///< 0 every grid, then the grid kinds 1..10
    QCheckBox* asseX = nullptr;
    QLineEdit* daX = nullptr;
    QLineEdit* aX = nullptr;
    QCheckBox* asseY = nullptr;
    QLineEdit* daY = nullptr;
    QLineEdit* aY = nullptr;
    QRadioButton* trasla = nullptr;
    QRadioButton* riduci = nullptr;
    QRadioButton* azzera = nullptr;
    QLabel* etichettaX = nullptr;
    QLineEdit* importoX = nullptr;
    QLabel* etichettaY = nullptr;
    QLineEdit* importoY = nullptr;
    QPushButton* comando = nullptr;
    QRadioButton* riduciCaratteri = nullptr;
    QRadioButton* aumentaCaratteri = nullptr;
    QLineEdit* percentoCaratteri = nullptr;
    QPushButton* comandoCaratteri = nullptr;
    QLabel* esito = nullptr;

    [[nodiscard]] ModoTrasforma modo() const;
    /// The range typed; a number that does not read sets errati.
    [[nodiscard]] IntervalloPosizioni intervallo(bool& errati) const;
    [[nodiscard]] Trasformazione trasformazione(bool& errati) const;
    [[nodiscard]] double percentoDimensione(bool& errati) const;
    /// Texts, fields shown and commands enabled by the mode and the axis boxes.
    void aggiorna() const;
};

/// The group, its controls in c; the grid list of c.tabella is left for the editor to fill.
QGroupBox* GruppoTrasforma(QWidget* parent, ControlliTrasforma& c);

}  // namespace docprint::ui
