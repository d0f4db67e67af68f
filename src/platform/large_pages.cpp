#include "platform/large_pages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kSetting[] = "glibc.malloc.hugetlb=1";

}  // namespace

bool largePagesRestartNeeded(const char* tunables, const char* preload, const char* setting)
{
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return false;
    // Allocators of tools (sanitizers, memory checkers) ignore the setting, and a restart
    // through /proc/self/exe would start the tool's own program.
    if (preload && *preload)
        return false;
    // "always" gives large pages without asking, "never" not at all.
    return setting && std::strstr(setting, "[madvise]");
}

const char* tunablesWithLargePages(const char* tunables, char* buffer, unsigned size)
{
    if (!tunables || !*tunables)
        return kSetting;
    const int n = std::snprintf(buffer, size, "%s:%s", tunables, kSetting);
    return n > 0 && unsigned(n) < size ? buffer : nullptr;
}

void restartWithLargePages(char** argv)
{
    char setting[128] = {};
    if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re")) {
        if (!std::fgets(setting, sizeof setting, f))
            setting[0] = '\0';
        std::fclose(f);
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!largePagesRestartNeeded(tunables, std::getenv("LD_PRELOAD"), setting))
        return;
    char buffer[4096];
    const char* value = tunablesWithLargePages(tunables, buffer, sizeof buffer);
    if (!value || setenv("GLIBC_TUNABLES", value, 1) != 0)
        return;
    // Through the file's own path: started as /proc/self/exe the process would be listed
    // as "exe".
    char percorso[4096];
    const ssize_t n = readlink("/proc/self/exe", percorso, sizeof percorso - 1);
    if (n <= 0 || n >= ssize_t(sizeof percorso - 1))
        return;
    percorso[n] = '\0';
    execv(percorso, argv);
    // Still here: the program goes on as it started; the setting left in the environment
    // only reaches the programs it starts.
}

}  // namespace platform
