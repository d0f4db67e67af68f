#pragma once

// The Qt side of the file choosers: file and folder dialogs and the desktop's opener.

namespace report::ui {

/// Installs the platform's file and folder dialogs and the desktop's opener as the file
/// choosers' services (report::serviziFile()).
void installaServiziFileQt();

}  // namespace report::ui
