// Fuzz target: the TeamSystem and Datev export parameters ("ExpTmSy_") and the FILCONAD page's
// settings, read from bytes and written back.

#include "docprint/esporta_documenti.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

namespace {

// The context is derived from the input size: 1 + size % 12 series, so a 25-byte input gives 2
// series, "A" and "B".
docprint::ContestoParametriExport contesto(std::size_t size)
{
    docprint::ContestoParametriExport c;
    const int serie = 1 + int(size % 12);
    for (int k = 0; k < serie; ++k)
        c.serie.emplace_back(QString(QChar(u'A' + k)), u"Serie"_s);
    // Each of the 33 additional data entries gets a name, "Dato 1" to "Dato 33".
    for (int k = 0; k < 33; ++k)
        c.nomiDati[std::size_t(k)] = u"Dato "_s + QString::number(k + 1);
    return c;
}

/// The grids as loading leaves them.
docprint::DatiGriglieExport carica(QByteArrayView bytes, const docprint::ContestoParametriExport& c)
{
    docprint::DatiGriglieExport g;
    // The grids are prepared, the account grid is set with 2 before the file is read and with 1
    // after it, and the additional data is then refreshed from the names, in the order loading
    // uses.
    docprint::PreparaGriglieExport(g, c);
    docprint::ImpostaGrigliaConti(g, c, 2);
    (void)docprint::LeggiParametriExport(bytes, g);
    docprint::ImpostaGrigliaConti(g, c, 1);
    (void)docprint::AggiornaDatiAggiuntiviExport(g, c.nomiDati);
    return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    const docprint::ContestoParametriExport c = contesto(size);
    const docprint::DatiGriglieExport g = carica(bytes, c);
    (void)docprint::ParametriExportDaGriglie(g);
    // The written bytes are loaded through the same steps with the same context, so the check
    // compares like with like.
    const QByteArray scritto = docprint::BytesParametriExport(g);
    // What the writer gives reads back as itself.
    if (docprint::BytesParametriExport(carica(scritto, c)) != scritto)
        __builtin_trap();

    // The FILCONAD page settings are checked on their own: read from the input, written, read into
    // a fresh value and written to the same bytes.
    docprint::ParametriPaginaFilconad p;
    (void)docprint::LeggiParametriFilconad(bytes, p);
    const QByteArray filconad = docprint::BytesParametriFilconad(p);
    docprint::ParametriPaginaFilconad q;
    (void)docprint::LeggiParametriFilconad(filconad, q);
    if (docprint::BytesParametriFilconad(q) != filconad)
        __builtin_trap();
    return 0;
}
