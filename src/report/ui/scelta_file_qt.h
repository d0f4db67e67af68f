#pragma once

namespace report::ui {

/// Installs the platform's file and folder dialogs and the desktop's opener as the file
/// choosers' services (report::serviziFile()).
void installaServiziFileQt();

}  // namespace report::ui
