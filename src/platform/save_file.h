#pragma once

// Whole-file saves: a new content replaces the old one only once it is safely on disk.

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace platform {

/// Replaces the file's content as a whole: a temporary file beside it is written without
/// buffering, flushed to disk and renamed over the old one (a file that did not exist gets
/// its name once whole), then the folder is synced.
/// On any failure (a full disk included) the old file is left byte for byte as it was and
/// the message is the system's reason. Inside a SyncBatch the syncs wait for its flush.
Result writeWholeFile(const QString& path, const QByteArray& bytes);

/// The system's error number (errno) of this thread's last failed save or copy, 0 before one.
int lastSaveError();

/// writeWholeFile for a file only the user may read: the temporary file is made 0600
/// before any byte goes in, whatever the mode of the file it replaces.
Result writePrivateFile(const QString& path, const QByteArray& bytes);

/// Copies a file through the same safe save: the copy is either whole or not there (an
/// existing target is left as it was). The source is read in blocks.
Result copyWholeFile(const QString& source, const QString& target);

/// What a copy takes over besides the bytes.
struct CopyOptions {
    bool keepModificationTime = false;  ///< the copy gets the source's modification time
    bool privateNewFile = false;        ///< a target that did not exist is made 0600
};

/// copyWholeFile, with the time and permissions set on the temporary file before the
/// rename, so the target never shows up with others' read access or a fresh time.
Result copyWholeFile(const QString& source, const QString& target, const CopyOptions& options);

/// Flushes the folder's entries (a rename or a new file) to disk; failures are ignored,
/// as some file systems cannot sync a folder. Inside a SyncBatch it waits for the flush.
void syncFolderOf(const QString& path);

}  // namespace platform
