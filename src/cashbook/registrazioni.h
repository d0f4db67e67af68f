#pragma once

#include <QString>

namespace cashbook {

/// Unit state of the registrations.
struct StatoRegistrazioni {
    /// Blank + account text in double quotes for each registration that could not be
    /// written; the calling part may show it.
    QString ElencoContiFalliti;
};

StatoRegistrazioni& statoRegistrazioni();

/// Appends one registration to the month file of the account (under the archive lock of
/// the file) and adds its amount to the account's totals (under the totals file's lock,
/// taken before the append; see updateMonthWithTotals). False, with nothing written, for
/// an account not above 0 or not in the account list, for a blank code and annotation with
/// a zero amount, when a lock is refused, or when the append fails (shown; the month file
/// stays byte for byte as it was). An existing file is never truncated.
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
