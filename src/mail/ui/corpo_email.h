#pragma once

// The e-mail dialog's body: its pop-up menu of cut, copy and paste, lines taken out of it, and
// the text a caller or a saved mail gives it.

#include <QList>
#include <QString>
#include <QStringList>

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

/// The body as plain text, or as the format of an RTF text (a letter keeps its format).
void ImpostaCorpoEmail(QTextEdit& corpo, const QString& testo);
/// The body from a saved mail's lines: RTF source, or plain lines.
void CorpoEmailDaRighe(QTextEdit& corpo, const QStringList& righe);
/// The body as a saved mail keeps it: its RTF source, one line each.
[[nodiscard]] QStringList RigheCorpoEmail(const QTextEdit& corpo);

}  // namespace mail::ui
