#pragma once

// The balance by movement code: totals of a period by code over one or more accounts,
// with code and annotation filters, groups of codes and percentages.

#include "analysis/periodo_conti.h"
#include "cashbook/conto.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace report {
class Griglia;
}

namespace analysis {

/// What the balance window computes with.
struct ParametriBilancio : PeriodoConti {
    bool filtroCodice = false;
    QString codice;  ///< the code field as typed
    bool codiceDiverso = false;
    bool filtroAnnotazione = false;
    QString annotazione;
    bool annotazioneDiverso = false;
    bool raggruppa = false;
    std::array<bool, 5> gruppo{false, false, false, false, true};
    /// Month files are read on this many threads.
    int threads = 1;
};

/// The checks before a computation: the 3-year limit at opening (silent), the question
/// over 10 years, "Intervallo errato" for an end before the start. False: do not compute.
bool ControllaPeriodoBilancio(const ParametriBilancio& p, bool apertura);

/// The caption of a computation: PrefissoTitoli + "Bilancio dal ... al ... del conto ...".
QString TitoloBilancio(const ParametriBilancio& p);

/// The code pattern of a typed code: normalised, at most 5 characters, filled up with "*".
QString FiltroCodiceBilancio(const QString& testo);
bool CodiceInFiltroBilancio(const QString& codice, const QString& filtro, bool diverso);
/// frase is already trimmed and upper-cased.
bool AnnotazioneInFiltroBilancio(const QString& annotazione, const QString& frase, bool diverso);
bool CodiciDelGruppo(const QString& s, const QString& p, const std::array<bool, 5>& gruppo);
/// Moves the totals of later equal codes of the list onto the first; they become "-----".
void UnisciCodiciDoppi(std::vector<cashbook::TCodiceMovimento>& lista);

/// One listed row of the balance.
struct RigaBilancio {
    QString codice;
    QString descrizione;
    bool sommano = false;  ///< a group's "Sommano" row, with an empty code
    double importo = 0;    ///< a code's total
    double entrate = 0;    ///< a "Sommano" row's group income
    double uscite = 0;     ///< and its group expense
};

/// The balance of a period as values.
struct RisultatoBilancio {
    std::vector<RigaBilancio> righe;  ///< the codes with a total and the "Sommano" rows
    double totaleEntrate = 0;         ///< TE: every income code's total
    double totaleUscite = 0;          ///< TU: every other code's total
    int codiciLetti = 0;              ///< codes read from the main account's file
};

/// The balance of the period of p over conti (main account first, access already granted),
/// with p's filters and groups. Reads the accounts' month files and codes files; a month
/// file read only in part is shown and counts up to its bad line. The cash book's code
/// list is lent for the work and left as it was.
RisultatoBilancio bilancioDeiConti(const std::vector<cashbook::Conto>& conti,
                                   const ParametriBilancio& p);

/// The balance's rows into the grid (6 columns): its row count from the codes read, rows 1
/// onwards emptied, the listed rows, then the totals row.
void ScriviBilancio(report::Griglia& griglia, const RisultatoBilancio& r);

/// Computes the balance into the grid as the window does (rows 1 onwards emptied first):
/// the accounts of the computation by description with their access checks (the main
/// account refused or not in the account list: false, the grid stays empty), then the
/// balance of those accounts and its rows. The active account is not changed.
bool CalcolaBilancio(const ParametriBilancio& p, report::Griglia& griglia);

/// One listing row after row riga (which grows): a "Sommano" row (a the group's expense, b its
/// income) or a code's row (b its total), a blank code's among them.
void AggiungiRigaBilancio(report::Griglia& griglia, int& riga, const QString& codice,
                          const QString& descrizione, double a, double b, double te, double tu,
                          bool sommano);
/// The column widths of the balance grid in a view larghezza pixels wide.
std::array<int, 6> LarghezzeColonneBilancio(int larghezza);

/// A blank row at r: the rows below move down, the last one is lost.
void InserisciRigaBilancio(report::Griglia& griglia, int r);

/// Prints the balance (report 11) up to its totals row.
void StampaBilancio(report::Griglia& griglia, const QString& titolo);

}  // namespace analysis
