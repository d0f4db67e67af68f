/*
 * Builds the layout editor's group for moving, shrinking or clearing what lies in a range of
 * positions and for changing font sizes, and reads back what the user typed. GruppoTrasforma
 * creates the widgets, stores their pointers in the caller's ControlliTrasforma and connects every
 * mode radio and axis box to aggiorna, which refreshes texts, visibility and enabled state. modo,
 * intervallo, trasformazione and percentoDimensione read the controls on demand, passing a
 * caller's errati flag through each number read. The connections keep a pointer to that struct, so
 * it must outlive the group.
 */
#include "docprint/ui/trasforma_mod_pdp.h"

#include "base/numeri.h"
#include "base/ui/controlli_comuni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace docprint::ui {

namespace {

// Format code handed to TestoInNumeroErr for every number field of the group, whether a range
// bound, an amount or the font percent.
constexpr int CodiceMisure = 11;

QLineEdit* campo(QWidget* parent, const QString& nome)
{
    // Every number field is capped at 70 pixels wide and gets its object name.
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setMaximumWidth(70);
    return e;
}

// The same errati is passed to every read of one call, so the caller checks it once after all
// fields.
double numero(const QLineEdit* e, bool& errati)
{
    return base::TestoInNumeroErr(e->text(), CodiceMisure, errati);
}

QRadioButton* radio(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* r = new QRadioButton(testo, parent);
    r->setObjectName(nome);
    return r;
}

}  // namespace

// Azzera is tested first and Riduci next, so Trasla is the result both when its own radio is
// checked and when none is.
ModoTrasforma ControlliTrasforma::modo() const
{
    if (azzera->isChecked())
        return ModoTrasforma::Azzera;
    return riduci->isChecked() ? ModoTrasforma::Riduci : ModoTrasforma::Trasla;
}

IntervalloPosizioni ControlliTrasforma::intervallo(bool& errati) const
{
    IntervalloPosizioni r;
    // With an empty grid list currentIndex is -1, which is clamped to 0.
    r.tabella = std::max(tabella->currentIndex(), 0);
    r.asseX = asseX->isChecked();
    r.asseY = asseY->isChecked();
    // An unchecked axis reads neither bound and leaves IntervalloPosizioni's defaults, so text in
    // a disabled field never sets errati.
    if (r.asseX) {
        r.daX = numero(daX, errati);
        r.aX = numero(aX, errati);
    }
    if (r.asseY) {
        r.daY = numero(daY, errati);
        r.aY = numero(aY, errati);
    }
    return r;
}

Trasformazione ControlliTrasforma::trasformazione(bool& errati) const
{
    Trasformazione t;
    t.modo = modo();
    // Trasla reads one amount per checked axis. Riduci takes its percent from the same importoX
    // field. Azzera reads nothing.
    if (t.modo == ModoTrasforma::Trasla) {
        if (asseX->isChecked())
            t.dx = numero(importoX, errati);
        if (asseY->isChecked())
            t.dy = numero(importoY, errati);
    } else if (t.modo == ModoTrasforma::Riduci) {
        t.percento = numero(importoX, errati);
    }
    return t;
}

double ControlliTrasforma::percentoDimensione(bool& errati) const
{
    return numero(percentoCaratteri, errati);
}

void ControlliTrasforma::aggiorna() const
{
    // The texts come from the mode alone; an empty X label means the mode takes no amount, and
    // both the label and its field are then hidden.
    const TestiTrasforma t = TestiComandoTrasforma(modo());
    comando->setText(t.comando);
    etichettaX->setText(t.etichettaX);
    etichettaY->setText(t.etichettaY);
    const bool importi = !t.etichettaX.isEmpty();
    const bool perAsse = modo() == ModoTrasforma::Trasla;
    etichettaX->setVisible(importi);
    importoX->setVisible(importi);
    // Outside Trasla the X field holds the Riduci percent, so it stays enabled whatever the X box
    // says.
    importoX->setEnabled(!perAsse || asseX->isChecked());
    // The Y amount only where the Y box lets the range reach Y.
    const bool y = perAsse && asseY->isChecked();
    etichettaY->setVisible(y);
    importoY->setVisible(y);
    for (QLineEdit* e : {daX, aX})
        e->setEnabled(asseX->isChecked());
    for (QLineEdit* e : {daY, aY})
        e->setEnabled(asseY->isChecked());
    // The last argument tells TrasformaAbilitata whether the Y box is shown at all.
    comando->setEnabled(
        TrasformaAbilitata(modo(), asseX->isChecked(), asseY->isChecked(), !asseY->isHidden()));
    // Runs on every toggle, so the font command's text follows the riduci/aumenta choice.
    comandoCaratteri->setText(TestoComandoCaratteri(riduciCaratteri->isChecked()));
}

