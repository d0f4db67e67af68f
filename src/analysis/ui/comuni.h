#pragma once

// Pieces the analysis windows share: their buttons, the calculator key, code fields, the
// configuration chooser and the "Somma riga" box.

#include <QString>

#include <functional>

class QBoxLayout;
class QLineEdit;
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

/// Typed text becomes upper case as it is typed.
void maiuscolo(QLineEdit* campo);
/// A code field is normalised when its editing ends.
void normalizzaCodice(QLineEdit* campo);
/// The configuration file of kind tipo ("~04" ...) chosen in the user's data folder to save or
/// load; empty when cancelled.
QString scegliConfigurazione(QWidget* finestra, const QString& tipo, bool salva);
/// Adds the entry and takes away the expense of the grid's current row in the "Somma riga" box.
void sommaRiga(QLineEdit* somma, QTableWidget* tabella, int colEntrate, int colUscite);

}  // namespace analysis::ui
