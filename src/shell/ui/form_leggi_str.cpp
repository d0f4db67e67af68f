/*
 * Asks in a modal dialog for one line of text or one whole number. LeggiStringa and LeggiNumero
 * build the dialog on the stack over the active window and call the matching prepara method; they
 * read the answer only after an accept and give back the default otherwise. Both forms share one
 * set of widgets: each prepara hides the other form's widgets, and accept recognises the number
 * form by its visible spin box. The grid phrase search gets the phrase through askSearchPhrase and
 * copies the grid's size and current cell into a GrigliaRicerca. It runs the search under a wait
 * cursor and moves the current cell to where the search left it.
 */
#include "shell/ui/form_leggi_str.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/casella_intero.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/cursore_attesa.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

QString traduci(const QString& testo)
{
    return base::TraduciFrase(testo);
}

}  // namespace

TFormLeggiStr::TFormLeggiStr(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLeggiStr"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Leggi"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_labeledEdit1Label = new QLabel(this);
    m_labeledEdit1Label->setObjectName(u"LabeledEdit1Label"_s);
    m_labeledEdit1 = new QLineEdit(this);
    m_labeledEdit1->setObjectName(u"LabeledEdit1"_s);
    m_labeledEdit1Label->setBuddy(m_labeledEdit1);
    m_checkBox1 = new QCheckBox(traduci(u"Non visualizzare il campo"_s), this);
    m_checkBox1->setObjectName(u"CheckBox1"_s);
    m_label2 = new QLabel(traduci(u"Anno "_s), this);
    m_label2->setObjectName(u"Label2"_s);
    m_spinEdit2 = new base::ui::CasellaIntero(this);
    m_spinEdit2->setObjectName(u"SpinEdit2"_s);
    // The full int range, so that preparaNumero's setValue takes any default without the spin box
    // clamping it.
    m_spinEdit2->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    auto* pannello = new PannelloPulsanti(this);
    m_buttonIncolla = new QPushButton(traduci(u"Incolla"_s), pannello);
    m_buttonIncolla->setObjectName(u"ButtonIncolla"_s);
    m_buttonIncolla->setToolTip(traduci(u"Incolla il contenuto degli appunti di Windows"_s));
    m_buttonIncollaVai = new QPushButton(traduci(u"Incolla e vai"_s), pannello);
    m_buttonIncollaVai->setObjectName(u"ButtonIncollaVai"_s);
    pannello->righe()->addWidget(m_buttonIncolla);
    pannello->righe()->addWidget(m_buttonIncollaVai);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* campi = new QGridLayout;
    campi->addWidget(m_labeledEdit1Label, 0, 0, 1, 2);
    campi->addWidget(m_labeledEdit1, 1, 0, 1, 2);
    campi->addWidget(m_checkBox1, 2, 0, 1, 2);
    campi->addWidget(m_label2, 3, 0);
    campi->addWidget(m_spinEdit2, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addStretch(1);
    layout->addWidget(pannello);
    resize(420, 150);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonIncolla, &QPushButton::clicked, this, &TFormLeggiStr::incolla);
    // Accepts only when the paste worked, so with no text on the clipboard the dialog stays open.
    // In the text form the spin box is hidden, so accept goes straight to QDialog::accept.
    connect(m_buttonIncollaVai, &QPushButton::clicked, this, [this] {
        if (incolla())
            accept();
    });
    // textEdited fires only when the user types, not on setText. The default set by preparaTesto
    // or by a paste therefore leaves the box alone, while any typing makes the field shown again.
    connect(m_labeledEdit1, &QLineEdit::textEdited, this, [this] {
        if (m_checkBox1->isChecked())
            m_checkBox1->setChecked(false);
    });

    new ContrattoFinestra(this, u"FormLeggiStr"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormLeggiStr::preparaTesto(const QString& titolo, const QString& richiesta,
                                 const QString& predefinito, bool opzioneNascondi)
{
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    m_labeledEdit1Label->setText(richiesta);
    // The number widgets stay in the layout but hidden; accept reads this hidden state to skip its
    // number check.
    m_label2->hide();
    m_spinEdit2->hide();
    m_checkBox1->setVisible(opzioneNascondi);
    // Ticked only when the option is offered and the default is the placeholder. A default of
    // "[...]" with the option opens with the box ticked and the edit empty; without the option
    // "[...]" is shown as plain text.
    m_checkBox1->setChecked(opzioneNascondi && predefinito == QStringView(campoNascosto));
    m_labeledEdit1->setText(m_checkBox1->isChecked() ? QString() : predefinito);
    m_labeledEdit1->setFocus();
}

void TFormLeggiStr::preparaNumero(const QString& titolo, const QString& richiesta, int predefinito)
{
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    m_labeledEdit1Label->hide();
    m_labeledEdit1->hide();
    m_checkBox1->hide();
    m_buttonIncolla->hide();
    m_buttonIncollaVai->hide();
    m_label2->setText(richiesta);
    m_spinEdit2->setValue(predefinito);
    m_spinEdit2->setFocus();
}

bool TFormLeggiStr::incolla()
{
    QString testo;
    if (!base::ui::TestoAppunti(testo))
        return false;
    m_labeledEdit1->setText(testo);
    // Pasted is as typed: the field is shown.
    m_checkBox1->setChecked(false);
    return true;
}

QString TFormLeggiStr::testoScelto(bool opzioneNascondi) const
{
    const QString scritto = m_labeledEdit1->text();
    // With the option, an empty edit also gives the placeholder even when the box is unticked;
    // without the option an empty edit comes back empty.
    if (opzioneNascondi && (m_checkBox1->isChecked() || scritto.isEmpty()))
        return QString::fromUtf16(campoNascosto);
    return scritto;
}

// Only the number form shows the spin box; the static_cast holds because the constructor made
// m_spinEdit2 a CasellaIntero.
void TFormLeggiStr::accept()
{
    // A number that does not read answers nothing: the dialog stays open on it.
    if (!m_spinEdit2->isHidden() &&
        !static_cast<base::ui::CasellaIntero*>(m_spinEdit2)->prendiTesto()) {
        m_spinEdit2->setFocus();
        return;
    }
    QDialog::accept();
}

int TFormLeggiStr::numeroScelto() const
{
    m_spinEdit2->interpretText();
    return m_spinEdit2->value();
}

void LeggiStringa(const QString& titolo, const QString& richiesta, const QString& predefinito,
                  bool opzioneNascondi, QString& testo)
{
    TFormLeggiStr dialogo(QApplication::activeWindow());
    dialogo.preparaTesto(titolo, richiesta, predefinito, opzioneNascondi);
    // Cancel or the close box leaves testo as predefinito, placeholder included; testoScelto is
    // read only after an accept.
    if (dialogo.exec() != QDialog::Accepted) {
        testo = predefinito;
        return;
    }
    testo = dialogo.testoScelto(opzioneNascondi);
}

int LeggiNumero(const QString& titolo, const QString& richiesta, int predefinito)
{
    TFormLeggiStr dialogo(QApplication::activeWindow());
    dialogo.preparaNumero(titolo, richiesta, predefinito);
    if (dialogo.exec() != QDialog::Accepted)
        return predefinito;
    return dialogo.numeroScelto();
}

bool askSearchPhrase(bool chiedi)
{
    StatoRicercaFrase& s = statoRicercaFrase();
    // Without chiedi, a phrase that is not blank is kept and false is returned, so the search goes
    // on from the current cell. A phrase of spaces only counts as blank and is asked for again.
    if (!chiedi && !s.FraseRicerca.trimmed().isEmpty())
        return false;
    QString frase;
    // The hide option is off. On cancel, LeggiStringa gives back the old phrase, which is still
    // upper-cased and still counts as asked.
    LeggiStringa(u"Ricerca frase"_s, u"Frase da ricercare"_s, s.FraseRicerca, false, frase);
    s.FraseRicerca = frase.toUpper();
    return true;
}

bool CercaFraseGriglia(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga)
{
    const bool dallInizio = askSearchPhrase(chiedi);
    GrigliaRicerca g;
    g.colonne = griglia->columnCount();
    g.righe = righeGriglia(griglia);
    g.colonneFisse = colonneFisse(griglia);
    g.righeFisse = righeFisse(griglia);
    g.selezioneRighe = griglia->selectionBehavior() == QAbstractItemView::SelectRows;
    // A column of -1 (no current cell) becomes 0. The row is 1-based, so no current row gives 0
    // and row 0 gives 1.
    g.colonna = std::max(0, griglia->currentColumn());
    g.riga = griglia->currentRow() + 1;
    g.cella = [griglia](int c, int r) { return testoCella(griglia, c, r); };
    bool trovata = false;
    {
        // The wait cursor lives only for the search and is gone before the grid is moved and
        // repainted.
        base::ui::CursoreAttesa cursore;
        trovata = cercaFraseInGriglia(g, dallInizio, primaRiga, ultimaRiga);
    }
    // The cell is moved only when g.riga, read back after the search and taken back to 0-based, is
    // a row of the grid. For example, g.riga 0 leaves the current cell as it was.
    if (g.riga >= 1 && g.riga - 1 < griglia->rowCount())
        griglia->setCurrentCell(g.riga - 1, g.colonna);
    SegnaCellaTrovata(griglia, trovata, true);
    return trovata;
}

bool CercaFraseGrigliaJv(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga)
{
    return CercaFraseGriglia(chiedi, griglia, primaRiga, ultimaRiga);
}

bool SegnaCellaTrovata(QTableWidget* griglia, bool trovata, bool ridisegna)
{
    // The mark gets the current column and the 1-based current row, as in CercaFraseGriglia. The
    // viewport is repainted, and true returned, only when ridisegna is set and the mark changed.
    const bool cambiata =
        segnaCellaTrovata(trovata, griglia->currentColumn(), griglia->currentRow() + 1);
    if (!ridisegna || !cambiata)
        return false;
    griglia->viewport()->update();
    return true;
}

void SegnaCellaTrovataJv(QTableWidget* griglia, bool trovata, bool ridisegna)
{
    (void)SegnaCellaTrovata(griglia, trovata, ridisegna);
}

bool CellaContieneFraseJv(const QString& testo)
{
    return CellaContieneFrase(testo);
}

}  // namespace shell::ui
