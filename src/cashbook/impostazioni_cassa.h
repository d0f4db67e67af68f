#pragma once

// Fixed cash-book options: the per-row registration of documents.

namespace cashbook {

/// Settings of the cash book that no settings file holds; they keep their defaults for
/// the run.
struct ImpostazioniCassa {
    /// Document registrations are split into one line per document row.
    bool RegRigheDocOk = false;
    /// The category list that gives a row's code: 1 list 6, 2 list 3, 3 list 4, 4 list 5.
    int TipoCategoriaRighe = 1;
    /// The additional column (1-12) whose value labels a row line; 0 none.
    int ColonnaEtichettaRighe = 0;
};

ImpostazioniCassa& impostazioniCassa();

}  // namespace cashbook
