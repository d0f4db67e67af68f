#pragma once

// The period and accounts the balance, the search and the data analysis walk: which month
// files of which accounts they read, and the checks on the period.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace analysis {

/// A period over a main account and, optionally, further accounts of a list.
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

/// The walk of the period on the active account (ScorriPeriodoBilancio): which files, and
/// which part of each. Reads SchedaUnicaOk and the active account's folder.
std::vector<LetturaMese> lettureDelPeriodo(const PeriodoConti& p);

/// The question over 10 years and "Intervallo errato" for an end before the start.
/// False: do not compute.
bool controllaIntervallo(const PeriodoConti& p);

/// The access check of the active account; a refusal is shown.
bool accessoContoAttivo();

/// Makes each ticked account of the list active in turn (every one with tuttiConti) and calls
/// aggiungi on it, whatever altriConti says; the active account is restored afterwards.
void perContiDellaLista(const PeriodoConti& p, const std::function<void()>& aggiungi);

/// With altriConti, makes each ticked account of the list active in turn (every one with
/// tuttiConti), skipping the main account and the ones refused, and calls aggiungi on it;
/// the active account is restored afterwards.
void perAltriConti(const PeriodoConti& p, const std::function<void()>& aggiungi);

}  // namespace analysis
