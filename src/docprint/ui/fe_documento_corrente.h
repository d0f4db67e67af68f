#pragma once

// The electronic invoice of the document store's current document: its creation window and
// its sending by certified mail, as the printing dialog runs them.

#include "docprint/ui/form_doc_xml.h"
#include "docprint/ui/form_fasi_xml.h"

namespace docprint::ui {

/// The creation context of the store's current document: header and rows, the firm from
/// "DatiDittaFE.dat", the customer's archive record, the folders and files of the run.
/// Reads docstore::stato(), base::cartelle() and the current document parameters.
[[nodiscard]] ContestoCreazioneFE ContestoCreazioneCorrente(int modo);

/// The creation window in mode 1 over the current document; when the XML was created the
/// header's data string and XML name are saved into the document. True when created.
bool CreaXmlDocumentoCorrente();

/// The phases context of the current document in mode 8: its XML and signed file in the
/// yearly archive, the working date, the customer's mail. nomeXml, when given, names the XML
/// in place of the document's stored name (a file created since the header was read).
[[nodiscard]] ContestoFasiFE ContestoInvioPecCorrente(const QString& nomeXml = QString());

/// The phases dialog in mode 8 for the current document, its XML named as above; true when
/// the transmission was made.
bool InviaPecDocumentoCorrente(const QString& nomeXml = QString());

}  // namespace docprint::ui
