#pragma once

#include <QString>

namespace base {

/// Symmetric scrambler with the key of the setting ChiaveMascheraTesto: applied twice
/// it gives back every text made of characters from code 32 upward.
QString MascheraTesto(const QString& testo);

}  // namespace base
