// Fuzz target: the FILCONAD layout list "ListaNfPfc.dat".

#include "docstore/filconad.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    QStringList nomi;
    // The reader's error flag is set here but not checked; only the limit and the round trip below
    // are.
    bool errore = false;
    (void)docstore::LeggiListaTracciatiFilconadBytes(bytes, nomi, errore);
    // Whatever the input, the reader must never return more names than MaxTracciatiFilconad.
    if (nomi.size() > docstore::MaxTracciatiFilconad)
        std::abort();
    QStringList r;
    bool errore2 = false;
    // The writer's output must read back without failure or error flag and give as many names as
    // were written.
    if (!docstore::LeggiListaTracciatiFilconadBytes(
             docstore::ScriviListaTracciatiFilconadBytes(nomi), r, errore2)
             .ok ||
        errore2 || r.size() != nomi.size())
        std::abort();

    fuzzsupport::writeFile(u"ListaNfPfc.dat"_s, bytes);
    // Types 0, 100 to 102 and 1100 are each asked for their layout file name.
    for (int tipo : {0, 100, 101, 102, 1100})
        (void)docstore::NomeFileTracciatoFilconad(tipo);
    QStringList tipi;
    docstore::CaricaTipiTracciatoFilconad(tipi);
    // The type list may hold at most 12 entries more than the layout limit.
    if (tipi.size() > 12 + docstore::MaxTracciatiFilconad)
        std::abort();
    return 0;
}
