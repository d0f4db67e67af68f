#pragma once

// Pieces the balance windows share: their buttons, the calculator key and the grid colours.

#include <QString>

#include <functional>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace analysis::ui {

/// A named button appended to row, with its hint when given.
QPushButton* pulsante(QWidget* finestra, QBoxLayout* riga, const QString& nome,
                      const QString& testo, const QString& suggerimento = QString());
/// "Calcolatrice": the calculator without a field; disabled when there is none.
QPushButton* pulsanteCalcolatrice(QWidget* finestra, QBoxLayout* riga);
/// "Help", opening the window's topic.
QPushButton* pulsanteAiuto(QWidget* finestra, QBoxLayout* riga, const QString& nome);
/// The text of a grid cell (grid coordinates, row 0 the headings).
QString testoCella(QTableWidget* tabella, int col, int riga);

}  // namespace analysis::ui
