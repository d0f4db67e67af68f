#pragma once

// The wiring of the archives' windows.

namespace archive::ui {

/// Installs the archives' windows in the services that open them (the search's wait window
/// and catalogue, the record editor's municipality list). Called once at start, after
/// archive::installa(). The notes window has no caller yet: the record editor opens it
/// through ApriNote.
void installa();

}  // namespace archive::ui
