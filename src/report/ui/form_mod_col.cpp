#include "report/ui/form_mod_col.h"

#include "base/messaggi.h"
#include "base/routine_varie.h"
#include "base/ui/entry_point.h"
#include "report/ui/griglia_widget.h"
#include "shell/arrotondamento.h"
#include "shell/ui/contratto_finestra.h"
#include "shell/ui/form_arro_sc.h"
#include "shell/ui/gruppo_radio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

constexpr int massimoSpin = 9999999;

QLineEdit* casella(QWidget* padre, const QString& nome)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    return e;
}

QLabel* etichetta(QWidget* padre, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

QSpinBox* numero(QWidget* padre, const QString& nome, int minimo, int valore)
{
    auto* s = new QSpinBox(padre);
    s->setObjectName(nome);
    s->setRange(minimo, massimoSpin);
    s->setValue(valore);
    return s;
}

QCheckBox* spunta(QWidget* padre, const QString& nome, const QString& testo)
{
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    return c;
}

}  // namespace

TFormModCol::TFormModCol(const QString& nomeColonna, bool colonnaTesto, QWidget* parent)
    : QDialog(parent), m_nomeColonna(nomeColonna)
{
    setObjectName(u"FormModCol"_s);
    setWindowTitle(base::AggiungiPrefissoTitolo(u"Modifica rapida dei dati"_s));
    auto* layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(u"Modifica della colonna -> "_s + nomeColonna + u" "_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    auto* g = new QGridLayout(GroupBox1);
    static const char16_t* const titoli[10] = {
        u"",
        u"Modifica da .. a",
        u"Modifica",
        u"Sostituisci ...",
        u"Aggiungi un prefisso ...",
        u"Aggiungi un suffisso ...",
        u"Progressivo",
        u"Arrotondare a ...",
        u"Assegna il valore  ...",
        u"Prendere ...",
    };
    RadioButton[0] = nullptr;
    for (int k = 1; k <= 9; ++k) {
        RadioButton[k] = new QRadioButton(QString::fromUtf16(titoli[k]), GroupBox1);
        RadioButton[k]->setObjectName(u"RadioButton"_s + QString::number(k));
        g->addWidget(RadioButton[k], k - 1, 0, Qt::AlignTop);
    }
    RadioButton[2]->setVisible(!colonnaTesto);

    // Kind 1.
    auto* r1 = new QHBoxLayout;
    Label_Da = etichetta(GroupBox1, u"Label_Da"_s, u"da"_s);
    Edit1 = casella(GroupBox1, u"Edit1"_s);
    Label_A = etichetta(GroupBox1, u"Label_A"_s, u"a   (nuovo valore)"_s);
    Edit2 = casella(GroupBox1, u"Edit2"_s);
    CheckBox2 = spunta(GroupBox1, u"CheckBox2"_s, u"qualsiasi"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Da, Edit1, Label_A, Edit2, CheckBox2})
        r1->addWidget(w);
    g->addLayout(r1, 0, 1);

    // Kind 2.
    auto* r2 = new QVBoxLayout;
    auto* r2a = new QHBoxLayout;
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({u"% applicando la percentuale del"_s, u"/  dividendo per il numero"_s,
                         u"*  moltiplicando per il numero"_s, u"+ addizionando il numero"_s,
                         u"-  sottraendo il numero"_s});
    Edit3 = casella(GroupBox1, u"Edit3"_s);
    Edit3->setText(u"1"_s);
    Edit3->setMinimumWidth(100);
    RadioGroup_Arr = new shell::ui::GruppoRadio(u" Arrotondamento ... "_s, GroupBox1);
    RadioGroup_Arr->setObjectName(u"RadioGroup_Arr"_s);
    RadioGroup_Arr->setVoci({u"normale"_s, u"per eccesso"_s, u"per difetto"_s});
    RadioGroup_Arr->setColonne(3);
    RadioGroup_Arr->setIndice(0);
    r2a->addWidget(ComboBox1);
    r2a->addWidget(Edit3);
    r2a->addStretch();
    r2->addLayout(r2a);
    r2->addWidget(RadioGroup_Arr);
    g->addLayout(r2, 1, 1);

    // Kinds 3, 4, 5.
    auto* r3 = new QHBoxLayout;
    Edit4 = casella(GroupBox1, u"Edit4"_s);
    Label_Con = etichetta(GroupBox1, u"Label_Con"_s, u"con "_s);
    Edit5 = casella(GroupBox1, u"Edit5"_s);
    r3->addWidget(Edit4);
    r3->addWidget(Label_Con);
    r3->addWidget(Edit5);
    g->addLayout(r3, 2, 1);
    Edit6 = casella(GroupBox1, u"Edit6"_s);
    g->addWidget(Edit6, 3, 1);
    Edit7 = casella(GroupBox1, u"Edit7"_s);
    g->addWidget(Edit7, 4, 1);

    // Kind 6.
    auto* r6 = new QVBoxLayout;
    auto* r6a = new QHBoxLayout;
    auto* r6b = new QHBoxLayout;
    Label_Iniziale = etichetta(GroupBox1, u"Label_Iniziale"_s, u"N. iniziale"_s);
    SpinEdit1 = numero(GroupBox1, u"SpinEdit1"_s, -massimoSpin, 1);
    Label_Incremento = etichetta(GroupBox1, u"Label_Incremento"_s, u"Incremento"_s);
    SpinEdit2 = numero(GroupBox1, u"SpinEdit2"_s, -massimoSpin, 1);
    Label_Lunghezza = etichetta(GroupBox1, u"Label_Lunghezza"_s, u"Lunghezza min."_s);
    SpinEdit3 = numero(GroupBox1, u"SpinEdit3"_s, 0, 1);
    Edit8 = casella(GroupBox1, u"Edit8"_s);
    Edit8->setMaximumWidth(40);
    Edit8->setToolTip(u"separatore"_s);
    CheckBox3 = spunta(GroupBox1, u"CheckBox3"_s, u"Sostituisci"_s);
    CheckBox4 = spunta(GroupBox1, u"CheckBox4"_s, u"Prefisso"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Iniziale, SpinEdit1, Label_Incremento,
                                                      SpinEdit2, Label_Lunghezza, SpinEdit3})
        r6a->addWidget(w);
    r6a->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{Edit8, CheckBox3, CheckBox4})
        r6b->addWidget(w);
    r6b->addStretch();
    r6->addLayout(r6a);
    r6->addLayout(r6b);
    g->addLayout(r6, 5, 1);

    // Kind 7.
    auto* r7 = new QHBoxLayout;
    Edit9 = casella(GroupBox1, u"Edit9"_s);
    Edit9->setReadOnly(true);
    Button_Arr = new QPushButton(u"..."_s, GroupBox1);
    Button_Arr->setObjectName(u"Button_Arr"_s);
    r7->addWidget(Edit9);
    r7->addWidget(Button_Arr);
    g->addLayout(r7, 6, 1);

    Edit10 = casella(GroupBox1, u"Edit10"_s);
    g->addWidget(Edit10, 7, 1);

    // Kind 9.
    Panel_Prendere = new QWidget(GroupBox1);
    Panel_Prendere->setObjectName(u"Panel_Prendere"_s);
    auto* r9 = new QHBoxLayout(Panel_Prendere);
    r9->setContentsMargins(0, 0, 0, 0);
    ComboBox2 = new QComboBox(Panel_Prendere);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    ComboBox2->addItems({u"i primi N. caratteri"_s, u"dal carattere N in poi"_s,
                         u"le prime N. parole"_s, u"solo la parola N"_s,
                         u"dalla parola N in poi"_s});
    SpinEdit4 = numero(Panel_Prendere, u"SpinEdit4"_s, -massimoSpin, 1);
    Label_Sep = etichetta(Panel_Prendere, u"Label_Sep"_s, u"separatore"_s);
    Edit11 = casella(Panel_Prendere, u"Edit11"_s);
    Edit11->setMaximumWidth(40);
    r9->addWidget(ComboBox2);
    r9->addWidget(etichetta(Panel_Prendere, u"Label_N"_s, u" N. "_s));
    r9->addWidget(SpinEdit4);
    r9->addWidget(Label_Sep);
    r9->addWidget(Edit11);
    r9->addStretch();
    g->addWidget(Panel_Prendere, 8, 1);
    g->setColumnStretch(1, 1);
    layout->addWidget(GroupBox1);

    auto* righe = new QHBoxLayout;
    CheckBox1 = spunta(this, u"CheckBox1"_s, u"Tutte le righe"_s);
    CheckBox1->setChecked(true);
    Label_DaRiga = etichetta(this, u"Label_DaRiga"_s, u"da riga"_s);
    SpinEdit5 = numero(this, u"SpinEdit5"_s, 0, 1);
    Label_ARiga = etichetta(this, u"Label_ARiga"_s, u"a riga"_s);
    SpinEdit6 = numero(this, u"SpinEdit6"_s, 0, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, Label_DaRiga, SpinEdit5,
                                                      Label_ARiga, SpinEdit6})
        righe->addWidget(w);
    righe->addStretch();
    layout->addLayout(righe);

    auto* pannello = new shell::ui::PannelloPulsanti(this);
    BitBtn1n = new QPushButton(u"OK"_s, pannello);
    BitBtn1n->setObjectName(u"BitBtn1n"_s);
    BitBtn1n->setDefault(true);
    BitBtn2n = new QPushButton(u"Annulla"_s, pannello);
    BitBtn2n->setObjectName(u"BitBtn2n"_s);
    pannello->righe()->addStretch();
    pannello->righe()->addWidget(BitBtn1n);
    pannello->righe()->addWidget(BitBtn2n);
    layout->addWidget(pannello);

    const auto aggiorna = [this] { AggiornaVisibilita(); };
    for (int k = 1; k <= 9; ++k)
        connect(RadioButton[k], &QRadioButton::toggled, this, aggiorna);
    connect(CheckBox1, &QCheckBox::toggled, this, aggiorna);
    connect(CheckBox2, &QCheckBox::toggled, this, aggiorna);
    connect(CheckBox3, &QCheckBox::toggled, this, aggiorna);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, aggiorna);
    connect(Button_Arr, &QPushButton::clicked, this,
            [this] { base::ui::entryPoint([this] { Edit9Click(); }); });
    connect(BitBtn1n, &QPushButton::clicked, this, [this] {
        m_confermato = true;
        accept();
    });
    connect(BitBtn2n, &QPushButton::clicked, this, &QDialog::reject);

    setMinimumWidth(720);  // the widest kind fits, so switching kinds does not resize
    new shell::ui::ContrattoFinestra(this, u"FormModCol"_s,
                                     shell::ui::ContrattoFinestra::Tipo::Fissa);
}

