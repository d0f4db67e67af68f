#pragma once

// The wait window's arithmetic, kept free of widgets: the bar position and the clock line.

#include <QString>
#include <QTime>

namespace shell {

/// The bar position of step i of totale: round(i × massimo / totale), halves to even;
/// 0 when totale is 0. Not clamped.
int PosizioneAttesa(int passo, int totale, int massimo);

/// The wait window's clock line: "Attendere ... " + the time of day + " - " + the time
/// elapsed since inizio (across midnight too).
QString TestoOrologioAttesa(const QTime& ora, const QTime& inizio);

}  // namespace shell
