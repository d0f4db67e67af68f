#include "analysis/configurazione_bilancio.h"

#include "analysis/file_configurazione.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace analysis {

QByteArray formatConfigurazioneBilancio(const ConfigurazioneBilancio& c)
{
    QStringList r{SpuntaConfigurazione(c.somma),
                  SpuntaConfigurazione(c.gruppo[0]),
                  SpuntaConfigurazione(c.tuttiConti),
                  SpuntaConfigurazione(c.gruppo[1]),
                  SpuntaConfigurazione(c.gruppo[2]),
                  SpuntaConfigurazione(c.gruppo[3]),
                  SpuntaConfigurazione(c.gruppo[4]),
                  SpuntaConfigurazione(c.codiceDiverso),
                  SpuntaConfigurazione(c.filtroCodice),
                  SpuntaConfigurazione(c.raggruppa),
                  SpuntaConfigurazione(c.altriConti),
                  base::TestoPulito(c.spunte),
                  QString::number(c.indiceConto),
                  QString::number(c.dal),
                  QString::number(c.al),
                  base::TestoPulito(c.testoSomma),
                  base::TestoPulito(c.codice),
                  SpuntaConfigurazione(c.anno),
                  SpuntaConfigurazione(c.periodo),
                  QString::number(c.annoValore),
                  SpuntaConfigurazione(c.annotazioneDiverso),
                  SpuntaConfigurazione(c.filtroAnnotazione),
                  base::TestoPulito(c.annotazione)};
    return BytesConfigurazione(std::move(r), RigheConfigurazioneBilancio);
}

ConfigurazioneBilancio parseConfigurazioneBilancio(QByteArrayView bytes, bool& errore)
{
    const RigheConfigurazione l(bytes, errore);
    ConfigurazioneBilancio c;
    c.somma = l.si(1);
    c.gruppo = {l.si(2), l.si(4), l.si(5), l.si(6), l.si(7)};
    c.tuttiConti = l.si(3);
    c.codiceDiverso = l.si(8);
    c.filtroCodice = l.si(9);
    c.raggruppa = l.si(10);
    c.altriConti = l.si(11);
    c.spunte = l.riga(12);
    c.indiceConto = l.intero(13);
    c.dal = l.intero(14);
    c.al = l.intero(15);
    c.testoSomma = l.riga(16);
    c.codice = l.riga(17);
    c.anno = l.si(18);
    c.periodo = l.si(19);
    c.annoValore = l.intero(20);
    c.annotazioneDiverso = l.si(21);
    c.filtroAnnotazione = l.si(22);
    c.annotazione = l.riga(23);
    return c;
}

void SalvaIn(const QString& file, const ConfigurazioneBilancio& c)
{
    SalvaFileConfigurazione(file, formatConfigurazioneBilancio(c));
}

bool CaricaDa(const QString& file, ConfigurazioneBilancio& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneBilancio);
}

}  // namespace analysis
