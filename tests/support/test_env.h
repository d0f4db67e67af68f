#pragma once

#include <QString>

namespace testsupport {

/// Fixes the environment every test runs in: time zone, locale, offscreen platform.
void fixEnvironment();

/// The checkout's root folder (src/, tests/, data/, help/). Not taken from __FILE__, which a
/// compiler cache may make relative to the build folder.
QString sourceRoot();

}  // namespace testsupport
