#include "analysis/configurazione_ricerca.h"

#include "analysis/file_configurazione.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

QString flag(bool b)
{
    return b ? u"1"_s : QString();
}

}  // namespace

QByteArray formatConfigurazioneRicerca(const ConfigurazioneRicerca& c)
{
    QStringList r{flag(c.numero),
                  flag(c.somma),
                  flag(c.codice),
                  flag(c.descrizione),
                  flag(c.annotazione),
                  flag(c.stampaTotali),
                  flag(c.diversi),
                  QString::number(c.indiceConto),
                  QString::number(c.dal),
                  QString::number(c.al),
                  base::TestoPulito(c.eliminaCodice),
                  base::TestoPulito(c.testoNumero),
                  base::TestoPulito(c.testoSomma),
                  base::TestoPulito(c.testoCodice),
                  base::TestoPulito(c.testoDescrizione),
                  base::TestoPulito(c.testoAnnotazione),
                  flag(c.anno),
                  flag(c.periodo),
                  QString::number(c.annoValore),
                  flag(c.altriConti),
                  flag(c.tuttiConti),
                  base::TestoPulito(c.spunte)};
    while (r.size() < RigheConfigurazioneRicerca - 1)
        r << QString();
    r << u"ScNfilVx9Ukj"_s;
    return platform::joinCp1252Lines(r);
}

ConfigurazioneRicerca parseConfigurazioneRicerca(QByteArrayView bytes, bool& errore)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const auto riga = [&righe](int n) { return n <= righe.size() ? righe[n - 1] : QString(); };
    const auto si = [&](int n) { return riga(n) == u"1"_s; };
    const auto intero = [&](int n) { return base::TestoInInteroErr(riga(n), errore); };
    ConfigurazioneRicerca c;
    c.numero = si(1);
    c.somma = si(2);
    c.codice = si(3);
    c.descrizione = si(4);
    c.annotazione = si(5);
    c.stampaTotali = si(6);
    c.diversi = si(7);
    c.indiceConto = intero(8);
    c.dal = intero(9);
    c.al = intero(10);
    c.eliminaCodice = riga(11);
    c.testoNumero = riga(12);
    c.testoSomma = riga(13);
    c.testoCodice = riga(14);
    c.testoDescrizione = riga(15);
    c.testoAnnotazione = riga(16);
    c.anno = si(17);
    c.periodo = si(18);
    c.annoValore = intero(19);
    c.altriConti = si(20);
    c.tuttiConti = si(21);
    c.spunte = riga(22);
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
