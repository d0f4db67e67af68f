#pragma once

// Settings files all workstations share: "brvSysMul.dat", "3Dir_Sys.dat", "aruMulti.dat".

#include "base/file_parametri.h"

#include <QString>

#include <array>
#include <span>

namespace base {

inline constexpr int RigheSysMul = 274;
inline constexpr int RigheCartelle = 7;
inline constexpr int RigheMulti = 136;

/// Unit state of the shared settings files.
struct StatoCondivise {
    /// The last reading opened "brvSysMul.dat" itself.
    bool SysMulCaricatoOk = false;
    /// The last reading opened "aruMulti.dat" itself.
    bool MultiCaricatoOk = false;
    /// "aruMulti.dat" has been read in this run.
    bool MultiLettoOk = false;
    /// The last reading found the shared file there but could not read it: the values in
    /// use were kept and the file is not written over until a reading succeeds.
    bool SysMulIlleggibile = false;
    bool MultiIlleggibile = false;
    /// The user has been told once in this run that the file could not be read.
    bool SysMulSegnalato = false;
    bool MultiSegnalato = false;
    /// Values of the reserved lines of "aruMulti.dat" by line number (numbers and
    /// Booleans as numbers): kept, written back, used by nothing else here.
    std::array<QString, RigheMulti + 1> testoMulti;
    std::array<double, RigheMulti + 1> numeroMulti{};
};

StatoCondivise& statoCondivise();

std::span<const RigaParametri> tabellaSysMul();
std::span<const RigaParametri> tabellaCartelle();
std::span<const RigaParametri> tabellaMulti();

/// CartellaParametri + "brvSysMul.dat".
QString PercorsoSysMul();
/// CartellaDati + "3Dir_Sys.dat".
QString PercorsoCartelleSistema();
/// CartellaParametri + "aruMulti.dat".
QString PercorsoMulti();

/// Reads "brvSysMul.dat" over the values of "brvSys.dat"; nothing on a forced stop. A file
/// that is there but cannot be read leaves the values as they are and is reported once.
void LeggiSysMul();
/// Saves "brvSysMul.dat"; true without writing on a forced stop; false without writing
/// while the file could not be read.
[[nodiscard]] bool ScriviSysMul();

/// Reads "3Dir_Sys.dat" and sets the data folders from it; a missing file leaves them.
void LeggiCartelleSistema();
/// Saves "3Dir_Sys.dat", with backup copies when the system settings were loaded.
[[nodiscard]] bool ScriviCartelleSistema();

/// Sets the values of "aruMulti.dat" to their defaults (NumeriSerieTipo is left alone).
void ImpostaDefaultMulti();
/// Reads "aruMulti.dat"; nothing but the defaults and repairs on a forced stop. A file that
/// is there but cannot be read leaves the values as they are (the defaults at the first
/// reading of the run) and is reported once.
void LeggiMulti();
/// Saves "aruMulti.dat"; true without writing on a forced stop; false without writing
/// while the file could not be read.
[[nodiscard]] bool ScriviMulti();

}  // namespace base
