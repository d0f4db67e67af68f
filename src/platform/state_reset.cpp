#include "platform/state_reset.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace platform {

namespace {

struct Registry {
    QMutex mutex;
    std::vector<void (*)()> resets;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

StateReset::StateReset(void (*reset)())
{
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    r.resets.push_back(reset);
}

void resetAllState()
{
    // A reset may touch an accessor used for the first time, which registers a new reset:
    // work on a copy and repeat for the ones added meanwhile.
    std::size_t done = 0;
    for (;;) {
        std::vector<void (*)()> pending;
        {
            Registry& r = registry();
            const QMutexLocker lock(&r.mutex);
            if (r.resets.size() == done)
                return;
            pending.assign(r.resets.begin() + std::ptrdiff_t(done), r.resets.end());
            done = r.resets.size();
        }
        for (auto it = pending.rbegin(); it != pending.rend(); ++it)
            (*it)();
    }
}

std::size_t registeredStateResets()
{
    Registry& r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.resets.size();
}

}  // namespace platform
