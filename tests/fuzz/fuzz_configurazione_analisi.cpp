// Fuzz target: the analysis window's settings file, from memory and from a file, and its
// writer.

#include "analysis/configurazione_analisi.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    bool errore = false;
    const analysis::ConfigurazioneAnalisi c = analysis::parseConfigurazioneAnalisi(bytes, errore);
    (void)analysis::formatConfigurazioneAnalisi(c);

    const QString path = fuzzsupport::writeFile(u"Prova.~06"_s, bytes);
    analysis::ConfigurazioneAnalisi letta;
    (void)analysis::bvstatis::CaricaDa(path, letta);
    return 0;
}
