#include "base/cartelle.h"

namespace base {

Cartelle& cartelle()
{
    static Cartelle c;
    return c;
}

}  // namespace base
