// Fuzz target: the calculator's paper roll, from memory and from a file, and its writer.

#include "fuzz_support.h"
#include "mail/rotolo.h"

#include <QFileInfo>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    const QString testo = mail::TestoRotolo(bytes);
    // What the box shows is written back and read again unchanged.
    if (mail::TestoRotolo(mail::BytesRotolo(testo)) != testo)
        std::abort();

    fuzzsupport::writeFile(QFileInfo(mail::PercorsoRotolo()).fileName(), bytes);
    QString letto;
    if (mail::LeggiRotolo(mail::PercorsoRotolo(), letto).ok)
        (void)mail::ScriviRotolo(mail::PercorsoRotolo(), letto);
    return 0;
}
