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
/// can later be taken out of files other processes append to as well.
class AppendWatch {
public:
    using Observer = std::function<Result(const QString& path, QByteArrayView bytes)>;
    explicit AppendWatch(Observer observer);
    ~AppendWatch();
    AppendWatch(const AppendWatch&) = delete;
    AppendWatch& operator=(const AppendWatch&) = delete;

    /// For the file layer: asks the innermost watch about an append; success when none.
    static Result seen(const QString& path, QByteArrayView bytes);

private:
    Observer m_observer;
    AppendWatch* m_previous = nullptr;
};

}  // namespace platform
