// Fuzz target: the notes reader. The input is split into an index and a block file; every
// element's chain is read, from the bytes and from the files, then a note is written over
// them and must read back the same.

#include "archive/archivio.h"
#include "archive/note.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    // The first byte says how many bytes of index come first, in entries of 4 bytes.
    const std::size_t lunghezzaIndice = std::min<std::size_t>(std::size_t(data[0]) * 4, size - 1);
    const QByteArray indice = fuzzsupport::toBytes(data + 1, lunghezzaIndice);
    const QByteArray blocchi =
        fuzzsupport::toBytes(data + 1 + lunghezzaIndice, size - 1 - lunghezzaIndice);

    const std::int64_t entrate = indice.size() / 4;
    for (std::int64_t n = 0; n <= entrate; ++n)
        (void)archive::LeggiCatenaNota(blocchi, archive::EntrataIndiceNota(indice, n));

    fuzzsupport::writeFile(u"Note_001.key"_s, indice);
    fuzzsupport::writeFile(u"Note_001.rec"_s, blocchi);
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    arc->NUMARCH = 1;
    // Read from the files through their windows, each note is the one read from the bytes.
    for (std::int64_t e = 0; e <= entrate && e < 64; ++e) {
        if (archive::LeggiNota(*arc, std::int32_t(e)).righe !=
            archive::LeggiCatenaNota(blocchi, archive::EntrataIndiceNota(indice, e)).righe)
            std::abort();
    }
    const std::int32_t n = std::int32_t(entrate > 1 ? entrate / 2 : 1);
    const QStringList righe{u"prima riga"_s, QString(43, u'x'), QString()};
    QString riassunto;
    if (!archive::ScriviNota(*arc, n, righe, riassunto).ok)
        std::abort();
    const archive::NotaLetta letta = archive::LeggiNota(*arc, n);
    if (!letta.esito.ok || letta.righe != righe)
        std::abort();
    return 0;
}
