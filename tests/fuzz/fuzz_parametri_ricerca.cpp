// Fuzz target: the search dialog's parameter file, from memory and from a file, and its
// writer.

#include "archive/ricerca_parametri.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // The first read's error flag is not checked; only reading the writer's output must report no
    // error.
    bool errore = false;
    const archive::ParametriRicerca p = archive::parseParametriRicerca(bytes, errore);
    const QByteArray scritti = archive::formatParametriRicerca(p);
    bool errore2 = false;
    const archive::ParametriRicerca riletti = archive::parseParametriRicerca(scritti, errore2);
    if (errore2 || archive::formatParametriRicerca(riletti) != scritti)
        __builtin_trap();

    // The same input is also loaded from a file by path.
    const QString path = fuzzsupport::writeFile(u"Ric_1_101.tmp"_s, bytes);
    archive::ParametriRicerca letti;
    (void)archive::CaricaParametriRicerca(path, letti);
    return 0;
}
