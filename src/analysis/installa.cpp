/*
 * Declares no hooks: installa does nothing and hooks returns an empty list.
 */
#include "analysis/installa.h"

namespace analysis {

void installa() {}

base::HookList hooks()
{
    return {};
}

}  // namespace analysis
