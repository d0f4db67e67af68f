// Fuzz target: the code conversion table "Tab_pModDaa.tmp" of the bulk change.

#include "cashbook/modifica_registrazioni.h"
#include "fuzz_support.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    cashbook::TabModDaa tab = cashbook::tabModDaaVuota();
    bool errato = false;
    cashbook::parseTabModDaa(bytes, tab, errato);
    // What is written reads back as the same table.
    const QByteArray scritto = cashbook::formatTabModDaa(tab);
    cashbook::TabModDaa ancora;
    bool ancoraErrato = false;
    cashbook::parseTabModDaa(scritto, ancora, ancoraErrato);
    if (ancoraErrato || cashbook::formatTabModDaa(ancora) != scritto)
        __builtin_trap();

    fuzzsupport::writeFile(QFileInfo(cashbook::percorsoTabModDaa()).fileName(), bytes);
    cashbook::LeggiTabModDaa(tab);
    return 0;
}
