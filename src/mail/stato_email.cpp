/*
 * Keeps one StatoEmail for the whole run; the StateReset registered on first use can set it back
 * to its defaults.
 */
#include "mail/stato_email.h"

#include "platform/state_reset.h"

namespace mail {

StatoEmail& statoEmail()
{
    static const platform::StateReset reset{[] { statoEmail() = {}; }};
    static StatoEmail s;
    return s;
}

}  // namespace mail
