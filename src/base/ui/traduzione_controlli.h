#pragma once

// A window's captions, hints and items passed through the translation layer control by control.

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace base {

// Each translator passes the control's texts through TraduciFrase (framed ones through
// TraduciCornice) and stores them back. A hint is the tool tip, a text hint the placeholder.

void TraduciTabSheet(QTabWidget* schede, int indice);
void TraduciMenuItem(QAction* voce);
void TraduciMenuItem(QMenu* menu);
void TraduciLabeledEdit(QLabel* etichetta, QLineEdit* campo);
void TraduciEdit(QLineEdit* campo);
/// The hint only: a label's caption is not translated.
void TraduciLabel(QLabel* etichetta);
void TraduciRadioButton(QAbstractButton* pulsante);
void TraduciBitBtn(QAbstractButton* pulsante);
void TraduciSpeedButton(QAbstractButton* pulsante);
void TraduciButton(QAbstractButton* pulsante);
void TraduciToolButton(QAbstractButton* pulsante);
void TraduciCheckBox(QAbstractButton* pulsante);
void TraduciJvXPButton(QAbstractButton* pulsante);
void TraduciGroupBox(QGroupBox* gruppo);
/// A group box of radio buttons: title, hint and the caption of every radio button in it.
void TraduciRadioGroup(QGroupBox* gruppo);
void TraduciRadioGroup2(QGroupBox* gruppo);
/// The hint and the column headings.
void TraduciStringGrid(QTableWidget* griglia);
/// Hint, the edit text of an editable box (framed) and every item; the selection is kept.
void TraduciComboBox(QComboBox* combo);
void TraduciHintComboBox(QComboBox* combo);

/// The window translation run when a window is shown: nothing while the layer is off;
/// else the title and every control of a known kind.
void TraduciFinestra(QWidget* finestra);
/// For the windows that keep the language they were last translated into.
void TraduciFinestraConTimbro(QWidget* finestra, int& timbroLingua);

}  // namespace base
