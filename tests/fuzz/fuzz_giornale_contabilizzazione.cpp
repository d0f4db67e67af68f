// Fuzz target: the journal of a document's posting, read and written back.

#include "docprint/giornale_contabilizzazione.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const std::vector<docprint::VoceGiornale> voci = docprint::LeggiGiornale(bytes);
    // The entries read are the file's beginning, byte for byte.
    QByteArray scritto;
    for (const docprint::VoceGiornale& v : voci)
        scritto += docprint::ScriviVoceGiornale(v);
    if (!bytes.startsWith(scritto))
        __builtin_trap();
    return 0;
}
