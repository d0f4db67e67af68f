#pragma once

// A look at every append of a thread before its bytes are written.

#include "platform/result.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

/// While alive, sees every appendBytes of this thread, and every patch of writePatches that
/// starts at the file's end, before its bytes are written; a failure it returns fails the
/// append with nothing written. Appends made by the observer
/// itself are not shown to it. A journal of one's own appends is kept through it, so they
/// can later be taken out of files other processes append to as well. A watch with no
/// observer hides the appends of its thread from the watches around it.
class AppendWatch {
public:
    using Observer = std::function<Result(const QString& path, QByteArrayView bytes)>;
    /// Sees a patch of writePatches that lands inside the file, before its bytes are written
    /// (the old bytes are still there to read).
    using OverwriteObserver =
        std::function<Result(const QString& path, qint64 offset, QByteArrayView bytes)>;
    explicit AppendWatch(Observer observer, OverwriteObserver overwrites = {});
    ~AppendWatch();
    AppendWatch(const AppendWatch&) = delete;
    AppendWatch& operator=(const AppendWatch&) = delete;

    /// For the file layer: asks the innermost watch about an append; success when none.
    static Result seen(const QString& path, QByteArrayView bytes);
    /// For the file layer: asks the innermost watch about a patch inside the file.
    static Result seenOverwrite(const QString& path, qint64 offset, QByteArrayView bytes);

private:
    Observer m_observer;
    OverwriteObserver m_overwrites;
    AppendWatch* m_previous = nullptr;
};

}  // namespace platform
