#pragma once

// The account list "Conti.Dat" as its editor's grid and as the account combos' entries.

#include "platform/result.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace cashbook {

/// The editor grid of the account list: "N.", "Descrizione", "Cod.", "S/N.".
using RigaConti = std::array<QString, 4>;
inline constexpr int MaxConti = 99;

/// Rows 0 (headings) to 99.
std::vector<RigaConti> GrigliaContiVuota();
/// "Conti.Dat" into the grid, one row per pair, numbered by position; pairs after the
/// 99th are not loaded. A file that cannot be opened leaves the grid empty.
void CaricaGrigliaConti(std::vector<RigaConti>& griglia);
/// CaricaGrigliaConti telling why the grid is empty: a missing file is no failure, one that
/// is there but could not be read is. Shows nothing.
platform::Result LeggiGrigliaConti(std::vector<RigaConti>& griglia);
/// Rewrites "Conti.Dat" from rows 1 to the last described row (at least 1); a cleared
/// row in between is written as a free slot. Shows "Nel salvataggio dei conti" on failure.
[[nodiscard]] platform::Result SalvaGrigliaConti(const std::vector<RigaConti>& griglia);
/// The kind letter for a kind choice (0 cash, 1 bank, 2 other) and the single-sheet flag.
QChar LetteraTipoConto(int tipo, bool schedaUnica);
/// 0 cash, 1 bank, 2 other, by the kind letter of a "Cod." cell.
int TipoDaLettera(const QString& cella);

/// The entries of an account combo, sorted as the combos show them: the described, shown
/// accounts of "Conti.Dat", with numbers as "01  Cassa".
QStringList VociContiCombo(bool conNumeri);
/// The first three characters of an entry, trimmed.
QString NumeroVoceConto(const QString& voce);

/// The movements an account's files hold.
struct MovimentiConto {
    int movimenti = 0;
    /// Each sheet that holds some, with its count: "11/2026 (12)", in date order; the single
    /// sheet as "scheda unica (3)".
    QStringList schede;
};
/// Counts the movements of every month file and of the single sheet of account numero
/// ("02") in the cash book's folder, whatever the case of their names; nothing is shown.
MovimentiConto MovimentiRegistratiConto(const QString& numero);
/// The question asked before an account with movements leaves the list.
QString DomandaCancellazioneConto(const QString& numero, const QString& descrizione,
                                  const MovimentiConto& m);

}  // namespace cashbook
