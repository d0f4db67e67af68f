#include "base/cartelle.h"

#include "platform/state_reset.h"

namespace base {

Cartelle& cartelle()
{
    static const platform::StateReset reset{[] { cartelle() = {}; }};
    static Cartelle c;
    return c;
}

}  // namespace base
