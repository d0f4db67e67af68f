// Fuzz target: the electronic invoice's phases settings file "arF23Xml.dat", read from
// lines and by path and written back.

#include "docprint/fasi_fe.h"
#include "fuzz_support.h"
#include "platform/text_file.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    docprint::ParametriFasiFE p;
    docprint::LeggiRigheFasiFE(platform::splitCp1252Lines(bytes), p);
    const QStringList righe = docprint::RigheFasiFE(p);
    // What the writer gives reads back as itself.
    docprint::ParametriFasiFE copia;
    docprint::LeggiRigheFasiFE(righe, copia);
    if (docprint::RigheFasiFE(copia) != righe)
        __builtin_trap();
    const QString file = fuzzsupport::writeFile(u"arF23Xml.dat"_s, bytes);
    docprint::ParametriFasiFE letti;
    (void)docprint::CaricaParametriFasiFE(file, letti);
    (void)docprint::SalvaParametriFasiFE(fuzzsupport::folder() + u"arF23Xmlb.dat"_s, letti);
    return 0;
}
