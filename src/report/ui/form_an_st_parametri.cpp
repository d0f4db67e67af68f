#include "report/ui/form_an_st_parametri.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "base/ultima.h"
#include "report/anteprima.h"
#include "report/anteprima_parametri.h"
#include "report/ui/form_anteprima_st.h"
#include "shell/ui/contratto_finestra.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

QSpinBox* numero(QWidget* parent, const QString& nome, int minimo, int massimo)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(nome);
    s->setRange(minimo, massimo);
    return s;
}

QCheckBox* casella(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, parent);
    c->setObjectName(nome);
    return c;
}

QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFormAnStParametri::TFormAnStParametri(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormAnStParametri"_s);
    setWindowTitle(u"Parametri di Stampa"_s);

    auto* layout = new QVBoxLayout(this);
    auto* corpo = new QHBoxLayout;
    layout->addLayout(corpo, 1);

    auto* sinistra = new QVBoxLayout;
    corpo->addLayout(sinistra);
    auto* griglia = new QGridLayout;
    sinistra->addLayout(griglia);
    LabelLarghezza = new QLabel(u"Larghezza foglio mm"_s, this);
    LabelLarghezza->setObjectName(u"LabelLarghezza"_s);
    SpinEdit1 = numero(this, u"SpinEdit1"_s, 0, 2000);
    SpinEdit4 = numero(this, u"SpinEdit4"_s, 0, 2000);
    griglia->addWidget(LabelLarghezza, 0, 0);
    griglia->addWidget(SpinEdit1, 0, 1);
    griglia->addWidget(SpinEdit4, 0, 1);  // the landscape box takes the portrait box's place
    BitBtn4 = pulsante(this, u"BitBtn4"_s, u"Foglio Verticale"_s);
    griglia->addWidget(BitBtn4, 0, 2);
    griglia->addWidget(new QLabel(u"Dimensione carattere"_s, this), 1, 0);
    SpinEdit2 = numero(this, u"SpinEdit2"_s, 0, 200);
    griglia->addWidget(SpinEdit2, 1, 1);
    griglia->addWidget(new QLabel(u"Interlinea"_s, this), 2, 0);
    SpinEdit3 = numero(this, u"SpinEdit3"_s, 0, 999);
    griglia->addWidget(SpinEdit3, 2, 1);

    CheckBox1 = casella(this, u"CheckBox1"_s, u"Riga separatrice orizzontale"_s);
    CheckBox4 = casella(this, u"CheckBox4"_s, u"Riga separatrice verticale"_s);
    CheckBox5 = casella(this, u"CheckBox5"_s, u"Stampare i dati su più righe"_s);
    sinistra->addWidget(CheckBox1);
    sinistra->addWidget(CheckBox4);
    sinistra->addWidget(CheckBox5);

    GroupBoxDividere = new QGroupBox(this);
    GroupBoxDividere->setObjectName(u"GroupBoxDividere"_s);
    auto* dividere = new QGridLayout(GroupBoxDividere);
    CheckBox2 = casella(GroupBoxDividere, u"CheckBox2"_s, u"Dividere i dati lunghi su più righe"_s);
    dividere->addWidget(CheckBox2, 0, 0, 1, 2);
    LabelRighe = new QLabel(u"Righe aggiuntive"_s, GroupBoxDividere);
    LabelRighe->setObjectName(u"LabelRighe"_s);
    SpinEdit5 = numero(GroupBoxDividere, u"SpinEdit5"_s, 0, 99);
    dividere->addWidget(LabelRighe, 1, 0);
    dividere->addWidget(SpinEdit5, 1, 1);
    CheckBox3 = casella(GroupBoxDividere, u"CheckBox3"_s, u"Troncare le parole"_s);
    dividere->addWidget(CheckBox3, 2, 0, 1, 2);
    sinistra->addWidget(GroupBoxDividere);

    RadioGroup_TpSt = new QGroupBox(u" Prossima stampa "_s, this);
    RadioGroup_TpSt->setObjectName(u"RadioGroup_TpSt"_s);
    auto* tipi = new QVBoxLayout(RadioGroup_TpSt);
    RadioTesto = new QRadioButton(u"Testo -> Word"_s, RadioGroup_TpSt);
    RadioTesto->setObjectName(u"RadioTesto"_s);
    RadioTabellare = new QRadioButton(u"Tabellare"_s, RadioGroup_TpSt);
    RadioTabellare->setObjectName(u"RadioTabellare"_s);
    tipi->addWidget(RadioTesto);
    tipi->addWidget(RadioTabellare);
    sinistra->addWidget(RadioGroup_TpSt);
    sinistra->addStretch();

    auto* colonne = new QGroupBox(u" Scegliere i dati da stampare : "_s, this);
    colonne->setObjectName(u"GroupBoxColonne"_s);
    auto* righeColonne = new QVBoxLayout(colonne);
    CheckListBox1 = new QListWidget(colonne);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    righeColonne->addWidget(CheckListBox1);
    auto* scelte = new QHBoxLayout;
    BitBtnTutti = pulsante(colonne, u"BitBtnTutti"_s, u"Seleziona tutti"_s);
    BitBtnNessuno = pulsante(colonne, u"BitBtnNessuno"_s, u"Deseleziona tutti"_s);
    scelte->addWidget(BitBtnTutti);
    scelte->addWidget(BitBtnNessuno);
    righeColonne->addLayout(scelte);
    corpo->addWidget(colonne, 1);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    BitBtnStampante = pulsante(pannello, u"BitBtnStampante"_s, u"Imposta stampante"_s);
    BitBtnOk = pulsante(pannello, u"BitBtnOk"_s, u"OK"_s);
    BitBtnAnnulla = pulsante(pannello, u"BitBtnAnnulla"_s, u"Annulla"_s);
    pannello->righe()->addWidget(BitBtnStampante);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(BitBtnOk);
    pannello->righe()->addWidget(BitBtnAnnulla);
    layout->addWidget(pannello);

    dialogoImpostaStampante = [this](QPrinter& stampante) {
        QPageSetupDialog dialogo(&stampante, this);
        return dialogo.exec() == QDialog::Accepted;
    };

    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnStampante, &QPushButton::clicked, this, &TFormAnStParametri::impostaStampante);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormAnStParametri::impostaStampante);
    connect(BitBtnTutti, &QPushButton::clicked, this, [this] { spuntaTutti(true); });
    connect(BitBtnNessuno, &QPushButton::clicked, this, [this] { spuntaTutti(false); });
    connect(CheckBox2, &QCheckBox::toggled, this, &TFormAnStParametri::AggiornaParametriAnteprima);
    connect(CheckBox5, &QCheckBox::toggled, this, &TFormAnStParametri::AggiornaParametriAnteprima);
    // Picking a print kind ends the dialog as "Annulla" does.
    connect(RadioTesto, &QRadioButton::clicked, this, &QDialog::reject);
    connect(RadioTabellare, &QRadioButton::clicked, this, &QDialog::reject);

    new shell::ui::ContrattoFinestra(this, u"FormAnStParametri"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

void TFormAnStParametri::AggiornaParametriAnteprima()
{
    const bool orizzontale = base::ultima().FoglioOrizzontaleOk;
    SpinEdit1->setVisible(!orizzontale);
    SpinEdit4->setVisible(orizzontale);
    if (CheckBox2->isChecked() && SpinEdit5->value() <= 0)
        SpinEdit5->setValue(1);
    const bool dividere = CheckBox2->isChecked();
    LabelRighe->setVisible(dividere);
    SpinEdit5->setVisible(dividere);
    CheckBox3->setVisible(dividere);
    BitBtn4->setText(orizzontale ? u"Foglio Orizzontale"_s : u"Foglio Verticale"_s);
    GroupBoxDividere->setVisible(!CheckBox5->isChecked());
}

void TFormAnStParametri::impostaStampante()
{
    base::ui::entryPoint([&] {
        QPrinter& stampante = stampanteAnteprima();
        dialogoImpostaStampante(stampante);
        base::ultima().FoglioOrizzontaleOk =
            stampante.pageLayout().orientation() == QPageLayout::Landscape;
        AggiornaParametriAnteprima();
    });
}

void TFormAnStParametri::spuntaTutti(bool spunta)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(spunta ? Qt::Checked : Qt::Unchecked);
}

