// Fuzz target: the EURITMO sender data file "Mitt_EDI.dat".

#include "docstore/edi_mittente.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // Reading from memory first gives the reference data that the later checks compare against.
    const docstore::LetturaMittenteEdi prima = docstore::LeggiMittenteEdi(bytes);
    // No grid read may hold more than 9999 rows.
    for (const QStringList& g : prima.dati.griglie)
        if (g.size() > 9999)
            std::abort();
    // What was read is written and read back the same.
    const docstore::LetturaMittenteEdi dopo =
        docstore::LeggiMittenteEdi(docstore::ScriviMittenteEdi(prima.dati));
    // The reread must match and must flag neither wrong data nor a fall back to defaults.
    if (!(dopo.dati == prima.dati) || dopo.datiErrati || dopo.predefiniti)
        std::abort();

    docstore::LetturaMittenteEdi daFile;
    // Loading the same bytes from a file must succeed and give exactly what reading from memory
    // gave.
    if (!docstore::CaricaMittenteEdi(fuzzsupport::writeFile(u"Mitt_EDI.dat"_s, bytes), daFile).ok ||
        !(daFile.dati == prima.dati))
        std::abort();
    return 0;
}
