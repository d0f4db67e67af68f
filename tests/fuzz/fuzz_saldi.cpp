// Fuzz target: the totals reader, from memory and from a file, and its writer.

#include "cashbook/conto_attivo.h"
#include "cashbook/saldi.h"
#include "fuzz_support.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // Both start zeroed, so the writer sees defined values whatever the parser leaves untouched.
    cashbook::SaldiMesi entrate{};
    cashbook::SaldiMesi uscite{};
    (void)cashbook::parseTotalsBytes(bytes, entrate, uscite);
    (void)cashbook::formatTotalsFile(entrate, uscite);

    // prepare() pointed every folder at the temporary folder, so LeggiSaldi opens the file just
    // written.
    const QString path = cashbook::NomeFileSaldi(u"01"_s, 2024);
    fuzzsupport::writeFile(QFileInfo(path).fileName(), bytes);
    (void)cashbook::LeggiSaldi(u"01"_s, 2024);
    (void)cashbook::SommaEntrateMesi(12);
    (void)cashbook::SommaUsciteMesi(12);
    return 0;
}
