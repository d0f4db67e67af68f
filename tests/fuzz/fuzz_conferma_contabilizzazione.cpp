// Fuzz target: the commit mark of a document's posting, and of a group of documents, read and
// written back.

#include "docprint/stampa_documenti.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    if (const std::optional<std::vector<docprint::ConfermaContabilizzazione>> g =
            docprint::LeggiConfermeContabilizzazione(bytes)) {
        const std::optional<std::vector<docprint::ConfermaContabilizzazione>> copia =
            docprint::LeggiConfermeContabilizzazione(docprint::ScriviConfermeContabilizzazione(*g));
        if (!copia || *copia != *g)
            __builtin_trap();
    }
    const std::optional<docprint::ConfermaContabilizzazione> c =
        docprint::LeggiConfermaContabilizzazione(bytes);
    if (!c)
        return 0;
    // A mark read is one the writer gives back and reads as itself.
    const std::optional<docprint::ConfermaContabilizzazione> copia =
        docprint::LeggiConfermaContabilizzazione(docprint::ScriviConfermaContabilizzazione(*c));
    if (!copia || !(*copia == *c))
        __builtin_trap();
    return 0;
}
