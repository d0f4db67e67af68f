#pragma once

// The reversible scrambling that keeps texts such as passwords out of plain sight in files.

#include <QString>

namespace base {

/// Symmetric scrambler with the key of the setting ChiaveMascheraTesto: applied twice
/// it gives back every text made of characters from code 32 upward.
QString MascheraTesto(const QString& testo);

}  // namespace base
