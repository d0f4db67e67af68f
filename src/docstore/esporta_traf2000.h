#pragma once

// The TRAF2000 export for an outside accounting package: per document one main record and,
// with a withholding tax, a second record, each one line of exactly 7,000 characters
// (Windows-1252, CR LF) whose fields stand at fixed positions.

#include "docstore/lettura_esportazione.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <string>

namespace docstore {

/// Line length of a record, without the line end.
inline constexpr int LunghezzaRecordTraf = 7000;

/// A key-to-value mapping of the export settings: two parallel "|" lists, keys compared
/// without regard to case (ValoreDaChiave).
struct MappaTraf {
    QString chiavi;
    QString valori;

    /// The trimmed value of the key; empty when absent.
    [[nodiscard]] QString valore(const QString& chiave) const;
};

/// The export settings for the accounting package.
struct ImpostazioniTraf2000 {
    /// Right-aligned; a code the settings leave blank is the package's first company,
    /// "00001", as a blank field names none.
    QString CodiceDittaTraf = QStringLiteral("00001");
    /// Account keys ("iv", "nv", "dv", "rv", "cv", "av", "pv" and the purchase ones ending
    /// in "a") to account numbers; a value keeps its digits only.
    MappaTraf MappaContiTraf;
    /// Series number as decimal text to register code.
    MappaTraf MappaSerieTraf;
    /// VAT text of a VAT code (TestoIvaRiga) to the package's VAT code.
    MappaTraf MappaIvaTraf;
};

/// How a field of a record is written; every field is exactly its width.
enum class TipoCampoTraf {
    Testo,   ///< trimmed, padded with blanks on the right, cut
    Destra,  ///< trimmed, cut, padded with blanks on the left
    Zeri,    ///< zero-filled on the left; a value longer than the field is refused
    Importo  ///< cents zero-filled, "-" first when negative, blank for zero
};

struct DatiTraf;

/// One field of a record: 1-based start, width, kind and where the value comes from.
struct CampoTraf {
    int inizio;
    int larghezza;
    TipoCampoTraf tipo;
    /// The field's name in messages.
    const char16_t* nome;
    /// A fixed text, or the value when the source gives an empty text; may be nil.
    const char16_t* predefinito;
    /// The text of a Testo, Destra or Zeri field; nil: the default. An absent value
    /// (nullopt) leaves the field blank.
    std::optional<QString> (*testo)(const DatiTraf&);
    /// The value of an Importo field.
    double (*importo)(const DatiTraf&);
};

/// The fields of the main record (type "0") and of the withholding record (type "1"), in
/// order of position; the positions between them are blanks.
[[nodiscard]] std::span<const CampoTraf> CampiRecordTraf();
[[nodiscard]] std::span<const CampoTraf> CampiRitenutaTraf();

/// The money field of width w: blank within +-0.0000009 of zero; else the amount in cents,
/// zero-filled to w, or "-" and the cents zero-filled to w - 1. An amount whose cents do not
/// fit gives an empty text.
[[nodiscard]] QString ImportoTraf(double x, int w);

/// The records of one document (each with its CR LF), Windows-1252, appended to out. The header's
/// NUM_FATT is first recomputed from its alphanumeric number (NumeroDaAlfanumerico), in doc. A
/// value that does not fit its numeric field fails the document, naming the field.
[[nodiscard]] platform::Result RecordTraf2000(DocumentoEsportato& doc,
                                              const AnagraficheEsportazione& anagrafiche,
                                              const ImpostazioniTraf2000& impostazioni,
                                              const ParametriEsportazione& p,
                                              TestiIvaEsportazione& testiIva, std::string& out);

/// Writes the records of one document: appended with accoda (a failed append leaves the
/// file as it was), else replacing the file as a whole. The caller notes the document in
/// the run report on success.
[[nodiscard]] platform::Result EsportaTraf2000(DocumentoEsportato& doc,
                                               const AnagraficheEsportazione& anagrafiche,
                                               const QString& percorso, bool accoda,
                                               const ImpostazioniTraf2000& impostazioni,
                                               const ParametriEsportazione& p);

/// Every document of positions da..a of the archive, read as LettoreDocumenti reads them
/// (headers only), into one file written as a whole: the old file stays whole on any
/// failure, a document refused included. A range without documents writes nothing and
/// fails with MessaggioNessunDocumento.
[[nodiscard]] EsitoEsportazione EsportaTraf2000Documenti(const ArchivioDoc& archivio, int da, int a,
                                                         const ImpostazioniArchivio& imp,
                                                         const AnagraficheEsportazione& anagrafiche,
                                                         const QString& percorso,
                                                         const ImpostazioniTraf2000& impostazioni,
                                                         const ParametriEsportazione& p);

}  // namespace docstore
