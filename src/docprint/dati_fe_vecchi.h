#pragma once

// The older per-document electronic-invoice data file (one value a line, with end lines),
// read only to convert it into the creation data string.

#include "docprint/dati_fattura_xml.h"
#include "platform/result.h"

#include <QByteArrayView>
#include <QString>

namespace docprint {

struct LetturaDatiFEVecchi {
    bool datiErrati = false;  ///< a number that could not be read (read as 0)
};

/// Reads the file's lines over d: lists, the texts and ticks of the window, the progressive,
/// then the grids 212..218 and the payments, each a row count and rows ended by end lines.
/// Payment rows of the older column layout are moved into the current columns.
LetturaDatiFEVecchi LeggiDatiFEVecchi(QByteArrayView bytes, DatiCreazioneFE& d);

/// Reads the file at percorso and gives its data string (mode 9 of the creation window).
/// A missing or unreadable file fails ("CaricaDa >>> ").
platform::Result ConvertiDatiFEVecchi(const QString& percorso, int periodo, QString& datiFE,
                                      LetturaDatiFEVecchi* lettura = nullptr);

}  // namespace docprint
