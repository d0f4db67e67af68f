// Fuzz target: the record editor's options file "OpzInser.dat". What is read is saved, read
// again and saved to the same bytes, inside the limits the reader keeps.

#include "archive/inserimento.h"
#include "fuzz_support.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {

QByteArray salvate()
{
    if (!archive::ScriviOpzioniInser())
        std::abort();
    QFile f(archive::FileOpzioniInser());
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void rileggi()
{
    archive::statoInser().opzioniLette = false;
    archive::LeggiOpzioniInser();
    const archive::OpzioniInser& o = archive::statoInser().opzioni;
    if (o.sceltaHelp < 0 || o.sceltaHelp > 3 || o.codiceAut < 0 || o.numeroInserimenti < 1 ||
        o.numeroInserimenti > 9999)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    fuzzsupport::writeFile(QFileInfo(archive::FileOpzioniInser()).fileName(),
                           fuzzsupport::toBytes(data, size));
    rileggi();
    const QByteArray scritte = salvate();
    rileggi();
    if (salvate() != scritte)
        std::abort();
    return 0;
}
