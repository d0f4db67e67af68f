// Fuzz target: the overflow chains of a document archive's STR file. The first byte picks
// a chain start, the rest is the file; a text saved over any chain reads back whole.

#include "docstore/file_str.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const std::int32_t inizio = data[0] % 16;
    QByteArray str = fuzzsupport::toBytes(data + 1, size - 1);
    const docstore::LetturaStr letto = docstore::LeggiTestoStr(str, inizio, 1, 0);
    if (letto.testo.size() > docstore::MaxAnelliStr * docstore::CapacitaPezzoStr)
        std::abort();
    const QString testo = u"testo "_s.repeated(1 + int(size % 97));
    const std::int32_t nuovo = docstore::SalvaTestoStr(str, inizio, 1, 0, testo);
    const docstore::LetturaStr riletto = docstore::LeggiTestoStr(str, nuovo, 1, 0);
    if (riletto.testo != testo || !riletto.esito.ok() || str.size() % docstore::LunghezzaRecStr)
        std::abort();
    const QString file = fuzzsupport::writeFile(u"FT_24A1.STR"_s, str);
    QByteArray daFile;
    if (!docstore::LeggiFileStr(file, daFile) || daFile != str)
        std::abort();
    return 0;
}
