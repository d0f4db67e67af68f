#pragma once

// Large pages for the C library's heap. A list or register of a hundred thousand entries
// builds hundreds of thousands of texts in fresh memory; taking it in 2 MB pages instead of
// 4 KB ones saves one page fault in 500, which is most of a first read's time.

namespace platform {

/// Starts the program again, once, with the C library told to back its heap with large
/// pages (GLIBC_TUNABLES glibc.malloc.hugetlb=1), where the system grants them on request.
/// Returns when nothing was done: the setting is already there, the system has no large
/// pages on request, the program runs under a tool that replaces the C library's
/// allocator, or the restart failed (then the program goes on with small pages).
/// Call it first thing in main, before any thread or file exists.
void restartWithLargePages(char** argv);

/// Whether restartWithLargePages would restart, for the given environment text of
/// GLIBC_TUNABLES (null when unset), LD_PRELOAD and the system's setting
/// (/sys/kernel/mm/transparent_hugepage/enabled).
bool largePagesRestartNeeded(const char* tunables, const char* preload, const char* setting);

/// The GLIBC_TUNABLES text with the large-page setting added to what was there.
[[nodiscard]] const char* tunablesWithLargePages(const char* tunables, char* buffer, unsigned size);

}  // namespace platform