int TFormModCol::tipoScelto() const
{
    for (int k = 1; k <= 9; ++k)
        if (!RadioButton[k]->isHidden() && RadioButton[k]->isChecked())
            return k;
    return 0;
}

void TFormModCol::AggiornaVisibilita()
{
    const int k = tipoScelto();
    Edit1->setVisible(k == 1 && !CheckBox2->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Label_Da, Label_A, CheckBox2})
        w->setVisible(k == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, Edit3, RadioGroup_Arr})
        w->setVisible(k == 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Label_Con, Edit5})
        w->setVisible(k == 3);
    Edit6->setVisible(k == 4);
    Edit7->setVisible(k == 5);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label_Iniziale, SpinEdit1, Label_Incremento, SpinEdit2,
                                         Label_Lunghezza, SpinEdit3, CheckBox3})
        w->setVisible(k == 6);
    Edit8->setVisible(k == 6 && !CheckBox3->isChecked());
    CheckBox4->setVisible(k == 6 && !CheckBox3->isChecked());
    Edit9->setVisible(k == 7);
    Button_Arr->setVisible(k == 7);
    Edit10->setVisible(k == 8);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label_DaRiga, SpinEdit5, Label_ARiga, SpinEdit6})
        w->setVisible(!CheckBox1->isChecked());
    Panel_Prendere->setVisible(k == 9);
    const bool parole = ComboBox2->currentIndex() >= 2;
    Label_Sep->setVisible(k == 9 && parole);
    Edit11->setVisible(k == 9 && parole);
}

