/*
 * Shows a modal choice of text alignment that edits one packed integer. ScegliAllineamento builds
 * the dialog, and prepara splits the incoming number with ScomponiAllineamento into a radio index
 * per group and the field-name flag. After acceptance, valoreScelto packs the controls back with
 * ComponiAllineamento. prepara must run before valoreScelto, since it records whether spacing is
 * part of the number.
 */
#include "shell/ui/form_sc_allineam.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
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

// Builds the controls without values: the alignment items depend on conSpaziatura and are only set
// in prepara.
TFormScAllineam::TFormScAllineam(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormScAllineam"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_radioGroup2 = new GruppoRadio(u" Allinemanto "_s, this);
    m_radioGroup2->setObjectName(u"RadioGroup2"_s);
    m_radioGroup1 = new GruppoRadio(u" Spaziare parola "_s, this);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    m_radioGroup1->setVoci(vociSpaziatura());
    m_checkBox1 = new QCheckBox(base::TraduciFrase(u"Stampare ache il nome del campo"_s), this);
    m_checkBox1->setObjectName(u"CheckBox1"_s);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* gruppi = new QGridLayout;
    gruppi->addWidget(m_radioGroup2, 0, 0);
    gruppi->addWidget(m_radioGroup1, 0, 1);
    gruppi->addWidget(m_checkBox1, 1, 0, 1, 2);
    gruppi->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(gruppi, 1);
    layout->addWidget(pannello);
    resize(356, 247);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"FormScAllineam"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormScAllineam::prepara(int valore, bool conSpaziatura, bool conNomeCampo)
{
    // Kept so valoreScelto packs the number in the same layout ScomponiAllineamento unpacked it
    // from.
    m_conSpaziatura = conSpaziatura;
    // The field-name box shows only when it is asked for and spacing is off, while the spacing
    // group shows only with spacing, so at most one of the two is visible.
    m_checkBox1->setVisible(conNomeCampo && !conSpaziatura);
    m_radioGroup1->setVisible(conSpaziatura);
    const SceltaAllineamento s = ScomponiAllineamento(valore, conSpaziatura);
    m_checkBox1->setChecked(s.stampaNome);
    // The item list is replaced before the selection is made, because the index refers to the list
    // for this conSpaziatura.
    m_radioGroup2->setVoci(vociAllineamento(conSpaziatura));
    m_radioGroup2->setIndice(s.allineamento);
    m_radioGroup1->setIndice(s.spaziatura);
    m_radioGroup2->prendiFuoco();
    setWindowTitle(base::AggiungiPrefissoTitolo(base::TraduciFrase(u"Scelta Allineamento"_s)));
}

int TFormScAllineam::valoreScelto() const
{
    SceltaAllineamento s;
    s.stampaNome = m_checkBox1->isChecked();
    // A negative index from either group is taken as its first item.
    s.allineamento = std::max(0, m_radioGroup2->indice());
    s.spaziatura = std::max(0, m_radioGroup1->indice());
    return ComponiAllineamento(s, m_conSpaziatura);
}

bool ScegliAllineamento(int& valore, bool conSpaziatura, bool conNomeCampo)
{
    return base::ui::entryPoint(
        [&] {
            TFormScAllineam dialogo(QApplication::activeWindow());
            dialogo.prepara(valore, conSpaziatura, conNomeCampo);
            // valore is written only after acceptance, so a cancelled dialog leaves the caller's
            // number as it was.
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            valore = dialogo.valoreScelto();
            return true;
        },
        false);
}

}  // namespace shell::ui
