// Fuzz target: the chart data readers, single-series and multi-series, from memory and a file.

#include "analysis/dati_grafico.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    (void)analysis::parseDatiGrafico(bytes, true);
    const QString path = fuzzsupport::writeFile(u"DGrafico.Tmp"_s, bytes);
    (void)analysis::LeggiDatiGrafico(path, false);

    // g is cleared once and then reused across the three loads below.
    analysis::GraficoMulti g;
    g.Azzera();
    // The third argument is true only on the first pass, when n is 0.
    for (int n : {0, 1, 12}) {
        analysis::LeggiDatiGraficoMulti(g, path, n == 0, n);
        // After a load asking for n points, the current series g.serie[g.indice] must hold at
        // least n of them, whatever the file had.
        if (n > 0 && g.serie[g.indice].punti.size() < static_cast<std::size_t>(n))
            __builtin_trap();
    }
    return 0;
}
