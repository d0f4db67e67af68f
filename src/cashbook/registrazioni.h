#pragma once

// Registrations appended to month files for other parts: one movement, or one per document
// row, with its counter-movement.

#include "cashbook/conto.h"
#include "cashbook/saldi.h"

#include <QString>

namespace cashbook {

/// Unit state of the registrations.
struct StatoRegistrazioni {
    /// Blank + account text in double quotes for each registration that could not be
    /// written; the calling part may show it.
    QString ElencoContiFalliti;
};

StatoRegistrazioni& statoRegistrazioni();

/// What an append gives back.
struct EsitoRegistrazione {
    bool scritto = false;
    /// The account's totals of the year after the append; zeros for a single sheet or
    /// when nothing was written.
    SaldiAnno saldi;
};

/// Appends one registration to the conto's month file of mese and anno (under the archive
/// lock of the file) and adds its amount to the account's totals (under the totals file's
/// lock, taken before the append; see updateMonthWithTotals). Nothing is written for an
/// account that is not valido(), for a blank code and annotation with a zero amount, when a
/// lock is refused, or when the append fails (shown; the month file stays byte for byte as
/// it was). An existing file is never truncated.
EsitoRegistrazione accodaRegistrazione(const Conto& conto, int giorno, int mese, int anno,
                                       int progressivo, const QString& codice,
                                       const QString& annotazione, double importo,
                                       bool righeDocumento);

/// Appends one registration to the month file of the account (under the archive lock of
/// the file) and adds its amount to the account's totals (under the totals file's lock,
/// taken before the append; see updateMonthWithTotals). False, with nothing written, for
/// an account not above 0 or not in the account list, for a blank code and annotation with
/// a zero amount, when a lock is refused, or when the append fails (shown; the month file
/// stays byte for byte as it was). An existing file is never truncated. The totals written
/// are left in statoSaldi(); the active account is not touched.
bool AccodaRegistrazione(int giorno, int mese, int anno, int numConto, int progressivo,
                         const QString& codice, const QString& annotazione, double importo,
                         bool righeDocumento);
/// One movement for the registration AccodaRegistrazione is writing, with its date key
/// and progressive; nothing outside it.
void ScriviRegistrazione(const QString& codice, const QString& annotazione, double importo);
/// Registers a movement for another part, and with the receipts/payments setting and the
/// counter-movement flag its counter-movement on the "Incassi / Pagamenti" account with the
/// same progressive. suffisso receives the text added to the counter-movement's annotation.
/// True when the movement itself was written.
bool RegistraMovimento(int giorno, int mese, int anno, int numConto, const QString& codice,
                       const QString& annotazione, const QString& testoConto, double importo,
                       bool contropartita, bool incasso, bool senzaSuffisso, bool avvisoZero,
                       bool righeDocumento, int tipoLegame, QString& suffisso);

}  // namespace cashbook
