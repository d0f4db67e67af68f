// Fuzz target: the account copy file line, from memory and from a file.

#include "fuzz_support.h"
#include "mail/account_email.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    mail::PaginaAccount p;
    // Round trip: the line written from what was read is read again and must write back the same
    // text, or the target aborts so the fuzzer reports the input.
    mail::LeggiRigaCopiaAccount(QString::fromUtf8(bytes), p);
    const QString riga = mail::RigaCopiaAccount(p);
    mail::PaginaAccount q;
    mail::LeggiRigaCopiaAccount(riga, q);
    if (mail::RigaCopiaAccount(q) != riga)
        std::abort();

    const QString file = fuzzsupport::writeFile(QStringLiteral("App_Mail.tmp"), bytes);
    mail::PaginaAccount r;
    // The same bytes also go through the file reader, and are written back only when the read
    // succeeds.
    if (mail::LeggiCopiaAccount(file, r))
        (void)mail::ScriviCopiaAccount(file, r);
    return 0;
}
