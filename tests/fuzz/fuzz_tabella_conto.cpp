// Fuzz target: the standard registrations table "Tab_<codes>.tab", its writer and the row
// text the sheet takes from it.

#include "cashbook/tabella_conto.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const std::vector<cashbook::RigaTabella> righe = cashbook::parseTabellaConto(bytes);
    for (const cashbook::RigaTabella& r : righe)
        (void)cashbook::RigaTabellaConto(r);
    // What is written reads back as the same rows, written again to the same bytes.
    const QByteArray scritti = cashbook::formatTabellaConto(righe);
    if (cashbook::formatTabellaConto(cashbook::parseTabellaConto(scritti)) != scritti)
        std::abort();
    (void)cashbook::RigheGrigliaTabella(static_cast<int>(righe.size()));
    return 0;
}
