#pragma once

// The mark of a control that shows data (a path, a value) rather than a caption of its own.

class QObject;
class QWidget;

namespace base::ui {

/// Marks the control, so the check that every caption fits its control leaves it out.
void markDataText(QWidget* control);
bool isMarkedDataText(const QObject* control);

}  // namespace base::ui
