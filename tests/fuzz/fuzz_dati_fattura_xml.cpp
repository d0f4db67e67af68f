// Fuzz target: the electronic invoice's creation data string and its defaults file
// "ParDocXml9.dat", read from bytes and by path and written back.

#include "docprint/dati_fattura_xml.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    docprint::DatiCreazioneFE d;
    (void)docprint::CaricaDatiFatturaElettronica(docprint::PrimaRigaDefaultFE(bytes), d);
    const QString scritta = docprint::ComponiDatiFatturaElettronica(d, int(size % 2));
    // What the writer gives reads back as itself.
    docprint::DatiCreazioneFE copia;
    (void)docprint::CaricaDatiFatturaElettronica(scritta, copia);
    if (docprint::ComponiDatiFatturaElettronica(copia, int(size % 2)) != scritta)
        __builtin_trap();

    const QString file = fuzzsupport::writeFile(u"ParDocXml9.dat"_s, bytes);
    docprint::DatiCreazioneFE letti;
    docprint::EsitoDatiFE esito;
    (void)docprint::CaricaDefaultFE(file, letti, esito);
    (void)docprint::SalvaDefaultFE(fuzzsupport::folder() + u"ParDocXml9b.dat"_s, letti, 0);
    (void)docprint::CaricaErroriXml(file, docprint::PrimaRigaDefaultFE(bytes));
    return 0;
}
