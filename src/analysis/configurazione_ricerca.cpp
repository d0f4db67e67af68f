#include "analysis/configurazione_ricerca.h"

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

QByteArray formatConfigurazioneRicerca(const ConfigurazioneRicerca& c)
{
    QStringList r{SpuntaConfigurazione(c.numero),
                  SpuntaConfigurazione(c.somma),
                  SpuntaConfigurazione(c.codice),
                  SpuntaConfigurazione(c.descrizione),
                  SpuntaConfigurazione(c.annotazione),
                  SpuntaConfigurazione(c.stampaTotali),
                  SpuntaConfigurazione(c.diversi),
                  QString::number(c.indiceConto),
                  QString::number(c.dal),
                  QString::number(c.al),
                  base::TestoPulito(c.eliminaCodice),
                  base::TestoPulito(c.testoNumero),
                  base::TestoPulito(c.testoSomma),
                  base::TestoPulito(c.testoCodice),
                  base::TestoPulito(c.testoDescrizione),
                  base::TestoPulito(c.testoAnnotazione),
                  SpuntaConfigurazione(c.anno),
                  SpuntaConfigurazione(c.periodo),
                  QString::number(c.annoValore),
                  SpuntaConfigurazione(c.altriConti),
                  SpuntaConfigurazione(c.tuttiConti),
                  base::TestoPulito(c.spunte)};
    return BytesConfigurazione(std::move(r), RigheConfigurazioneRicerca);
}

ConfigurazioneRicerca parseConfigurazioneRicerca(QByteArrayView bytes, bool& errore)
{
    const RigheConfigurazione l(bytes, errore);
    ConfigurazioneRicerca c;
    c.numero = l.si(1);
    c.somma = l.si(2);
    c.codice = l.si(3);
    c.descrizione = l.si(4);
    c.annotazione = l.si(5);
    c.stampaTotali = l.si(6);
    c.diversi = l.si(7);
    c.indiceConto = l.intero(8);
    c.dal = l.intero(9);
    c.al = l.intero(10);
    c.eliminaCodice = l.riga(11);
    c.testoNumero = l.riga(12);
    c.testoSomma = l.riga(13);
    c.testoCodice = l.riga(14);
    c.testoDescrizione = l.riga(15);
    c.testoAnnotazione = l.riga(16);
    c.anno = l.si(17);
    c.periodo = l.si(18);
    c.annoValore = l.intero(19);
    c.altriConti = l.si(20);
    c.tuttiConti = l.si(21);
    c.spunte = l.riga(22);
    return c;
}

void SalvaIn(const QString& file, const ConfigurazioneRicerca& c)
{
    SalvaFileConfigurazione(file, formatConfigurazioneRicerca(c));
}

bool CaricaDa(const QString& file, ConfigurazioneRicerca& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneRicerca);
}

}  // namespace analysis
