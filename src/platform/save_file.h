#pragma once

// Whole-file saves: a new content replaces the old one only once it is safely on disk.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace platform {

/// Replaces the file's content as a whole: a temporary file beside it is written without
/// buffering, flushed to disk and renamed over the old one, then the folder is synced.
/// On any failure (a full disk included) the old file is left byte for byte as it was and
/// the message is the system's reason.
Result writeWholeFile(const QString& path, const QByteArray& bytes);

/// Copies a file through the same safe save: the copy is either whole or not there (an
/// existing target is left as it was). The source is read in blocks.
Result copyWholeFile(const QString& source, const QString& target);

/// Flushes the folder's entries (a rename or a new file) to disk; failures are ignored,
/// as some file systems cannot sync a folder.
void syncFolderOf(const QString& path);

}  // namespace platform
