/*
 * Flags a widget with a boolean dynamic property and reads the flag back; a null or never-flagged
 * control reads as unflagged.
 */
#include "base/ui/testo_dati.h"

#include <QVariant>
#include <QWidget>

namespace base::ui {

namespace {

constexpr const char* dataTextProperty = "dataText";

}  // namespace

void markDataText(QWidget* control)
{
    control->setProperty(dataTextProperty, true);
}

bool isMarkedDataText(const QObject* control)
{
    return control && control->property(dataTextProperty).toBool();
}

}  // namespace base::ui
