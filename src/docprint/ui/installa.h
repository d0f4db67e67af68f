#pragma once

// The wiring of the layout print engine's Qt side.

namespace docprint::ui {

/// Installs the document-model list's preview (PrintLayoutDocument). Called once at start,
/// after docprint::installa().
void installa();

}  // namespace docprint::ui
