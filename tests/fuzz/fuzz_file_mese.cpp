// Fuzz target: the month-file reader, from memory and from a file, and the writer of what
// it read.

#include "cashbook/file_mese.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Touches each movement's amount, code and annotation, but its totals are never compared, so it
// only drives the scanner.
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

/// Every field of every movement, in order.
class Elenco : public cashbook::MovementSink {
public:
    void movement(const cashbook::RawMovement& m) override
    {
        // The amount goes in as its raw bit pattern, so NaN and signed zero compare exactly, where
        // a double comparison would not.
        quint64 bits;
        std::memcpy(&bits, &m.amount, sizeof bits);
        // NUL bytes end the annotation and the code, so text moved from one field into the other
        // changes the output.
        testo += QByteArray::number(m.dateKey) + ' ' + QByteArray::number(bits) + ' ' +
                 m.annotation.toByteArray() + '\0' + m.code.toByteArray() + '\0' +
                 QByteArray::number(m.progressive) + '\n';
    }
    QByteArray testo;
};

/// The lines fed one by one, as the readers split them.
cashbook::ReadOutcome rigaPerRiga(const QByteArray& bytes, cashbook::MovementSink& sink)
{
    cashbook::MonthFileParser parser(sink);
    const char* d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype inizio = 0;
    bool fermo = false;
    // A trailing line end feeds no empty last line, because the loop ends once inizio reaches the
    // size: "a\n" feeds only "a".
    while (inizio < n && !fermo) {
        qsizetype fine = inizio;
        // A line ends at CR or at LF, and a CR followed by LF counts as one end, so "a\r\nb" feeds
        // "a" at 0 and "b" at 3, while "a\n\nb" feeds an empty line between them.
        while (fine < n && d[fine] != '\r' && d[fine] != '\n')
            ++fine;
        // Each line goes in with its start offset; once the parser refuses a line, the loop stops
        // and finish is skipped.
        fermo = !parser.line(QByteArrayView(d + inizio, fine - inizio), inizio);
        inizio = fine < n && d[fine] == '\r' && fine + 1 < n && d[fine + 1] == '\n' ? fine + 2
                                                                                    : fine + 1;
    }
    if (!fermo)
        parser.finish();
    cashbook::ReadOutcome out;
    out.opened = true;
    out.count = parser.count();
    out.status = parser.status();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    Somma somma;
    (void)cashbook::scanMonthBytes(bytes, somma);

    // Whole movements read at once give what the lines give one by one.
    Elenco intero;
    Elenco righe;
    const cashbook::ReadOutcome a = cashbook::scanMonthBytes(bytes, intero);
    const cashbook::ReadOutcome b = rigaPerRiga(bytes, righe);
    if (intero.testo != righe.testo || a.count != b.count || a.status.ok != b.status.ok ||
        a.status.location != b.status.location)
        std::abort();

    const QString path = fuzzsupport::writeFile(u"M03000001.024"_s, bytes);
    const cashbook::ReadOutcome letto = cashbook::LeggiFileMese(path, true);
    // The list filled by LeggiFileMese is ordered before it is written, and formatting runs only
    // when the read was not partial.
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
