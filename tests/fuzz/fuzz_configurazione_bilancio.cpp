// Fuzz target: the balance window's named configuration, from memory and from a file, and
// its writer.

#include "analysis/configurazione_bilancio.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    bool errore = false;
    const analysis::ConfigurazioneBilancio c = analysis::parseConfigurazioneBilancio(bytes, errore);
    (void)analysis::formatConfigurazioneBilancio(c);

    const QString path = fuzzsupport::writeFile(u"Prova.~04"_s, bytes);
    analysis::ConfigurazioneBilancio letta;
    (void)analysis::CaricaDa(path, letta);
    return 0;
}
