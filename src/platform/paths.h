#pragma once

// Paths from Windows data on Linux: both separators, case-blind lookups, program and base folders.

#include <QString>

namespace platform {

/// '/' and '\' both separate path parts: paths come from files written on Windows too.
inline bool isPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

/// A path read from a data file, with every '\' turned into '/'.
QString toInternalPath(QString path);

/// A folder as a data file stores it. A relative one (starting with '.') and a Windows
/// path (drive letter or "//server") get back the '\' the Windows program writes, so a
/// file shared with a Windows workstation does not change on every save; a Linux path
/// stays as it is.
QString toStoredPath(QString path);

/// The existing file or folder whose name matches the path when compared without
/// case, part by part (data folders copied from Windows have names in any case).
/// The path itself when it exists. When a part matches nothing, the parts found so far in
/// their case on disk and the rest as given: a file or folder made there goes into the
/// folders that exist, never into a second one that differs from them only in case.
QString findExistingPath(const QString& path);

/// True when the path, compared without case, names an existing file or folder.
bool existsNoCase(const QString& path);

/// The folder of the running program (the executable's folder).
QString programFolder();

/// The base working folder: the value of VVO_BASE when set; else the program
/// folder when it holds "Dati"; else the program's folder under the user's XDG
/// data folder. Always ends with '/'.
QString baseFolder(const QString& programDir);

}  // namespace platform
