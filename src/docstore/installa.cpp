#include "docstore/installa.h"

#include "base/avvio.h"
#include "cashbook/progressivi.h"
#include "docstore/estratti_conto.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"

namespace docstore {

void installa()
{
    shell::ServiziDocumenti& d = shell::serviziDocumenti();
    d.SalvaContestoDoc = [] {
        const ContestoDocumento c = SalvaContestoDoc();
        return shell::ContestoDoc{c.tipo, c.anno, c.serie, c.numero};
    };
    d.RipristinaContestoDoc = [](const shell::ContestoDoc& c) {
        (void)RipristinaContestoDoc({c.tipo, c.anno, c.serie, c.numero});
    };
    d.NomeFileArchivioDoc = [](const QString& tipo, bool copia) {
        return NomeFileArchivioDoc(tipo, copia);
    };
    d.LiberaRigheDoc = [] { LiberaRigheDoc(); };
    d.NomeTipoDocBreve = [](int tipo) { return NomeTipoDocBreve(tipo); };
    d.NomeArchivioStorico = [](int tipo, int impostazione) {
        return NomeArchivioStorico(tipo, impostazione);
    };

    shell::StatoAccessi& a = shell::statoAccessi();
    a.utenteInserimentoDocumento = [] { return int(stato().Testata.REC.NumUtenteIns5); };
    a.tipoDocErrato = [](int tipo) { (void)TipoDocErrato(stato().TipoDocCorrente, tipo); };

    base::serviziAvvio().resetDocumentStore = [](int anno) { AzzeraDocumentoCorrente(anno); };
    base::serviziAvvio().loadStatementKeys = [] { CaricaChiaviEstrattiContoAvvio(); };
    serviziEstratti().ProssimoProgressivo = [] { return cashbook::ProssimoNumProgr(false); };
}

base::HookList hooks()
{
    const ServiziEstratti& e = serviziEstratti();
    using K = base::HookKind;
    return {
        {"docstore/estratti_conto.h", "ServiziEstratti", "ProssimoProgressivo",
         bool(e.ProssimoProgressivo), K::Installed},
    };
}

}  // namespace docstore
