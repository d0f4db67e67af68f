#pragma once

#include <QString>

namespace testsupport {

/// Fixes the environment every test runs in: time zone, locale, offscreen platform.
void fixEnvironment();

}  // namespace testsupport
