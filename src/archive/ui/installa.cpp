#include "archive/ui/installa.h"

namespace archive::ui {

void installa() {}

}  // namespace archive::ui
