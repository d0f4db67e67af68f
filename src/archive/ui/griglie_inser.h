#pragma once

// The record editor's grids: how they are made, their cells and the archive colours.

#include "base/ui/griglia_modificabile.h"

#include <QColor>
#include <QString>
#include <Qt>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace archive::ui {

/// A colour kept as a Windows value (0x00BBGGRR).
QColor ColoreQtInser(qint64 bgr);
/// The three-column grid ("N.", "Campo", "Valore") of a record's fields.
base::ui::GrigliaModificabile* NuovaGrigliaInser(QWidget* parent, const QString& nome);
/// Sets a cell's text and flags, reusing its item so an open editor stays the view's own.
QTableWidgetItem* CellaInser(QTableWidget* g, int riga, int colonna, const QString& testo,
                             Qt::ItemFlags flags);

}  // namespace archive::ui
