#include "docstore/parametri_tipo.h"

#include "docstore/documento.h"
#include "docstore/tipi_documento.h"

namespace docstore {

DocTypeParams ParametriDefault(int tipo)
{
    DocTypeParams p;
    // A new purchase document is an immediate invoice unless the settings say otherwise.
    p.titolo = NomeTipoDoc(tipo, TipoDocFornDefault(0));
    return p;
}

}  // namespace docstore