void TFormModCol::Edit9Click()
{
    StatoModificaColonna& s = statoModificaColonna();
    s.codiceArrotondamento = shell::ui::ScegliArrotondamento(
        u"Arrotondamento dati colonna -> "_s + m_nomeColonna, s.codiceArrotondamento);
    QString testo;
    shell::DescrizioneArrotondamento(s.codiceArrotondamento, testo);
    Edit9->setText(testo);
}

bool TFormModCol::LeggiScelta(SceltaModificaColonna& scelta)
{
    const int k = tipoScelto();
    if (k == 0) {
        base::MostraErrore(u"Non è stato selezionato nessun tipo di modifica"_s);
        return false;
    }
    statoModificaColonna().TipoModificaColonna = k;
    scelta = {};
    scelta.TipoModificaColonna = k;
    scelta.tutteRighe = CheckBox1->isChecked();
    scelta.daRiga = SpinEdit5->value();
    scelta.aRiga = SpinEdit6->value();
    switch (k) {
        case 1:
            scelta.qualsiasi = CheckBox2->isChecked();
            scelta.testo1 = Edit1->text();
            scelta.testo2 = Edit2->text();
            break;
        case 2:
            scelta.direzioneArrotondamento = std::max(RadioGroup_Arr->indice(), 0);
            return ConvalidaOperazione(scelta, Edit3->text(), ComboBox1->currentText());
        case 3:
            scelta.testo1 = Edit4->text();
            scelta.testo2 = Edit5->text();
            break;
        case 4:
            scelta.testo2 = Edit6->text();
            break;
        case 5:
            scelta.testo2 = Edit7->text();
            break;
        case 6:
            scelta.inizio = SpinEdit1->value();
            scelta.incremento = SpinEdit2->value();
            scelta.lunghezzaMinima = SpinEdit3->value();
            scelta.sostituisci = CheckBox3->isChecked();
            scelta.prefisso = CheckBox4->isChecked();
            scelta.testo1 = Edit8->text();
            break;
        case 7:
            scelta.codiceArrotondamento = statoModificaColonna().codiceArrotondamento;
            break;
        case 8:
            scelta.testo2 = Edit10->text();
            break;
        case 9:
            scelta.modoPrendere = std::max(ComboBox2->currentIndex(), 0);
            scelta.n = SpinEdit4->value();
            scelta.testo1 = Edit11->text().isEmpty() ? u" "_s : Edit11->text();
            break;
        default:
            break;
    }
    return true;
}

