#pragma once

// The monthly sheet's "Preferenze" kept between runs: in the last-session settings, and the
// few those have no line for in a small file of their own.

#include "base/file_parametri.h"
#include "base/ultima.h"
#include "cashbook/scheda.h"

#include <QString>

#include <span>

namespace cashbook {

/// Whether this run has read the file yet.
struct StatoPreferenzeScheda {
    bool lette = false;
    int formato = 0;  ///< the format number of the file last read: 1 old, 2 new
};

StatoPreferenzeScheda& statoPreferenzeScheda();

/// The line table of "BRVscheda.dat" over statoScheda().opzioni.
std::span<const base::RigaParametri> tabellaPreferenzeScheda();
/// CartellaDatiSys + "BRVscheda.dat", beside "BRVultima.dat".
QString PercorsoPreferenzeScheda();

/// The options kept in the last-session settings into o, and back.
void OpzioniDaUltima(OpzioniScheda& o);
void OpzioniInUltima(const OpzioniScheda& o, base::Ultima& u);

/// Reads the options into statoScheda().opzioni: those of the last-session settings, then
/// the others from this file (a missing file leaves the defaults and tells nobody). A file
/// of the old format, which kept them all, is this installation's: its values are taken
/// once and written into the last-session file, and this file is rewritten in the new one.
void LeggiPreferenzeScheda();
/// Copies the options into the last-session settings (written at shut-down) and rewrites
/// this file with the others; false when it could not be saved.
[[nodiscard]] bool ScriviPreferenzeScheda();

}  // namespace cashbook
