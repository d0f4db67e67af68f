/*
 * Implements the cash book's DocumentoPrimaNota interface over the current document. Each method
 * reads stato() and the global settings when called and forwards to the store's free function of
 * the same name, so the single shared instance follows whatever document is loaded.
 */
#include "docstore/legame_prima_nota.h"

#include "base/impostazioni.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"

#include <iterator>

namespace docstore {

bool DocumentoCorrentePN::LegamePrimaNota(int tipo) const
{
    // The docstore:: qualifier is needed because inside the class the member of the same name
    // would hide the free function.
    return docstore::LegamePrimaNota(stato().impostazioni.LegamePrimaNotaOk, tipo);
}

QString DocumentoCorrentePN::RifDocPrimaNota(bool secondaForma) const
{
    const StatoDocumenti& s = stato();
    return docstore::RifDocPrimaNota(s.impostazioni.LegamePrimaNotaOk, s.TipoDocCorrente,
                                     s.AnnoDocCorrente, s.LetNumDoc, SerieDoc(s.TipoDocCorrente),
                                     secondaForma);
}

double DocumentoCorrentePN::FattoreScontiDoc() const
{
    return docstore::FattoreScontiDoc(stato().Testata.REC, base::impostazioni().OpzioneSys021);
}

int DocumentoCorrentePN::numeroRighe() const
{
    return int(stato().Righe.size());
}

// An out-of-range i gives a default row. CalcolaImportoRiga updates the stored row itself before
// its values are copied, so this call writes into stato().Righe; the extra columns are copied up
// to the shorter of the two arrays.
cashbook::RigaDocumentoPN DocumentoCorrentePN::rigaCalcolata(int i)
{
    cashbook::RigaDocumentoPN out;
    RigheDoc& righe = stato().Righe;
    if (i < 0 || i >= int(righe.size()))
        return out;
    ARTC& nodo = *std::next(righe.begin(), i);
    CalcolaImportoRiga(nodo);
    for (std::size_t c = 0; c < out.colonne.size() && c < nodo.REC.ColAgg2.size(); ++c)
        out.colonne[c] = nodo.REC.ColAgg2[c];
    out.CodProd0 = nodo.REC.CodProd0;
    out.CodProd1 = nodo.REC.CodProd1;
    out.CodProd2 = nodo.REC.CodProd2;
    out.CodProd3 = nodo.REC.CodProd3;
    out.Importo3 = nodo.Importo3;
    return out;
}

namespace {

// Stateless: every member reads stato(), so it has nothing to reset.
DocumentoCorrentePN documentoCorrente;

}  // namespace

DocumentoCorrentePN& documentoCorrentePN()
{
    return documentoCorrente;
}

}  // namespace docstore
