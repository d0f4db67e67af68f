#pragma once

// A list or grid that acts on the row the user chose, by mouse or keys alike, and never on a
// row Qt makes current by itself when the view is shown, filled or focused.

#include <QModelIndex>

#include <functional>

class QAbstractItemView;

namespace base::ui {

/// Calls azione with the new current index whenever the user makes it current with the mouse
/// or the keyboard in the view. A current row that Qt sets by itself (the view filled, shown
/// or given the focus) and one set by code call nothing: code that moves the row on the
/// user's behalf (a "next" button) acts itself.
void SeguiSceltaUtente(QAbstractItemView* vista, std::function<void(const QModelIndex&)> azione);

}  // namespace base::ui
