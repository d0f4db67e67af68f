#pragma once

// The record editor's entry routines: other windows open an archive's element through them.

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace archive::ui {

/// Opens the editor on a new element of arc (sorgente: the element to copy from, or nil).
/// True when an element was inserted.
bool InserisciElemento(RecArchivio* arc, bool applicaPreimpostati, bool offriSuccessione,
                       ELEM* sorgente, bool salvaAutomatico, bool usaTestoPreimpostato);

/// Opens the editor on elemento: modo 0 modify, 1 view, 2 delete. True when the action was
/// done.
bool ModificaElemento(RecArchivio* arc, ELEM* elemento, int modo, bool flagChiamante,
                      bool offriEstratto);

}  // namespace archive::ui
