// Fuzz target: the monthly summary file "PrNota", read into the sheet and written back, and
// the column defaults "NomiPn.dat".

#include "cashbook/colonne_riepilogo.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/riepilogo_prima_nota.h"
#include "fuzz_support.h"
#include "report/griglia.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    const cashbook::LetturaPrNota letto = cashbook::parsePrNota(bytes);
    if (letto.esito == cashbook::EsitoPrNota::Letto) {
        // Read, written and read again: the same rows.
        const QByteArray scritto = cashbook::formatPrNota(letto.file);
        const cashbook::LetturaPrNota ancora = cashbook::parsePrNota(scritto);
        if (ancora.esito != cashbook::EsitoPrNota::Letto ||
            ancora.file.righe.size() != letto.file.righe.size())
            __builtin_trap();
    }

    fuzzsupport::writeFile(QFileInfo(cashbook::NomeFilePrNota(3, 2024)).fileName(), bytes);
    report::GrigliaTesti g(cashbook::ColonneGrigliaRiepilogo, cashbook::RigheGrigliaRiepilogo, 2,
                           1);
    (void)cashbook::LeggiFilePrNota(g, 3, 2024);
    (void)cashbook::IntestaRiepilogo(g, 3, 2024);
    cashbook::OrdinaRigheRiepilogo(g);
    (void)cashbook::UltimaRigaRiepilogo(g);

    fuzzsupport::writeFile(QFileInfo(cashbook::percorsoNomiPn()).fileName(), bytes);
    cashbook::LeggiNomiPn();
    return 0;
}
