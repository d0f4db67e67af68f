/*
 * Binds ConfigurazioneRicerca to its file with a single table, kTabella: BytesTabella writes
 * through it and LeggiBytes reads through it. SalvaIn and CaricaDa add the file handling of
 * SalvaFileConfigurazione and CaricaFileConfigurazione.
 */
#include "analysis/configurazione_ricerca.h"

#include "analysis/file_configurazione.h"

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = ConfigurazioneRicerca;

const base::RigaParametri kTabella[] = {
    riga(Uno, membro<&C::numero>()),  // 1
    riga(Uno, membro<&C::somma>()),
    riga(Uno, membro<&C::codice>()),
    riga(Uno, membro<&C::descrizione>()),
    riga(Uno, membro<&C::annotazione>()),  // 5
    riga(Uno, membro<&C::stampaTotali>()),
    riga(Uno, membro<&C::diversi>()),
    riga(Cifre, membro<&C::indiceConto>()),
    riga(Cifre, membro<&C::dal>()),
    riga(Cifre, membro<&C::al>()),  // 10
    testo(membro<&C::eliminaCodice>()),
    testo(membro<&C::testoNumero>()),
    testo(membro<&C::testoSomma>()),
    testo(membro<&C::testoCodice>()),
    testo(membro<&C::testoDescrizione>()),  // 15
    testo(membro<&C::testoAnnotazione>()),
    riga(Uno, membro<&C::anno>()),
    riga(Uno, membro<&C::periodo>()),
    riga(Cifre, membro<&C::annoValore>()),
    riga(Uno, membro<&C::altriConti>()),  // 20
    riga(Uno, membro<&C::tuttiConti>()),
    testo(membro<&C::spunte>()),
    fineDati(RigheConfigurazioneRicerca - 23),  // 23-83
};

}  // namespace

std::span<const base::RigaParametri> tabellaConfigurazioneRicerca()
{
    return kTabella;
}

QByteArray formatConfigurazioneRicerca(const ConfigurazioneRicerca& c)
{
    return base::BytesTabella(kTabella, c);
}

ConfigurazioneRicerca parseConfigurazioneRicerca(QByteArrayView bytes, bool& errore)
{
    ConfigurazioneRicerca c;
    // As in the other settings files, errore is only set here, so a clean read leaves the caller's
    // flag as it was.
    if (base::LeggiBytes(kTabella, bytes, c))
        errore = true;
    return c;
}

void SalvaIn(const QString& file, const ConfigurazioneRicerca& c)
{
    (void)SalvaFileConfigurazione(file, formatConfigurazioneRicerca(c));
}

bool CaricaDa(const QString& file, ConfigurazioneRicerca& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneRicerca);
}

}  // namespace analysis
