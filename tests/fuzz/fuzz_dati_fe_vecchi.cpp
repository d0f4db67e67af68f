// Fuzz target: the older per-document electronic-invoice data file, read and turned into
// the creation data string, which must read back.

#include "docprint/dati_fe_vecchi.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    docprint::DatiCreazioneFE d;
    (void)docprint::LeggiDatiFEVecchi(bytes, d);
    // Once written, the string reads back as itself (a "~" typed in a value became a blank
    // the first time).
    docprint::DatiCreazioneFE copia;
    (void)docprint::CaricaDatiFatturaElettronica(docprint::ComponiDatiFatturaElettronica(d, 1),
                                                 copia);
    const QString dati = docprint::ComponiDatiFatturaElettronica(copia, 1);
    docprint::DatiCreazioneFE seconda;
    (void)docprint::CaricaDatiFatturaElettronica(dati, seconda);
    if (docprint::ComponiDatiFatturaElettronica(seconda, 1) != dati)
        __builtin_trap();
    const QString file = fuzzsupport::writeFile(u"vecchio.dat"_s, bytes);
    QString convertiti;
    (void)docprint::ConvertiDatiFEVecchi(file, 1, convertiti);
    return 0;
}
