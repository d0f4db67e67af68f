#pragma once

// Appends that either add all their bytes or leave the file as it was.

#include "platform/result.h"

#include <QByteArrayView>
#include <QString>

namespace platform {

enum class AppendSync { No, Yes };

/// Adds the bytes at the end of the file with one unbuffered write, creating the file when
/// missing; never truncates what was there. When the write fails (a full disk included)
/// the file is cut back to its old end with the system's truncate, and a file the call
/// created is removed, so the file is byte for byte as before. With AppendSync::Yes the
/// bytes are on disk when the call returns.
Result appendBytes(const QString& path, QByteArrayView bytes, AppendSync sync = AppendSync::No);

}  // namespace platform
