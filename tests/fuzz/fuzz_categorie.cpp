// Fuzz target: the category lists file "CatAnalV.dat" and the lookups over the lists it loads.

#include "cashbook/categorie.h"
#include "fuzz_support.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    cashbook::StatoCategorie s;
    cashbook::LeggiCategorie(bytes, s);
    // Once read, the lists write back to a file that reads again to the same bytes.
    const QByteArray scritto = cashbook::ScriviCategorie(s);
    cashbook::StatoCategorie again;
    cashbook::LeggiCategorie(scritto, again);
    if (cashbook::ScriviCategorie(again) != scritto)
        __builtin_trap();

    cashbook::statoCategorie() = s;
    for (int lista = 0; lista < cashbook::NumeroListeCategorie; ++lista) {
        (void)cashbook::TitoloCategoria(lista);
        (void)cashbook::TabellaCategoria(lista);
        for (int voce : {0, 1, 2, 999, 1000, 1001}) {
            for (int tipo = 0; tipo <= 3; ++tipo) {
                (void)cashbook::VoceCategoria(lista, voce, tipo);
                (void)cashbook::TestoVoceCategoria(lista, voce, tipo);
            }
            (void)cashbook::NumeroVoceCategoria(cashbook::VoceCategoria(lista, voce, 0));
        }
    }

    fuzzsupport::writeFile(QFileInfo(cashbook::NomeFileCategorie()).fileName(), bytes);
    cashbook::CaricaCategorie();
    return 0;
}
