// Fuzz target: the settings files, through the line tables every settings reader walks.

#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/ultima.h"
#include "cashbook/preferenze_scheda.h"
#include "fuzz_support.h"
#include "platform/text_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    // The input is split into lines decoded as CP1252, the form every settings reader walks.
    const QStringList righe = platform::splitCp1252Lines(fuzzsupport::toBytes(data, size));

    // Six tables are each run through defaults, reading the input lines, writing, reading that
    // output and writing again.
    for (const auto& tabella :
         {base::tabellaSys(), base::tabellaSysMul(), base::tabellaCartelle(), base::tabellaMulti(),
          base::tabellaUltima(), cashbook::tabellaPreferenzeScheda()}) {
        // Defaults come first so entries the lines do not reach start from known values in both
        // rounds.
        base::ImpostaPredefiniti(tabella);
        base::LettoreParametri f(righe);
        base::LeggiRighe(f, tabella);
        base::ScrittoreParametri w;
        base::ScriviRighe(w, tabella);
        // The written lines are read back into the same table before the second write.
        base::LettoreParametri ancora(w.righe());
        base::LeggiRighe(ancora, tabella);
        // What was written reads back to the same values.
        base::ScrittoreParametri w2;
        base::ScriviRighe(w2, tabella);
        if (w2.righe() != w.righe())
            std::abort();
    }

    // A second pass drives the line reader directly, choosing each read by the current position
    // modulo 6.
    base::LettoreParametri f(righe);
    // The loop stops once the position reaches the number of lines.
    while (f.posizione() < righe.size()) {
        switch (f.posizione() % 6) {
            case 0:
                (void)f.LeggiIntero();
                break;
            case 1:
                (void)f.LeggiReale();
                break;
            case 2:
                (void)f.LeggiBool();
                break;
            case 3:
                (void)f.LeggiBoolNeg();
                break;
            case 4:
                // Position 4, 10, 16 and so on skips to the end of the data block instead of
                // reading a value.
                f.SaltaAFineDati();
                break;
            default:
                (void)base::RealeInEsponente(f.LeggiReale());
                break;
        }
    }
    return 0;
}
