#pragma once

// The current document as the cash book sees it: its cash-book reference, discounts and
// row amounts.

#include "cashbook/servizi_cassa.h"

namespace docstore {

/// Reads the current document of stato() on every call, so it holds no state of its own.
class DocumentoCorrentePN final : public cashbook::DocumentoPrimaNota {
public:
    bool LegamePrimaNota(int tipo) const override;
    QString RifDocPrimaNota(bool secondaForma) const override;
    double FattoreScontiDoc() const override;
    int numeroRighe() const override;
    cashbook::RigaDocumentoPN rigaCalcolata(int i) override;
};

/// The one instance the cash book's hook points at.
DocumentoCorrentePN& documentoCorrentePN();

}  // namespace docstore
