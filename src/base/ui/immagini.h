#pragma once

// Picture helpers needing Qt's image and screen support: bitmap conversion, screen width.

#include "platform/result.h"

#include <QString>

namespace base {

/// A bitmap file for an image: a JPEG or PNG file is converted into Altri/Tmp/Tmp.bmp
/// and bmp receives that path; any other file is given back unchanged. A picture that
/// cannot be read or written is a failure.
platform::Result ImmagineComeBmp(const QString& file, QString& bmp);

/// The width of the primary screen, at most 1024 (1024 without a screen).
int LarghezzaSchermo1024();

}  // namespace base
