#include "docstore/installa.h"

#include "archive/servizi_archivio.h"
#include "base/avvio.h"
#include "base/messaggi.h"
#include "docstore/file_documento.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "shell/accessi.h"
#include "shell/archivio_documenti.h"

using namespace Qt::StringLiterals;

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

    archive::serviziArchivio().RegistraVariazioneGiacenza =
        [](int tipo, int giorno, int mese, int anno, const QString& testo, const QString& codice,
           const QString& descrizione, const QString& campo4, const QString& nuova,
           const QString& vecchia) {
            const platform::Result r = RegistraVariazioneGiacenza(
                tipo, giorno, mese, anno, testo, codice, descrizione, campo4, nuova, vecchia);
            if (!r)
                base::MostraErrore(r.message + u" - "_s + r.location);
        };

    base::serviziAvvio().resetDocumentStore = [](int anno) { AzzeraDocumentoCorrente(anno); };
}

base::HookList hooks()
{
    return {};
}

}  // namespace docstore
