// Fuzz target: the bill-of-materials files. The first byte picks a chain start, the rest is
// both the lines file and the keys file; every walk ends within the file.

#include "docstore/distinta_base.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const std::int32_t inizio = std::int32_t(data[0] % 8) - 2;
    const QByteArray file = fuzzsupport::toBytes(data + 1, size - 1);
    const docstore::CatenaDistinta c = docstore::LeggiCatenaDistinta(file, inizio);
    if (c.righe.size() > std::size_t(file.size() / docstore::LunghezzaRecDistinta))
        std::abort();
    for (const docstore::RigaDistintaFile& r : c.righe) {
        const QByteArray primo = docstore::ScriviRecDistinta(r);
        if (primo.size() != docstore::LunghezzaRecDistinta)
            std::abort();
        docstore::RigaDistintaFile letta;
        if (!docstore::LeggiRecDistinta(primo, letta).ok)
            std::abort();
        if (docstore::ScriviRecDistinta(letta) != primo)
            std::abort();
    }
    for (std::int32_t k = -1; k < 4; ++k) {
        const std::int32_t primo = docstore::ChiaveInFileDistinta(file, k);
        if (primo < 0 && primo != 99999999)
            (void)docstore::LeggiCatenaDistinta(file, primo);
    }
    return 0;
}
