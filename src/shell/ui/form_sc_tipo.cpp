/*
 * Shows one modal radio list for a numeric list kind: its items, columns, height factor, title,
 * filler note and value offset all come from ElencoOpzioniTipo. ScegliOpzioneLista builds the
 * dialog and calls prepara, which selects the item of the current value through IndiceOpzione. On
 * acceptance the value becomes the offset plus the chosen index. The other Scegli functions only
 * fix the kind number.
 */
#include "shell/ui/form_sc_tipo.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
#include "base/ui/controlli_comuni.h"
#include "base/ui/entry_point.h"
#include "shell/scelte.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/gruppo_radio.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell::ui {

namespace {

// Base size; prepara keeps the width and scales only the height by the list's factor.
constexpr int larghezzaDialogo = 352;
constexpr int altezzaDialogo = 246;

}  // namespace

TFormScTipo::TFormScTipo(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormScTipo"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_radioGroup1 = new GruppoRadio(QString(), this);
    m_radioGroup1->setObjectName(u"RadioGroup1"_s);
    // Shown only for lists whose ElencoOpzioni asks for the filler note.
    m_label1 = new QLabel(
        base::TraduciFrase(u"Negli spazi viene inserito il carattere di riempimento specificato"_s),
        this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setWordWrap(true);
    QPalette blu = m_label1->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    m_label1->setPalette(blu);

    auto* pannello = new PannelloPulsanti(this);
    pannello->righe()->addStretch(1);
    const base::ui::OkCancelButtons okAnnulla = base::ui::addOkCancel(
        pannello->righe(), pannello, {.okName = u"ButtonOk"_s, .cancelName = u"ButtonAnnulla"_s});
    m_buttonOk = okAnnulla.ok;
    m_buttonAnnulla = okAnnulla.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_radioGroup1, 1);
    layout->addWidget(m_label1);
    layout->addWidget(pannello);
    resize(larghezzaDialogo, altezzaDialogo);

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_buttonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"FormScTipo"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormScTipo::prepara(int tipo, int valore)
{
    const ElencoOpzioni elenco = ElencoOpzioniTipo(tipo);
    m_label1->setVisible(elenco.etichettaRiempimento);
    m_radioGroup1->setVoci(elenco.voci);
    m_radioGroup1->setColonne(elenco.colonne);
    // The height is rounded to the nearest pixel, so a factor of 1.5 gives 246 * 1.5 = 369.
    resize(larghezzaDialogo,
           static_cast<int>(std::nearbyint(altezzaDialogo * elenco.fattoreAltezza)));
    // Stored for valoreScelto, which adds it to the selected index.
    m_scarto = elenco.scarto;
    m_radioGroup1->setIndice(IndiceOpzione(elenco, valore));
    m_radioGroup1->prendiFuoco();
    setWindowTitle(base::AggiungiPrefissoTitolo(elenco.titolo));
}

int TFormScTipo::valoreScelto() const
{
    // For example, an offset of 1 with the third item (index 2) selected gives 3.
    return m_scarto + m_radioGroup1->indice();
}

bool ScegliOpzioneLista(int& valore, int tipo)
{
    return base::ui::entryPoint(
        [&] {
            TFormScTipo dialogo(QApplication::activeWindow());
            dialogo.prepara(tipo, valore);
            // valore changes only on acceptance; cancelling returns false and leaves it as it was.
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            valore = dialogo.valoreScelto();
            return true;
        },
        false);
}

bool ScegliTipoDato(int& valore, bool conNonUsare)
{
    // Kind 5 is used when a "not used" choice is wanted, kind 1 otherwise.
    return ScegliOpzioneLista(valore, conNonUsare ? 5 : 1);
}

bool ScegliTrasformazione(int& valore)
{
    return ScegliOpzioneLista(valore, 3);
}

bool ScegliDecimali(int& valore)
{
    return ScegliOpzioneLista(valore, 6);
}

bool ScegliFormatoData(int& valore)
{
    return ScegliOpzioneLista(valore, 4);
}

}  // namespace shell::ui
