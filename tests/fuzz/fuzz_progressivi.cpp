// Fuzz target: the shared progressive-number file "NumPrgPN.dat". The first byte turns
// multi-user mode on or off; the counters read are saved and read back unchanged, and the
// next number is one above the file's; the registration labels show what was read. The same
// bytes as an archive's automatic-code counter read back the same after a save.

#include "archive/codici_automatici.h"
#include "base/impostazioni.h"
#include "base/routine_varie.h"
#include "cashbook/progressivi.h"
#include "fuzz_support.h"

#include <QFileInfo>

#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::prepare();
    base::impostazioni().MultiutenteOk = data[0] % 2 != 0;
    cashbook::statoProgressivi().lockWaitMs = 0;
    const bool primo = (data[0] / 2) % 2 != 0;
    fuzzsupport::writeFile(QFileInfo(cashbook::PercorsoNumProgr()).fileName(),
                           fuzzsupport::toBytes(data + 1, size - 1));

    const QByteArray bytes = fuzzsupport::toBytes(data + 1, size - 1);
    const double codice = archive::parseContatore(bytes);
    if (archive::parseContatore(archive::formatContatore(codice)) != codice)
        std::abort();

    int& contatore1 = base::statoRoutineVarie().NumProgrPN;
    int& contatore2 = cashbook::statoProgressivi().NumProgrPN2;
    cashbook::LoadNumProgrPNota(true);
    const int a = contatore1;
    const int b = contatore2;
    (void)base::EtichettaRegistrazionePN(a);
    (void)base::EtichettaUltimaRegPN();
    (void)base::MessaggioRegistrazioniPN(b);

    cashbook::SaveNumProgrPNota(true);
    contatore1 = 0;
    contatore2 = 0;
    cashbook::LoadNumProgrPNota(true);
    if (contatore1 != a || contatore2 != b)
        std::abort();

    const int dato = cashbook::ProssimoNumProgr(primo);
    if (dato != (primo ? a : b))
        std::abort();
    cashbook::LoadNumProgrPNota(true);
    if (dato < std::numeric_limits<int>::max()) {
        // A second counter of 0 reads as the first.
        const int atteso = !primo && dato + 1 == 0 ? contatore1 : dato + 1;
        if ((primo ? contatore1 : contatore2) != atteso)
            std::abort();
    }
    (void)cashbook::AssegnaNumProgr(QString(), !primo);
    return 0;
}
