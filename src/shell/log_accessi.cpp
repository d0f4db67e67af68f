#include "shell/log_accessi.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/accessi.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace shell {

QString PercorsoLogAccessi()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"ArdoLog.dat"_s);
}

QString tempoTrascorso(qint64 secondi)
{
    if (secondi < 0)
        secondi = 0;
    const QChar zero(u'0');
    return u"%1:%2:%3"_s.arg(qlonglong(secondi / 3600), 2, 10, zero)
        .arg(qlonglong((secondi / 60) % 60), 2, 10, zero)
        .arg(qlonglong(secondi % 60), 2, 10, zero);
}

QString rigaLogAccessi(const QString& evento, const QString& testo)
{
    const QDateTime adesso = oraAccessi();
    const QDateTime lavoro = base::fromDataOra(base::DataLavoro());
    const int postazione = base::impostazioni().NumPostazione;
    const QDateTime& primo = statoAccessi().OraPrimoAccesso;

    const QString campi[] = {
        lavoro.isValid() ? lavoro.date().toString(u"dd/MM/yyyy"_s) : QString(),
        // The long time format of Italian regional settings; Qt's own Italian long format
        // would add the time zone, and a log shared with Windows workstations would mix.
        adesso.time().toString(u"HH:mm:ss"_s),
        u" ["_s + (postazione == 0 ? QString() : QString::number(postazione)) + u"] "_s,
        evento.leftJustified(9, u' '),
        testo,
        base::NomeProgramma(),
        base::VersioneProgramma(),
        u"-"_s + base::DataVersioneProgramma(),
        primo.isValid() ? tempoTrascorso(primo.secsTo(adesso)) : QString(),
    };
    QString riga;
    for (const QString& campo : campi)
        riga += campo + u" | "_s;
    return riga;
}

void ScriviLogAccessi(const QString& evento, const QString& testo)
{
    const QString percorso = platform::findExistingPath(PercorsoLogAccessi());
    // Before the folders are set the name has no folder: never write beside the program.
    if (QFileInfo(percorso).isRelative())
        return;
    (void)platform::appendTextLine(percorso, rigaLogAccessi(evento, testo));
}

}  // namespace shell
