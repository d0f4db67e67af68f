#pragma once

// The wiring of the archives' windows.

namespace archive::ui {

/// Installs the archives' windows in the services that open them (the search's wait window
/// and catalogue). Called once at start, after archive::installa(). The notes window and
/// the municipality list have no caller yet: the record editor opens them through ApriNote
/// and CercaComune.
void installa();

}  // namespace archive::ui
