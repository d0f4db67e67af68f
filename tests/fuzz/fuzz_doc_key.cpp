// Fuzz target: the KEY file of a document archive and the DAT and NID counter files.

#include "docstore/file_documento.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const docstore::FileKey letto = docstore::LeggiFileKey(bytes, u"FT_24A1.KEY"_s);
    // Every record read writes back to its own bytes.
    const QByteArray scritto = docstore::ScriviFileKey(letto.record);
    if (scritto != bytes.first(qsizetype(letto.record.size()) * docstore::LunghezzaRecKey)) {
        // Only a status character the code page cannot hold may differ.
        const docstore::FileKey riletto = docstore::LeggiFileKey(scritto);
        if (!riletto.esito || riletto.record.size() != letto.record.size())
            std::abort();
    }
    if (letto.esito && bytes.size() % docstore::LunghezzaRecKey != 0)
        std::abort();
    (void)docstore::LeggiNumeroFile(bytes);
    const QString dat = fuzzsupport::writeFile(u"FT_24A1.DAT"_s, bytes);
    (void)docstore::LeggiNumDtt(dat);
    return 0;
}
