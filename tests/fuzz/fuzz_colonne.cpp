// Fuzz target: a grid's saved column layout ("LC_<name>.dat"). The first byte gives the
// column count and the client width; what is read, saved and read again is the same.

#include "fuzz_support.h"
#include "shell/colonne.h"

#include <QFileInfo>

#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    const int colonne = data[0] % 32;
    const int larghezzaClient = 64 + (data[0] / 32) * 300;
    constexpr int larghezzaDefault = 64;
    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);
    fuzzsupport::writeFile(QFileInfo(shell::NomeFileLayoutColonne(u"Fuzz"_s)).fileName(), bytes);

    const shell::LayoutColonne letto =
        shell::CaricaLayoutColonne(u"Fuzz"_s, colonne, larghezzaClient, larghezzaDefault);
    if (letto.larghezze.size() > std::size_t(colonne) ||
        (letto.ok && letto.larghezze.size() != std::size_t(colonne)))
        std::abort();
    for (const int l : letto.larghezze) {
        if (l < 0 || l > std::max(larghezzaClient, larghezzaDefault))
            std::abort();
    }

    if (!shell::SalvaLayoutColonne(u"Fuzz"_s, letto.larghezze))
        std::abort();
    const int salvate = int(letto.larghezze.size());
    const shell::LayoutColonne riletto =
        shell::CaricaLayoutColonne(u"Fuzz"_s, salvate, larghezzaClient, larghezzaDefault);
    if (!riletto.ok || riletto.larghezze != letto.larghezze)
        std::abort();
    return 0;
}