bool ParametriAnteprima(report::Griglia& griglia, int primaColonna, int ultimaColonna,
                        QString& colonne, bool sceltaModo)
{
    return base::ui::entryPoint(
        [&] {
            TFormAnStParametri dialogo(shell::ui::statoUiFinestre().principale);
            base::Ultima& u = base::ultima();
            base::Impostazioni& imp = base::impostazioni();
            ApplicaDefaultStampa();
            dialogo.SpinEdit1->setValue(u.LarghezzaFoglioVert);
            dialogo.SpinEdit4->setValue(u.LarghezzaFoglioOriz);
            dialogo.SpinEdit2->setValue(imp.CarattereAnteprima);
            dialogo.SpinEdit3->setValue(u.InterlineaAnteprima);
            dialogo.CheckBox1->setChecked(u.RigaSepOrizzontaleOk);
            dialogo.CheckBox4->setChecked(u.RigaSepVerticaleOk);
            dialogo.CheckBox5->setChecked(u.DatiSuPiuRigheOk);
            dialogo.SpinEdit5->setValue(u.RigheAggiuntive);
            dialogo.CheckBox2->setChecked(u.RigheAggiuntive > 0);
            dialogo.CheckBox3->setChecked(u.TroncaParoleOk);
            dialogo.RadioGroup_TpSt->setVisible(sceltaModo);
            // The table print arrives later: until then it cannot be picked, and the next
            // print is the text preview whatever the report's stored mode says.
            const bool tabellare = bool(statoAnteprima().stampaGraficaGriglia);
            dialogo.RadioTabellare->setEnabled(tabellare);
            // Selected even when hidden, so that leaving the dialog keeps the mode.
            (u.ModoStampaTabellare && tabellare ? dialogo.RadioTabellare : dialogo.RadioTesto)
                ->setChecked(true);

            for (const VoceColonna& voce :
                 vociColonne(griglia, primaColonna, ultimaColonna, colonne)) {
                auto* item = new QListWidgetItem(voce.testo, dialogo.CheckListBox1);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(voce.spuntata ? Qt::Checked : Qt::Unchecked);
            }
            dialogo.AggiornaParametriAnteprima();
            dialogo.setWindowTitle(base::AggiungiPrefissoTitolo(dialogo.windowTitle()));
            const bool ok = dialogo.exec() == QDialog::Accepted;

            // Without the table print the report keeps its stored mode for when it comes.
            if (tabellare)
                u.ModoStampaTabellare = dialogo.RadioTabellare->isChecked();
            if (!ok)
                return false;
            u.LarghezzaFoglioVert = dialogo.SpinEdit1->value();
            u.LarghezzaFoglioOriz = dialogo.SpinEdit4->value();
            imp.CarattereAnteprima = dialogo.SpinEdit2->value();
            u.InterlineaAnteprima = dialogo.SpinEdit3->value();
            if (!dialogo.CheckBox2->isChecked())
                dialogo.SpinEdit5->setValue(0);
            u.RigheAggiuntive = dialogo.SpinEdit5->value();
            u.RigaSepOrizzontaleOk = dialogo.CheckBox1->isChecked();
            u.RigaSepVerticaleOk = dialogo.CheckBox4->isChecked();
            u.DatiSuPiuRigheOk = dialogo.CheckBox5->isChecked();
            u.TroncaParoleOk = dialogo.CheckBox3->isChecked();
            ApplicaDefaultStampa();
            std::vector<bool> spunte;
            for (int i = 0; i < dialogo.CheckListBox1->count(); ++i)
                spunte.push_back(dialogo.CheckListBox1->item(i)->checkState() == Qt::Checked);
            colonne = colonneDaSpunte(spunte);
            return true;
        },
        false);
}

}  // namespace report::ui
