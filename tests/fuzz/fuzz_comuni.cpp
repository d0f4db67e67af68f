// Fuzz target: the municipality table reader, from the bytes and through a window over the
// file, and the lookup over the same bytes. The first byte picks the layout and the typed
// town.

#include "archive/comuni.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const bool attuale = (data[0] & 1) != 0;
    const int dimensione = attuale ? 106 : 56;
    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);

    // What the reader accepts, written again, reads back the same; a short text comes back
    // at its full length, padded with blanks, as a save writes it.
    std::vector<archive::RecordComune> letti;
    if (archive::LeggiRecordComuni(bytes, dimensione, letti).ok) {
        std::vector<archive::RecordComune> riletti;
        if (!archive::LeggiRecordComuni(archive::BytesRecordComuni(letti, dimensione), dimensione,
                                        riletti)
                 .ok ||
            riletti.size() != letti.size())
            std::abort();
        for (std::size_t i = 0; i < letti.size(); ++i)
            if (riletti[i].testo != letti[i].testo.leftJustified(dimensione - 6, ' ') ||
                riletti[i].numero != letti[i].numero)
                std::abort();
    }

    const QString nome = attuale ? u"Cap2021.cap"_s : u"Cap2009.cap"_s;
    const archive::FileComuni file{fuzzsupport::writeFile(nome, bytes), attuale, attuale ? 90 : 40,
                                   dimensione};
    // Through a window the list is the same but for the records of zero bytes only.
    {
        std::vector<archive::RecordComune> tutti;
        const platform::Result esito = archive::LeggiRecordComuni(bytes, dimensione, tutti);
        platform::RecordWindow finestra;
        std::vector<archive::RecordComune> elencati;
        if (!finestra.open(file.percorso, dimensione))
            std::abort();
        const platform::Result elencato =
            archive::LeggiRecordComuni(finestra, dimensione, elencati);
        if (elencato.ok != esito.ok || elencato.message != esito.message)
            std::abort();
        std::size_t k = 0;
        for (std::size_t i = 0; i < tutti.size(); ++i) {
            if (platform::isZeroRecord(bytes.sliced(qsizetype(i) * dimensione, dimensione)))
                continue;
            if (k >= elencati.size() || elencati[k].numero != tutti[i].numero ||
                elencati[k].stato != tutti[i].stato || elencati[k].testo != tutti[i].testo)
                std::abort();
            ++k;
        }
        if (k != elencati.size())
            std::abort();
    }
    const QString comuni[] = {u"Forlì"_s, u"Bolzano"_s, u"COMO"_s, u"A"_s};
    const QString& comune = comuni[(data[0] >> 1) % std::size(comuni)];
    for (bool trattino : {false, true}) {
        const archive::RisultatoComune r = archive::CercaComuneInFile(comune, file, trattino);
        if (r.ultimoSondato >= std::int64_t(bytes.size() / dimensione) && r.ultimoSondato != 1)
            std::abort();
    }
    return 0;
}
