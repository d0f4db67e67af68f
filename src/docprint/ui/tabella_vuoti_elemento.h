#pragma once

// "Tabella Vuoti" of a customer or supplier: the containers its latest document of the
// working year lists, as the document prints them.

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace docprint::ui {

/// Shows the containers table of elemento, read only; without a document that lists
/// containers, says so.
void ApriTabellaVuotiElemento(archive::RecArchivio* arc, archive::ELEM* elemento);

}  // namespace docprint::ui
