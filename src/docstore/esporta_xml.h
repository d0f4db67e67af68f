#pragma once

// The XML export of documents in the document-exchange format of another invoicing program:
// one root, the company, then one Document element per document with its payments and rows.
//
// The file declares UTF-8 and holds ASCII only: every value is cleaned of accents (letter
// plus apostrophe), control and non-ASCII characters (blanks), "&" (E) and "<", ">"
// (blanks), so no text needs an entity. One element per line, CR LF, indented by blanks.

#include "docstore/lettura_esportazione.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace docstore {

/// The company of the file's head, from the electronic-invoice settings.
struct AziendaEasyfatt {
    QString Denominazione;
    /// The company is a natural person: its name is Cognome + " " + Nome.
    bool PersonaFisicaOk = false;
    QString Cognome;
    QString Nome;
    QString Indirizzo;
    QString NumeroCivico;
    QString Cap;
    QString Comune;
    QString Provincia;
    QString CodiceFiscale;
    QString PartitaIva;
    QString TelefonoTrasmittente;
    QString EmailTrasmittente;
};

/// What a call writes: 0 a whole file of one document; 1 a new file with head, company and
/// the document, left open; 2 the document appended; 3 only the closing tags appended.
enum class ModoEasyfatt { Completo = 0, Inizio = 1, Aggiungi = 2, Chiudi = 3 };

/// The amount text of the format: FormattaNumero with the picture code (empty for zero),
/// blanks and "." removed, "," made "." (1.234,56 gives 1234.56).
[[nodiscard]] QString ImportoEasyfatt(double x, int picture);
/// A value as an element holds it: cleaned as the file needs, cut to 600 characters.
[[nodiscard]] QString TestoEasyfatt(const QString& valore);

/// The bytes a call of mode modo writes, appended to out: a run of several documents gathers
/// them and writes its file whole once every document went through.
void BytesEasyfatt(const DocumentoEsportato& doc, const AnagraficheEsportazione& anagrafiche,
                   ModoEasyfatt modo, const ParametriEsportazione& p,
                   const AziendaEasyfatt& azienda, std::string& out);

/// Writes one document by mode: modes 0 and 1 replace the file as a whole, 2 and 3 append
/// (a failed append leaves the file as it was). The customer comes from anagrafiche by the
/// header's NOMECLIFATT. The caller notes the document in the run report on success (modes
/// 0 to 2).
[[nodiscard]] platform::Result EsportaEasyfatt(const DocumentoEsportato& doc,
                                               const AnagraficheEsportazione& anagrafiche,
                                               const QString& percorso, ModoEasyfatt modo,
                                               const ParametriEsportazione& p,
                                               const AziendaEasyfatt& azienda);

/// Every document of positions da..a of the archive, read as LettoreDocumenti reads them,
/// into one file written as a whole (the old file stays whole on any failure): the bytes a
/// run of mode 1, 2 ... 2, 3 (or 0 for one document) gives. A range without documents
/// writes nothing and fails with MessaggioNessunDocumento.
[[nodiscard]] EsitoEsportazione EsportaEasyfattDocumenti(const ArchivioDoc& archivio, int da, int a,
                                                         const ImpostazioniArchivio& imp,
                                                         const AnagraficheEsportazione& anagrafiche,
                                                         const QString& percorso,
                                                         const ParametriEsportazione& p,
                                                         const AziendaEasyfatt& azienda);

}  // namespace docstore