QGroupBox* GruppoTrasforma(QWidget* parent, ControlliTrasforma& c)
{
    auto* g = new QGroupBox(u" Sposta, riduci, azzera e caratteri "_s, parent);
    g->setObjectName(u"GroupTrasforma"_s);
    auto* grid = new QGridLayout(g);

    c.tabella = new QComboBox(g);
    c.tabella->setObjectName(u"ComboTabelle"_s);
    grid->addWidget(new QLabel(u"Tabelle"_s, g), 0, 0);
    grid->addWidget(c.tabella, 0, 1, 1, 4);

    c.asseX = base::ui::makeCheckBox(g, u"CheckAsseX"_s, u"X da"_s);
    c.daX = campo(g, u"EditDaX"_s);
    c.aX = campo(g, u"EditAX"_s);
    c.asseY = base::ui::makeCheckBox(g, u"CheckAsseY"_s, u"Y da"_s);
    c.daY = campo(g, u"EditDaY"_s);
    c.aY = campo(g, u"EditAY"_s);
    grid->addWidget(c.asseX, 1, 0);
    grid->addWidget(c.daX, 1, 1);
    grid->addWidget(new QLabel(u"a"_s, g), 1, 2);
    grid->addWidget(c.aX, 1, 3);
    grid->addWidget(c.asseY, 2, 0);
    grid->addWidget(c.daY, 2, 1);
    grid->addWidget(new QLabel(u"a"_s, g), 2, 2);
    grid->addWidget(c.aY, 2, 3);

    auto* modi = new QWidget(g);
    modi->setObjectName(u"RadioGroupTrasforma"_s);
    auto* mh = new QHBoxLayout(modi);
    mh->setContentsMargins(0, 0, 0, 0);
    c.trasla = radio(modi, u"RadioTrasla"_s, u"Trasla"_s);
    c.riduci = radio(modi, u"RadioRiduci"_s, u"Riduci"_s);
    c.azzera = radio(modi, u"RadioAzzera"_s, u"Azzera"_s);
    // Trasla and, below, aumenta start checked, so aggiorna's first run finds one choice set in
    // each radio group.
    c.trasla->setChecked(true);
    for (QRadioButton* r : {c.trasla, c.riduci, c.azzera})
        mh->addWidget(r);
    grid->addWidget(modi, 3, 0, 1, 5);

    c.etichettaX = new QLabel(g);
    c.etichettaX->setObjectName(u"LabelImportoX"_s);
    c.importoX = campo(g, u"EditImportoX"_s);
    c.etichettaY = new QLabel(g);
    c.etichettaY->setObjectName(u"LabelImportoY"_s);
    c.importoY = campo(g, u"EditImportoY"_s);
    // Created with no text; aggiorna at the end of this function gives it one.
    c.comando = base::ui::makeButton(g, u"ButtonTrasforma"_s, QString());
    grid->addWidget(c.etichettaX, 4, 0);
    grid->addWidget(c.importoX, 4, 1);
    grid->addWidget(c.etichettaY, 5, 0);
    grid->addWidget(c.importoY, 5, 1);
    grid->addWidget(c.comando, 4, 3, 1, 2);
    base::ui::tieniPosto({c.etichettaX, c.importoX, c.etichettaY, c.importoY});

    auto* caratteri = new QWidget(g);
    caratteri->setObjectName(u"RadioGroupCaratteri"_s);
    auto* ch = new QHBoxLayout(caratteri);
    ch->setContentsMargins(0, 0, 0, 0);
    c.riduciCaratteri = radio(caratteri, u"RadioRiduciCaratteri"_s, u"riduci"_s);
    c.aumentaCaratteri = radio(caratteri, u"RadioAumentaCaratteri"_s, u"aumenta"_s);
    c.aumentaCaratteri->setChecked(true);
    ch->addWidget(new QLabel(u"Caratteri:"_s, caratteri));
    ch->addWidget(c.riduciCaratteri);
    ch->addWidget(c.aumentaCaratteri);
    grid->addWidget(caratteri, 6, 0, 1, 2);
    c.percentoCaratteri = campo(g, u"EditPercentoCaratteri"_s);
    grid->addWidget(c.percentoCaratteri, 6, 2);
    grid->addWidget(new QLabel(u"%"_s, g), 6, 3, Qt::AlignLeft);
    c.comandoCaratteri = base::ui::makeButton(g, u"ButtonCaratteri"_s, QString());
    grid->addWidget(c.comandoCaratteri, 6, 4);
    c.comandoCaratteri->setToolTip(
        u"Cambia in percentuale la dimensione dei caratteri delle "
        u"voci nell'intervallo"_s);

    c.esito = new QLabel(g);
    c.esito->setObjectName(u"LabelEsitoTrasforma"_s);
    grid->addWidget(c.esito, 7, 0, 1, 5);
    // Column 5 is empty and takes all the spare width, so columns 0 to 4 keep their natural size.
    grid->setColumnStretch(5, 1);

    // The lambdas hold this address, not a copy. g is their context object, so the connections end
    // when g is destroyed.
    const ControlliTrasforma* p = &c;
    // toggled fires for the radio that turns off and for the one that turns on, so one switch runs
    // aggiorna twice. It only sets state, so both runs give the same result.
    for (QRadioButton* r : {c.trasla, c.riduci, c.azzera, c.riduciCaratteri, c.aumentaCaratteri})
        QObject::connect(r, &QRadioButton::toggled, g, [p] { p->aggiorna(); });
    for (QCheckBox* b : {c.asseX, c.asseY})
        QObject::connect(b, &QCheckBox::toggled, g, [p] { p->aggiorna(); });
    // Fills the texts and states once before any toggle has happened.
    c.aggiorna();
    return g;
}

}  // namespace docprint::ui
