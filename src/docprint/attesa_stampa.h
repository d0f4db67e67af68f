#pragma once

// The wait window of a printing or posting run: its texts and how often its bar moves.

#include <QString>

#include <functional>

namespace docprint {

/// The wait window a run drives; empty members show nothing.
struct AttesaStampa {
    std::function<void(const QString& testo, bool barra)> apri;
    std::function<void(const QString& testo, int passo, int totale)> aggiorna;
    std::function<void()> chiudi;
};

/// "Aggiorno" for a posting run, else "Stampo".
[[nodiscard]] QString VerboAttesaStampa(bool contabilizza);
/// verbo + " documento " + n, with thousands separators.
[[nodiscard]] QString TestoAttesaDocumento(const QString& verbo, int n);
/// The opening text: one document, or verbo + " documenti da " + primo + " a " + ultimo.
[[nodiscard]] QString TestoAttesaStampa(const QString& verbo, bool unSolo, int primo, int ultimo);
/// The bar moves at every passo-th position: (ultimo - primo + 1) / 30 within 1..5.
[[nodiscard]] int PassoAttesaStampa(int primo, int ultimo);

}  // namespace docprint
