#pragma once

// The run of a document export (its report and state), the documents it works on, and the
// text pair export: tab-separated lines for an outside accounting package.

#include "docstore/archivio_doc.h"
#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace docstore {

/// One document as an export sees it.
struct DocumentoDaEsportare {
    int tipo = 1;
    int posizione = 0;  ///< its position in the archive, noted in the run report
    Rec_TestFatt2v testata;
    RigheDoc righe;
};

/// What the caller keeps between the documents of one export run.
struct StatoEsportazione {
    QString ReportEsportazione;
    int UltimaPosizioneEsportata = -3;
    /// "|" + key + "|" ... of the registry lines written in this run.
    QString ChiaviAnagrafeEsportate = QStringLiteral("|");
    /// The first CSV file of a run carries the explanation lines and " | ".
    bool CsvConSpiegazione = false;
};

/// Notes the document at posizione (chiusura false) or completes the report at the end of
/// the run (chiusura true).
void AnnotaEsportazione(StatoEsportazione& s, int posizione, bool chiusura);

/// The header is in use: its status is not "A".
[[nodiscard]] bool TestataValida(const FileRec_TestFatt2v& t);
/// Label of item n (1..5) of the export's additional data; empty outside.
[[nodiscard]] QString EtichettaCodiceConto(int n);

/// What an export does with each document read; a failure stops the run.
using EsportaDocumento = std::function<platform::Result(const DocumentoDaEsportare& d)>;

/// Hands the documents of positions da..a whose header is in use to esporta, in order,
/// one at a time, read by LettoreDocumenti (rows only with conRighe). Locked out, a
/// damaged document or a failure of esporta stops the run with its message.
[[nodiscard]] platform::Result PerDocumentiDaEsportare(const ArchivioDoc& archivio, int da, int a,
                                                       bool conRighe,
                                                       const ImpostazioniArchivio& imp,
                                                       const EsportaDocumento& esporta);
/// PerDocumentiDaEsportare into a list.
[[nodiscard]] platform::Result LeggiDocumentiDaEsportare(const ArchivioDoc& archivio, int da, int a,
                                                         const ImpostazioniArchivio& imp,
                                                         std::vector<DocumentoDaEsportare>& doc);

/// The settings the text pair export reads.
struct ParametriEsportazioneTesto {
    /// "|" list of five header answer numbers (1..33).
    QString DatiAggiuntiviExport;
    bool NumerazioneAlfaOk = false;
    bool opzioneNatura = false;
    bool GestRitContrDoc = true;
};

/// The two files of a text pair run as they grow, Windows-1252 with CR LF.
struct TestoCoppie {
    QByteArray documenti;
    QByteArray anagrafiche;
};

/// Appends the main line, the VAT lines and (when its key is new in the run) the registry
/// line of one document, and notes it in the run report. A kind or nature (item 5) that is
/// no whole number refuses the document, naming it, before anything is appended.
[[nodiscard]] platform::Result EsportaTestoDoc(const DocumentoDaEsportare& d, int sequenza,
                                               const ParametriEsportazioneTesto& p,
                                               StatoEsportazione& s, TestoCoppie& out);

/// "Anagraf_" + the document file's name, in its folder.
[[nodiscard]] QString NomeFileAnagrafiche(const QString& percorsoDocumenti);

/// Exports the documents in order (sequence numbers from 1) and writes both files whole:
/// the registry file only once the document file is safely written. A failure leaves
/// each file as it was and says so.
[[nodiscard]] platform::Result EsportaTestoDocumenti(const std::vector<DocumentoDaEsportare>& doc,
                                                     const QString& percorsoDocumenti,
                                                     const ParametriEsportazioneTesto& p,
                                                     StatoEsportazione& s);

/// EsportaTestoDocumenti over positions da..a of an archive, headers only.
[[nodiscard]] platform::Result EsportaTestoArchivio(const ArchivioDoc& archivio, int da, int a,
                                                    const ImpostazioniArchivio& imp,
                                                    const QString& percorsoDocumenti,
                                                    const ParametriEsportazioneTesto& p,
                                                    StatoEsportazione& s);

/// Writes an export file whole through the exports' one writer; the message names the file
/// when it fails.
[[nodiscard]] platform::Result ScriviFileEsportazione(const QString& percorso,
                                                      const QByteArray& byte);

}  // namespace docstore
