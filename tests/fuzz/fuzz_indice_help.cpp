// Fuzz target: the help manual's index file, its saving, and the drag rules over it.

#include "fuzz_support.h"
#include "platform/text_file.h"
#include "shell/indice_help.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    shell::IndiceHelp indice = shell::LeggiIndiceHelp(platform::splitCp1252Lines(bytes));
    // What is saved reads back as the same index.
    const QStringList righe = shell::RigheIndiceHelp(indice);
    if (shell::RigheIndiceHelp(shell::LeggiIndiceHelp(righe)) != righe)
        std::abort();

    const int n = static_cast<int>(indice.voci.size());
    if (n > 1) {
        const int da = static_cast<int>(bytes.at(0) & 0x7f) % n;
        const int a = static_cast<int>(bytes.at(bytes.size() - 1) & 0x7f) % n;
        (void)shell::SpostaVoceIndice(indice, da, a);
        // A move keeps every entry at most one level below the one before it.
        int precedente = -1;
        for (const shell::VoceIndiceHelp& v : indice.voci) {
            if (v.livello > precedente + 1)
                std::abort();
            precedente = v.livello;
        }
        if (static_cast<int>(indice.voci.size()) != n)
            std::abort();
    }

    const QString percorso = fuzzsupport::writeFile(QStringLiteral("IndiceHelp.txt"), bytes);
    if (shell::CaricaIndiceHelp(percorso, indice).ok)
        (void)shell::SalvaIndiceHelp(percorso, indice);
    return 0;
}
