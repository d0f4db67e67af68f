// Fuzz target: the registration lists "TabP_N*.dat", as model list and as year summary,
// from memory and from a file, with the rewrite and the filter over what was read.

#include "cashbook/liste_registrazioni.h"
#include "fuzz_support.h"
#include "platform/cp1252.h"
#include "report/griglia.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    for (const int n : {-1, 2024}) {
        report::GrigliaTesti griglia;
        (void)cashbook::parseTabPN(bytes, n, griglia);
        const QByteArray scritto = cashbook::formatTabPN(griglia);
        report::GrigliaTesti ancora;
        (void)cashbook::parseTabPN(scritto, n, ancora);

        fuzzsupport::writeFile(QFileInfo(cashbook::NomeFileTabPN(n)).fileName(), bytes);
        report::GrigliaTesti letta;
        report::GrigliaTesti snapshot;
        (void)cashbook::LeggiTabPN(n, letta, snapshot);
        cashbook::FiltraTabPN(letta, snapshot, false, platform::decodeCp1252(bytes.left(3)));
        (void)cashbook::RecordRigaTabPN(letta, 1);
        cashbook::DuplicaRigaTabPN(letta, 1);
        cashbook::CancellaRigaTabPN(letta, 1);
    }
    (void)cashbook::CampiRecord(platform::decodeCp1252(bytes));
    return 0;
}
