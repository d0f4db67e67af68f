#pragma once

// Output helpers of a document: PDF and attachment names, the copy into the historic
// archive, the rows an output hides and small formatted values for the exports.

#include "docstore/documento.h"
#include "docstore/file_documento.h"
#include "platform/result.h"

#include <QString>

namespace docstore {

/// Why an output of the current document is refused after its totals failed.
inline constexpr char16_t MessaggioTotaliErrati[] =
    u"Totali del documento errati: il documento non può essere stampato, inviato o "
    u"archiviato finché i totali non sono ricalcolati";

/// Whether the current document may go to an output (print, PDF, e-mail, historic archive):
/// false, after MessaggioTotaliErrati through the presenter, while its last totals failed
/// (TotaliErrati).
[[nodiscard]] bool UscitaDocConsentita();

/// Pass as n for the pattern of all the document's attachments.
inline constexpr int TuttiGliAllegati = -369441;

/// folder + code_yyS<archive>-<pos>[_n].ext; n = TuttiGliAllegati gives "*" for the suffix
/// and the extension.
[[nodiscard]] QString NomeFileAllegatoDoc(const QString& cartella, const ArchivioDoc& a, int pos,
                                          const QString& estensione, int n);
/// NomeFileAllegatoDoc in CartellaPdfDocumenti; without extension the pdf, or the jpg
/// when no pdf is there.
[[nodiscard]] QString NomeFileAllegato(const ArchivioDoc& a, int pos, int n,
                                       const QString& estensione);

/// What a PDF name is made of besides the header.
struct DatiNomePdf {
    QString PrefissoPdf;
    bool ModelloNomePdfOk = false;
    QString ModelloNomePdf;
    bool CampoAggNomePdfOk = false;
    int CampoAggNomePdf = 0;  ///< 0-based
    bool SpaziInTrattiniOk = false;
    bool NumerazioneAlfaOk = false;
    int serie = 0;
};
[[nodiscard]] QString NomeFilePdfDoc(const Rec_TestFatt2v& t, const DatiNomePdf& d, int copia);
/// The settings of the run for the current document.
[[nodiscard]] DatiNomePdf datiNomePdfCorrenti();

/// NomeFilePdfDoc of the current document with the run's settings; refused through
/// UscitaDocConsentita, with an empty name, while its totals are wrong.
platform::Result NomeFilePdfDocCorrente(int copia, QString& nome);

/// Copies the file into the historic-archive folder beside it (created when missing),
/// marked with the date-time by DataNelNomeStorico; deletes the original on request once
/// the copy is there. Returns the copy's path, or the failure.
platform::Result ArchiviaInStorico(const QString& percorso, bool cancellaOriginale,
                                   const QString& titoloStorico, int DataNelNomeStorico,
                                   QString& copia);
/// ArchiviaInStorico of an output of the current document into the current type's
/// historic folder; refused through UscitaDocConsentita, nothing copied or deleted, while
/// its totals are wrong.
platform::Result ArchiviaDocInStorico(const QString& percorso, bool cancellaOriginale,
                                      int DataNelNomeStorico, QString& copia);
/// The historic-archive folder of the current type.
[[nodiscard]] QString NomeArchivioStoricoCorrente();

[[nodiscard]] QString NomeFileTabNote();

/// The marks that hide a row from an output (units and additional column 6).
[[nodiscard]] bool MarcaNascosta(const QString& testo, bool modo, QChar letteraTipo);
/// Removes the rows the output hides; true when any was removed. colliDaColonna: the
/// packages are column 7 read as a number.
bool TogliRigheNascoste(RigheDoc& righe, bool modo, bool conColli, const QString& filtro,
                        QChar letteraTipo, bool colliDaColonna);

[[nodiscard]] QString DataIso(int giorno, int mese, int anno);
[[nodiscard]] QString DataIsoDoc(const Rec_TestFatt2v& t);
[[nodiscard]] QString NomeListino(const Rec_TestFatt2v& t);
[[nodiscard]] bool IncassoTrasferito(const Rec_TestFatt2v& t, int tipo);
/// The company name for exports from the firm's heading lines: the first two joined by " "
/// when the name takes two lines, else the first; trimmed.
[[nodiscard]] QString NomeDittaEsportazione(const QString& riga1, const QString& riga2,
                                            bool nomeSuDueRighe);

}  // namespace docstore
