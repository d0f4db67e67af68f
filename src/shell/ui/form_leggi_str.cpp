#include "shell/ui/form_leggi_str.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "shell/ricerca_frase.h"
#include "shell/ui/colonne_griglia.h"
#include "shell/ui/contratto_finestra.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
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

// The hourglass for the length of a search, popped on every way out.
class CursoreAttesa {
public:
    CursoreAttesa() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QGuiApplication::restoreOverrideCursor(); }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

}  // namespace

TFormLeggiStr::TFormLeggiStr(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormLeggiStr"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(traduci(u"Leggi"_s)));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    LabeledEdit1Label = new QLabel(this);
    LabeledEdit1Label->setObjectName(u"LabeledEdit1Label"_s);
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(u"LabeledEdit1"_s);
    LabeledEdit1Label->setBuddy(LabeledEdit1);
    CheckBox1 = new QCheckBox(traduci(u"Non visualizzare il campo"_s), this);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    Label2 = new QLabel(traduci(u"Anno "_s), this);
    Label2->setObjectName(u"Label2"_s);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(u"SpinEdit2"_s);
    SpinEdit2->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    auto* pannello = new PannelloPulsanti(this);
    ButtonIncolla = new QPushButton(traduci(u"Incolla"_s), pannello);
    ButtonIncolla->setObjectName(u"ButtonIncolla"_s);
    ButtonIncolla->setToolTip(traduci(u"Incolla il contenuto degli appunti di Windows"_s));
    ButtonIncollaVai = new QPushButton(traduci(u"Incolla e vai"_s), pannello);
    ButtonIncollaVai->setObjectName(u"ButtonIncollaVai"_s);
    ButtonOk = new QPushButton(traduci(u"OK"_s), pannello);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setDefault(true);
    ButtonAnnulla = new QPushButton(traduci(u"Annulla"_s), pannello);
    ButtonAnnulla->setObjectName(u"ButtonAnnulla"_s);
    pannello->righe()->addWidget(ButtonIncolla);
    pannello->righe()->addWidget(ButtonIncollaVai);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* campi = new QGridLayout;
    campi->addWidget(LabeledEdit1Label, 0, 0, 1, 2);
    campi->addWidget(LabeledEdit1, 1, 0, 1, 2);
    campi->addWidget(CheckBox1, 2, 0, 1, 2);
    campi->addWidget(Label2, 3, 0);
    campi->addWidget(SpinEdit2, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addStretch(1);
    layout->addWidget(pannello);
    resize(420, 150);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonIncolla, &QPushButton::clicked, this, &TFormLeggiStr::incolla);
    connect(ButtonIncollaVai, &QPushButton::clicked, this, [this] {
        incolla();
        accept();
    });
    connect(LabeledEdit1, &QLineEdit::textEdited, this, [this] {
        if (CheckBox1->isChecked())
            CheckBox1->setChecked(false);
    });

    new ContrattoFinestra(this, u"FormLeggiStr"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormLeggiStr::preparaTesto(const QString& titolo, const QString& richiesta,
                                 const QString& predefinito, bool opzioneNascondi)
{
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    LabeledEdit1Label->setText(richiesta);
    Label2->hide();
    SpinEdit2->hide();
    CheckBox1->setVisible(opzioneNascondi);
    CheckBox1->setChecked(opzioneNascondi && predefinito == QStringView(campoNascosto));
    LabeledEdit1->setText(CheckBox1->isChecked() ? QString() : predefinito);
    LabeledEdit1->setFocus();
}

void TFormLeggiStr::preparaNumero(const QString& titolo, const QString& richiesta, int predefinito)
{
    setWindowTitle(base::AggiungiPrefissoTitolo(titolo));
    LabeledEdit1Label->hide();
    LabeledEdit1->hide();
    CheckBox1->hide();
    ButtonIncolla->hide();
    ButtonIncollaVai->hide();
    Label2->setText(richiesta);
    SpinEdit2->setValue(predefinito);
    SpinEdit2->setFocus();
}

void TFormLeggiStr::incolla()
{
    LabeledEdit1->setText(QGuiApplication::clipboard()->text());
}

void LeggiStringa(const QString& titolo, const QString& richiesta, const QString& predefinito,
                  bool opzioneNascondi, QString& testo)
{
    TFormLeggiStr dialogo(QApplication::activeWindow());
    dialogo.preparaTesto(titolo, richiesta, predefinito, opzioneNascondi);
    if (dialogo.exec() != QDialog::Accepted) {
        testo = predefinito;
        return;
    }
    const QString scritto = dialogo.LabeledEdit1->text();
    if (opzioneNascondi && (dialogo.CheckBox1->isChecked() || scritto.isEmpty()))
        testo = QString::fromUtf16(campoNascosto);
    else
        testo = scritto;
}

int LeggiNumero(const QString& titolo, const QString& richiesta, int predefinito)
{
    TFormLeggiStr dialogo(QApplication::activeWindow());
    dialogo.preparaNumero(titolo, richiesta, predefinito);
    if (dialogo.exec() != QDialog::Accepted)
        return predefinito;
    dialogo.SpinEdit2->interpretText();
    return dialogo.SpinEdit2->value();
}

bool CercaFraseGriglia(bool chiedi, QTableWidget* griglia, int primaRiga, int ultimaRiga)
{
    StatoRicercaFrase& s = statoRicercaFrase();
    bool dallInizio = false;
    if (chiedi || s.FraseRicerca.trimmed().isEmpty()) {
        QString frase;
        LeggiStringa(u"Ricerca frase"_s, u"Frase da ricercare"_s, s.FraseRicerca, false, frase);
        s.FraseRicerca = frase.toUpper();
        dallInizio = true;
    }

    GrigliaRicerca g;
    g.colonne = griglia->columnCount();
    g.righe = righeGriglia(griglia);
    g.colonneFisse = colonneFisse(griglia);
    g.righeFisse = righeFisse(griglia);
    g.selezioneRighe = griglia->selectionBehavior() == QAbstractItemView::SelectRows;
    g.colonna = std::max(0, griglia->currentColumn());
    g.riga = griglia->currentRow() + 1;
    g.cella = [griglia](int c, int r) { return testoCella(griglia, c, r); };
    bool trovata = false;
    {
        CursoreAttesa cursore;
        trovata = cercaFraseInGriglia(g, dallInizio, primaRiga, ultimaRiga);
    }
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
