#pragma once

// The document as a delimited file for the suite's document importer: a "01" header
// record and one "02" record per row, with " | " or tabs between fields.

#include "docstore/esporta_testo.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

namespace docstore {

inline constexpr int primoCampoFE = 61;
inline constexpr int campiFE = 29;  ///< fields 61 to 89
/// Fields 61 to 89 of the "01" record, each as written.
using CampiCsvFE = std::array<QString, campiFE>;

/// The captions the labels of the explained file take from the settings.
struct ParametriCsv {
    /// Titles of the category lists 0..6 (TitoloCategoria): customers' 0-2, articles' 3-6.
    std::array<QString, 7> titoliCategoria;
    std::array<QString, 5> nomiSpese = {
        QStringLiteral("Trasporto"), QStringLiteral("Spese Varie"), QStringLiteral("Spese bolli"),
        QStringLiteral("Ritenuta d'Acc."), QStringLiteral("Contributi")};
    /// Titles of the 33 additional data of the header.
    std::array<QString, 33> titoliCampiAgg;
    /// The articles' element name, as in "Codice Articolo".
    QString nomeElementoArticoli = QStringLiteral("Articolo");
    bool colliComeQta = false;
    QString didascaliaColli = QStringLiteral("Colli");
    /// Captions of the additional columns 1..12 (DescrColonnaAggiuntiva).
    std::array<QString, 12> colonneAggiuntive;
    /// The electronic-invoice data of the header (sFattutaPa) as fields 61 to 89. The
    /// printing subsystem, which reads that data, fills it; empty: the fields are empty.
    std::function<CampiCsvFE(const QString& datiFE)> campiFatturaElettronica;
};

/// The file's bytes (Windows-1252, CR LF). conSpiegazione: explanation and label lines,
/// fields separated by " | "; otherwise tabs and the records only.
[[nodiscard]] QByteArray TestoDocumentoCsv(const DocumentoDaEsportare& d, const ParametriCsv& p,
                                           bool conSpiegazione);

/// Creates or rewrites the file whole, separated as s.CsvConSpiegazione says; then notes
/// the document in the run report and clears CsvConSpiegazione. A failure leaves the old
/// file and the run state as they were.
[[nodiscard]] platform::Result EsportaDocumentoCsv(const DocumentoDaEsportare& d,
                                                   const ParametriCsv& p, const QString& percorso,
                                                   StatoEsportazione& s);

}  // namespace docstore
