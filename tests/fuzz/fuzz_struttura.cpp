// Fuzz target: the ".A1K" structure reader, from memory and through the loader's reader on
// a file.

#include "archive/archivio.h"
#include "archive/file_a1r.h"
#include "archive/struttura.h"
#include "fuzz_support.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // What the reader makes of any file, written and read again, stays the same.
    const archive::LetturaStruttura letta = archive::parseStruttura(bytes);
    const archive::StrutturaArchivio& s = letta.struttura;
    if (s.Arita < 0 || s.Arita > archive::MaxCampiArchivio)
        std::abort();
    const QByteArray scritta = archive::formatStruttura(s);
    const archive::LetturaStruttura riletta = archive::parseStruttura(scritta);
    if (riletta.datiErrati || archive::formatStruttura(riletta.struttura) != scritta)
        std::abort();

    fuzzsupport::writeFile(u"CLIENTI.A1K"_s, bytes);
    QString nome = u"CLIENTI"_s;
    std::int32_t arita = 0;
    std::int32_t tipo = 0;
    std::int32_t numero = 0;
    archive::TINF_CAMPI campi{};
    // A structure without fields or a known record kind is refused, never half loaded.
    const bool usabile = !bytes.isEmpty() && s.Arita >= 1 && s.Arita <= archive::MaxCampiArchivio &&
                         archive::kindIndex(s.TP_ARC) >= 0;
    const bool caricata = archive::LeggiStrutturaArchivio(nome, arita, tipo, campi, numero);
    if (caricata != usabile || (caricata && arita != s.Arita))
        std::abort();
    if (!caricata)
        return 0;
    archive::CorreggiLunghezzeCampi(arita, campi);
    return 0;
}
