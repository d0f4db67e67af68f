// Fuzz target: saved-mail files, from memory and from a file, and their writer.

#include "fuzz_support.h"
#include "mail/dati_email.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    // Once written, a mail reads back as it was written.
    const mail::DatiEmail letto = mail::LeggiDatiEmailDa(bytes);
    const mail::DatiEmail pulito = mail::LeggiDatiEmailDa(mail::ScriviDatiEmail(letto));
    if (mail::LeggiDatiEmailDa(mail::ScriviDatiEmail(pulito)) != pulito)
        std::abort();
    (void)mail::LeggiTestoTastiRapidi(letto.tastiRapidi);

    const QString file = fuzzsupport::writeFile(QStringLiteral("Prova.Tem"), bytes);
    mail::DatiEmail d;
    if (mail::LeggiFileDatiEmail(file, d))
        (void)mail::SalvaFileDatiEmail(file, d);
    return 0;
}
