// Fuzz target: the movement-code file and the lookups over the list it loads.

#include "base/ultima.h"
#include "cashbook/codici_movimento.h"
#include "cashbook/conto_attivo.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // The low bit of the first byte sets the shared OrdinaCodiciDescrOk option before the load. It
    // is set on every run, so both orderings are reached and no value carries over from an earlier
    // input.
    base::ultima().OrdinaCodiciDescrOk = size > 0 && (data[0] & 1) != 0;

    const QString path = cashbook::NomeFileCodici();
    // The loader reads by path, so the raw input is written under the file name NomeFileCodici
    // gives.
    fuzzsupport::writeFile(QFileInfo(path).fileName(), bytes);
    (void)cashbook::CaricaCodici(path, true);

    // The lookups get at most the first 40 bytes, decoded as code page 1252.
    const QString testo = platform::decodeCp1252(bytes.left(40));
    (void)cashbook::DescrizioneCodice(testo);
    (void)cashbook::CodiceDaDescrizione(testo, true);
    (void)cashbook::CodiceDaDescrizione(testo, false);
    (void)cashbook::CercaCodice(testo);
    (void)cashbook::NormalizzaCodice(testo, true);
    (void)cashbook::ColoreCodice(testo);
    (void)cashbook::DescrizioneCodiceDaFile(testo);
    // Every code the loader kept is looked up again by its own code string.
    for (const cashbook::TCodiceMovimento& c : cashbook::statoCodici().ListaCodici)
        (void)cashbook::DescrizioneCodice(c.code);
    return 0;
}
