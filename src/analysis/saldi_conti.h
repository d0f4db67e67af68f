#pragma once

// The totals of the balance windows: monthly totals of one account and year, totals of
// every account up to a month, and the group totals A to G.

#include "cashbook/conto.h"
#include "cashbook/saldi.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace report {
class Griglia;
}

namespace analysis {

/// Income and expense of one account and year, by month 1..12.
struct SaldiAnno {
    cashbook::SaldiMesi entrate{};
    cashbook::SaldiMesi uscite{};
};

/// Sums the twelve month files of an ordinary account's year (a missing one is empty).
/// Thread-safe: reads CartellaPrimaNota and touches no other state. A month file read only
/// in part is a failure naming it.
[[nodiscard]] platform::Result sommaMesiConto(const QString& numConto, int anno, SaldiAnno& saldi);

/// Brings the totals files of ordinary accounts' year up to date with their month files:
/// every account's totals lock is taken first (refused: that account's file is read as it
/// is), the month files are summed on threads threads, and a totals file is rewritten
/// only when one of its 24 values, as the file stores it, changed (a missing file counts
/// as zeros), or always with sempre. A month file read only in part leaves its account's totals
/// file alone (shown once, as its reader does). The values returned are those of the totals files
/// afterwards. Shows "Nel salvataggio saldi" when a write fails. The cash book's loaded
/// totals (statoSaldi) are left as they were.
std::vector<SaldiAnno> aggiornaSaldiConti(const QStringList& conti, int anno, int threads,
                                          bool sempre = false);

/// The movements of a single sheet whose date key lies in da..a: income and expense by
/// month of the key (month 0 holds keys of no month). A missing sheet gives zeros.
SaldiAnno sommaSchedaUnica(const QString& percorso, int da, int a);

/// The monthly balances of an account and year: from its single sheet, or from its totals
/// file rewritten from the month files (zeros for a year without movements).
SaldiAnno CalcolaSaldiMensili(const cashbook::Conto& conto, int anno);

/// The grid of the monthly balances: 14 rows by month or 6 by quarter, the total row
/// last and current; number cells right-aligned in 14 characters, blank for zero.
void RiempiSaldiMensili(report::Griglia& griglia, const SaldiAnno& saldi, bool trimestrale);

/// The headings and the cells of the monthly balances' row 0.
QStringList intestazioneSaldiMensili(bool trimestrale);

/// The listing of the total balances: headings, row numbers, then the described accounts
/// of "Conti.Dat" (at most 99), single-sheet ones marked "   [unico]", with their group
/// letters from GruppiSaldiTotali. Returns the count of accounts; unica tells whether a
/// single-sheet account was listed.
int ElencaContiSaldiTotali(report::Griglia& griglia, bool& unica);

/// Income and expense of one account over a stretch of time.
struct SaldoConto {
    double entrate = 0;
    double uscite = 0;
};

/// The totals of each account up to the end of month mese of anno: an ordinary account's
/// from January of anno, its totals file brought up to date (on threads threads), a single
/// sheet's from 1 January of anno when soloAnno, else from its start.
std::vector<SaldoConto> saldiTotali(const std::vector<cashbook::Conto>& conti, int mese, int anno,
                                    bool soloAnno, int threads);

/// The totals of every listed account (rows 1..conteggio with a description; "   [unico]"
/// marks a single sheet, column "N." its number) into the grid, as saldiTotali gives them.
void CalcolaSaldiTotali(report::Griglia& griglia, int conteggio, int mese, int anno, bool soloAnno,
                        int threads);

/// The group totals of rows 1..conteggio: a blank group cell becomes "A", letters A..G
/// (either case) select a group; "Importo errato" once for a balance that is no number.
std::array<double, 7> TotaliGruppiConti(report::Griglia& griglia, int conteggio);

/// GruppiSaldiTotali from column 5 of rows 1..conteggio ("." for an empty cell), each letter
/// at the account number of its row's column "N.", so a sorted grid keeps each account's group.
/// An account the grid does not list (no account list read) keeps its stored letter.
void SalvaGruppiConti(const report::Griglia& griglia, int conteggio);

/// The notes of the printed total balances: an empty line, "Totali: ", then one line per
/// group with a total.
QStringList NoteTotaliGruppi(const std::array<double, 7>& totali, int larghezzaStampa);

/// Prints the monthly balances (report 13).
void StampaSaldiMensili(report::Griglia& griglia, int anno, const QString& conto);
/// Prints the total balances of rows 1..conteggio (report 14) with the group totals as
/// final notes (notes file 2).
void StampaSaldiTotali(report::Griglia& griglia, int conteggio, const std::array<double, 7>& totali,
                       int mese, int anno);

}  // namespace analysis
