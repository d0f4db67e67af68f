// Fuzz target: the groups file of movement codes and search groups, and the routines that
// walk the tree it loads.

#include "cashbook/gruppi_codici.h"
#include "fuzz_support.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    cashbook::FileGruppi f;
    if (cashbook::LeggiGruppi(bytes, f)) {
        // A file read whole writes back and reads again to the same tree.
        cashbook::FileGruppi again;
        if (!cashbook::LeggiGruppi(cashbook::ScriviGruppi(f), again) ||
            again.nodi.size() != f.nodi.size())
            __builtin_trap();
    }
    std::vector<cashbook::TNodoGruppo> nodi = f.nodi;
    if (nodi.size() > 200)
        nodi.resize(200);
    for (int k = 0; k < static_cast<int>(nodi.size()); ++k) {
        (void)cashbook::PercorsoNodo(nodi, k, true);
        (void)cashbook::PercorsoNodo(nodi, k, false);
        (void)cashbook::DescrizioneNodo(nodi, k);
    }
    cashbook::NumeraTutti(nodi);
    (void)cashbook::TestoCodiciDaGruppi(nodi);

    fuzzsupport::writeFile(QFileInfo(cashbook::NomeFileGruppi(true, 1)).fileName(), bytes);
    (void)cashbook::CaricaGruppi(true, 1);
    return 0;
}
