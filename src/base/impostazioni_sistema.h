#pragma once

// The system settings file "brvSys.dat": its line table, its defaults, its read and save.

#include "base/file_parametri.h"

#include <QString>

#include <array>
#include <functional>
#include <span>

namespace base {

inline constexpr int RigheSys = 397;

/// Unit state of the system settings file.
struct StatoSistema {
    /// The last reading opened "brvSys.dat" itself; asks the next save for backup copies
    /// (also of "3Dir_Sys.dat").
    bool SysCaricatoOk = false;
    /// Values of the reserved lines of "brvSys.dat" by line number (integers and Booleans
    /// as numbers, 1 for true): kept, written back, used by nothing else.
    std::array<QString, RigheSys + 1> testoRiservato;
    std::array<double, RigheSys + 1> numeroRiservato{};
    /// Follows reserved line 376: 0 when that line is true, else 10.
    int compagnoRiga376 = 0;
};

StatoSistema& statoSistema();

/// Routines of other subsystems that reading the settings calls; each member names the
/// subsystem that installs it, and an empty one is skipped.
struct ServiziImpostazioni {
    /// Rebuilds the column order of the letters window (report::CaricaOrdineColonne) from the
    /// letter order of the document settings. Installed by the archives.
    std::function<void()> ImpostaOrdineColonne;
    /// Refills an empty ParametriRegDoc. Installed by the cash book.
    std::function<void()> AggiornaParametriRegDoc;
    /// Completes the IMAP data of the first certified-mail account. Installed by the mail.
    std::function<void()> ImpostaServerImap;
};

ServiziImpostazioni& serviziImpostazioni();

/// The line table of "brvSys.dat".
std::span<const RigaParametri> tabellaSys();
/// CartellaDatiSys + "brvSys.dat".
QString PercorsoFileSys();

/// Sets every system setting to its default.
void ImpostaDefaultSistema();
/// Loads "brvSys.dat", then the folders of "3Dir_Sys.dat" and the shared "brvSysMul.dat",
/// whose values win.
void LeggiSys();
/// Saves "brvSys.dat", then "3Dir_Sys.dat" and "brvSysMul.dat" (these two also when the
/// first failed). False when any of them could not be saved; nothing is shown: the caller
/// reports "Nel salvataggio dati".
[[nodiscard]] bool ScriviSys();
/// ScriviSys without the shared "brvSysMul.dat": for a parameters folder that is not there.
[[nodiscard]] bool ScriviSysLocale();
/// Converts a document parameter level of an older file (below 10).
void AdeguaParametroVersione();

}  // namespace base
