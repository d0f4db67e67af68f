/*
 * Holds the run's single settings object; its reset assigns a default-built one.
 */
#include "base/impostazioni.h"

#include "platform/state_reset.h"

namespace base {

Impostazioni& impostazioni()
{
    static const platform::StateReset reset{[] { impostazioni() = {}; }};
    static Impostazioni s;
    return s;
}

}  // namespace base
