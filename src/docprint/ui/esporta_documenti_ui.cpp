/*
 * Connects the export run and "Crea XML" to the program's windows and message boxes.
 * EsportaDocumentiDialogo gathers the current environment and export parameters, stops when a
 * settings file was read only in part, and hands the run writers whose EDI writer first makes each
 * document current. Afterwards it closes the EURITMO file and shows the failure or the message.
 * CreaXmlDocumentiDialogo wraps the caller's creation callback the same way. Both overwrite the
 * store's shared state per document, so after a run the current document is whichever one the run
 * handled last.
 */
#include "docprint/ui/esporta_documenti_ui.h"

#include "base/messaggi.h"
#include "base/numeri.h"
#include "docstore/archivio_doc.h"
#include "docstore/edi_corrente.h"
#include "docstore/file_documento.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/ui/form_exp_edi.h"

using namespace Qt::StringLiterals;

namespace docprint::ui {

// Overwrites the store's current type, position, header and rows; the document current before is
// not restored.
void RendiDocumentoCorrente(const docstore::DocumentoEsportato& d)
{
    docstore::StatoDocumenti& s = docstore::stato();
    s.TipoDocCorrente = d.tipo;
    (void)docstore::ImpostaSerieDoc(d.tipo, d.serie);
    s.LetNumDoc = d.posizione;
    s.Testata.REC = d.testata;
    s.Righe = d.righe;
}

void SegnalaParametriExportErrati(const EsitoParametriExport& e, const QString& file)
{
    // Both reports always go out: first the file-level data, then the additional datum number.
    base::SegnalaDatiErrati(e.datiErrati, file);
    base::SegnalaDatiErrati(e.datoErrato, u"Numero Dato Aggiuntivo"_s);
}

void EsportaDocumentiDialogo(const docstore::ArchivioDoc& archivio,
                             const OpzioniEsportaDocumenti& o,
                             const std::function<ParametriExport()>& parametri)
{
    AmbienteExport ambiente = AmbienteExportCorrente(o);
    // An environment file that was not read stops the run before any parameter is loaded or any
    // file is written.
    if (!ambiente.fileNonLetto.isEmpty()) {
        base::MostraErrore(MessaggioParametriExportInParte(ambiente.fileNonLetto));
        return;
    }
    // Only formats that take export parameters load them, and the dialog's callback, when given,
    // takes precedence over the file.
    if (FormatoConParametriExport(o.formato)) {
        if (parametri) {
            ambiente.export_ = parametri();
        } else {
            EsitoParametriExport e;
            ambiente.export_ = ParametriExportDaFile(o.tipo, e);
            // Bad data are reported even when the load was complete; a partial load is then also
            // refused.
            SegnalaParametriExportErrati(e, NomeFileParametriExport(o.tipo));
            // Settings read in part would write documents without the data they lost.
            if (e.inParte()) {
                base::MostraErrore(
                    MessaggioParametriExportInParte(NomeFileParametriExport(o.tipo)));
                return;
            }
        }
    }
    ScrittoriExport scrittori = ScrittoriPredefiniti(ambiente);
    // The EDI window works on the current document, so each exported document is made current
    // first. Kind and the hide flag pass through unchanged.
    scrittori.edi = [](const docstore::DocumentoEsportato& d, int kind, bool nascondi) {
        RendiDocumentoCorrente(d);
        return docstore::ui::EsportaDocumentoEDI(nascondi, kind);
    };
    const EsitoEsportaDocumenti e =
        EsportaDocumenti(archivio, docstore::impostazioniArchivio(), o, scrittori);
    // The run's EURITMO file stays open only while the run lasts.
    docstore::statoEdi().esportazione.file.close();
    // On failure the location, when known, follows the message on a new line, and the success
    // message is not shown.
    if (!e.esito) {
        base::MostraErrore(e.esito.message +
                           (e.esito.location.isEmpty() ? QString() : u"\r\n"_s + e.esito.location));
        return;
    }
    if (!e.messaggio.isEmpty())
        base::MostraMessaggio(e.messaggio);
}

void CreaXmlDocumentiDialogo(const docstore::ArchivioDoc& archivio,
                             const OpzioniEsportaDocumenti& o,
                             const std::function<bool(docstore::DocumentoEsportato&)>& crea)
{
    const EsitoEsportaDocumenti e = CreaXmlDocumenti(archivio, docstore::impostazioniArchivio(), o,
                                                     [&crea](docstore::DocumentoEsportato& d) {
                                                         // Each document is made current before crea sees it,
                                                         // so crea may read it from the store as well as from
                                                         // d.
                                                         RendiDocumentoCorrente(d);
                                                         return crea(d);
                                                     });
    // Unlike the export, a failure does not return early: the error and the run's message may both
    // be shown.
    if (!e.esito)
        base::MostraErrore(e.esito.message +
                           (e.esito.location.isEmpty() ? QString() : u"\r\n"_s + e.esito.location));
    if (!e.messaggio.isEmpty())
        base::MostraMessaggio(e.messaggio);
}

}  // namespace docprint::ui
