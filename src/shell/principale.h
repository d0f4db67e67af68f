#pragma once

// The main window's work on files: its position file at every close and the settings files
// written out after a first run.

#include "platform/result.h"
#include "shell/posizione_finestre.h"

#include <QString>
#include <QStringList>

namespace shell {

/// Writes "Form1.pos" on every normal close, without the minimum-size and changed tests of
/// SalvaPosForm; with window scaling on, the size goes back to 100 % through the two ratios.
[[nodiscard]] platform::Result SalvaPosizionePrincipale(const GeometriaForm& geometria,
                                                        double rapportoLarghezza,
                                                        double rapportoAltezza);

/// Reads the last-use, multi-user and system settings and writes them straight back, so a
/// first run leaves complete files with every default. dataProgramma replaces the program
/// date read back from the last-use file. Every file is written; the result names those
/// that could not be.
[[nodiscard]] QStringList rewriteSettingsOnFirstRun(const QString& dataProgramma);

}  // namespace shell
