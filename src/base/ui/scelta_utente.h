#pragma once

// A list or grid that acts on the row the user chose, by mouse or keys alike, and never on a
// row Qt makes current by itself when the view is shown, filled or focused.

#include <QModelIndex>
#include <QVariant>

#include <functional>

class QAbstractItemView;

namespace base::ui {

/// Calls azione with the current index whenever the user chooses it in the view: makes it
/// current with the mouse or the keyboard, clicks it with the left button or presses Enter
/// on it while it is already current (also when Qt made it current by itself). A current
/// row that Qt sets by itself (the view filled, shown or given the focus) and one set by
/// code call nothing until the user clicks it: code that moves the row on the user's behalf
/// (a "next" button) acts itself.
void SeguiSceltaUtente(QAbstractItemView* vista, std::function<void(const QModelIndex&)> azione);

/// Makes current, by code, the first item of the view (at any depth) whose data in ruolo is
/// valore, so that the view names what the window shows; nothing else happens.
void MostraVoceConDato(QAbstractItemView* vista, int ruolo, const QVariant& valore);

}  // namespace base::ui
