#include "shell/ui/form_sc_tipo.h"

#include "base/routine_varie.h"
#include "base/traduzione.h"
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

constexpr int larghezzaDialogo = 352;
constexpr int altezzaDialogo = 246;

}  // namespace

TFormScTipo::TFormScTipo(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormScTipo"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    RadioGroup1 = new GruppoRadio(QString(), this);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    Label1 = new QLabel(
        base::TraduciFrase(u"Negli spazi viene inserito il carattere di riempimento specificato"_s),
        this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QPalette blu = Label1->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blu);

    auto* pannello = new PannelloPulsanti(this);
    ButtonOk = new QPushButton(base::TraduciFrase(u"OK"_s), pannello);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setDefault(true);
    ButtonAnnulla = new QPushButton(base::TraduciFrase(u"Annulla"_s), pannello);
    ButtonAnnulla->setObjectName(u"ButtonAnnulla"_s);
    pannello->righe()->addStretch(1);
    pannello->righe()->addWidget(ButtonOk);
    pannello->righe()->addWidget(ButtonAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1, 1);
    layout->addWidget(Label1);
    layout->addWidget(pannello);
    resize(larghezzaDialogo, altezzaDialogo);

    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    new ContrattoFinestra(this, u"FormScTipo"_s, ContrattoFinestra::Tipo::Fissa);
}

void TFormScTipo::prepara(int tipo, int valore)
{
    const ElencoOpzioni elenco = ElencoOpzioniTipo(tipo);
    Label1->setVisible(elenco.etichettaRiempimento);
    RadioGroup1->setVoci(elenco.voci);
    RadioGroup1->setColonne(elenco.colonne);
    resize(larghezzaDialogo,
           static_cast<int>(std::nearbyint(altezzaDialogo * elenco.fattoreAltezza)));
    m_scarto = elenco.scarto;
    RadioGroup1->setIndice(IndiceOpzione(elenco, valore));
    setWindowTitle(base::AggiungiPrefissoTitolo(elenco.titolo));
}

int TFormScTipo::valoreScelto() const
{
    return m_scarto + RadioGroup1->indice();
}

bool ScegliOpzioneLista(int& valore, int tipo)
{
    return base::ui::entryPoint(
        [&] {
            TFormScTipo dialogo(QApplication::activeWindow());
            dialogo.prepara(tipo, valore);
            if (dialogo.exec() != QDialog::Accepted)
                return false;
            valore = dialogo.valoreScelto();
            return true;
        },
        false);
}

bool ScegliTipoDato(int& valore, bool conNonUsare)
{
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
