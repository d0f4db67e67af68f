// Fuzz target: the municipality table reader and the lookup over the same bytes. The first
// byte picks the layout and the typed town.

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
    const QString comuni[] = {u"Forlì"_s, u"Bolzano"_s, u"COMO"_s, u"A"_s};
    const QString& comune = comuni[(data[0] >> 1) % std::size(comuni)];
    for (bool trattino : {false, true}) {
        const archive::RisultatoComune r = archive::CercaComuneInFile(comune, file, trattino);
        if (r.ultimoSondato >= std::int64_t(bytes.size() / dimensione) && r.ultimoSondato != 1)
            std::abort();
    }
    return 0;
}
