// Fuzz target: a header record of a document archive with its STR file. The first 5126
// bytes are the record, the rest the STR file.

#include "docstore/file_documento.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const QByteArrayView record = QByteArrayView(bytes).first(
        std::min<qsizetype>(bytes.size(), docstore::LunghezzaRecTestata));
    QByteArray str = bytes.sliced(record.size());
    docstore::FileRec_TestFatt2v t;
    docstore::EsitoCatena catena;
    if (!docstore::LeggiRecTestata(record, str, 1, t, catena))
        return 0;
    // What was read, written and read again, writes the same bytes a second time.
    const std::int32_t posizione = t.REC.NumDoc;
    const QByteArray primo = docstore::ScriviRecTestata(t, str, posizione).record;
    docstore::FileRec_TestFatt2v letto;
    if (!docstore::LeggiRecTestata(primo, str, 1, letto, catena) || !catena.ok())
        std::abort();
    QByteArray str2 = str;
    const QByteArray secondo = docstore::ScriviRecTestata(letto, str2, posizione).record;
    if (secondo != primo || str2 != str)
        std::abort();
    return 0;
}
