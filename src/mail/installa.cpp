#include "mail/installa.h"

namespace mail {

void installa() {}

base::HookList hooks()
{
    return {};
}

}  // namespace mail
