#pragma once

// The period and accounts the balance, the search and the data analysis walk: which accounts
// of the list they take, which month files of each they read, and the checks on the period.

#include "cashbook/codici_movimento.h"
#include "cashbook/conto.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace analysis {

/// A period over a main account and, optionally, further accounts of a list, as a window
/// collects them.
struct PeriodoConti {
    int d1 = 1, m1 = 1, y1 = 2000;    ///< start
    int d2 = 31, m2 = 12, y2 = 2000;  ///< end
    QString contoPrincipale;          ///< description of the main account
    bool altriConti = false;          ///< "e sui conti "
    bool tuttiConti = false;          ///< "su tutti i conti"
    QStringList conti;                ///< the account list, in list order
    std::vector<bool> spuntati;       ///< ticks of conti
};

/// One month file (or the single sheet) of a period and the part of it that counts.
struct LetturaMese {
    QString percorso;
    int da = 0;
    int a = 0;
    int mese = 0;
    int anno = 0;
    bool perChiave = false;  ///< single sheet: da..a are date keys, else days
};

/// The walk of the period on an account (ScorriPeriodoBilancio): which files, and which
/// part of each.
std::vector<LetturaMese> lettureDelPeriodo(const PeriodoConti& p, const cashbook::Conto& conto);

/// The question over 10 years and "Intervallo errato" for an end before the start.
/// False: do not compute.
bool controllaIntervallo(const PeriodoConti& p);

/// The access check of one account for reading; a refusal is shown.
bool accessoConto(const cashbook::Conto& conto);

/// The accounts of the list p chooses, whatever altriConti says: the ticked ones, or every
/// one with tuttiConti, found by description in list order. A description the account list
/// does not hold is skipped, and an account comes once however often the list names it.
std::vector<cashbook::Conto> contiDellaLista(const PeriodoConti& p);

/// The accounts a balance or a search runs on, main account first: the main account when
/// the account list holds it and its access is granted (otherwise none), then, with
/// altriConti, the list's chosen accounts but the main one, each after its own access check
/// (a refusal is shown and leaves it out).
std::vector<cashbook::Conto> contiDelCalcolo(const PeriodoConti& p);

/// The movement codes of an account's codes file, sorted as the cash book sorts them; a
/// missing file gives none. letti gets the count of codes read.
std::vector<cashbook::TCodiceMovimento> codiciDelConto(const cashbook::Conto& conto,
                                                       int* letti = nullptr);

/// Lends the cash book's code list to an engine that works through the cash book's code
/// routines: the list is empty while it is lent and holds again what it held before once
/// the loan ends, so no result stays behind in it.
class PrestitoCodici {
public:
    PrestitoCodici();
    ~PrestitoCodici();
    PrestitoCodici(const PrestitoCodici&) = delete;
    PrestitoCodici& operator=(const PrestitoCodici&) = delete;

    /// The lent list.
    std::vector<cashbook::TCodiceMovimento>& lista();
    /// Takes what the lent list holds now, leaving it empty.
    std::vector<cashbook::TCodiceMovimento> prendi();

private:
    std::vector<cashbook::TCodiceMovimento> m_proprietario;
};

}  // namespace analysis
