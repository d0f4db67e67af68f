#pragma once

#include <QColor>

namespace base::ui {

/// A Windows RGB value (0x00BBGGRR) as a QColor; a system colour (high byte 0xFF) is taken
/// from the application's palette.
QColor coloreQt(quint32 colore);

/// A QColor as a Windows RGB value (0x00BBGGRR).
quint32 coloreWindows(const QColor& colore);

}  // namespace base::ui
