/*
 * Converts between backslash paths kept in data and internal forward-slash paths, and resolves a
 * path on a case-sensitive file system by matching each missing component without case.
 * programFolder and baseFolder return folders that always end in '/'.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString toInternalPath(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

QString toStoredPath(QString path)
{
    // Only Windows-looking paths get backslashes: those starting with '.', a drive such as "C:" or
    // "C:/x", or two leading separators. "/home/a" is left as it is.
    const bool relative = path.startsWith(u'.');
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter() &&
                       (path.size() == 2 || isPathSeparator(path[2]));
    const bool network = path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
    if (relative || drive || network)
        path.replace(u'/', u'\\');
    return path;
}

QString findExistingPath(const QString& path)
{
    const QString p = toInternalPath(path);
    if (p.isEmpty() || QFileInfo::exists(p))
        return p;

    // Walk down from the longest prefix that exists, matching each remaining part without case.
    const QStringList parts = p.split(u'/');
    // An absolute path keeps its root. Empty parts from doubled or trailing slashes are skipped.
    QString current = p.startsWith(u'/') ? QStringLiteral("/") : QString();
    int i = 0;
    for (; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const QString next = current.isEmpty() || current.endsWith(u'/')
                                 ? current + parts[i]
                                 : current + u'/' + parts[i];
        if (QFileInfo::exists(next)) {
            current = next;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        // If several entries differ only by case, the first one entryList returns wins.
        for (const QString& e : entries) {
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        }
        // The unmatched part and everything after it are appended unchanged. For example,
        // "/data/DATI/x" with only "/data/dati" present gives "/data/dati/x", which does not
        // exist.
        if (found.isEmpty()) {
            const QString rest = parts.mid(i).join(u'/');
            return current.isEmpty() || current.endsWith(u'/') ? current + rest
                                                               : current + u'/' + rest;
        }
        current =
            current.isEmpty() || current.endsWith(u'/') ? current + found : current + u'/' + found;
    }
    // A trailing slash in the input is kept in the result.
    if (p.endsWith(u'/') && !current.endsWith(u'/'))
        current += u'/';
    return current;
}

bool existsNoCase(const QString& path)
{
    return QFileInfo::exists(findExistingPath(path));
}

QString programFolder()
{
    // Without an application object, the current directory stands in for the program folder.
    QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString baseFolder(const QString& programDir)
{
    // VVO_BASE wins when set. Otherwise the base is the program folder if it holds a "Dati" folder
    // in any case, or else a fixed subfolder of the user's data location.
    QString base = qEnvironmentVariable("VVO_BASE");
    if (base.isEmpty()) {
        QString prog = toInternalPath(programDir);
        if (!prog.endsWith(u'/'))
            prog += u'/';
        if (QFileInfo(findExistingPath(prog + QStringLiteral("Dati"))).isDir()) {
            base = prog;
        } else {
            base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/VaridiroVezizOrur");
        }
    }
    base = toInternalPath(base);
    if (!base.endsWith(u'/'))
        base += u'/';
    return base;
}

}  // namespace platform
