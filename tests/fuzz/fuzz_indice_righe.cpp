// Fuzz target: the line index of the invoice viewer's source page over any bytes. Its lines
// are the bytes split at CR LF, LF and lone CR; each line decodes as QString::fromUtf8 reads
// it, and the steps between bytes and UTF-16 units agree with that decoding.

#include "fuzz_support.h"
#include "mail/indice_righe.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    mail::IndiceRighe indice;
    indice.costruisci(bytes);

    // The lines, found the slow way.
    const qint64 testo = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    std::vector<std::pair<qint64, qint64>> righe;
    qint64 inizio = testo;
    for (qint64 i = testo; i <= bytes.size(); ++i) {
        if (i == bytes.size()) {
            righe.emplace_back(inizio, i);
            break;
        }
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            righe.emplace_back(inizio, i);
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            inizio = i + 1;
        }
    }
    if (indice.righe != qint64(righe.size()) || indice.inizioTesto != testo)
        std::abort();
    QString tutto;
    for (std::size_t r = 0; r < righe.size(); ++r) {
        const auto [da, a] = righe[r];
        if (indice.inizio(qint64(r)) != da || indice.fine(da) != a)
            std::abort();
        const QString riga = mail::decodificaUtf8(indice.dati(), da, a);
        if (mail::unitaUtf8Tra(indice.dati(), da, a) != riga.size())
            std::abort();
        for (qsizetype k = 0; k <= riga.size() && riga.size() < 512; ++k) {
            const qint64 b = mail::byteDopoUnitaUtf8(indice.dati(), da, a, k);
            const QString parte = mail::decodificaUtf8(indice.dati(), da, b);
            // A cut inside a pair of surrogates takes the pair.
            if (parte.size() < k || !riga.startsWith(parte) || parte.size() > k + 1)
                std::abort();
        }
        tutto += (r > 0 ? QStringLiteral("\n") : QString()) + riga;
    }
    // Decoded line by line, the text is the whole decoded at once with its line ends as LF.
    QString intero = QString::fromUtf8(bytes);
    intero.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    intero.replace(u'\r', u'\n');
    if (tutto != intero)
        std::abort();
    return 0;
}
