// Fuzz target: the record of an issued electronic invoice, from memory and from a file.

#include "fuzz_support.h"
#include "mail/archivio_fe.h"
#include "mail/file_cdx.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    mail::RecordFE r;
    (void)mail::LeggiRecordFE(bytes, r);
    if (r.righe.size() < std::size_t(mail::MinRigheNotifiche - 1) ||
        r.righe.size() > std::size_t(mail::MaxRigheNotifiche - 1))
        std::abort();
    // What is written reads back to the same bytes: a saved record never changes by itself.
    const QByteArray scritto = mail::ScriviRecordFE(r);
    mail::RecordFE riletto;
    (void)mail::LeggiRecordFE(scritto, riletto);
    if (mail::ScriviRecordFE(riletto) != scritto)
        std::abort();
    (void)mail::RegistraNotificaDaFile(riletto, QString::fromLatin1(bytes.left(40)), {});

    const QString percorso = fuzzsupport::writeFile(QStringLiteral("FT-2024-A-1-.cdx"), bytes);
    mail::LetturaRecordFE lettura;
    if (mail::CaricaRecordFE(percorso, r, lettura).ok)
        (void)mail::SalvaRecordFE(percorso, r);
    return 0;
}
