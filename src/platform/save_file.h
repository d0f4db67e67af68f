#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace platform {

/// Replaces the file's content as a whole (temporary file + rename); on failure
/// the old file is left as it was.
Result writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace platform
