#pragma once

// A run of many saves made durable once at its end instead of file by file.

#include "platform/result.h"

#include <QString>

namespace platform {

/// While alive, the saves, appends and patches of this thread (writeWholeFile,
/// copyWholeFile, appendBytes, writePatches, syncFolderOf) skip their own sync and leave it
/// to flush(); each write still fails at once, leaving the old file whole. Batches nest:
/// only the outermost one syncs. Another thread's writes are not affected.
/// A process killed inside a batch leaves what it wrote in the page cache, so only a power
/// loss before flush() can lose it: a caller whose files must stay consistent across one
/// writes a synced recovery mark before the batch opens.
class SyncBatch {
public:
    SyncBatch();
    /// Flushes when flush() was not called since the last write; a failure there is lost,
    /// so callers that report call flush() themselves.
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;

    /// Makes every file and folder written on this thread since the outermost batch began
    /// durable: the files given a name in the batch, then the folders, then the files written
    /// over, each kind in the order first written; the message is the system's reason and the
    /// location the file or folder that failed. Inside a nested batch it does nothing and
    /// succeeds: the outermost one syncs.
    [[nodiscard]] Result flush();
};

/// While alive, the writes of this thread sync as outside any batch (a save whose own marks
/// must reach the disk before its bytes); the batch it pauses then goes on with what it had
/// waiting for its flush.
class SyncBatchPause {
public:
    SyncBatchPause();
    ~SyncBatchPause();
    SyncBatchPause(const SyncBatchPause&) = delete;
    SyncBatchPause& operator=(const SyncBatchPause&) = delete;

private:
    struct Saved;
    Saved* m_saved;
};

/// True when a batch is open on this thread.
bool syncBatchActive();
/// True when writes of this thread wait for a batch's flush.
bool syncBatchPending();

/// Makes one file or folder durable at once, past any open batch (a folder makes the
/// creations, renames and removals in it durable); false with errno set when it cannot.
bool syncNow(const QString& path);

/// For the file layer: fsync (or, with fileSystem, syncfs) of a descriptor, counted, retried
/// when interrupted; 0, or the error (EINVAL, a file that cannot be synced, counts as done).
int syncDescriptor(int fd, bool fileSystem = false);

/// For tests whose disks a power-loss layer simulates: syncs are counted and recorded but not
/// made, which on a busy disk saves seconds a test. Off unless a test turns it on.
void simulateDiskSyncs(bool on);

/// The fsync and syncfs calls the file layer made on any thread, for tests.
int fileSyncsMade();
/// For the file layer: counts one fsync or syncfs.
void countFileSync();

/// For the file layer: inside a batch, notes that the file was written and answers true,
/// so the caller skips its own sync.
bool deferFileSync(const QString& path);
/// For the file layer: inside a batch, notes that the folder holding path changed.
bool deferFolderSync(const QString& path);

}  // namespace platform
