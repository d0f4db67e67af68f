// Fuzz target: the record-file reader of every kind, from memory and through the record
// engine on a file, one record at a time and as the loader walks it. The first byte picks
// the kind, the rest is the file.

#include "archive/archivio.h"
#include "archive/file_a1r.h"
#include "archive/motore_record.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTipi[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   101, 102, 103,
                         104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const int tipo = kTipi[data[0] % std::size(kTipi)];
    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);

    // What the reader accepts, written again, reads back the same.
    const archive::RecordFile letto = archive::parseRecordFile(tipo, bytes);
    const archive::RecordFile riletto =
        archive::parseRecordFile(tipo, archive::formatRecordFile(tipo, letto.records));
    if (!riletto.status.ok || riletto.records.size() != letto.records.size())
        std::abort();
    for (std::size_t i = 0; i < letto.records.size(); ++i) {
        const archive::ArchiveRecord& a = letto.records[i];
        const archive::ArchiveRecord& b = riletto.records[i];
        if (a.number != b.number || a.status != b.status || a.text != b.text)
            std::abort();
    }

    fuzzsupport::writeFile(u"CLIENTI.A1R"_s, bytes);
    auto arc = archive::CreaDescrittoreArchivio(archive::AClienti7, u"CLIENTI"_s);
    arc->TP_ARC = tipo;
    if (!archive::ApriArchivio(*arc, false, false))
        std::abort();
    const std::int64_t n = archive::recordCount(*arc);
    if (n != std::int64_t(bytes.size() / archive::recordLayout(tipo)->size))
        std::abort();
    for (std::int64_t i = 0; i <= n && i < 64; ++i) {
        archive::ArchiveRecord r;
        (void)archive::readRecord(*arc, i, r);
        archive::REC_254 testo;
        (void)archive::LEGGI_ARC_REC(*arc, std::int32_t(i), testo, r.number);
    }
    // The loader's walk: every whole record in file order but those of zero bytes only,
    // each as the reader of one record gives it.
    const archive::RecordLayout layout = *archive::recordLayout(tipo);
    std::int64_t atteso = 0;
    const auto zeri = [&](std::int64_t i) {
        return bytes.sliced(i * layout.size, layout.size).count('\0') == layout.size;
    };
    const platform::Result scorso = archive::forEachRecord(
        *arc, [&](std::int64_t p, const platform::Result& esito, archive::ArchiveRecord& r) {
            while (atteso < p && zeri(atteso))
                ++atteso;
            if (p != atteso || p >= n || zeri(p))
                std::abort();
            archive::ArchiveRecord uno;
            const platform::Result letto = archive::readRecord(*arc, p, uno);
            if (letto.ok != esito.ok ||
                (esito.ok &&
                 (uno.number != r.number || uno.status != r.status || uno.text != r.text)))
                std::abort();
            ++atteso;
            return true;
        });
    while (atteso < n && zeri(atteso))
        ++atteso;
    if (!scorso.ok || atteso != n)
        std::abort();

    std::int32_t numero = 1;
    const std::int32_t pos = archive::APPEND_ARC_REC(*arc, archive::REC_254{"nuovo"}, numero, true);
    if (pos != n || archive::recordCount(*arc) != n + 1)
        std::abort();
    archive::REC_254 testo;
    if (!archive::LEGGI_ARC_REC(*arc, pos, testo, numero).ok || testo.s != "nuovo")
        std::abort();
    (void)archive::RISCRIVI_ARC_REC(*arc, 0, archive::REC_254{"primo"}, true, numero);
    archive::CHIUDI_ARC_REC(*arc);
    return 0;
}
