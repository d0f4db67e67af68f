#include "base/impostazioni.h"

namespace base {

Impostazioni& impostazioni()
{
    static Impostazioni s;
    return s;
}

}  // namespace base
