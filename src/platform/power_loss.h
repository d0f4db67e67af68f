#pragma once

// A test layer over the file layer: it records what the code under test wrote, synced,
// renamed and removed, and gives the disks a power cut at any moment could leave.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace platform {

/// While alive, records every write, truncation, sync, link, rename, removal and folder
/// sync of the files under its folders (all threads), from the file layer's own calls and,
/// for writes made past it (QFile, ::rename), from what changed on disk since its last
/// call. The files as they are when it starts count as on the disk.
///
/// A disk after a power cut is built from what was synced, and from each write not synced
/// independently kept or lost (a byte lost goes back to the disk's content, not to an older
/// unsynced write's: the page cache holds only the latest), the last unsynced write torn at
/// a 512-byte boundary, and each creation, rename or removal not followed by its folder's
/// sync undone. A file's sync makes its bytes durable, a folder's sync the names in it.
class PowerLoss {
public:
    /// folders: where the files that matter live (absolute or relative, taken as they are
    /// now); skipped: file-name patterns left alone (lock files of other processes).
    explicit PowerLoss(const QStringList& folders,
                       const QStringList& skipped = {QStringLiteral("*.lck"),
                                                     QStringLiteral("*.pnl")});
    ~PowerLoss();
    PowerLoss(const PowerLoss&) = delete;
    PowerLoss& operator=(const PowerLoss&) = delete;

    /// Stops recording; the log stays for the states.
    void stop();
    /// Marks a moment of the test in the log (a write another user finished).
    void note(const QString& what);

    /// The operations recorded.
    [[nodiscard]] int operations() const;
    /// What operation k was, for messages.
    [[nodiscard]] QString describe(int k) const;
    /// The notes made before the first `cut` operations ended.
    [[nodiscard]] QStringList notesBefore(int cut) const;

    /// The moments to cut at: just before and just after every sync, the end, and
    /// `casuali` more drawn from the seed.
    [[nodiscard]] std::vector<int> cutPoints(int casuali, unsigned seed) const;

    /// One disk a power cut could leave: every file under the folders with its bytes.
    struct Disk {
        QString description;
        std::map<QString, QByteArray> files;
    };
    /// The distinct disks a cut after the first `cut` operations could leave: nothing
    /// unsynced kept, everything kept (what a kill leaves), each unsynced write alone lost
    /// and alone kept, the last one torn, each unsynced name change undone (of each kind at
    /// most `singoli`, spread over them), and `casuali` random choices.
    [[nodiscard]] std::vector<Disk> disksAt(int cut, int casuali, unsigned seed,
                                            int singoli = 24) const;

    /// Puts the files of a disk in place under the folders, removing the others there.
    void restore(const Disk& disk) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

/// The file layer's side of the recorder: inert (one atomic load) unless a PowerLoss is
/// recording.
namespace powerloss {

/// Held by each call of the file layer that writes or syncs, from before its first system
/// call to its end: calls are recorded one at a time, and changes made past the layer
/// since the last one are found first.
class Step {
public:
    Step();
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    /// Whether a recorder is listening: callers skip work done only for it.
    [[nodiscard]] bool active() const { return m_active; }

private:
    bool m_active = false;
};

/// A file was created empty under its name.
void created(const QString& path);
/// An unnamed file was made (O_TMPFILE) to become target; its number for the calls below,
/// -1 when not recording or the target is not under the folders.
int unnamed(const QString& target);
/// Bytes written at an offset of a named file, or of an unnamed one.
void wrote(const QString& path, qint64 offset, QByteArrayView bytes);
void wroteTo(int file, qint64 offset, QByteArrayView bytes);
/// A size set (ftruncate).
void truncated(const QString& path, qint64 size);
void truncatedTo(int file, qint64 size);
/// A file synced by name, or an unnamed one by its number; a folder synced; everything.
void synced(const QString& path);
void syncedFile(int file);
void syncedFolder(const QString& folder);
void syncedAll();
/// An unnamed file given a name (linkat).
void linked(int file, const QString& path);
void renamed(const QString& from, const QString& to);
void removed(const QString& path);

}  // namespace powerloss

}  // namespace platform
