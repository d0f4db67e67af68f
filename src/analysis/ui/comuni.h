#pragma once

// Pieces the analysis windows share: their buttons, the calculator key, code fields, the
// configuration chooser and the "Somma riga" box.

#include "report/ui/griglia_widget.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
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

/// A titled box of radio buttons named nome_0, nome_1, ... filling the given columns one after
/// the other; item iniziale is chosen. box receives the box when given.
QButtonGroup* gruppoRadio(QWidget* padre, const QString& nome, const QString& titolo,
                          const QStringList& voci, int colonne, int iniziale,
                          QGroupBox** box = nullptr);
/// A named command appended to a menu or toolbar, running azione while finestra lives; the
/// hint only when given.
QAction* comando(QWidget* contenitore, const QString& nome, const QString& testo,
                 const QString& suggerimento, QWidget* finestra, std::function<void()> azione);
/// The controls side by side, then a stretch.
QHBoxLayout* rigaControlli(std::initializer_list<QWidget*> controlli);
/// Chooses a group's item; an index without a button changes nothing.
void impostaIndice(QButtonGroup* gruppo, int indice);
/// A number box without thousands separators.
QSpinBox* casellaNumero(QWidget* padre, const QString& nome, int minimo, int massimo, int valore);
/// When its editing ends, a number field is written again under picture code 17, blank for
/// zero; a text that is not a number is reported as bad data and stays.
void riformattaNumero(QLineEdit* campo);

/// Typed text becomes upper case as it is typed.
void maiuscolo(QLineEdit* campo);
/// A code field is normalised when its editing ends.
void normalizzaCodice(QLineEdit* campo);
/// The configuration file of kind tipo ("~04" ...) chosen in the user's data folder to save or
/// load; empty when cancelled.
QString scegliConfigurazione(QWidget* finestra, const QString& tipo, bool salva);
/// The columns of a result grid that hold the amounts and the code.
struct ColonneImporti {
    int entrate = 0;
    int uscite = 0;
    int saldo = 0;
    int codice = 0;
};

/// The read-only result grid "JvSg" of the balance and the search: righe rows, the first of
/// them the heading, whole rows selected, cells drawn through stile.
QTableWidget* grigliaRisultati(QWidget* finestra, int righe, int colonne,
                               std::function<report::ui::StileCella(int col, int riga)> stile);
/// The colours of a result cell: income green, expense red, the balance by its sign, the
/// rest by the row's code; the found cell and row stand out, other rows are alternately white
/// and ColoreClienti, darkened by scuro when it is not 0.
report::ui::StileCella stileImporti(QTableWidget* tabella, int col, int riga,
                                    const ColonneImporti& colonne, int scuro);
/// The colours and alignment of the data analysis grid's cells.
report::ui::StileCella stileAnalisi(int col, int riga);
/// As a result grid is shown: the found cell forgotten and the grid's look set.
void grigliaMostrata(QTableWidget* tabella);
/// Runs the window esegui builds over the active account once its access is granted, as an
/// entry routine; the active account is restored on return.
void apriSulContoAttivo(const std::function<void(QWidget* padre)>& esegui);

/// Adds the entry and takes away the expense of the grid's current row in the "Somma riga" box.
void sommaRiga(QLineEdit* somma, QTableWidget* tabella, int colEntrate, int colUscite);
/// Runs azione once for every click on a cell of the grid and for every row the user reaches
/// with the keys; a click that also makes another row current counts once.
void clicERigheUtente(QTableWidget* tabella, std::function<void()> azione);

}  // namespace analysis::ui
