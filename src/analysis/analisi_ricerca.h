#pragma once

// The analyses of the search result: the average balance weighted by days, totals by day,
// month, year or code, duplicate rows and the check of document numbers. They read and
// rewrite the result grid's texts; none touches a month file.

#include "analysis/ricerca.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace report {
class Griglia;
}

namespace analysis {

/// The average balance label and its hint; both empty for fewer than two rows.
struct SaldoMedio {
    QString testo;
    QString suggerimento;
};

/// The balance of column 5 of rows 1..conteggio weighted by the days to the next row's
/// date, extended to the working date (statoDate) when the last row lies in its year.
SaldoMedio SaldoMedioRicerca(const report::Griglia& griglia, int conteggio);

/// One result row as the average reads it: its date key (0 when not a date) and balance.
struct GiornoSaldo {
    int chiave = 0;
    double saldo = 0;
};
/// SaldoMedioRicerca over rows already read, row 1 first.
SaldoMedio SaldoMedioDaRighe(const std::vector<GiornoSaldo>& righe);

/// Merges the result rows of equal key (column colonna, cut from the 1-based character
/// inizio when above 0) into the first row of each key, then the totals. progresso gets
/// the percentage done. Unreadable amounts count 0 and are reported once.
EtichetteRicerca TotaliRaggruppati(report::Griglia& griglia, int& conteggio, int colonna,
                                   int inizio, const std::function<void(int)>& progresso = {});

/// Annotations equal in their letters and digits, whatever the case, and equal amount texts.
bool RigheUguali(const report::Griglia& griglia, int r, int s);

/// Drops the totals rows, then keeps only the duplicate rows (their date marked "*") and
/// tells what it found. True when duplicates were found.
bool RigheDuplicate(report::Griglia& griglia, int& conteggio);

/// The suffix of a (V...) or (A...) tag for a document year: "A" + last two digits + ")".
QString SuffissoSigla(int annoDocumenti);

/// The prefix and suffix the number check's fields take.
struct TestiControllo {
    QString prefisso;
    QString suffisso;
};
/// "F." and " di " for "Prefisso/Suffisso", else the (V...) or (A...) tag of the year.
TestiControllo TestiControlloNumeri(bool prefissoSuffisso, bool vendite, int annoDocumenti);

/// The check of document numbers in the annotations; marks go to column 9. Returns the
/// lines of the results box, nothing when prefix or suffix is missing (shown as an error).
std::optional<QStringList> ControllaNumeriDocumento(report::Griglia& griglia, int conteggio,
                                                    bool sigla, const QString& prefisso,
                                                    const QString& suffisso,
                                                    const QString& massimo);

/// Writes the lines as "Risultati.tmp" in the temporary folder; its path, empty on failure.
QString SalvaRisultatiControllo(const QStringList& righe);

}  // namespace analysis
