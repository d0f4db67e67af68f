// Fuzz target: a row record of a document archive with its STR file. The first 380 bytes
// are the record, the rest the STR file; the row is read on its own and in its chain.

#include "docstore/file_documento.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const QByteArrayView record = QByteArrayView(bytes).first(
        std::min<qsizetype>(bytes.size(), docstore::LunghezzaRecDettaglio));
    QByteArray str = bytes.sliced(record.size());
    docstore::FileRec_DettFatt2v d;
    docstore::EsitoCatena catena;
    if (!docstore::LeggiRecDettaglio(record, str, 22, 3, 1, d, catena))
        return 0;
    (void)docstore::LeggiRecDettaglio(record, str, 22, -1, -1, d, catena);
    const std::int32_t posizione = d.NumDoc;
    const QByteArray primo = docstore::ScriviRecDettaglio(d, str, posizione, 2);
    docstore::FileRec_DettFatt2v letto;
    if (!docstore::LeggiRecDettaglio(primo, str, 22, posizione, 2, letto, catena) || !catena.ok())
        std::abort();
    QByteArray str2 = str;
    const QByteArray secondo = docstore::ScriviRecDettaglio(letto, str2, posizione, 2);
    if (secondo != primo || str2 != str)
        std::abort();
    return 0;
}
