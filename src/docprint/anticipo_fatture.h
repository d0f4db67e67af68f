#pragma once

// The instalments of one invoice as the "Anticipo Fatture" page shows them: read from the
// header, computed from a payment-term code, and copied into a due-date register.

#include "docstore/documento.h"

#include <QString>

#include <vector>

namespace docprint {

/// One grid row: date dd/MM/yyyy, amount as shown, paid mark ("P" or "p" first: paid).
struct RataAnticipo {
    QString data;
    QString importo;
    QString pagato;
};

inline constexpr int RigheRateAnticipo = 24;

/// The n pairs of the header's due-date text "n|date|amount|...", amounts with the amounts
/// picture; always RigheRateAnticipo rows.
[[nodiscard]] std::vector<RataAnticipo> RateDaDocumento(const QString& sScadDoc);

/// The instalments of a payment-term code; the last one takes what the others leave, so
/// the amounts add up to the total.
[[nodiscard]] std::vector<RataAnticipo> CalcolaRate(int giorno, int mese, int anno, double totale,
                                                    int codice);

/// What a copy into a register did.
struct EsitoRiporto {
    int aggiunte = 0;
    /// A row whose amount is not a number: its text; nothing more is copied.
    QString importoErrato;
    /// A register refused the entry (lock or write): nothing more is copied.
    bool fallito = false;
};

/// Appends each row with a valid date to register registro (1-based) of CartellaScadenze,
/// signed -1 for a credit note; paid-date key from the collection date when collections
/// were transferred. Rows with an unreadable date are skipped.
[[nodiscard]] EsitoRiporto RiportaRate(const std::vector<RataAnticipo>& rate,
                                       const docstore::Rec_TestFatt2v& testata,
                                       const QString& nomeCliente, const QString& numeroDoc,
                                       int registro);

}  // namespace docprint
