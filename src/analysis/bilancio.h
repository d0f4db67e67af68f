#pragma once

// The balance by movement code: totals of a period by code over one or more accounts,
// with code and annotation filters, groups of codes and percentages.

#include "analysis/periodo_conti.h"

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
/// Moves the totals of later equal codes of ListaCodici onto the first; they become "-----".
void UnisciCodiciDoppi();

/// Computes the balance into the grid (6 columns; rows 1 onwards emptied first): makes the
/// main account active and checks its access (refused: false, the grid stays empty), walks
/// the period on it and on the further accounts, lists the codes with a total and the
/// totals row. Reads CartellaPrimaNota and the accounts' codes files; ListaCodici is
/// freed at the end.
bool CalcolaBilancio(const ParametriBilancio& p, report::Griglia& griglia);

/// One listing row after row riga (which grows); an empty code is a "Sommano" row.
void AggiungiRigaBilancio(report::Griglia& griglia, int& riga, const QString& codice,
                          const QString& descrizione, double a, double b, double te, double tu);
/// A blank row at r: the rows below move down, the last one is lost.
void InserisciRigaBilancio(report::Griglia& griglia, int r);

/// Prints the balance (report 11) up to its totals row.
void StampaBilancio(report::Griglia& griglia, const QString& titolo);

}  // namespace analysis
