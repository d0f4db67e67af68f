// Fuzz target: the document print parameters file and its per-workstation companion, read
// from bytes and by path, with the rules after reading, and written back.

#include "docprint/parametri_documento.h"
#include "fuzz_support.h"

#include <memory>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    docprint::ContestoParametri c;
    c.tipo = 1 + int(size % 7);
    c.annoLavoro = 2024;
    c.nomeCampoArchivio = [](int n) { return n <= 40 ? u"Campo"_s : QString(); };
    auto p = std::make_unique<docprint::ParametriDocumento>();
    docprint::ImpostaDefaultParametriDocumento(*p, c);
    (void)docprint::LeggiRigheParametri(bytes, *p);
    docprint::RegoleDopoLettura(*p, c);
    const QByteArray scritto = docprint::BytesParametri(*p);
    // What the writer gives reads back as itself.
    auto copia = std::make_unique<docprint::ParametriDocumento>();
    docprint::ImpostaDefaultParametriDocumento(*copia, c);
    (void)docprint::LeggiRigheParametri(scritto, *copia);
    if (docprint::BytesParametri(*copia) != scritto)
        __builtin_trap();
    (void)docprint::LeggiRighePostazione(bytes, *p);
    (void)docprint::BytesPostazione(*p);

    const QString file = fuzzsupport::writeFile(u"SysFatA.dat"_s, bytes);
    const docprint::ParametriDocumento letti = docprint::LeggiParametriDocumento(file, c);
    (void)docprint::SalvaParametriDocumento(fuzzsupport::folder() + u"SysFatB.dat"_s, letti);
    return 0;
}
