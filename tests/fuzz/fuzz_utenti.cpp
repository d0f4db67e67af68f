// Fuzz target: the users file, from memory and through the login's reader.

#include "fuzz_support.h"
#include "shell/accessi.h"
#include "shell/utenti.h"

#include <QFile>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::prepare();
    // Clear-text passwords are hashed by the writer: the fewest rounds keep runs quick.
    shell::statoUtenti().iterazioniHash = 1000;
    const QByteArray bytes = fuzzsupport::toBytes(data, size);

    (void)shell::contenutoPkeyIntegro(bytes);
    shell::caricaContenutoPkey(bytes);
    (void)shell::ControlloAccessiAttivo();
    (void)shell::contenutoPkey();

    QFile::remove(shell::percorsoCopiaPkey());
    fuzzsupport::writeFile(u"ArdoPkey.dat"_s, bytes);
    shell::statoUtenti().iterazioniHash = 1000;
    shell::LeggiPkey();
    (void)shell::ControlloAccessiAttivo();
    (void)shell::VerificaUtente(QString(), QString(), false);
    (void)shell::NomeUtente(1);
    (void)shell::StringaAccessiUtente();
    return 0;
}
