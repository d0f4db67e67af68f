#include "shell/ui/form_sc_allineam.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/entry_point.h"
#include "shell/scelte.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell::ui {

TFormScAllineam::TFormScAllineam(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormScAllineam"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    RadioGroup2 = new GruppoRadio(u" Allinemanto "_s, this);
    RadioGroup2->setObjectName(u"RadioGroup2"_s);
    RadioGroup1 = new GruppoRadio(u" Spaziare parola "_s, this);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    RadioGroup1->setVoci(vociSpaziatura());
    CheckBox1 = new QCheckBox(base::TraduciFrase(u"Stampare ache il nome del campo"_s), this);
    CheckBox1->setObjectName(u"CheckBox1"_s);

    auto* pannello = new PannelloPulsanti(this);
    ButtonOk = new QPushButton(base::TraduciFrase(u"OK"_s), pannello);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setDefault(true);
    ButtonAnnulla = new QPushButton(base::TraduciFrase(u"Annulla"_s), pannello);
    ButtonAnnulla->setObjectName(u"ButtonAnnulla"_s);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* gruppi = new QGridLayout;
    gruppi->addWidget(RadioGroup2, 0, 0);
    gruppi->addWidget(RadioGroup1, 0, 1);
    gruppi->addWidget(CheckBox1, 1, 0, 1, 2);
    gruppi->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gruppi, 1);
    layout->addWidget(pannello);
    resize(356, 247);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"FormScAllineam"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormScAllineam::prepara(int valore, bool conSpaziatura, bool conNomeCampo)
{
    m_conSpaziatura = conSpaziatura;
    CheckBox1->setVisible(conNomeCampo && !conSpaziatura);
    RadioGroup1->setVisible(conSpaziatura);
    const SceltaAllineamento s = ScomponiAllineamento(valore, conSpaziatura);
    CheckBox1->setChecked(s.stampaNome);
    RadioGroup2->setVoci(vociAllineamento(conSpaziatura));
    RadioGroup2->setIndice(s.allineamento);
    RadioGroup1->setIndice(s.spaziatura);
    setWindowTitle(base::AggiungiPrefissoTitolo(base::TraduciFrase(u"Scelta Allineamento"_s)));
}

int TFormScAllineam::valoreScelto() const
{
    SceltaAllineamento s;
    s.stampaNome = CheckBox1->isChecked();
    s.allineamento = std::max(0, RadioGroup2->indice());
    s.spaziatura = std::max(0, RadioGroup1->indice());
    return ComponiAllineamento(s, m_conSpaziatura);
}

bool ScegliAllineamento(int& valore, bool conSpaziatura, bool conNomeCampo)
{
    return base::ui::entryPoint(
        [&] {
            TFormScAllineam dialogo(QApplication::activeWindow());
            dialogo.prepara(valore, conSpaziatura, conNomeCampo);
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            valore = dialogo.valoreScelto();
            return true;
        },
        false);
}

}  // namespace shell::ui
