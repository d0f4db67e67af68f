/*
 * Binds ConfigurazioneBilancio to its file with a single table, kTabella: BytesTabella writes
 * through it and LeggiBytes reads through it, so the entries' order is the file's line order.
 * SalvaIn and CaricaDa add the file handling of SalvaFileConfigurazione and
 * CaricaFileConfigurazione.
 */
#include "analysis/configurazione_bilancio.h"

#include "analysis/file_configurazione.h"
#include "base/tabella_parametri.h"

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using C = ConfigurazioneBilancio;

const base::RigaParametri kTabella[] = {
    riga(Uno, membro<&C::somma>()),  // 1
    riga(Uno, membro<&C::gruppo>()),
    riga(Uno, membro<&C::tuttiConti>()),
    daElemento(riga(Uno, membro<&C::gruppo>(), 0, 4), 1),  // 4-7
    riga(Uno, membro<&C::codiceDiverso>()),
    riga(Uno, membro<&C::filtroCodice>()),
    riga(Uno, membro<&C::raggruppa>()),  // 10
    riga(Uno, membro<&C::altriConti>()),
    testo(membro<&C::spunte>()),
    riga(Cifre, membro<&C::indiceConto>()),
    riga(Cifre, membro<&C::dal>()),
    riga(Cifre, membro<&C::al>()),  // 15
    testo(membro<&C::testoSomma>()),
    testo(membro<&C::codice>()),
    riga(Uno, membro<&C::anno>()),
    riga(Uno, membro<&C::periodo>()),
    riga(Cifre, membro<&C::annoValore>()),  // 20
    riga(Uno, membro<&C::annotazioneDiverso>()),
    riga(Uno, membro<&C::filtroAnnotazione>()),
    testo(membro<&C::annotazione>()),
    fineDati(RigheConfigurazioneBilancio - 24),  // 24-114
};

}  // namespace

std::span<const base::RigaParametri> tabellaConfigurazioneBilancio()
{
    return kTabella;
}

QByteArray formatConfigurazioneBilancio(const ConfigurazioneBilancio& c)
{
    return base::BytesTabella(kTabella, c);
}

ConfigurazioneBilancio parseConfigurazioneBilancio(QByteArrayView bytes, bool& errore)
{
    ConfigurazioneBilancio c;
    // errore is only set, never cleared, so a caller's flag can gather the faults of several
    // reads.
    if (base::LeggiBytes(kTabella, bytes, c))
        errore = true;
    return c;
}

void SalvaIn(const QString& file, const ConfigurazioneBilancio& c)
{
    (void)SalvaFileConfigurazione(file, formatConfigurazioneBilancio(c));
}

bool CaricaDa(const QString& file, ConfigurazioneBilancio& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneBilancio);
}

}  // namespace analysis
