// Fuzz target: typed numbers read by picture code, and their re-formatting.
// Input: picture-code byte, then the text.

#include "base/numeri.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::prepare();
    // The picture codes the program uses are 0 to 32.
    const int codice = data[0] % 33;
    const QString testo = platform::decodeCp1252(fuzzsupport::toBytes(data + 1, size - 1));

    double x = 0;
    if (base::TestoInNumeroOk(testo, x, codice)) {
        (void)base::FormattaNumero(codice, false, x);
        (void)base::NumeroSenzaVirgola2(x);
        (void)base::NumeroCampoFisso(true, 9, 2, x);
        (void)base::ArrotondaIntero(x);
    }
    bool errore = false;
    (void)base::TestoInNumeroErr(testo, codice, errore);
    (void)base::TestoInInteroErr(testo, errore);
    (void)base::PrimaParolaIntero(testo);
    (void)base::RiformattaNumero(testo, codice, true);
    (void)base::RiformattaCampoNumero(testo, codice);
    (void)base::SommaTesti(testo, testo, codice);
    (void)base::MoltiplicaTesti(testo, testo, codice);
    (void)base::NormalizzaDecimali(testo);
    (void)base::TogliSeparatoriMigliaia(testo);
    (void)base::TogliZeriFinali(testo);
    (void)base::TestoDueCifre(testo);
    return 0;
}
