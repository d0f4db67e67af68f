// Fuzz target: a warehouse movement file. Every record that reads writes back to bytes that
// read the same again.

#include "docstore/movimenti_magazzino.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const docstore::FileMovMag f = docstore::LeggiFileMovMag(bytes);
    // The reader never returns more records than the input's whole record lengths.
    if (f.record.size() > std::size_t(bytes.size() / docstore::LunghezzaRecMovMag))
        std::abort();
    // The result is ok exactly when the input is a whole number of records and each of them was
    // read; with record length L, an input of 2L+1 bytes must not be ok.
    if (f.esito.ok != (bytes.size() % docstore::LunghezzaRecMovMag == 0 &&
                       f.record.size() == std::size_t(bytes.size() / docstore::LunghezzaRecMovMag)))
        std::abort();
    for (const docstore::REC_PNOT2v& r : f.record) {
        bool lungo = false;
        const QByteArray primo = docstore::ScriviRecMovMag(r, lungo);
        // Each record writes to exactly one record length.
        if (primo.size() != docstore::LunghezzaRecMovMag)
            std::abort();
        docstore::REC_PNOT2v letto;
        // The written record must read, and writing what was read must repeat the first bytes.
        if (!docstore::LeggiRecMovMag(primo, letto).ok)
            std::abort();
        if (docstore::ScriviRecMovMag(letto, lungo) != primo)
            std::abort();
    }
    return 0;
}
