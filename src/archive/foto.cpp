#include "archive/foto.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "platform/paths.h"

using namespace Qt::StringLiterals;

namespace archive {

QString NomeFileFoto(const RecArchivio& arc, const ELEM* e, bool seconda)
{
    const QString& cartella = base::cartelle().CartellaArchivi;
    if (!e)
        return platform::findExistingPath(base::UnisciPercorso(cartella, u"Null.jpg"_s));
    const int codice = e->CodiceInt;
    // The folder is matched on its own, so a new photo goes beside those copied from Windows.
    const QString sottocartella = platform::findExistingPath(
        base::UnisciPercorso(cartella, u"Dati/d"_s + QString::number(((codice % 10) + 10) % 10)));
    const QString nome = u'F' + base::ZeriASinistra(QString::number(arc.NUMARCH), 3) + u'_' +
                         base::ZeriASinistra(QString::number(codice), 9) +
                         (seconda ? u"_2"_s : QString()) + u".jpg"_s;
    return platform::findExistingPath(sottocartella + u'/' + nome);
}

}  // namespace archive
