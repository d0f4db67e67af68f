#include "analysis/configurazione_bilancio.h"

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

QByteArray formatConfigurazioneBilancio(const ConfigurazioneBilancio& c)
{
    QStringList r{flag(c.somma),
                  flag(c.gruppo[0]),
                  flag(c.tuttiConti),
                  flag(c.gruppo[1]),
                  flag(c.gruppo[2]),
                  flag(c.gruppo[3]),
                  flag(c.gruppo[4]),
                  flag(c.codiceDiverso),
                  flag(c.filtroCodice),
                  flag(c.raggruppa),
                  flag(c.altriConti),
                  base::TestoPulito(c.spunte),
                  QString::number(c.indiceConto),
                  QString::number(c.dal),
                  QString::number(c.al),
                  base::TestoPulito(c.testoSomma),
                  base::TestoPulito(c.codice),
                  flag(c.anno),
                  flag(c.periodo),
                  QString::number(c.annoValore),
                  flag(c.annotazioneDiverso),
                  flag(c.filtroAnnotazione),
                  base::TestoPulito(c.annotazione)};
    while (r.size() < RigheConfigurazioneBilancio - 1)
        r << QString();
    r << u"ScNfilVx9Ukj"_s;
    return platform::joinCp1252Lines(r);
}

ConfigurazioneBilancio parseConfigurazioneBilancio(QByteArrayView bytes, bool& errore)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const auto riga = [&righe](int n) { return n <= righe.size() ? righe[n - 1] : QString(); };
    const auto si = [&](int n) { return riga(n) == u"1"_s; };
    const auto intero = [&](int n) { return base::TestoInInteroErr(riga(n), errore); };
    ConfigurazioneBilancio c;
    c.somma = si(1);
    c.gruppo = {si(2), si(4), si(5), si(6), si(7)};
    c.tuttiConti = si(3);
    c.codiceDiverso = si(8);
    c.filtroCodice = si(9);
    c.raggruppa = si(10);
    c.altriConti = si(11);
    c.spunte = riga(12);
    c.indiceConto = intero(13);
    c.dal = intero(14);
    c.al = intero(15);
    c.testoSomma = riga(16);
    c.codice = riga(17);
    c.anno = si(18);
    c.periodo = si(19);
    c.annoValore = intero(20);
    c.annotazioneDiverso = si(21);
    c.filtroAnnotazione = si(22);
    c.annotazione = riga(23);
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
