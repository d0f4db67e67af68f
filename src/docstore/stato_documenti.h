#pragma once

// The store's single current document and the settings its routines read.

#include "docstore/documento.h"
#include "docstore/parametri_tipo.h"

#include <QString>

#include <array>

namespace docstore {

/// Settings of the document store that no settings file of this program holds yet.
struct ImpostazioniDoc {
    bool LegamePrimaNotaOk = false;
    /// 2: a new purchase document is a deferred invoice.
    int opzioneAcquisti = 0;
    bool arrotondaTotaliOk = false;
    /// A row without a known code finds its article by description.
    bool CercaArticoloPerDescrOk = false;
    /// The coded columns a warehouse movement's description carries after the row's: "$1" ..
    /// "$9", "$A", "$B" stand for the row's additional columns; empty: the description alone.
    QString ColonneCodificate;
    /// Returnable containers are managed: a type whose print parameters ask for their table
    /// prints them. On, as no file of this program holds the switch: the type's parameter
    /// decides.
    bool GestioneVuotiOk = true;
    // Names of PDF files and historic copies.
    bool ModelloNomePdfOk = false;
    QString ModelloNomePdf;
    bool CampoAggNomePdfOk = false;
    int CampoAggNomePdf = 0;  ///< 0-based
    /// 1: a historic copy gets its date-time mark before the name, 2 before the extension.
    int DataNelNomeStorico = 0;
    // The purchase side's configured names; the sales side's are the system settings.
    QString NomeCfgFattureAcq;
    QString NomeCfgDdtAcq;
    QString NomeCfgOrdiniAcq;
    /// A VAT comment's first word N1..N7 is its nature even without brackets.
    bool opzioneNaturaIva = false;
    /// Committed stock is managed (article fields 47, 49 and 68).
    bool ImpegnatoOk = false;
    /// The customers' and suppliers' newest fields (74-76, 54-56) are in use.
    bool CampiDocRecentiOk = true;
};

struct StatoDocumenti {
    int TipoDocCorrente = 4;
    int AnnoDocCorrente = 1998;
    /// Position of the current document in its archive, 1-based.
    int LetNumDoc = 0;
    FileRec_TestFatt2v Testata;
    RecKeyDoc RecKey;
    RigheDoc Righe;
    /// Current numbering series per table index (0..6).
    std::array<int, 7> SerieTipo{};
    ImpostazioniDoc impostazioni;
    /// The parameters of the current type as last loaded; the defaults of type 4 at start.
    DocTypeParams ParametriDoc = ParametriDefault(4);
    /// The last totals of the current document failed (a fifth VAT value): no output.
    bool TotaliErrati = false;
    /// How long reads and saves wait for another workstation's lock.
    int attesaBloccoMs = 5000;
};

StatoDocumenti& stato();

/// The four values that select a document.
struct ContestoDocumento {
    int tipo = 4;
    int anno = 0;
    int serie = 0;
    int numero = 0;
};

/// Reads TipoDocCorrente, AnnoDocCorrente, the type's series and LetNumDoc.
[[nodiscard]] ContestoDocumento SalvaContestoDoc();
/// Sets the four values back (the series into its type's table); returns the type's table
/// index.
int RipristinaContestoDoc(const ContestoDocumento& c);

/// The settings a new document of the current run takes: the working date, the default VAT
/// value and the store's options.
[[nodiscard]] DefaultDocumento defaultDocumento();

/// Empties the current document's rows.
void LiberaRigheDoc();
/// The current header is in use (its status is not "A").
[[nodiscard]] bool TestataValida();

/// Type 4, the year, series 0 of that type, and the current document emptied.
void AzzeraDocumentoCorrente(int anno);

}  // namespace docstore
