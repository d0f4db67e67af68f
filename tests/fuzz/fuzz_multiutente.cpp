// Fuzz target: the slot table "InfoMu.dat" and the named-lock file "InfoMuCf.dat".
// Input: operation byte, slot (two bytes), then the content of both files.

#include "base/impostazioni.h"
#include "base/multiutente.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    fuzzsupport::prepare();
    const std::uint8_t scelta = data[0];
    const int slot = (data[1] | (data[2] << 8)) - 100;
    const QByteArray contenuto = fuzzsupport::toBytes(data + 3, size - 3);
    base::impostazioni().MultiutenteOk = true;
    base::impostazioni().NumPostazione = 1 + (scelta >> 5);
    base::impostazioni().NomePostazione = u"Cassa"_s;
    base::statoMultiutente().MaxUtenti = 4;
    base::statoMultiutente().MaxTentativiRete = 1;
    base::statoMultiutente().newToken = [] { return std::int32_t(7); };

    fuzzsupport::writeFile(u"InfoMu.dat"_s, contenuto);
    fuzzsupport::writeFile(u"InfoMuCf.dat"_s, contenuto);
    try {
        bool cella = (scelta & 4) != 0;
        (void)base::GestFileMultiUt(slot, scelta & 3, (scelta & 8) != 0, cella);
    } catch (const std::runtime_error&) {
        // A damaged table is reported by the callers.
    }
    bool forza = (scelta & 16) != 0;
    (void)base::AggiornaPresenzaPostazione(forza);
    QString elenco;
    base::ElencoUtentiCollegati(elenco);
    base::LiberaPresenzaPostazione();
    try {
        const QString nome = platform::decodeCp1252(contenuto.left(110));
        (void)base::GestFileMultiCf(nome, (scelta & 8) != 0 ? 1 : 0);
        (void)base::BloccaArchivio(u"PRIMA NOTA"_s);
    } catch (const std::runtime_error&) {
        // A record cut short is a run-time I/O error.
    }
    return 0;
}
