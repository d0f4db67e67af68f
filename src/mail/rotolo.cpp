/*
 * Reads and writes the calculator roll file: LeggiRotolo turns the file's bytes into the box's
 * text through TestoRotolo, and ScriviRotolo turns the text back into bytes through BytesRotolo
 * and rewrites the whole file.
 */
#include "mail/rotolo.h"

#include "base/nomi_file.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace mail {

QString PercorsoRotolo()
{
    return base::PercorsoTmp(u"RotoloCalcolatrice.txt"_s);
}

QString TestoRotolo(QByteArrayView bytes)
{
    return platform::splitCp1252Lines(bytes).join(u'\n');
}

QByteArray BytesRotolo(const QString& testo)
{
    if (testo.isEmpty())
        return {};
    return platform::joinCp1252Lines(testo.split(u'\n'));
}

platform::Result LeggiRotolo(const QString& percorso, QString& testo)
{
    // The text is cleared first, so a missing or unreadable file leaves the caller with an empty
    // roll.
    testo.clear();
    QFile f(percorso);
    if (!f.exists())
        return platform::Result::success();
    if (!f.open(QIODevice::ReadOnly))
        return platform::Result::failure(f.errorString(), percorso);
    testo = TestoRotolo(f.readAll());
    return platform::Result::success();
}

platform::Result ScriviRotolo(const QString& percorso, const QString& testo)
{
    return platform::writeWholeFile(percorso, BytesRotolo(testo));
}

}  // namespace mail
