/*
 * Keeps the one ServiziCassa of the run, which a platform state reset sets back to its empty
 * defaults.
 */
#include "cashbook/servizi_cassa.h"

#include "platform/state_reset.h"
namespace cashbook {

ServiziCassa& serviziCassa()
{
    static const platform::StateReset reset{[] { serviziCassa() = {}; }};
    static ServiziCassa s;
    return s;
}

}  // namespace cashbook
