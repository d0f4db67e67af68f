/*
 * Keeps a per-thread stack of watches: each constructor makes itself the innermost watch and
 * remembers the one before, and the destructor puts that one back, so watches of a thread must end
 * in reverse order of creation. Both static entry points ask only the innermost watch.
 */
#include "platform/append_watch.h"

#include <utility>

namespace platform {

namespace {

thread_local AppendWatch* currentWatch = nullptr;

}  // namespace

AppendWatch::AppendWatch(Observer observer, OverwriteObserver overwrites)
    : m_observer(std::move(observer)), m_overwrites(std::move(overwrites)), m_previous(currentWatch)
{
    currentWatch = this;
}

AppendWatch::~AppendWatch()
{
    currentWatch = m_previous;
}

Result AppendWatch::seen(const QString& path, QByteArrayView bytes)
{
    AppendWatch* watch = currentWatch;
    // A watch without an observer answers success here and never passes the append to outer
    // watches.
    if (!watch || !watch->m_observer)
        return Result::success();
    // Hidden while it runs: the observer's own journal goes out through appendBytes.
    currentWatch = nullptr;
    Result r = watch->m_observer(path, bytes);
    currentWatch = watch;
    return r;
}

Result AppendWatch::seenOverwrite(const QString& path, qint64 offset, QByteArrayView bytes)
{
    AppendWatch* watch = currentWatch;
    if (!watch || !watch->m_overwrites)
        return Result::success();
    // Cleared for the same reason as in seen: writes made by the overwrite observer reach no
    // watch.
    currentWatch = nullptr;
    Result r = watch->m_overwrites(path, offset, bytes);
    currentWatch = watch;
    return r;
}

}  // namespace platform
