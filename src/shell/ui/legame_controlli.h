#pragma once

// A control bound to a value of a line table (base::Valore): shown in the control and taken
// back from it according to the control's kind.

#include "base/tabella_parametri.h"

class QPushButton;
class QWidget;

namespace shell::ui {

/// Shows element indice of the value in the control: a tick box, a spin box (whole or
/// decimal), a slider, a line edit, a combo box (its text when editable, else its item), a
/// radio group or a colour panel (a button, 0x00BBGGRR).
void MostraValore(QWidget* controllo, const base::Valore& v, const void* oggetto, int indice = 0);
/// As MostraValore, but a spin box first widens its range to hold the value, so that a value
/// beyond the range it offers for typing is shown and taken back unchanged, never cut.
void MostraValoreIntero(QWidget* controllo, const base::Valore& v, const void* oggetto,
                        int indice = 0);
/// Takes the control's value back into element indice of the value.
void LeggiValore(const QWidget* controllo, const base::Valore& v, void* oggetto, int indice = 0);

/// Paints a colour panel with the colour (0x00BBGGRR), which it then holds.
void ImpostaColorePannello(QPushButton* pannello, quint32 colore);

}  // namespace shell::ui
