// Fuzz target: the personal price-list key and detail files and their chains.

#include "docstore/listini_personali.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // The first byte gives the length of the key part, capped at the bytes after it: with 10 bytes
    // and a first byte of 200, taglio is 9, all nine go to the keys and the details are empty;
    // empty input gives 0.
    const qsizetype taglio =
        bytes.isEmpty() ? 0 : qMin<qsizetype>(bytes.size() - 1, qsizetype(std::uint8_t(bytes[0])));
    const QByteArray chiavi = bytes.mid(1, taglio);
    const QByteArray dettagli = bytes.mid(1 + taglio);

    // The key reader returns one key per whole key length; a trailing partial key is not counted.
    if (qsizetype(docstore::LeggiFileChiaviLP(chiavi).size()) !=
        chiavi.size() / docstore::LunghezzaChiaveLP)
        std::abort();
    // Details are cut into whole records only; a shorter tail is skipped.
    for (qsizetype i = 0; i + docstore::LunghezzaDettaglioLP <= dettagli.size();
         i += docstore::LunghezzaDettaglioLP) {
        docstore::DettaglioListino d;
        // A detail that reads must write and read back to an equal value.
        if (docstore::LeggiDettaglioLP(dettagli.sliced(i, docstore::LunghezzaDettaglioLP), d).ok) {
            docstore::DettaglioListino r;
            if (!docstore::LeggiDettaglioLP(docstore::ScriviDettaglioLP(d), r).ok || !(r == d))
                std::abort();
        }
    }

    // Both parts are written as the files of price list 1, which CaricaListino reads below.
    fuzzsupport::writeFile(u"ARTCL_1.KEY"_s, chiavi);
    fuzzsupport::writeFile(u"ARTCL_1.DTT"_s, dettagli);
    // Codes -1 through 5 are loaded, and no loaded list may exceed 3000 entries.
    for (std::int32_t codice = -1; codice < 6; ++codice)
        if (docstore::CaricaListino(1, codice, false).size() > 3000)
            std::abort();
    return 0;
}
