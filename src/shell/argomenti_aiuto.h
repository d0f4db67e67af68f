#pragma once

// The help topics each window's help button opens, by window class.

#include <QString>
#include <QStringList>

namespace shell {

/// The help topics of a window class, as its help button passes them to the help viewer
/// ("\" and "/" as they stand); windows with one topic per mode list them in the order of
/// their modes. Empty for a window whose topic is held in a variable of its own, or that
/// is not in the table.
QStringList ArgomentiAiuto(const QString& classe);

}  // namespace shell
