/*
 * Shares one fault window across threads through atomics. injectFileFault resets the count and
 * sets the window, and each file-layer call counts itself through fileCallMustFail.
 */
#include "platform/file_faults.h"

#include <algorithm>
#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<int> due{0};
std::atomic<int> dueTimes{1};
std::atomic<int> counted{0};
std::atomic<bool> happened{false};
std::atomic<FileFault> action{FileFault::Fail};

}  // namespace

void injectFileFault(int nth, FileFault what, int times)
{
    action = what;
    counted = 0;
    happened = false;
    dueTimes = std::max(times, 1);
    due = nth;
}

int fileCallsCounted()
{
    return counted;
}

bool fileFaultHappened()
{
    return happened;
}

bool fileCallMustFail()
{
    const int n = ++counted;
    // For example, nth 3 with times 2 fails calls 3 and 4 only.
    if (due <= 0 || n < due || n >= due + dueTimes)
        return false;
    if (action == FileFault::Kill)
        std::raise(SIGKILL);
    happened = true;
    return true;
}

}  // namespace platform
