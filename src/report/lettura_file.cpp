/*
 * Reads a text file whole into a list of lines and sorts the outcome into read, missing,
 * unreadable or blank, so a caller can leave its data alone unless the result is Letto.
 * LeggiRigheFile produces the outcome, and SegnalaLetturaFile then turns any outcome but Letto
 * into the matching message.
 */
#include "report/lettura_file.h"

#include "base/messaggi.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report {

EsitoLetturaFile LeggiRigheFile(const QString& percorso, QStringList& righe)
{
    righe.clear();
    if (base::StringaVuota(percorso))
        return {LetturaFile::Mancante, percorso, {}};
    // The name is resolved before the existence check, and every outcome past this point carries
    // the resolved path, not the one given.
    const QString file = platform::findExistingPath(percorso);
    if (!QFileInfo::exists(file))
        return {LetturaFile::Mancante, file, {}};
    const platform::Result r = platform::readTextLines(file, righe);
    if (!r) {
        // Lines read before a failure are dropped, so a caller never sees part of an unreadable
        // file.
        righe.clear();
        return {LetturaFile::Illeggibile, file, r.message};
    }
    // A file with no lines at all also counts as Vuoto, since all_of is true on an empty list.
    if (std::all_of(righe.cbegin(), righe.cend(),
                    [](const QString& riga) { return base::StringaVuota(riga); }))
        return {LetturaFile::Vuoto, file, {}};
    return {LetturaFile::Letto, file, {}};
}

void SegnalaLetturaFile(const EsitoLetturaFile& esito, const QString& resta)
{
    switch (esito.stato) {
        case LetturaFile::Letto:
            return;
        case LetturaFile::Mancante:
            base::ErroreTrPiuTr(u"File ["_s, esito.file, u"] non trovato"_s);
            return;
        case LetturaFile::Illeggibile:
            base::ErroreTrPiu(u"Lettura file "_s, esito.file + u": "_s + esito.motivo);
            return;
        case LetturaFile::Vuoto:
            base::ErroreTrPiuTr(u"Il file ["_s, esito.file, u"] non contiene dati: "_s + resta);
            return;
    }
}

}  // namespace report
