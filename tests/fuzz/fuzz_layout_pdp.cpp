// Fuzz target: the layout file (".Pdp") in its three versions, read, written back and read
// again, and its title.

#include "docprint/file_layout.h"
#include "docprint/layout.h"
#include "fuzz_support.h"

#include <memory>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    auto layout = std::make_unique<docprint::LayoutPdp>();
    const docprint::EsitoLayout esito = docprint::LeggiLayout(bytes, *layout);
    const QByteArray scritto = docprint::ScriviLayout(*layout);
    if (esito.formato != docprint::FormatoLayout::Sconosciuto) {
        // Once saved, a layout reads back as itself. (The first save may still change: an
        // unused drawing of the oldest format has pen width 0, which the current format
        // does not keep.)
        auto copia = std::make_unique<docprint::LayoutPdp>();
        (void)docprint::LeggiLayout(scritto, *copia);
        const QByteArray secondo = docprint::ScriviLayout(*copia);
        (void)docprint::LeggiLayout(secondo, *copia);
        if (docprint::ScriviLayout(*copia) != secondo)
            __builtin_trap();
    }
    (void)docprint::LeggiLayout(bytes, *layout, true);

    const QString file = fuzzsupport::writeFile(u"Fuzz.Pdp"_s, bytes);
    (void)docprint::ReadLayoutTitle(file);
    if (docprint::ReadLayoutFile(file, *layout, false))
        (void)docprint::WriteLayoutFile(fuzzsupport::folder() + u"Copia.Pdp"_s, *layout);
    return 0;
}