bool ApriModificaColonna(const QString& nomeColonna, const QString& valore, int tipoColonna,
                         int rigaCorrente, int ultimaRiga, SceltaModificaColonna& scelta)
{
    return base::ui::entryPoint(
        [&] {
            StatoModificaColonna& s = statoModificaColonna();
            TFormModCol dialogo(nomeColonna, tipoColonna == 1,
                                shell::ui::statoUiFinestre().principale);
            dialogo.Edit1->setText(valore);
            dialogo.Edit4->setText(valore);
            const int tipo = s.TipoModificaColonna;
            const bool offerto = tipo >= 1 && tipo <= 9 && !dialogo.RadioButton[tipo]->isHidden();
            dialogo.RadioButton[offerto ? tipo : 3]->setChecked(true);
            dialogo.CheckBox2->setChecked(s.qualsiasi);
            dialogo.ComboBox1->setCurrentIndex(std::clamp(s.operazione, 0, 4));
            dialogo.Edit2->setText(s.nuovoValore);
            if (!s.numero.isEmpty())
                dialogo.Edit3->setText(s.numero);
            QString descrizione;
            shell::DescrizioneArrotondamento(s.codiceArrotondamento, descrizione);
            dialogo.Edit9->setText(descrizione);
            const int ultima = std::max(ultimaRiga, 1);
            dialogo.SpinEdit5->setValue(std::clamp(rigaCorrente, 1, ultima));
            dialogo.SpinEdit6->setValue(ultimaRiga);
            dialogo.AggiornaVisibilita();
            dialogo.exec();

            s.qualsiasi = dialogo.CheckBox2->isChecked();
            s.operazione = dialogo.ComboBox1->currentIndex();
            s.nuovoValore = dialogo.Edit2->text();
            s.numero = dialogo.Edit3->text();
            return dialogo.confermato() && dialogo.LeggiScelta(scelta);
        },
        false);
}

bool ModificaColonnaJvSg(Griglia& griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto)
{
    const int c = griglia.col();
    const bool testo = c <= 255 && colonneTesto.count(c) > 0;
    SceltaModificaColonna scelta;
    if (!ApriModificaColonna(griglia.cell(c, 0), griglia.cell(c, griglia.row()), testo ? 1 : 2,
                             griglia.row(), ultimaRiga, scelta))
        return false;
    base::ui::entryPoint(
        [&] { ApplicaModificaColonna(griglia, c, codice, ultimaRiga, testo, scelta); });
    return true;
}

bool ModificaColonnaJvSg(QTableWidget* griglia, int codice, int ultimaRiga,
                         const std::set<int>& colonneTesto)
{
    GrigliaWidget g(griglia);
    return ModificaColonnaJvSg(static_cast<Griglia&>(g), codice, ultimaRiga, colonneTesto);
}

}  // namespace report::ui
