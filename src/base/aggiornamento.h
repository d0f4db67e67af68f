#pragma once

// Program updates: the dated copy of the executable, the updater's parameter file and the
// start of outside programs.

#include <QString>
#include <QStringList>

#include <functional>

namespace base {

/// Hooks of the update command.
struct StatoAggiornamento {
    /// Puts a text on the clipboard; empty: nothing. Installed by the base windows.
    std::function<void(const QString& testo)> copyToClipboard;
};

StatoAggiornamento& statoAggiornamento();

/// Makes the dated copy of the executable and, with avvia, tries to start the updater;
/// returns whether it was started. When it was not, the caller opens the download address in
/// the browser, and when the program folder is not cartellaAttesa, the user is told which
/// folder to pick and it goes on the clipboard.
bool AggiornaProgramma(bool avvia, const QString& cartellaAttesa, const QString& indirizzo,
                       const QString& nomeFile);

/// Copies the running executable beside itself as <name>-dd-mm-yyyy[.exe], replacing an
/// earlier copy of that day; failures are not reported.
void CopiaEseguibileDatato();
/// The path CopiaEseguibileDatato writes; empty when the executable cannot be found.
QString percorsoEseguibileDatato();

/// Starts the updater of the installation's Altri/Help folder (PercorsoAggiornatore) with the
/// path of the parameter file it writes first; false, starting nothing, without an updater or
/// when the file could not be written. Nothing downloaded is run here.
bool AvviaAggiornatore(const QString& indirizzo, const QString& nomeFile,
                       const QString& cartellaDestinazione);

/// Starts programma with its arguments (never through a shell) in cartella, detached; the
/// result of the start is not looked at.
bool EseguiProgramma(const QString& programma, const QStringList& parametri,
                     const QString& cartella);

/// Rewrites "ParamAggPgm.tmp" in CartellaTmp for an updater: the program name, the
/// address, the download path (CartellaTmp + the bare file name, deleted first when
/// present), CartellaTmp and the installer's command line. A failed write is logged
/// under "AggAutomatico"; returns whether the file was written.
bool ScriviParametriAggiornatore(const QString& indirizzo, const QString& nomeFile,
                                 const QString& cartellaDestinazione);

}  // namespace base
