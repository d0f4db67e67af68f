#pragma once

// The hooks a subsystem declares, listed so one test can check that each is installed.

#include <vector>

namespace base {

/// Who fills a hook, as its declaration comment says.
enum class HookKind {
    Installed,     ///< "Installed by ...": filled by a subsystem's installa()
    Window,        ///< "Installed by ... window": filled when that window is created
    NotAvailable,  ///< "Not available until ...": nothing built provides it yet
    Default,       ///< a seam with a built-in behaviour when empty; tests install their own
};

/// One hook: the header and struct that declare it (struct empty for a free accessor),
/// its member name, whether it is filled now, and who fills it.
struct HookEntry {
    const char* header;
    const char* table;
    const char* name;
    bool installed;
    HookKind kind;
};

using HookList = std::vector<HookEntry>;

}  // namespace base
