#include "docstore/installa.h"

#include "base/avvio.h"
#include "cashbook/servizi_cassa.h"
#include "docstore/archivio_doc.h"
#include "docstore/file_documento.h"
#include "docstore/legame_prima_nota.h"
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
    d.LeggiDocumento = [] { (void)LeggiDocumento(); };
    d.NomeTipoDocBreve = [](int tipo) { return NomeTipoDocBreve(tipo); };
    d.NomeArchivioStorico = [](int tipo, int impostazione) {
        return NomeArchivioStorico(tipo, impostazione);
    };

    shell::StatoAccessi& a = shell::statoAccessi();
    a.utenteInserimentoDocumento = [] { return int(stato().Testata.REC.NumUtenteIns5); };
    a.tipoDocErrato = [](int tipo) { (void)TipoDocErrato(stato().TipoDocCorrente, tipo); };

    base::serviziAvvio().resetDocumentStore = [](int anno) { AzzeraDocumentoCorrente(anno); };

    cashbook::serviziCassa().documento = &documentoCorrentePN();
}

base::HookList hooks()
{
    using K = base::HookKind;
    return {
        {"shell/archivio_documenti.h", "ServiziDocumenti", "LeggiDocumento",
         bool(shell::serviziDocumenti().LeggiDocumento), K::Installed},
    };
}

}  // namespace docstore
