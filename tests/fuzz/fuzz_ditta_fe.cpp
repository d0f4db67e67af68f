// Fuzz target: the firm's electronic-invoice settings "DatiDittaFE.dat", read from bytes and
// by path, written back, and every layout value taken from it.

#include "docprint/ditta_fe.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    docprint::DatiDittaFE d;
    (void)docprint::LeggiDatiDittaFE(bytes, d);
    for (int codice = 0; codice <= docprint::valoriDittaFE + 1; ++codice)
        (void)docprint::ValoreDittaFE(d, codice);
    (void)docprint::DittaDaDatiFE(d);
    // What the writer gives reads back as itself.
    const QByteArray scritti = docprint::BytesDatiDittaFE(d);
    docprint::DatiDittaFE copia;
    (void)docprint::LeggiDatiDittaFE(scritti, copia);
    if (docprint::BytesDatiDittaFE(copia) != scritti)
        __builtin_trap();
    const QString file = fuzzsupport::writeFile(u"DatiDittaFE.dat"_s, bytes);
    docprint::DatiDittaFE letti;
    (void)docprint::CaricaDatiDittaFE(file, letti);
    (void)docprint::SalvaDatiDittaFE(fuzzsupport::folder() + u"DatiDittaFEb.dat"_s, letti);
    return 0;
}
