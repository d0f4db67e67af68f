#pragma once

// A whole document saved as text for another installation: one value a line, each line's
// characters swapped in pairs.

#include "docstore/esporta_testo.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace archive {
struct RecArchivio;
}  // namespace archive

namespace docstore {

/// Swaps characters 1 and 2, 3 and 4, ...; an odd last character stays. Its own inverse.
[[nodiscard]] QString ScambiaCoppie(const QString& testo);

/// The marker line that closes every block, before it is swapped.
inline constexpr char16_t MarcaFineBlocco[] = u"FineListaSalvaDoc15102012";

/// The customer's or supplier's record as the saved document carries it.
struct SchedaAnagraficaDoc {
    QStringList campi;  ///< the texts of the standard fields 1..n
    QString record;     ///< the element's whole record text
};

/// The element of the archive whose code is codice (0 or more) with its standard fields;
/// empty without archive or element.
[[nodiscard]] SchedaAnagraficaDoc SchedaAnagraficaDa(const archive::RecArchivio* arc, int codice);

/// The file's bytes (Windows-1252, CR LF): header, customer and rows.
[[nodiscard]] QByteArray TestoDocumentoSalvato(const DocumentoDaEsportare& d,
                                               const SchedaAnagraficaDoc& cliente);

/// Creates or rewrites the file whole and notes the document in the run report; a failure
/// leaves the old file as it was and the report unchanged.
[[nodiscard]] platform::Result SalvaDocumentoSuFile(const DocumentoDaEsportare& d,
                                                    const SchedaAnagraficaDoc& cliente,
                                                    const QString& percorso, StatoEsportazione& s);

}  // namespace docstore
