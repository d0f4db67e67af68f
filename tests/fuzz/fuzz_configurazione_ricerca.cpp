// Fuzz target: the search window's named configuration, from memory and from a file, and
// its writer.

#include "analysis/configurazione_ricerca.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    bool errore = false;
    // errore is not checked, so whatever the parser builds from any input must still write and
    // read back.
    const analysis::ConfigurazioneRicerca c = analysis::parseConfigurazioneRicerca(bytes, errore);
    const QByteArray scritti = analysis::formatConfigurazioneRicerca(c);
    bool errore2 = false;
    const analysis::ConfigurazioneRicerca riletta =
        analysis::parseConfigurazioneRicerca(scritti, errore2);
    // Only the written form is compared, since raw input need not equal its own writing. That form
    // must parse with no error and write the same bytes again.
    if (errore2 || analysis::formatConfigurazioneRicerca(riletta) != scritti)
        __builtin_trap();

    // The loader by path gets the raw input bytes.
    const QString path = fuzzsupport::writeFile(u"Prova.~11"_s, bytes);
    analysis::ConfigurazioneRicerca letta;
    (void)analysis::CaricaDa(path, letta);
    return 0;
}
