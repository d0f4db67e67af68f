/*
 * Keeps one function-local ServiziArchivio and gives platform::StateReset a lambda that empties
 * it.
 */
#include "archive/servizi_archivio.h"

#include "platform/state_reset.h"

namespace archive {

ServiziArchivio& serviziArchivio()
{
    static const platform::StateReset reset{[] { serviziArchivio() = {}; }};
    static ServiziArchivio s;
    return s;
}

}  // namespace archive
