#pragma once

// The due-date editor's grids as widgets: built, read, and carrying with each row what the
// register's file held for it and did not read.

#include "base/ui/griglia_modificabile.h"
#include "docstore/griglia_scadenze.h"

class QTableWidget;
class QWidget;

namespace docstore::ui {

/// On the amount and paid-date items: the file's text for the row where it did not read. It
/// is the row's own, and goes when the program or the user gives the cell a value.
inline constexpr int RuoloIllegibile = Qt::UserRole + 1;

/// A register grid with its headings, drawn by the report grid's painter in the items' colours.
[[nodiscard]] base::ui::GrigliaModificabile* NuovaGrigliaScadenze(QWidget* parent,
                                                                  const QString& nome);
/// Widens the weekday and date columns to a weekday with its mark and a whole date.
void LarghezzeMinimeScadenze(QTableWidget* t);
[[nodiscard]] GrigliaScadenze LeggiGrigliaScadenze(const QTableWidget* t);
/// What each row was given from the file and did not read.
[[nodiscard]] IllegibiliScadenze LeggiIllegibili(const QTableWidget* t);
void ScriviIllegibili(QTableWidget* t, const IllegibiliScadenze& ill);
/// After rows moved as texts (prima: the grid before): each row takes what did not read of
/// the row it was.
void SeguiRighe(QTableWidget* t, const GrigliaScadenze& prima, const IllegibiliScadenze& ill);

}  // namespace docstore::ui
