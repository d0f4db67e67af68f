#pragma once

// The export run and "Crea XML" as the printing dialog starts them: the current settings,
// the windows behind them and the outcome shown.

#include "docprint/esporta_documenti.h"

#include <functional>

namespace docprint::ui {

/// Makes the document read by a run the store's current document (type, series, position,
/// header and rows), as the windows that work on the current document need it.
void RendiDocumentoCorrente(const docstore::DocumentoEsportato& d);

/// What a load of the export parameters did not read, shown as the user sees it: a bad
/// count names the file, a bad datum number "Numero Dato Aggiuntivo".
void SegnalaParametriExportErrati(const EsitoParametriExport& e, const QString& file);

/// "Esporta": the run over the archive with the writers of the current settings and the
/// EURITMO window for formats 4-6; the message or the failure is shown. Formats 2 and 7
/// take their parameters from parametri (the dialog's grids, loaded again) or, without it,
/// from their file.
void EsportaDocumentiDialogo(const docstore::ArchivioDoc& archivio,
                             const OpzioniEsportaDocumenti& o,
                             const std::function<ParametriExport()>& parametri = {});

/// "Crea XML": each document made current and handed to crea (the creation window in mode
/// 1, filled by the dialog); the message is shown.
void CreaXmlDocumentiDialogo(const docstore::ArchivioDoc& archivio,
                             const OpzioniEsportaDocumenti& o,
                             const std::function<bool(docstore::DocumentoEsportato&)>& crea);

}  // namespace docprint::ui
