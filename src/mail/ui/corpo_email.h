#pragma once

// The e-mail dialog's body: its pop-up menu of cut, copy and paste, and lines taken out of it.

#include <QList>

class QMenu;
class QTextDocument;
class QTextEdit;

namespace mail::ui {

/// Gives the box its own pop-up menu, "Taglia", "Copia" and "Incolla" (actions "Cut2",
/// "Copy2", "Paste2"), each enabled when it can act; the menu is the box's child.
QMenu* MenuTagliaCopiaIncolla(QTextEdit* testo);

/// Takes the lines numbered righe (from 0, in rising order) out of the document itself, so
/// the rest keeps its fonts and alignment.
void TogliRigheDocumento(QTextDocument& documento, const QList<qsizetype>& righe);

}  // namespace mail::ui
