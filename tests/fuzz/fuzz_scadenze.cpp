// Fuzz target: a due-date register file and the register list. What reads writes back in
// version 311 (or 312) and reads again to the same bytes.

#include "docstore/scadenzari.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    docstore::LetturaScadenze l = docstore::LeggiScadenze(bytes, 2024);
    docstore::OrdinaScadenze(l.lista);
    for (std::size_t i = 1; i < l.lista.size(); ++i)
        if (l.lista[i].Rd < l.lista[i - 1].Rd)
            std::abort();
    const QByteArray primo = docstore::ScriviScadenze(l.lista);
    const docstore::LetturaScadenze riletta = docstore::LeggiScadenze(primo, 2024);
    if (riletta.datiErrati || docstore::ScriviScadenze(riletta.lista) != primo)
        std::abort();

    const docstore::LetturaScadenzari s = docstore::LeggiScadenzari(bytes);
    const QByteArray lista = docstore::ScriviScadenzari(s.lista);
    const docstore::LetturaScadenzari s2 = docstore::LeggiScadenzari(lista);
    if (s2.datiErrati || docstore::ScriviScadenzari(s2.lista) != lista)
        std::abort();
    return 0;
}
