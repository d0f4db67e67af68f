#pragma once

// What the cash book needs of the document store and the archives, through their hooks.

#include <QString>

#include <array>
#include <functional>

namespace cashbook {

/// A row of the current document as the cash book reads it.
struct RigaDocumentoPN {
    std::array<QString, 12> colonne;  ///< additional columns 1..12 (index 0 is column 1)
    qint32 CodProd0 = 0;              ///< category numbers of the row
    qint32 CodProd1 = 0;
    qint32 CodProd2 = 0;
    qint32 CodProd3 = 0;
    double Importo3 = 0;  ///< row amount, computed by the document store
};

/// What the cash book uses of the document store; the store implements it.
class DocumentoPrimaNota {
public:
    virtual ~DocumentoPrimaNota() = default;
    /// The store's cash-book link is on and the kind is above 0.
    virtual bool LegamePrimaNota(int tipo) const = 0;
    /// The cash-book reference of the current document; empty when there is none.
    virtual QString RifDocPrimaNota(bool secondaForma) const = 0;
    /// Net factor of the current document's header discounts.
    virtual double FattoreScontiDoc() const = 0;
    virtual int numeroRighe() const = 0;
    /// Row i (0-based) with its Importo3 computed by the store.
    virtual RigaDocumentoPN rigaCalcolata(int i) = 0;
};

/// Services of other parts that the cash book calls; each member names who installs it.
struct ServiziCassa {
    /// The document store; nullptr: no current document and no cash-book link.
    /// Installed by the document store.
    DocumentoPrimaNota* documento = nullptr;
    /// Category entry (list 0..6, entry number) as stored, or the entry number in decimal
    /// when the entry is blank. Empty hook: every entry blank. Installed by
    /// cashbook::installa() over the category lists.
    std::function<QString(int lista, int voce)> testoVoceCategoria;
    /// Renames the archive fields fed by category list 0..6 after its title and writes their
    /// lookup tables. Installed by archive::installa().
    std::function<void(int lista)> AggiornaArchiviCategoria;
    /// Loads the archives of a kind (archive::Tarchivio) when needed; false, after the
    /// archives' own message, when one is missing. Empty: false, nothing opens.
    /// Installed by archive::installa().
    std::function<bool(int tipo)> ArchivioDisponibile;
};

ServiziCassa& serviziCassa();

}  // namespace cashbook
