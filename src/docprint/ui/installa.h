#pragma once

// The wiring of the layout print engine's Qt side.

namespace docprint::ui {

/// Installs the document-model list's preview (PrintLayoutDocument) and layout editor
/// (EditLayoutFile, SalvaComboAusiliario) and the printing dialog's preview. Called once at start,
/// after docprint::installa().
void installa();

}  // namespace docprint::ui
