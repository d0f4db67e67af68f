// Fuzz target: the account-statement key and movement files, their chains and the undo mark.

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "docstore/estratti_conto.h"
#include "docstore/modifica_record.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // The first byte splits the input into the key file and the movement file.
    const qsizetype taglio =
        bytes.isEmpty() ? 0 : qMin<qsizetype>(bytes.size() - 1, qsizetype(std::uint8_t(bytes[0])));
    // taglio never exceeds the number of bytes after the first, so with 10 bytes and a first byte
    // of 5 the keys are bytes 1 to 5 and the movements are bytes 6 to 9; an empty input leaves
    // both empty.
    const QByteArray chiavi = bytes.mid(1, taglio);
    const QByteArray movimenti = bytes.mid(1 + taglio);

    const docstore::FileChiaviEC k = docstore::LeggiFileChiaviEC(chiavi, u"EstCon_1.KEY"_s);
    // The key reader must succeed exactly when the length is a whole number of key records, and an
    // empty file counts as whole.
    if (k.esito.ok != (chiavi.size() % docstore::LunghezzaChiaveEC == 0))
        std::abort();
    // Each key that was read is written alone and read again, and it must come back as an equal
    // first record.
    for (const docstore::ChiaveEstratto& c : k.record)
        if (docstore::LeggiFileChiaviEC(docstore::ScriviChiaveEC(c)).record.at(0) != c)
            std::abort();
    // Only whole movement records are tried, so a shorter tail is skipped, and a record that fails
    // to read is not checked further.
    for (qsizetype i = 0; i + docstore::LunghezzaMovimentoEC <= movimenti.size();
         i += docstore::LunghezzaMovimentoEC) {
        docstore::MovimentoEstratto m;
        if (docstore::LeggiMovimentoEC(movimenti.sliced(i, docstore::LunghezzaMovimentoEC), m).ok) {
            docstore::MovimentoEstratto r;
            if (!docstore::LeggiMovimentoEC(docstore::ScriviMovimentoEC(m), r).ok)
                std::abort();
        }
    }
    (void)docstore::LeggiMarcaRipristino(bytes);

    // Loading keys and walking every chain ends, whatever the pointers say.
    fuzzsupport::writeFile(u"EstCon_1.KEY"_s, chiavi);
    fuzzsupport::writeFile(u"EstCon_1.ARC"_s, movimenti);
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    arc->NUMARCH = 1;
    archive::ELEM* ultimo = nullptr;
    // Four elements with codes 0 to 3 are linked in that order, with ultimo holding the tail that
    // each new element goes after.
    for (const std::int32_t codice : {0, 1, 2, 3}) {
        archive::ELEM* e = archive::newElement(*arc);
        e->CodiceInt = codice;
        archive::linkAfter(*arc, ultimo, e);
        ultimo = e;
    }
    docstore::CaricaChiaviEstrattiConto(*arc, false, false);
    // Every element is loaded with scansione off and then on, and no description may be longer
    // than LunghezzaDescrizioneEC.
    for (archive::ELEM* e = arc->PE; e; e = e->Psucc) {
        for (const bool scansione : {false, true})
            for (const docstore::RigaEstrattoConto& r :
                 docstore::CaricaEstratto(*arc, *e, scansione).ListaEstratto)
                if (r.Descrizione.size() > docstore::LunghezzaDescrizioneEC)
                    std::abort();
    }
    return 0;
}
