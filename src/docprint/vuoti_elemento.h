#pragma once

// The returnable containers a customer or supplier holds: those its latest document of a
// year lists.

#include <QDate>
#include <QString>

#include <optional>

namespace docprint {

struct DocumentoVuoti {
    int tipo = 0;
    int numero = 0;
    QDate data;
    QString vuoti;  ///< the header's sVuotiDoc
};

/// Among the documents of anno whose party is the element codiceInt (the purchase types for
/// a supplier, the other types for a customer), the latest by date and then number whose
/// header lists containers; none when no document does.
[[nodiscard]] std::optional<DocumentoVuoti> UltimoDocumentoVuoti(int codiceInt, bool fornitore,
                                                                 int anno);

}  // namespace docprint
