// Fuzz target: the FILCONAD layout file ".pfc", read, written and read back.

#include "docstore/filconad.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    static const docstore::CatalogoCampiFilconad catalogo = docstore::CreaCatalogoCampiFilconad({});
    docstore::TracciatoFilconad t;
    (void)docstore::LeggiTracciatoFilconadBytes(bytes, catalogo, t);
    for (const auto& g : t.griglie) {
        if (g.size() > std::size_t(docstore::MaxTracciatiFilconad) + 30)
            std::abort();
        // No field ends past the longest record, whatever width the file gives.
        for (const auto& riga : g)
            if (riga[docstore::ColFine].toLongLong() > docstore::MaxLunghezzaRecordFilconad)
                std::abort();
    }
    // What was read writes a file that reads back to the same cells.
    const QByteArray scritto = docstore::ScriviTracciatoFilconadBytes(t);
    docstore::TracciatoFilconad r;
    if (!docstore::LeggiTracciatoFilconadBytes(scritto, catalogo, r).ok)
        std::abort();
    if (docstore::ScriviTracciatoFilconadBytes(r) != scritto)
        std::abort();
    return 0;
}
