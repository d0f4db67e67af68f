// Fuzz target: the calculator's expressions and the rewritings that feed it.

#include "base/calcolatrice.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);
    // Each input is tried twice, as code page 1252 text and as UTF-8 text, because the same bytes
    // decode to different characters in the two.
    for (const QString& testo : {platform::decodeCp1252(bytes), QString::fromUtf8(bytes)}) {
        // Each text goes to the calculator as it is and after each of the three rewriting
        // functions, so their output is parsed as well.
        for (const QString& espressione :
             {testo, base::OreInEspressione(testo), base::PercentoInEspressione(testo),
              base::SostituisciCambioEuro(testo)}) {
            // posizione and codice start at zero for every expression. The code the calculator
            // leaves is then turned into its message text, so error texts are reached too.
            int posizione = 0;
            int codice = 0;
            (void)base::CalcolaEspressione(espressione, posizione, codice);
            (void)base::TestoErroreCalcolo(codice);
        }
    }
    return 0;
}
