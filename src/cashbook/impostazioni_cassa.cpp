/*
 * Gives one process-wide settings object, with a StateReset whose step puts back the defaults.
 */
#include "cashbook/impostazioni_cassa.h"

#include "platform/state_reset.h"

namespace cashbook {

ImpostazioniCassa& impostazioniCassa()
{
    static const platform::StateReset reset{[] { impostazioniCassa() = {}; }};
    static ImpostazioniCassa s;
    return s;
}

}  // namespace cashbook
