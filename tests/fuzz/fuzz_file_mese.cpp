// Fuzz target: the month-file reader, from memory and from a file, and the writer of what
// it read.

#include "cashbook/file_mese.h"
#include "fuzz_support.h"

using namespace Qt::StringLiterals;

namespace {

class Somma : public cashbook::MovementSink {
public:
    void movement(const cashbook::RawMovement& m) override
    {
        importi += m.amount;
        byte += m.code.size() + m.annotation.size();
    }
    double importi = 0;
    qsizetype byte = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    Somma somma;
    (void)cashbook::scanMonthBytes(bytes, somma);

    const QString path = fuzzsupport::writeFile(u"M03000001.024"_s, bytes);
    const cashbook::ReadOutcome letto = cashbook::LeggiFileMese(path, true);
    cashbook::OrdinaMovimenti();
    if (!letto.partial()) {
        int scritti = 0;
        const QByteArray scritto =
            cashbook::formatMonthFile(cashbook::statoMovimenti().ListaMovimenti, scritti);
        Somma ancora;
        (void)cashbook::scanMonthBytes(scritto, ancora);
    }
    return 0;
}
