#pragma once

// "PDF ->": a document's PDF copied into the document's archived-files folder.

#include <QString>

namespace docprint::ui {

/// Copies pdf, under its own name, into the archived-files folder of document posizione of
/// the archive (tipo, anno, serie), creating the folder. A failure is shown; true when the
/// copy is in place.
bool CopiaPdfInArchiviati(const QString& pdf, int tipo, int anno, int serie, int posizione);

}  // namespace docprint::ui
