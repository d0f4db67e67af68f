#pragma once

// The period-and-accounts panel of the balance and the search windows, and the period and
// list pieces the data analysis shares with them.

#include "base/ui/casella_intero.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QEvent;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QObject;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace analysis {
struct PeriodoConti;
}

namespace analysis::ui {

/// The period a window keeps between its openings in one run.
struct MemoriaPeriodo {
    bool valida = false;
    QDate dal;
    QDate al;
    int anno = 0;
    bool perAnno = true;
};

/// A "dd/MM/yyyy" date field with its calendar.
QDateEdit* campoData(QWidget* padre, const QString& nome);
/// "ComboBox_Per": the months, quarters, the whole year and the days around the working date.
QComboBox* comboPeriodo(QWidget* padre);

/// The start and end of two date fields as day, month and year.
void leggiDate(const QDateEdit* dal, const QDateEdit* al, int& d1, int& m1, int& y1, int& d2,
               int& m2, int& y2);
template <class Parametri>
void leggiPeriodo(const QDateEdit* dal, const QDateEdit* al, Parametri& p)
{
    leggiDate(dal, al, p.d1, p.m1, p.y1, p.d2, p.m2, p.y2);
}

/// Dates in the configuration files count days from 30/12/1899.
qint64 giorniData(const QDateEdit* campo);
QDate dataGiorni(qint64 giorni);

/// A tickable item, unticked, at the end of lista.
void aggiungiSpuntabile(QListWidget* lista, const QString& testo);
/// The items' texts and ticks, in list order.
void leggiLista(const QListWidget* lista, QStringList& voci, std::vector<bool>& spuntati);
/// The ticks as the configuration files keep them: "S" or "N" per item.
QString spunteLista(const QListWidget* lista);
/// Ticks from spunte ("S"/"s" ticks); items past its end are unticked.
void applicaSpunteLista(QListWidget* lista, const QString& spunte);

/// A list of more than 9 accounts wider than larghezza pixels shows its items in
/// min(width div larghezza + 1, items div vociPerColonna + 1) columns, otherwise in one.
void colonneListaConti(QListWidget* lista, int larghezza, int vociPerColonna);

/// What the panel's controls are built with where the windows differ.
struct OpzioniPannello {
    int larghezzaConto = 0;  ///< minimum contents length of the account combo
    QString testoAl;
    QString nomeAltri;  ///< "e sui conti "
    QString nomeTutti;  ///< "su tutti i conti"
    int altezzaLista = 0;
    /// The account list's columns (colonneListaConti), kept as the list is resized.
    int larghezzaColonneLista = 222;
    int vociPerColonna = 9;
};

/// The account, "anno" / "dal ..." period, working-date and further-accounts controls. They are
/// children of the window, created in its tab order; the window lays them out through
/// rigaPeriodo and conti.
class PannelloPeriodoConti {
public:
    /// Builds the controls; the working-date labels report their clicks to the window's
    /// event filter, which passes them to clicDataLavoro.
    void crea(QWidget* finestra, const OpzioniPannello& o);

    /// The account combo, the period controls and the working date, in one row.
    QHBoxLayout* rigaPeriodo() const { return m_riga; }
    /// "e sui conti ", "su tutti i conti", the selection buttons over the account list.
    QVBoxLayout* conti() const { return m_conti; }

    /// Fills the account combo and list and chooses the active account.
    void caricaConti();
    void mostraDataLavoro();
    void applica(const MemoriaPeriodo& m);
    MemoriaPeriodo memoria() const;
    /// With "anno" chosen, the period becomes that whole year. A year the date boxes cannot
    /// show is refused with the date box's message and the box takes back the last year taken:
    /// false, and nothing is to be computed.
    [[nodiscard]] bool annoIntero();
    /// Shows the year box or the dates, period combo and working date.
    void periodoVisibile();
    void leggi(PeriodoConti& p) const;
    /// A click on a working-date label sets the period; true when it was one.
    bool clicDataLavoro(QObject* oggetto, QEvent* evento);

    QComboBox* conto = nullptr;
    QRadioButton* perAnno = nullptr;
    QRadioButton* perPeriodo = nullptr;
    base::ui::CasellaIntero* anno = nullptr;
    QDateEdit* dal = nullptr;
    QLabel* labelAl = nullptr;
    QDateEdit* al = nullptr;
    QComboBox* periodo = nullptr;
    std::array<QLabel*, 3> dataLavoro{};
    QCheckBox* altri = nullptr;
    QCheckBox* tutti = nullptr;
    QListWidget* lista = nullptr;
    QPushButton* seleziona = nullptr;
    QPushButton* deseleziona = nullptr;

private:
    QHBoxLayout* m_riga = nullptr;
    QVBoxLayout* m_conti = nullptr;
    int m_larghezzaColonneLista = 222;
    int m_vociPerColonna = 9;
    /// The year of the last period taken.
    int m_annoPreso = 0;
};

}  // namespace analysis::ui
