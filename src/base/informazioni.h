#pragma once

// The rich-text files of the information topics and the zoom steps of their window.

#include <QString>

namespace base {

/// The rich-text file of an information topic (3 assistance, 7 uninstalling, 8 USB stick)
/// in the Altri/Help_p folder; empty for any other topic.
QString NomeFileInformazioni(int topic);

/// Zoom steps of the information window, in percent: +20, and -20 only above 40.
int zoomInPercent(int zoom);
int zoomOutPercent(int zoom);

}  // namespace base
