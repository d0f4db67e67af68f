#pragma once

// The monthly sheet's "Preferenze" kept between runs, in a small file of their own.

#include "base/file_parametri.h"

#include <QString>

#include <span>

namespace cashbook {

/// Whether this run has read the file yet.
struct StatoPreferenzeScheda {
    bool lette = false;
};

StatoPreferenzeScheda& statoPreferenzeScheda();

/// The line table of "BRVscheda.dat" over statoScheda().opzioni.
std::span<const base::RigaParametri> tabellaPreferenzeScheda();
/// CartellaDatiSys + "BRVscheda.dat", beside "BRVultima.dat".
QString PercorsoPreferenzeScheda();

/// Reads the options into statoScheda().opzioni; a missing file leaves the defaults and
/// tells nobody (a first start has none). Bad numbers read as 0.
void LeggiPreferenzeScheda();
/// Rewrites the file from statoScheda().opzioni; false when it could not be saved.
[[nodiscard]] bool ScriviPreferenzeScheda();

}  // namespace cashbook
